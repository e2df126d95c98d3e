// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "effectplayer.h"
#include "gamerandom.h"
#include "imagelabel.h"
#include "tick.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/MediaSource>

namespace {
constexpr int ScoreFontPixelSize = 30;
const char VanishSoundFile[] = "./Sfx/Vanish.wav";
const char ScoreFontFile[] = ":/prefix/Fonts/penwhirl.ttf";
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    GameRandom::seed(quint32(QDateTime::currentSecsSinceEpoch()));
    wireTimers();
    wireKeyRepeat();
    pen.setWidth(1);
    // Only play needs the sounds, the enemy pictures, the font and the music
    // path: they are made once the menu is on screen, so that it shows sooner.
    connect(ui->label, &ImageLabel::firstPainted, this, &MainWindow::prepareForPlay, Qt::QueuedConnection);
    showMenu();
}

MainWindow::~MainWindow()
{
    // A window closed before its first picture showed has no music path.
    if (mediaObject)
        stopMusicIfPlaying();
    releaseOwnedObjects();
}

// Once: after the menu's first picture, or at the first level start if a
// press comes before that. The music path is made last, so it marks the set.
void MainWindow::prepareForPlay()
{
    if (mediaObject)
        return;
    vanishSound = createEffect(QString::fromLatin1(VanishSoundFile));
    loadEnemyPictures();
    createScoreFont();
    createMusicPath();
}

void MainWindow::wireTimers()
{
    const std::pair<QTimer *, const char *> slotOfTimer[] = {
        { &redrawTimer, SLOT(redraw()) },
        { &finalTimer, SLOT(finalRedraw()) },
        { &bobTimer, SLOT(adjustKestraRelPosition()) },
        { &upTimer, SLOT(moveKestraUp()) },
        { &downTimer, SLOT(moveKestraDown()) },
        { &leftTimer, SLOT(moveKestraLeft()) },
        { &rightTimer, SLOT(moveKestraRight()) },
    };
    for (const auto &[timer, slot] : slotOfTimer) {
        connect(timer, SIGNAL(timeout()), this, slot);
        timer->setInterval(TickMilliseconds);
        timer->setSingleShot(false);
        // A coarse timer may drift by several milliseconds a tick; the game's
        // motion is counted in ticks, so uneven ticks show as judder.
        timer->setTimerType(Qt::PreciseTimer);
    }
}

void MainWindow::loadEnemyPictures()
{
    enemySmallPixmap = new QPixmap(QStringLiteral(":/prefix/Img/EnemySmall.png"));
    enemyMediumPixmap = new QPixmap(QStringLiteral(":/prefix/Img/EnemyMedium.png"));
    enemyBigPixmap = new QPixmap(QStringLiteral(":/prefix/Img/EnemyBig.png"));
    enemySmallHitPixmap = new QPixmap(QStringLiteral(":/prefix/Img/EnemySmallHit.png"));
    enemyMediumHitPixmap = new QPixmap(QStringLiteral(":/prefix/Img/EnemyMediumHit.png"));
    enemyBigHitPixmap = new QPixmap(QStringLiteral(":/prefix/Img/EnemyBigHit.png"));
}

void MainWindow::createScoreFont()
{
    // The font database belongs to the application: registering the font again
    // for every new window would keep one more copy of it each time.
    static const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(ScoreFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Without a family from the embedded font the score still shows, in the
    // application's own font.
    const QString family = families.isEmpty() ? QApplication::font().family() : families.first();
    scoreFont = new QFont(family, -1, -1, false);
    scoreFont->setPixelSize(ScoreFontPixelSize);
}

void MainWindow::releaseOwnedObjects()
{
    delete scoreFont;
    delete starImage;
    delete frameBuffer;
    delete heroPixmap;
    delete beamPixmap;
    delete sceneryPixmap;
    delete mediaObject;
    delete audioOutput;
    delete musicSource;
    delete shotSound;
    delete vanishSound;
    delete[] enemies;
    delete enemySmallPixmap;
    delete enemyMediumPixmap;
    delete enemyBigPixmap;
    delete enemySmallHitPixmap;
    delete enemyMediumHitPixmap;
    delete enemyBigHitPixmap;
    delete ui;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        releaseHeldKeys();
}
