// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "gamefixture.h"
#include "imagelabel.h"
#include "ui_mainwindow.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <vector>

namespace {
struct EnemyPlace {
    int x, y, size;
    bool operator==(const EnemyPlace &o) const { return x == o.x && y == o.y && size == o.size; }
};

// Counts what a new picture could set off in the window: layout requests, and
// objects (a geometry animation) added to a widget.
class LayoutWatch : public QObject {
public:
    explicit LayoutWatch(const std::vector<QObject *> &watched)
    {
        for (QObject *object : watched)
            object->installEventFilter(this);
    }

    int layoutRequests = 0;
    int childrenAdded = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        else if (event->type() == QEvent::ChildAdded)
            ++childrenAdded;
        return false;
    }
};

// How the window comes to make what play needs.
enum class PlayPreparation { MenuShown, PressBeforeTheMenuShows };

// What the label shows in a row of the painting test.
enum class LabelScene { Menu, Play, Credits, TranslucentPicture, NoPicture, PatternedBackground };

void setUpLabelScene(MainWindow &w, LabelScene scene)
{
    switch (scene) {
    case LabelScene::Menu:
        return;
    case LabelScene::Play:
        startLevel(w, 2);
        w.firing = true;
        for (int i = 0; i < 5; ++i)
            tick(w);
        return;
    case LabelScene::Credits:
        startLevel(w, 1);
        w.health = 0;
        flyOff(w);
        return;
    case LabelScene::TranslucentPicture: {
        QPixmap picture(w.sceneWidth, w.sceneHeight);
        picture.fill(QColor(200, 30, 30, 90));
        w.ui->label->setPixmap(picture);
        return;
    }
    case LabelScene::NoPicture:
        w.ui->label->clear();
        return;
    case LabelScene::PatternedBackground: {
        QPixmap tile(7, 5);
        tile.fill(QColor(10, 120, 200));
        QPainter painter(&tile);
        painter.fillRect(0, 0, 3, 2, QColor(240, 200, 40));
        painter.end();
        QPalette palette = w.palette();
        palette.setBrush(QPalette::Window, QBrush(tile));
        w.setPalette(palette);
        return;
    }
    }
}

std::vector<EnemyPlace> waveOf(const MainWindow &w)
{
    std::vector<EnemyPlace> wave;
    for (int i = 0; i < w.enemyCount; ++i)
        wave.push_back({ w.enemies[i].x, w.enemies[i].y, w.enemies[i].size });
    return wave;
}
}

Q_DECLARE_METATYPE(LabelScene)
Q_DECLARE_METATYPE(PlayPreparation)

class WindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsOnTheMenuWithNothingRunning();
    void whatPlayNeedsIsMadeOnce_data();
    void whatPlayNeedsIsMadeOnce();
    void menuIsPaintedBeforeWhatPlayNeedsIsMade();
    void aWindowGoneBeforeItsFirstPictureMakesNothing();
    void screensAreNamedAsTheGameGoes();
    void formHasItsFixedLayout();
    void pressBands_data();
    void pressBands();
    void languageChangeKeepsTitleAndPicture();
    void labelPaintsWhatTheWindowWouldPaintBelowIt_data();
    void labelPaintsWhatTheWindowWouldPaintBelowIt();
    void framesAskForNoLayout_data();
    void framesAskForNoLayout();
    void everyTimerIsPrecise();
    void randomDrawsAreSeededOnceFromTheClockSecond();
};

// A new window shows the menu and runs no timer until a level starts.
void WindowTest::startsOnTheMenuWithNothingRunning()
{
    MainWindow w;
    QCOMPARE(w.level, 0);
    QVERIFY(!w.creditsShown);
    QVERIFY(!w.levelChaining);
    QVERIFY(!w.firing);
    for (const QTimer *timer :
        { &w.redrawTimer, &w.finalTimer, &w.bobTimer, &w.upTimer, &w.downTimer, &w.leftTimer, &w.rightTimer }) {
        QVERIFY(!timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 40);
    }
    QCOMPARE(w.heroX, 512);
    QCOMPARE(w.heroY, 320);
    QCOMPARE(w.heroSpeed, 0);
    QCOMPARE(w.enemyCount, 0);
    QVERIFY(!w.enemies);
    QVERIFY(!w.shotSound);
    QVERIFY(!w.musicSource);
    QVERIFY(!w.heroPixmap && !w.beamPixmap && !w.sceneryPixmap && !w.starImage);
    QVERIFY(!w.vanishSound && !w.mediaObject && !w.audioOutput && !w.scoreFont && !w.enemySmallPixmap);
    QCOMPARE(w.pen.width(), 1);
    QVERIFY(brokenInvariant(w).isEmpty());

    const QImage menu(QStringLiteral(":/prefix/Img/ManeMenu.png"));
    QCOMPARE(shownFrame(w), menu.convertToFormat(QImage::Format_ARGB32));
}

void WindowTest::whatPlayNeedsIsMadeOnce_data()
{
    QTest::addColumn<PlayPreparation>("way");
    QTest::newRow("once the menu is on screen") << PlayPreparation::MenuShown;
    QTest::newRow("a level started first") << PlayPreparation::PressBeforeTheMenuShows;
}

// The sounds, the enemy pictures, the font and the music path are made after
// the menu's first picture, or by a level started before it; never twice.
void WindowTest::whatPlayNeedsIsMadeOnce()
{
    QFETCH(PlayPreparation, way);
    MainWindow w;
    if (way == PlayPreparation::MenuShown) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, HangMilliseconds));
        QTRY_VERIFY_WITH_TIMEOUT(w.mediaObject, HangMilliseconds);
        QCOMPARE(w.level, 0);
    } else {
        w.startGame(1);
    }
    QVERIFY(w.vanishSound && w.mediaObject && w.audioOutput && w.scoreFont);
    QCOMPARE(w.scoreFont->pixelSize(), 30);
    QCOMPARE(w.vanishSound->objectName(), QStringLiteral("./Sfx/Vanish.wav"));
    QCOMPARE(w.enemyBigHitPixmap->size(), QSize(128, 128));
    const std::vector<const void *> made { w.vanishSound, w.mediaObject, w.audioOutput, w.scoreFont, w.enemySmallPixmap,
        w.enemyMediumPixmap, w.enemyBigPixmap, w.enemySmallHitPixmap, w.enemyMediumHitPixmap, w.enemyBigHitPixmap };
    if (way == PlayPreparation::MenuShown)
        w.startGame(1);
    Q_EMIT w.ui->label->firstPainted();
    QCoreApplication::processEvents();
    w.levelChaining = true;
    w.startGame(2);
    const std::vector<const void *> after { w.vanishSound, w.mediaObject, w.audioOutput, w.scoreFont,
        w.enemySmallPixmap, w.enemyMediumPixmap, w.enemyBigPixmap, w.enemySmallHitPixmap, w.enemyMediumHitPixmap,
        w.enemyBigHitPixmap };
    QVERIFY(after == made);
}

// The menu's first picture is painted before the window makes what play
// needs: that work follows from the event loop once the paint is over, and
// would hold the first picture back if it ran inside the paint.
void WindowTest::menuIsPaintedBeforeWhatPlayNeedsIsMade()
{
    MainWindow w;
    bool painted = false;
    QStringList madeByThen;
    // Connected after the window's own connection: a slot of the window's that
    // ran inside the paint would have run before this one.
    QObject::connect(w.ui->label, &ImageLabel::firstPainted, &w, [&] {
        painted = true;
        const std::pair<const void *, const char *> madeForPlay[] = {
            { w.vanishSound, "vanishing sound" },
            { w.enemySmallPixmap, "enemy pictures" },
            { w.scoreFont, "score font" },
            { w.mediaObject, "music path" },
        };
        for (const auto &[made, name] : madeForPlay) {
            if (made)
                madeByThen << QLatin1String(name);
        }
    });
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(painted, HangMilliseconds);
    QVERIFY2(madeByThen.isEmpty(),
        qPrintable(madeByThen.join(QStringLiteral(", ")) + QStringLiteral(" made inside the first paint")));
    QTRY_VERIFY_WITH_TIMEOUT(w.mediaObject, HangMilliseconds);
    QCOMPARE(w.level, 0);
}

// A window closed before its menu showed has no music path to stop, and the
// call waiting for its first picture must not reach it once it is gone.
void WindowTest::aWindowGoneBeforeItsFirstPictureMakesNothing()
{
    auto *w = new MainWindow;
    QPointer<ImageLabel> label = w->ui->label;
    Q_EMIT label->firstPainted();
    delete w;
    QVERIFY(label.isNull());
    QCoreApplication::processEvents();
}

// The screen query follows a level from the menu to the credits and back; the
// names are those the end-to-end tests read from the level-fact printer.
void WindowTest::screensAreNamedAsTheGameGoes()
{
    MainWindow w;
    const auto shows = [&w](Screen screen, const char *name) {
        return w.screen() == screen && qstrcmp(screenName(w.screen()), name) == 0;
    };
    QVERIFY(shows(Screen::Menu, "menu"));
    startLevel(w, 1);
    QVERIFY(shows(Screen::Play, "play"));
    w.health = 0;
    w.redraw();
    QVERIFY(shows(Screen::LevelEnd, "level end"));
    while (w.finalTimer.isActive())
        w.finalRedraw();
    QVERIFY(shows(Screen::Credits, "credits"));
    // The credits keep the level they ended.
    QCOMPARE(w.level, 1);
    pressOnLabel(w, QPoint(800, 300));
    QVERIFY(shows(Screen::Menu, "menu"));
}

// The window cannot be resized and shows the whole scene inside fixed margins.
void WindowTest::formHasItsFixedLayout()
{
    MainWindow w;
    w.show();
    QCOMPARE(w.size(), QSize(1050, 680));
    QCOMPARE(w.minimumSize(), QSize(1050, 680));
    QCOMPARE(w.maximumSize(), QSize(1050, 680));
    QCOMPARE(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.windowTitle(), QStringLiteral("Aerolume"));
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.windowIcon().availableSizes().value(0), QSize(32, 32));

    QCOMPARE(w.ui->gridLayout->spacing(), 6);
    QCOMPARE(w.ui->gridLayout->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(w.ui->label->geometry(), QRect(11, 11, 1028, 658));
    QCOMPARE(w.ui->label->objectName(), QStringLiteral("label"));
    QVERIFY(w.ui->label->text().isEmpty());

    // The picture sits at the label's left edge, centred vertically.
    const QImage grabbed = w.grab().toImage();
    const QImage menu(QStringLiteral(":/prefix/Img/ManeMenu.png"));
    QCOMPARE(grabbed.pixel(11 + 341, 20 + 300), menu.pixel(341, 300));
    QCOMPARE(grabbed.pixel(11, 20), menu.pixel(0, 0));
    QCOMPARE(grabbed.pixel(11 + 1023, 20 + 639), menu.pixel(1023, 639));
}

void WindowTest::pressBands_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("emitted");

    struct Row {
        const char *name;
        int x, y, emitted;
    };
    const Row rows[] = {
        { "first column", 0, 300, 0 },
        { "x 1", 1, 300, 1 },
        { "x 339", 339, 300, 1 },
        { "x 340", 340, 300, 2 },
        { "x 681", 681, 300, 2 },
        { "x 682", 682, 300, 3 },
        { "right of the picture", 1027, 300, 3 },
        { "first row", 500, 0, 0 },
        { "y 1 above the picture", 500, 1, 2 },
        { "y 8 above the picture", 500, 8, 2 },
        { "y 639", 500, 639, 2 },
        { "y 640", 500, 640, 0 },
    };
    const std::pair<const char *, Qt::MouseButton> buttons[]
        = { { "left", Qt::LeftButton }, { "middle", Qt::MiddleButton }, { "right", Qt::RightButton } };
    for (const Row &row : rows)
        for (const auto &[buttonName, button] : buttons)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(row.name), QLatin1String(buttonName))))
                << QPoint(row.x, row.y) << int(button) << row.emitted;
}

// A press picks Easy, Hard or Nightmare by its band, with every button.
void WindowTest::pressBands()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(int, emitted);
    MainWindow w;
    QSignalSpy spy(w.ui->label, &ImageLabel::pressed);
    pressOnLabel(w, at, Qt::MouseButton(button));
    if (emitted == 0) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.level, 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), emitted);
        // The press reached the window and started that level.
        QCOMPARE(w.level, emitted);
    }
}

void WindowTest::labelPaintsWhatTheWindowWouldPaintBelowIt_data()
{
    QTest::addColumn<LabelScene>("scene");
    QTest::newRow("menu") << LabelScene::Menu;
    QTest::newRow("play") << LabelScene::Play;
    QTest::newRow("credits") << LabelScene::Credits;
    QTest::newRow("translucent picture") << LabelScene::TranslucentPicture;
    QTest::newRow("no picture") << LabelScene::NoPicture;
    QTest::newRow("patterned background") << LabelScene::PatternedBackground;
}

// The window does not paint below the label, so the label paints the
// window's background around its picture (and below one it can see
// through): the window must look as it does when the window paints first.
void WindowTest::framesAskForNoLayout_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("toTheCredits");
    QTest::newRow("play, level 1") << 1 << false;
    QTest::newRow("play, level 3") << 3 << false;
    QTest::newRow("fly-off and credits") << 2 << true;
}

// The window cannot be resized, so no picture handed to the label, in play, in
// the fly-off or on the credits, may have the window lay itself out again or
// animate its central widget to the place it has; the label keeps its place.
void WindowTest::framesAskForNoLayout()
{
    QFETCH(int, level);
    QFETCH(bool, toTheCredits);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startLevel(w, level);
    w.firing = true;
    QCoreApplication::processEvents();
    LayoutWatch watch({ &w, w.centralWidget(), w.ui->label });
    constexpr int Frames = 10;
    for (int i = 0; i < Frames; ++i) {
        tick(w);
        QCoreApplication::processEvents();
    }
    if (toTheCredits) {
        w.health = 0;
        flyOff(w);
        QCoreApplication::processEvents();
        QCOMPARE(w.screen(), Screen::Credits);
    }
    QCOMPARE(watch.layoutRequests, 0);
    QCOMPARE(watch.childrenAdded, 0);
    QCOMPARE(w.ui->label->geometry(), QRect(11, 11, 1028, 658));
}

void WindowTest::labelPaintsWhatTheWindowWouldPaintBelowIt()
{
    QFETCH(LabelScene, scene);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, HangMilliseconds));
    setUpLabelScene(w, scene);
    if (scene == LabelScene::Credits)
        QCOMPARE(w.screen(), Screen::Credits);
    QVERIFY(w.ui->label->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage shown = w.grab().toImage();
    w.ui->label->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QImage windowPaintsFirst = w.grab().toImage();
    QCOMPARE(shown.size(), QSize(1050, 680));
    const QString difference = firstDifference(shown, windowPaintsFirst, shown.rect());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Re-applying the form's texts must leave the shown picture alone.
void WindowTest::languageChangeKeepsTitleAndPicture()
{
    MainWindow w;
    w.setWindowTitle(QStringLiteral("changed"));
    const QImage before = shownFrame(w);
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w, &languageChange);
    QCOMPARE(w.windowTitle(), QStringLiteral("Aerolume"));
    QVERIFY(w.ui->label->text().isEmpty());
    QCOMPARE(shownFrame(w), before);

    w.setWindowTitle(QStringLiteral("changed"));
    QEvent fontChange(QEvent::FontChange);
    QCoreApplication::sendEvent(&w, &fontChange);
    QCOMPARE(w.windowTitle(), QStringLiteral("changed"));
}

// The game counts its motion in ticks: every one of its timers asks for precise timeouts.
void WindowTest::everyTimerIsPrecise()
{
    MainWindow w;
    const auto timers
        = { &w.redrawTimer, &w.finalTimer, &w.bobTimer, &w.upTimer, &w.downTimer, &w.leftTimer, &w.rightTimer };
    for (const QTimer *timer : timers)
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    startLevel(w, FirstLevel);
    pressKey(w, Qt::Key_Up);
    flyOff(w);
    releaseKey(w, Qt::Key_Up);
    for (const QTimer *timer : timers)
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
}

namespace {
constexpr int ClockPollMilliseconds = 5;
// An emulated or loaded machine may need more than one second for two windows.
constexpr int SameSecondAttempts = 3;

// Waits for the clock's next whole second and returns it: what follows then has
// the whole second to itself.
qint64 startOfNextSecond()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now)
        QTest::qSleep(ClockPollMilliseconds);
    return QDateTime::currentSecsSinceEpoch();
}
} // namespace

// The window seeds the game's random draws from the clock in whole seconds
// when it is made, and nowhere else: windows made within one second meet the
// same wave, a window's next level start draws on, and a later second differs.
void WindowTest::randomDrawsAreSeededOnceFromTheClockSecond()
{
    std::vector<EnemyPlace> first, second, nextStart;
    qint64 madeIn = 0;
    bool madeWithinOneSecond = false;
    for (int attempt = 0; attempt < SameSecondAttempts && !madeWithinOneSecond; ++attempt) {
        madeIn = startOfNextSecond();
        MainWindow a;
        a.startGame(FirstLevel);
        first = waveOf(a);
        MainWindow b;
        madeWithinOneSecond = QDateTime::currentSecsSinceEpoch() == madeIn;
        b.startGame(FirstLevel);
        second = waveOf(b);
        b.levelChaining = true;
        b.startGame(FirstLevel);
        nextStart = waveOf(b);
    }
    QVERIFY(madeWithinOneSecond);
    QVERIFY(!first.empty());
    QVERIFY(second == first);
    QVERIFY(nextStart != first);

    startOfNextSecond();
    MainWindow later;
    later.startGame(FirstLevel);
    QVERIFY(waveOf(later) != first);
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
