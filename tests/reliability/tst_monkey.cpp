// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "gamerandom.h"
#include "imagelabel.h"

#include <QMouseEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>

Q_DECLARE_METATYPE(Screen)

namespace {
constexpr int InputEventsPerRun = 2500;
// A burst of frames lets the game move on between two inputs.
constexpr int MostTicksPerBurst = 8;
// Where a window may be destroyed: after this many inputs at most, at the
// next moment it shows the wanted screen.
constexpr int MostInputsBeforeDestroying = 60;
// A monkey that has not reached the wanted screen after this many inputs is stuck.
constexpr int InputLimitPerScreen = 20000;

const int monkeyKeys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space };

// Every button Qt tells apart, from the left button up to the last extra one.
constexpr int MouseButtonBits = 28;

// Label areas a press may land in: the three menu panels, and the edges and
// beyond that the menu must ignore.
struct PressArea {
    const char *name;
    int left, top, right, bottom;
};
const PressArea pressAreas[] = {
    { "Easy panel", 1, 1, 339, 639 },
    { "Hard panel", 340, 1, 681, 639 },
    { "Nightmare panel", 682, 1, 1027, 639 },
    { "left edge", -40, -40, 0, 700 },
    { "top edge", -40, -40, 1100, 0 },
    { "below the picture", -40, 640, 1100, 700 },
    { "right of the label", 1028, -40, 1100, 700 },
};

// Sends random input at random moments to one window, with its own random
// source so that the game's draws stay those of the game's seed.
class Monkey {
public:
    Monkey(MainWindow &window, quint32 seed)
        : window(window)
        , label(window.findChild<ImageLabel *>())
        , random(seed)
        , seed(seed)
    {
    }

    // One input, or one burst of frames; false once a frame breaks a rule.
    bool step()
    {
        using Action = void (Monkey::*)();
        struct WeightedAction {
            int weight;
            Action action;
        };
        static const WeightedAction actions[] = {
            { 30, &Monkey::pressOrReleaseKey },
            { 12, &Monkey::pressMouse },
            { 6, &Monkey::releaseMouse },
            { 4, &Monkey::doubleClick },
            { 3, &Monkey::loseFocus },
            { 30, &Monkey::runFrames },
            { 2, &Monkey::hurryTheLevel },
        };
        int totalWeight = 0;
        for (const WeightedAction &a : actions)
            totalWeight += a.weight;
        int pick = random.bounded(totalWeight);
        for (const WeightedAction &a : actions) {
            if (pick < a.weight) {
                (this->*a.action)();
                break;
            }
            pick -= a.weight;
        }
        return checkRules();
    }

    QString failure() const
    {
        return QStringLiteral("seed %1, input %2 (%3), frame %4, on the %5: %6")
            .arg(seed)
            .arg(inputs)
            .arg(lastInput)
            .arg(frames)
            .arg(QString::fromLatin1(screenName(window.screen())))
            .arg(broken);
    }

    static constexpr int MouseCombinations = int(std::size(pressAreas)) * MouseButtonBits;
    int inputs = 0;
    int mouseInputs = 0;
    int frames = 0;
    QSet<int> screensSeen;

private:
    bool checkRules()
    {
        screensSeen.insert(int(window.screen()));
        if (broken.isEmpty())
            broken = brokenInvariant(window);
        return broken.isEmpty();
    }

    void note(const QString &input)
    {
        ++inputs;
        lastInput = input;
    }

    void noteChange(const QString &change) { lastInput = change; }

    void pressOrReleaseKey()
    {
        const int key = monkeyKeys[random.bounded(int(std::size(monkeyKeys)))];
        const bool press = random.bounded(2) == 0;
        const bool autoRepeat = random.bounded(4) == 0;
        if (press)
            pressKey(window, key, autoRepeat);
        else
            releaseKey(window, key, autoRepeat);
        const QString sent = QStringLiteral("%1 key %2%3")
                                 .arg(press ? QStringLiteral("press") : QStringLiteral("release"))
                                 .arg(key, 0, 16)
                                 .arg(autoRepeat ? QStringLiteral(", repeated") : QString());
        note(sent);
    }

    // Mouse input goes through every button in every area in turn, at a
    // random point of the area, so that each run tries them all.
    void sendMouse(QEvent::Type type, const char *what)
    {
        const int areaCount = int(std::size(pressAreas));
        const int combination = mouseInputs++ % MouseCombinations;
        const PressArea &area = pressAreas[combination % areaCount];
        const auto button = Qt::MouseButton(1u << (combination / areaCount));
        const QPoint at(random.bounded(area.left, area.right + 1), random.bounded(area.top, area.bottom + 1));
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(label->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &event);
        const QString sent = QStringLiteral("%1 button %2 at (%3, %4), %5")
                                 .arg(QString::fromLatin1(what))
                                 .arg(int(button), 0, 16)
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(QString::fromLatin1(area.name));
        note(sent);
    }

    void pressMouse() { sendMouse(QEvent::MouseButtonPress, "press"); }
    void releaseMouse() { sendMouse(QEvent::MouseButtonRelease, "release"); }
    // The label gets the second press of a double click as a double-click
    // event, which QWidget hands on as one more press.
    void doubleClick() { sendMouse(QEvent::MouseButtonDblClick, "double click"); }

    // The window is never shown, so it is not the active window when it hears
    // that the activation changed: the game takes it as a loss of focus.
    void loseFocus()
    {
        QEvent event(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&window, &event);
        note(QStringLiteral("focus loss"));
    }

    void runFrames()
    {
        const int count = random.bounded(1, MostTicksPerBurst + 1);
        for (int i = 0; i < count && checkRules(); ++i) {
            tick(window);
            ++frames;
        }
    }

    // A level lasts thousands of frames; to see many level ends and credits in
    // one run the monkey ends the wave or the health now and then, and on the
    // night level sometimes grants the score that opens the final level.
    void hurryTheLevel()
    {
        if (window.screen() != Screen::Play)
            return;
        switch (random.bounded(3)) {
        case 0:
            window.goal = -1;
            break;
        case 1:
            window.health = 0;
            break;
        default:
            if (window.level == NightLevel)
                window.score = FinalLevelOpeningScore;
            window.goal = -1;
            break;
        }
        const QString change = QStringLiteral("level hurried: goal %1, health %2, score %3")
                                   .arg(window.goal)
                                   .arg(window.health)
                                   .arg(window.score);
        noteChange(change);
    }

    MainWindow &window;
    ImageLabel *label;
    QRandomGenerator random;
    quint32 seed;
    QString lastInput = QStringLiteral("none yet");
    QString broken;
};
}

class MonkeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void randomInputKeepsTheRules_data();
    void randomInputKeepsTheRules();
    void windowDestroyedOnEveryScreen_data();
    void windowDestroyedOnEveryScreen();
};

void MonkeyTest::randomInputKeepsTheRules_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : { 101u, 202u, 303u, 404u })
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Thousands of random inputs between random bursts of frames never break a
// rule of the game state, and the run passes through every screen.
void MonkeyTest::randomInputKeepsTheRules()
{
    QFETCH(quint32, seed);
    MainWindow window;
    GameRandom::seed(seed);
    Monkey monkey(window, seed);
    while (monkey.inputs < InputEventsPerRun) {
        if (!monkey.step())
            QFAIL(qPrintable(monkey.failure()));
    }
    qInfo("seed %u: %d inputs (%d of the mouse), %d frames, %d screens seen", seed, monkey.inputs, monkey.mouseInputs,
        monkey.frames, int(monkey.screensSeen.size()));
    QVERIFY2(
        monkey.screensSeen.size() == 4, qPrintable(QStringLiteral("seed %1 did not reach every screen").arg(seed)));
    QVERIFY2(monkey.mouseInputs >= Monkey::MouseCombinations,
        qPrintable(QStringLiteral("seed %1 did not try every button in every area").arg(seed)));
}

void MonkeyTest::windowDestroyedOnEveryScreen_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<quint32>("seed");
    for (const Screen screen : Screens) {
        for (const quint32 seed : { 11u, 12u, 13u }) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1, seed %2").arg(QString::fromLatin1(screenName(screen))).arg(seed)))
                << screen << seed;
        }
    }
}

// A window may go away at any moment of any screen, whatever it was doing.
void MonkeyTest::windowDestroyedOnEveryScreen()
{
    QFETCH(Screen, screen);
    QFETCH(quint32, seed);
    auto *window = new MainWindow;
    QPointer<MainWindow> watched(window);
    GameRandom::seed(seed);
    Monkey monkey(*window, seed);
    const int inputsFirst = QRandomGenerator(~seed).bounded(MostInputsBeforeDestroying + 1);
    while (monkey.inputs < inputsFirst || window->screen() != screen) {
        if (monkey.inputs >= InputLimitPerScreen)
            QFAIL(qPrintable(
                QStringLiteral("seed %1 never reached the %2").arg(seed).arg(QString::fromLatin1(screenName(screen)))));
        if (!monkey.step())
            QFAIL(qPrintable(monkey.failure()));
    }
    const int level = window->level;
    delete window;
    // Anything still queued for the window must find it gone, not half there.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(watched.isNull());
    qInfo("seed %u: destroyed on the %s of level %d after %d inputs and %d frames", seed, screenName(screen), level,
        monkey.inputs, monkey.frames);
}

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
