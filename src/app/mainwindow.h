// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <map>

#include "enemy.h"
#include "hero.h"
#include "keyrepeatfilter.h"
#include "scene.h"
#include "screen.h"

class QFont;
class QImage;
class QPixmap;
struct BeamStyle;
class EffectPlayer;

namespace Phonon {
class AudioOutput;
class MediaObject;
class MediaSource;
}

namespace Ui {
class MainWindow;
}

// The whole game: one window that owns every picture, sound, timer and game variable.
// Its member functions live in files named after the part of the game they carry:
//   src/app       construction, teardown, form and menu
//   src/game      level start, enemy wave, hero controls
//   src/play      play frame, enemy pass, beams, health bar
//   src/levelend  fly-off sequence and credits
//   src/sound     music and effects
// The fields are public so that the tests can set up and inspect any game situation.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

public Q_SLOTS:
    void startGame(int level);
    void redraw();
    void finalRedraw();
    void moveKestraUp();
    void moveKestraDown();
    void moveKestraLeft();
    void moveKestraRight();
    void adjustKestraRelPosition();

public:
    // Which screen the window shows, told by the fields and timers that mark it.
    Screen screen() const;
    void showMenu();
    // Makes the sounds, the enemy pictures, the score font and the music path,
    // the first time only; the window calls it once its menu is on screen.
    void prepareForPlay();
    void createEnemies(int count);
    void stopPlay();
    void moveEnemies(Enemy *enemies, int count, QPainter &painter);
    void drawLoveBeam(QPainter &painter, const QPixmap &beam);
    void drawLightningBeam(QPen &pen, QPainter &painter, const QPixmap &beam);
    void drawNightmareBeam(QPen &pen, QPainter &painter, const QPixmap &beam);
    void drawDaymareBeam(QPen &pen, QPainter &painter, const QPixmap &beam);
    void drawHealthBar(QPen &pen, QPainter &painter);
    void showCredits();

    Ui::MainWindow *ui = nullptr;
    QFont *scoreFont = nullptr;
    QImage *starImage = nullptr;
    QPainter painter;
    QPixmap *frameBuffer = nullptr;
    QPixmap *heroPixmap = nullptr;
    QPixmap *beamPixmap = nullptr;
    QPixmap *sceneryPixmap = nullptr;
    EffectPlayer *shotSound = nullptr;
    EffectPlayer *vanishSound = nullptr;
    QTimer redrawTimer;
    QTimer finalTimer;
    QTimer bobTimer;
    QTimer upTimer;
    QTimer downTimer;
    QTimer leftTimer;
    QTimer rightTimer;
    int sceneWidth = SceneWidth;
    int sceneHeight = SceneHeight;
    bool firing = false;
    bool creditsShown = false;
    bool levelChaining = false;
    int heroSpeed = 0;
    int level = 0;
    int goal = 0;
    int score = 0;
    int health = 0;
    float bobPhase = 0.0f;
    int starRed = 0;
    int starGreen = 0;
    int starBlue = 0;
    int starX = 0;
    int starY = 0;
    int sceneryOffset = 0;
    int scrollSpeed = 0;
    int heroX = HeroStartX;
    int heroY = HeroStartY;
    int heroDrawX = HeroStartX;
    int heroDrawY = HeroStartY;
    int heroWidth = 0;
    int heroHeight = 0;
    QPen pen;
    Enemy *enemies = nullptr;
    QPixmap *enemySmallPixmap = nullptr;
    QPixmap *enemyMediumPixmap = nullptr;
    QPixmap *enemyBigPixmap = nullptr;
    QPixmap *enemySmallHitPixmap = nullptr;
    QPixmap *enemyMediumHitPixmap = nullptr;
    QPixmap *enemyBigHitPixmap = nullptr;
    int enemyCount = 0;
    Phonon::MediaObject *mediaObject = nullptr;
    Phonon::AudioOutput *audioOutput = nullptr;
    Phonon::MediaSource *musicSource = nullptr;
    // Turns the key events into keys held and let go (src/game/herocontrols.cpp).
    KeyRepeatFilter keyRepeat;
    // The rhythm of a held arrow key's steps, on the repeat filter's clock, so
    // that a repeat's late half can take it up where it was.
    struct MoveRhythm {
        qint64 pressedAt = 0; // the key's last new press
        qint64 stoppedAt = 0; // the last release that stopped its timer
        qint64 steps = 0; // steps made, or given up, since the press
    };
    std::map<int, MoveRhythm> moveRhythms;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // src/app
    void wireTimers();
    void loadEnemyPictures();
    void createScoreFont();
    void releaseOwnedObjects();
    // src/game
    void resetLevelState(int newLevel);
    void releaseLevelObjects();
    void loadLevel();
    QTimer *moveTimerFor(int key);
    void wireKeyRepeat();
    void holdKey(int key, bool pressedAnew);
    void startMoving(int key);
    void keepMoving(int key);
    void countMoveStep(int key);
    void letGoOfKey(int key);
    void releaseHeldKeys();
    // src/play
    void beginFrameOn(const QPixmap &background);
    void addStar();
    void drawPlayfield();
    void drawBeam();
    void drawScoreText();
    int beamEdgeRow(const BeamStyle &style) const;
    void drawLineBeam(QPen &pen, QPainter &painter, const QPixmap &beam, const BeamStyle &style);
    // src/levelend
    void endLevelSequence();
    void chainToLevel(int nextLevel);
    // src/sound
    void createMusicPath();
    EffectPlayer *createEffect(const QString &fileName);
    Phonon::MediaSource *createMusicSource(const QString &fileName);
    void switchMusic();
    void playEffect(EffectPlayer *sound);
    void stopMusicIfPlaying();
};
