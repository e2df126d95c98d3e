// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "keyrepeatfilter.h"
#include "tick.h"

#include <QKeyEvent>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>

// A held key repeats as a release and a press with one time stamp, which the
// toolkit does not always mark as a repeat. These tests send such events by
// hand, with their stamps, to the repeat filter alone and to the whole window,
// on a clock of their own, and watch what the game makes of them.
namespace {
// Past every bound of the filter: nothing before such a pause pairs with what follows it.
constexpr int PauseMilliseconds = 1000;
static_assert(PauseMilliseconds > TickMilliseconds + KeyRepeatFilter::LateHalfMilliseconds);
// Where the test clock starts; any moment will do.
constexpr qint64 ClockStart = 5000;
// A move timer asked about this long after its key's press has well under a
// tick left, unless something started it again.
constexpr int RestartProbeMilliseconds = 30;
// A repeat released 10 ms into its sixth tick, its late half 20 ms after: the
// timer then goes on with a part-way tick of 10 ms.
constexpr int PartWayHeldFor = 5 * TickMilliseconds + 10;
constexpr int PartWayLateness = 20;

struct KeyName {
    const char *name;
    int key;
    char held; // how the key shows in a trace while it acts as held
};
// clang-format off
const KeyName keyNames[] = {
    { "Up",    Qt::Key_Up,    'U' },
    { "Down",  Qt::Key_Down,  'D' },
    { "Left",  Qt::Key_Left,  'L' },
    { "Right", Qt::Key_Right, 'R' },
    { "Space", Qt::Key_Space, 'S' },
    { "A",     Qt::Key_A,     0 },
};
// clang-format on

const KeyName *keyNamed(const QString &name)
{
    for (const KeyName &k : keyNames) {
        if (name == QLatin1String(k.name))
            return &k;
    }
    return nullptr;
}

char heldLetter(int key)
{
    for (const KeyName &k : keyNames) {
        if (k.key == key)
            return k.held;
    }
    return 0;
}

// The letters of the held keys in the order of the key table, or "-" when nothing is held.
QString heldTrace(const QSet<char> &held)
{
    QString state;
    for (const KeyName &k : keyNames) {
        if (k.held && held.contains(k.held))
            state += QLatin1Char(k.held);
    }
    return state.isEmpty() ? QStringLiteral("-") : state;
}

void sendStamped(MainWindow &w, QEvent::Type type, int key, ulong timestamp, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(&w, &event);
}

// Where a script's steps go: a repeat filter on a clock that moves only when
// the script says so, and what holds the keys it reports.
class Rig {
public:
    virtual ~Rig() = default;
    virtual void send(QEvent::Type type, int key, ulong timestamp, bool autoRepeat) = 0;
    virtual void startLevel() = 0;
    virtual void loseFocus() = 0;
    virtual QString held() const = 0;
    virtual int fireSounds() const = 0;

    // Time passes; a release held back long enough acts.
    void pass(int milliseconds)
    {
        now += milliseconds;
        filter().actIfDue();
    }

protected:
    virtual KeyRepeatFilter &filter() = 0;
    void useTestClock()
    {
        filter().setClock([this] { return now; });
    }

private:
    qint64 now = ClockStart;
};

// The filter alone, with what the window does with its verdicts written out
// small: a level start lets go of the fire key, a loss of the focus of every key.
class FilterRig : public Rig {
public:
    FilterRig()
    {
        useTestClock();
        keyFilter.holdBackReleasesOf(Qt::Key_Space);
        QObject::connect(&keyFilter, &KeyRepeatFilter::keyHeld, [this](int key, bool pressedAnew) {
            if (const char letter = heldLetter(key))
                heldKeys.insert(letter);
            if (key == Qt::Key_Space && pressedAnew)
                ++sounds;
        });
        QObject::connect(&keyFilter, &KeyRepeatFilter::keyLetGo, [this](int key) { heldKeys.remove(heldLetter(key)); });
    }
    void send(QEvent::Type type, int key, ulong timestamp, bool autoRepeat) override
    {
        if (type == QEvent::KeyPress)
            keyFilter.press(key, timestamp, autoRepeat);
        else
            keyFilter.release(key, timestamp, autoRepeat);
    }
    void startLevel() override
    {
        keyFilter.awaitNewPress(Qt::Key_Space);
        heldKeys.remove('S');
    }
    void loseFocus() override
    {
        for (const KeyName &k : keyNames)
            keyFilter.awaitNewPress(k.key);
        heldKeys.clear();
    }
    QString held() const override { return heldTrace(heldKeys); }
    int fireSounds() const override { return sounds; }

protected:
    KeyRepeatFilter &filter() override { return keyFilter; }

private:
    KeyRepeatFilter keyFilter;
    QSet<char> heldKeys;
    int sounds = 0;
};

// The whole window in level 1: its move timers and firing show what is held,
// and the fire sounds are heard.
class WindowRig : public Rig {
public:
    WindowRig()
    {
        ::startLevel(window, 1);
        useTestClock();
    }
    void send(QEvent::Type type, int key, ulong timestamp, bool autoRepeat) override
    {
        sendStamped(window, type, key, timestamp, autoRepeat);
    }
    void startLevel() override
    {
        window.levelChaining = true;
        window.startGame(1);
    }
    void loseFocus() override
    {
        QEvent deactivated(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&window, &deactivated);
    }
    QString held() const override
    {
        QSet<char> heldKeys;
        const std::pair<bool, char> held[] = {
            { window.upTimer.isActive(), 'U' },
            { window.downTimer.isActive(), 'D' },
            { window.leftTimer.isActive(), 'L' },
            { window.rightTimer.isActive(), 'R' },
            { window.firing, 'S' },
        };
        for (const auto &[on, letter] : held) {
            if (on)
                heldKeys.insert(letter);
        }
        return heldTrace(heldKeys);
    }
    int fireSounds() const override { return probe.count(QStringLiteral("effect Love.wav")); }

protected:
    KeyRepeatFilter &filter() override { return window.keyRepeat; }

private:
    MainWindow window;
    RecordingProbe probe;
};

// Runs a script of steps: "press KEY STAMP", "release KEY STAMP" (with a "*"
// after the verb for an event the toolkit marked as a repeat), "wait" (a
// tick passes), "pause" (long past every bound), "start" (a level start) or
// "unfocus" (the window loses the focus), and returns the held state after
// each step, separated by spaces.
QString runScript(Rig &rig, const QString &script)
{
    const std::map<QString, std::function<void()>> plainSteps = {
        { QStringLiteral("wait"), [&rig] { rig.pass(TickMilliseconds); } },
        { QStringLiteral("pause"), [&rig] { rig.pass(PauseMilliseconds); } },
        { QStringLiteral("start"), [&rig] { rig.startLevel(); } },
        { QStringLiteral("unfocus"), [&rig] { rig.loseFocus(); } },
    };
    QStringList trace;
    for (const QString &step : script.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto plain = words.size() == 1 ? plainSteps.find(words.first()) : plainSteps.end();
        if (plain != plainSteps.end()) {
            plain->second();
        } else {
            const QString verb = words.value(0);
            const KeyName *key = keyNamed(words.value(1));
            bool stamped = false;
            const ulong timestamp = words.value(2).toULong(&stamped);
            if (words.size() != 3 || !key || !stamped)
                return QStringLiteral("bad step: ") + step;
            const bool autoRepeat = verb.endsWith(QLatin1Char('*'));
            const QString kind = autoRepeat ? verb.chopped(1) : verb;
            if (kind != QLatin1String("press") && kind != QLatin1String("release"))
                return QStringLiteral("bad step: ") + step;
            rig.send(kind == QLatin1String("press") ? QEvent::KeyPress : QEvent::KeyRelease, key->key, timestamp,
                autoRepeat);
        }
        trace << rig.held();
    }
    return trace.join(QLatin1Char(' '));
}

QTimer &moveTimerOf(MainWindow &w, int key)
{
    switch (key) {
    case Qt::Key_Up:
        return w.upTimer;
    case Qt::Key_Down:
        return w.downTimer;
    case Qt::Key_Left:
        return w.leftTimer;
    default:
        return w.rightTimer;
    }
}

// The filter on a clock set by hand, with the verdicts it gave.
struct FilterOnTestClock {
    FilterOnTestClock()
    {
        filter.setClock([this] { return now; });
        filter.holdBackReleasesOf(Qt::Key_Space);
        QObject::connect(&filter, &KeyRepeatFilter::keyHeld, [this](int, bool pressedAnew) {
            verdicts << (pressedAnew ? QStringLiteral("pressed") : QStringLiteral("held again"));
        });
        QObject::connect(&filter, &KeyRepeatFilter::keyLetGo, [this](int) { verdicts << QStringLiteral("let go"); });
    }
    KeyRepeatFilter filter;
    qint64 now = ClockStart;
    QStringList verdicts;
};

// The server's repeat of a held key: the first after this delay, then one
// every interval, each a release and a press with one stamp.
constexpr int RepeatDelayMilliseconds = 660;
constexpr int RepeatIntervalMilliseconds = 40;
// Long enough for several repeats, short enough for the hero to stay clear of
// every edge of the scene on the level of the holds.
constexpr int RealHoldMilliseconds = 1000;
constexpr int RealHoldLevel = 1;
// Time looked at after a hold's last release, for the frames after it.
constexpr int AfterHoldMilliseconds = 4 * TickMilliseconds;
// How late the event loop may run the filter's hold-back on a machine busy
// with other builds.
constexpr int TimerSlackMilliseconds = TickMilliseconds;
// How far the hero may be from a hold without repeat: a tick due as a
// release comes may run before it or not.
constexpr int StepsOfSlack = 1;
// Two clocks read in whole milliseconds may differ by one each way.
constexpr int ClockRoundingMilliseconds = 2;
// Well clear of the bound, for the clock's rounding, yet not a repeat interval.
constexpr int PastTheBoundMilliseconds = KeyRepeatFilter::LateHalfMilliseconds + 5;
constexpr ulong FirstHoldStamp = 100000;
// Ticks a real release waits for before it lets go, in the immediate-stop runs.
constexpr int TicksBeforeRelease = 2;

struct KeyAt {
    qint64 at; // milliseconds after the hold began
    QEvent::Type type;
    ulong stamp;
};

// A hold with the server's repeat, the press of every repeat coming
// `lateness` ms after its release. Events keep their order, as they do on
// their way from the server: a release never comes before the press of the
// repeat before it.
QVector<KeyAt> repeatedHold(int lateness)
{
    QVector<KeyAt> events = { { 0, QEvent::KeyPress, FirstHoldStamp } };
    qint64 lastPress = 0;
    for (qint64 nominal = RepeatDelayMilliseconds;; nominal += RepeatIntervalMilliseconds) {
        const qint64 release = std::max(nominal, lastPress);
        lastPress = release + lateness;
        if (lastPress >= RealHoldMilliseconds)
            break;
        const ulong stamp = FirstHoldStamp + ulong(nominal);
        events << KeyAt { release, QEvent::KeyRelease, stamp } << KeyAt { lastPress, QEvent::KeyPress, stamp };
    }
    events << KeyAt { RealHoldMilliseconds, QEvent::KeyRelease, FirstHoldStamp + RealHoldMilliseconds };
    return events;
}

// Runs the event loop, timers and all, until the clock shows `at`.
void runEventsUntil(const QElapsedTimer &clock, qint64 at)
{
    const qint64 left = at - clock.elapsed();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The steps of the hero along a key's direction, from where it stood.
struct HeroSteps {
    HeroSteps(const MainWindow &w, int key)
        : window(w)
        , vertical(key == Qt::Key_Up || key == Qt::Key_Down)
        , start(position())
    {
    }
    int position() const { return vertical ? window.heroY : window.heroX; }
    int count() const { return std::abs(position() - start) / window.heroSpeed; }
    const MainWindow &window;
    const bool vertical;
    const int start;
};

// Milliseconds from `at` to the next tick of a timer started at `from`.
int nextTickAfter(qint64 from, qint64 at) { return int(TickMilliseconds - (at - from) % TickMilliseconds); }

// On the filter's clock, set by hand to `now`: Right pressed, its repeat's
// release after heldFor and the late half after lateness more.
void holdRightWithALateHalf(MainWindow &w, qint64 &now, int heldFor, int lateness)
{
    w.keyRepeat.setClock([&now] { return now; });
    sendStamped(w, QEvent::KeyPress, Qt::Key_Right, 100, false);
    now += heldFor;
    sendStamped(w, QEvent::KeyRelease, Qt::Key_Right, 500, false);
    now += lateness;
    sendStamped(w, QEvent::KeyPress, Qt::Key_Right, 500, false);
}

// A hold played to the window in real time: what each frame and each key event found.
struct HoldRun {
    struct Look {
        qint64 at;
        bool frame; // painted by the play frame, rather than just after a key event
        int steps;
        bool firing;
        // Whether a repeat's release has come and its press not yet, and since when.
        bool betweenHalves;
        qint64 releasedAt;
        // Milliseconds to the next tick of the key's move timer, just after a press.
        int nextTickIn;
        // The ticks of a timer that runs as the move timer would without repeat.
        int witnessTicks;
        // Just before the key event was sent; the look comes just after it.
        qint64 sentAt;
    };
    QVector<Look> looks;
    QVector<KeyAt> sent; // with the moments they were sent
    qint64 lastLetGoAt = -1; // when the filter last let go of the key
};

// Next to the hold runs a witness: a timer like the move timers, started by
// each press and stopped by each release that the window should take as
// real, and so late by as much as they are on a busy machine.
HoldRun playHold(MainWindow &w, int key, const QVector<KeyAt> &events, bool repeatsPair)
{
    HoldRun run;
    QTimer witness;
    witness.setTimerType(Qt::PreciseTimer);
    witness.setInterval(TickMilliseconds);
    int witnessTicks = 0;
    QObject::connect(&witness, &QTimer::timeout, [&witnessTicks] { ++witnessTicks; });
    const HeroSteps steps(w, key);
    QElapsedTimer clock;
    bool betweenHalves = false;
    qint64 releasedAt = 0;
    const QTimer &timer = moveTimerOf(w, key);
    const auto look = [&](bool frame, int nextTickIn, qint64 sentAt) {
        run.looks << HoldRun::Look { clock.elapsed(), frame, steps.count(), w.firing, betweenHalves, releasedAt,
            nextTickIn, witnessTicks, sentAt };
    };
    QObject lookout;
    QObject::connect(&w.redrawTimer, &QTimer::timeout, &lookout, [&] { look(true, -1, -1); });
    QObject::connect(&w.keyRepeat, &KeyRepeatFilter::keyLetGo, &lookout, [&] { run.lastLetGoAt = clock.elapsed(); });
    clock.start();
    qint64 lateBy = 0;
    for (int i = 0; i < events.size(); ++i) {
        // An event the loop sends late delays those after it as much, so
        // that every press keeps its distance from its release.
        runEventsUntil(clock, events[i].at + lateBy);
        const qint64 now = clock.elapsed();
        lateBy = now - events[i].at;
        const bool release = events[i].type == QEvent::KeyRelease;
        if (release)
            releasedAt = now;
        betweenHalves = release && i + 1 < events.size() && events[i + 1].stamp == events[i].stamp;
        sendStamped(w, events[i].type, key, events[i].stamp, false);
        const bool real = !repeatsPair || i == 0 || i + 1 == events.size();
        if (real && release)
            witness.stop();
        else if (real)
            witness.start();
        run.sent << KeyAt { now, events[i].type, events[i].stamp };
        look(false, release ? -1 : timer.remainingTime(), now);
    }
    runEventsUntil(clock, clock.elapsed() + AfterHoldMilliseconds);
    return run;
}

}

class KeyPairingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterFollowsScripts_data();
    void filterFollowsScripts();
    void windowFollowsScripts_data();
    void windowFollowsScripts();
    void lateHalfCountsWithinItsBound_data();
    void lateHalfCountsWithinItsBound();
    void realReleaseLetsGoWithinOneTick();
    void realReleaseTakesTheBeamOffByTheNextTick();
    void pairedRepeatKeepsTheMoveTick_data();
    void pairedRepeatKeepsTheMoveTick();
    void heldKeyKeepsItsRhythm_data();
    void heldKeyKeepsItsRhythm();
    void lateHalfMakesUpTheMissedSteps_data();
    void lateHalfMakesUpTheMissedSteps();
    void lateTickAfterALateHalfKeepsThePressRhythm_data();
    void lateTickAfterALateHalfKeepsThePressRhythm();
    void realReleaseStopsTheHeroAtOnce_data();
    void realReleaseStopsTheHeroAtOnce();

private:
    static void addScripts();
    static void followScript(Rig &rig);
};

void KeyPairingTest::addScripts()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("fireSounds");

    // The same cases for every key of the game: K stands for the key, k for its
    // letter in the trace; a real press of Space plays the fire sound. The
    // release of an arrow key acts at once and the late half of its repeat
    // takes it up again; the release of Space waits for the hold-back first.
    struct Case {
        const char *name;
        const char *script;
        const char *arrowTrace;
        const char *fireTrace;
        int presses;
    };
    // clang-format off
    const Case perKey[] = {
        { "repeat pair with one stamp",
          "press K 100, release K 760, press K 760, wait",
          "k - k k", "k k k k", 1 },
        { "repeat pairs, then a real release",
          "press K 100, release K 760, press K 760, release K 800, press K 800, release K 840, press K 840,"
          " release K 1000, wait",
          "k - k - k - k - -", "k k k k k k k k -", 1 },
        { "release and press at different stamps",
          "press K 100, release K 500, press K 560, wait",
          "k - k k", "k k k k", 2 },
        { "quick tap",
          "press K 100, release K 130, wait",
          "k - -", "k k -", 1 },
        { "press of a repeat later than the hold-back",
          "press K 100, release K 500, wait, press K 500, wait",
          "k - - k k", "k k - k k", 1 },
        { "release that acted, then another key, then a press at its stamp",
          "press K 100, release K 500, wait, press A 600, release A 650, press K 500, wait",
          "k - - - - k k", "k k - - - k k", 2 },
        { "repeat pair marked by the toolkit",
          "press K 100, release* K 760, press* K 760, release K 900, wait",
          "k k k - -", "k k k k -", 1 },
        { "released twice, the first time for real",
          "press K 100, release K 300, press K 400, release K 760, press K 760, release K 900, wait",
          "k - k - k - -", "k k k k k k -", 2 },
        // A late half counts only for a while after its release acted.
        { "press at a release's stamp long after it acted",
          "press K 100, release K 500, wait, pause, press K 500, wait",
          "k - - - k k", "k k - - k k", 2 },
        // A press marked as a repeat starts nothing, but as a late half it
        // takes up again what its release let go.
        { "marked press after its release acted",
          "press K 100, release K 500, wait, press* K 500, wait",
          "k - - k k", "k k - k k", 1 },
        { "marked press with nothing held",
          "press* K 100, wait",
          "- -", "- -", 0 },
        { "marked press completing a held-back release",
          "press K 100, release K 500, press* K 500, wait",
          "k - k k", "k k k k", 1 },
        // After a loss of the focus a key is down again only when pressed anew.
        { "press at a release's stamp after a loss of the focus",
          "press K 100, release K 500, wait, unfocus, press K 500, wait",
          "k - - - - -", "k k - - - -", 1 },
        { "repeat pair after a loss of the focus",
          "press K 100, unfocus, release K 500, press K 500, wait",
          "k - - - -", "k - - - -", 1 },
        { "loss of the focus between the halves of a repeat",
          "press K 100, release K 500, unfocus, press K 500, wait",
          "k - - - -", "k k - - -", 1 },
        { "loss of the focus, then a new press",
          "press K 100, unfocus, release K 500, press K 600, wait",
          "k - - k k", "k - - k k", 2 },
        // Events without a time stamp never pair.
        { "release and press without stamps",
          "press K 0, release K 0, press K 0, wait",
          "k - k k", "k - k k", 2 },
    };
    // clang-format on
    for (const KeyName &key : keyNames) {
        if (!key.held)
            continue;
        const bool fireKey = key.key == Qt::Key_Space;
        for (const Case &c : perKey) {
            QString script = QString::fromLatin1(c.script);
            script.replace(QLatin1Char('K'), QLatin1String(key.name));
            QString trace = QString::fromLatin1(fireKey ? c.fireTrace : c.arrowTrace);
            trace.replace(QLatin1Char('k'), QLatin1Char(key.held));
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(key.name), QLatin1String(c.name))))
                << script << trace << (fireKey ? c.presses : 0);
        }
    }

    // Two keys at once: the server repeats only the key pressed last, and the
    // two events of one repeat arrive next to each other.
    QTest::newRow("Right held while Space repeats, then Right let go")
        << "press Right 100, press Space 200, release Space 860, press Space 860, release Right 900,"
           " release Space 900, press Space 900, wait"
        << "R RS RS RS S S S S" << 1;
    QTest::newRow("Space let go, then Right pressed at the same stamp")
        << "press Space 100, release Space 500, press Right 500, wait"
        << "S S R R" << 1;
    QTest::newRow("Right let go, then Space pressed at the same stamp")
        << "press Right 100, release Right 500, press Space 500, wait"
        << "R - S S" << 1;
    QTest::newRow("Right and Space let go at one stamp")
        << "press Right 100, press Space 150, release Right 500, release Space 500, wait"
        << "R RS S S -" << 1;
    QTest::newRow("Up and Left repeating in turn")
        << "press Up 100, release Up 760, press Up 760, press Left 780, release Left 1440, press Left 1440,"
           " release Up 1450, release Left 1480, press Left 1480, wait"
        << "U - U UL U UL L - L L" << 0;
    QTest::newRow("Space let go, then another key pressed at the same stamp")
        << "press Space 100, release Space 500, press A 500, release A 600, wait"
        << "S S - - -" << 1;
    QTest::newRow("Space tapped twice at different stamps")
        << "press Space 100, release Space 120, press Space 200, release Space 220, wait"
        << "S S S S -" << 2;
    // A level start lets go of the fire key but not of the arrows: a held
    // arrow key goes on moving, and the fire key comes back only with a new
    // press, wherever the start falls among the halves of a repeat.
    QTest::newRow("Space held through a level start")
        << "press Space 100, start, release Space 500, press Space 500, wait"
        << "S - - - -" << 1;
    QTest::newRow("Space held through a level start, a repeat's press late")
        << "press Space 100, start, release Space 500, wait, press Space 500, wait"
        << "S - - - - -" << 1;
    QTest::newRow("Right held through a level start")
        << "press Right 100, start, release Right 500, press Right 500, wait"
        << "R R - R R" << 0;
    QTest::newRow("Space held, a level start within the hold-back of a repeat")
        << "press Space 100, release Space 500, start, press Space 500, wait"
        << "S S - - -" << 1;
    QTest::newRow("Space held, a level start after the hold-back of a repeat")
        << "press Space 100, release Space 500, wait, start, press Space 500, wait"
        << "S S - - - -" << 1;
    QTest::newRow("Space held, a level start within the hold-back, then a new press")
        << "press Space 100, release Space 500, start, press Space 500, release Space 600, wait, press Space 700, wait"
        << "S S - - - - S S" << 2;
    QTest::newRow("Space held, a level start after the hold-back, then a new press")
        << "press Space 100, release Space 500, wait, start, press Space 500, release Space 600, wait, press Space 700,"
           " wait"
        << "S S - - - - - S S" << 2;
    QTest::newRow("Right held, a level start between the halves of a repeat")
        << "press Right 100, release Right 500, start, press Right 500, wait"
        << "R - - R R" << 0;
    QTest::newRow("Space let go just before a level start") << "press Space 100, release Space 500, start, wait"
                                                            << "S S - -" << 1;
    QTest::newRow("Right let go just before a level start") << "press Right 100, release Right 500, start, wait"
                                                            << "R - - -" << 0;
}

// Every real press acts, every real release acts by itself within a moment,
// and the two halves of a repeat leave the key held: the beam stays on
// through them, an arrow key is taken up again at once, and no further fire
// sound plays.
void KeyPairingTest::followScript(Rig &rig)
{
    QFETCH(QString, script);
    QFETCH(QString, trace);
    QFETCH(int, fireSounds);
    QCOMPARE(runScript(rig, script), trace);
    QCOMPARE(rig.fireSounds(), fireSounds);
}

void KeyPairingTest::filterFollowsScripts_data() { addScripts(); }

void KeyPairingTest::filterFollowsScripts()
{
    FilterRig rig;
    followScript(rig);
}

void KeyPairingTest::windowFollowsScripts_data() { addScripts(); }

void KeyPairingTest::windowFollowsScripts()
{
    WindowRig rig;
    followScript(rig);
}

void KeyPairingTest::lateHalfCountsWithinItsBound_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("sinceRelease");
    QTest::addColumn<QString>("verdict");
    for (const char *name : { "Right", "Space" }) {
        const int key = keyNamed(QLatin1String(name))->key;
        const auto row = [name](const char *when) {
            return QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(when)).toLatin1();
        };
        QTest::newRow(row("once the hold-back is over").constData())
            << key << int(KeyRepeatFilter::HoldBackMilliseconds) << "held again";
        QTest::newRow(row("at the bound").constData())
            << key << int(KeyRepeatFilter::LateHalfMilliseconds) << "held again";
        QTest::newRow(row("just past the bound").constData())
            << key << KeyRepeatFilter::LateHalfMilliseconds + 1 << "pressed";
    }
}

// The other half of a repeat may come after its release acted; for a while
// after the release it takes the key up again, without a new press, and
// after that it is a press. The hold-back of the fire key does not lengthen
// that while.
void KeyPairingTest::lateHalfCountsWithinItsBound()
{
    QFETCH(int, key);
    QFETCH(int, sinceRelease);
    QFETCH(QString, verdict);
    FilterOnTestClock rig;
    rig.filter.press(key, 100, false);
    rig.filter.release(key, 500, false);
    rig.now += KeyRepeatFilter::HoldBackMilliseconds;
    rig.filter.actIfDue();
    QCOMPARE(rig.filter.phase(), KeyRepeatFilter::Phase::Acted);
    rig.now += sinceRelease - KeyRepeatFilter::HoldBackMilliseconds;
    rig.filter.press(key, 500, false);
    QCOMPARE(rig.verdicts, QStringList({ QStringLiteral("pressed"), QStringLiteral("let go"), verdict }));
    QCOMPARE(rig.filter.phase(), KeyRepeatFilter::Phase::None);
}

// A held-back release that no press follows must act before the next tick,
// or the beam shows one frame too long.
void KeyPairingTest::realReleaseLetsGoWithinOneTick()
{
    FilterOnTestClock rig;
    rig.filter.press(Qt::Key_Space, 100, false);
    rig.filter.release(Qt::Key_Space, 500, false);
    rig.filter.actIfDue();
    QCOMPARE(rig.filter.phase(), KeyRepeatFilter::Phase::Waiting);
    rig.now += TickMilliseconds - 1;
    rig.filter.actIfDue();
    QCOMPARE(rig.verdicts, QStringList({ QStringLiteral("pressed"), QStringLiteral("let go") }));
    QCOMPARE(rig.filter.phase(), KeyRepeatFilter::Phase::Acted);
}

// The same in the window, with its own timer waking the filter: on a clock
// that stands a millisecond short of the next tick, the release of the fire
// key has acted by the time the event loop has run the hold-back out, and
// the next frame shows no beam.
void KeyPairingTest::realReleaseTakesTheBeamOffByTheNextTick()
{
    MainWindow w;
    startLevel(w, 2);
    qint64 now = ClockStart;
    w.keyRepeat.setClock([&now] { return now; });
    sendStamped(w, QEvent::KeyPress, Qt::Key_Space, 100, false);
    sendStamped(w, QEvent::KeyRelease, Qt::Key_Space, 500, false);
    QVERIFY(w.firing);
    now += TickMilliseconds - 1;
    QTRY_VERIFY(w.keyRepeat.phase() != KeyRepeatFilter::Phase::Waiting);
    QVERIFY(!w.firing);
}

void KeyPairingTest::pairedRepeatKeepsTheMoveTick_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<ulong>("releaseStamp");
    QTest::addColumn<ulong>("pressStamp");
    QTest::addColumn<bool>("restarted");
    for (const KeyName &k : keyNames) {
        if (!k.held || k.key == Qt::Key_Space)
            continue;
        const QString name = QLatin1String(k.name);
        QTest::newRow(qPrintable(name + QStringLiteral(": repeat pair"))) << k.key << 760ul << 760ul << false;
        QTest::newRow(qPrintable(name + QStringLiteral(": real release and press"))) << k.key << 760ul << 761ul << true;
    }
}

// A repeat must not start the move timer's countdown again: on a machine that
// repeats faster than a tick, every restart would cost the hero a step.
void KeyPairingTest::pairedRepeatKeepsTheMoveTick()
{
    QFETCH(int, key);
    QFETCH(ulong, releaseStamp);
    QFETCH(ulong, pressStamp);
    QFETCH(bool, restarted);
    MainWindow w;
    startLevel(w, 2);
    QTimer &timer = moveTimerOf(w, key);
    QElapsedTimer sincePress;
    sincePress.start();
    sendStamped(w, QEvent::KeyPress, key, 100, false);
    // The timer started at some moment of the press's handling, which a busy
    // machine may stretch.
    const qint64 pressTook = sincePress.elapsed();
    QVERIFY(timer.isActive());
    // No events are handled meanwhile, so the timer cannot have ticked.
    QTest::qSleep(RestartProbeMilliseconds);
    const qint64 before = sincePress.elapsed();
    sendStamped(w, QEvent::KeyRelease, key, releaseStamp, false);
    sendStamped(w, QEvent::KeyPress, key, pressStamp, false);
    QVERIFY(timer.isActive());
    const int left = timer.remainingTime();
    const int expected = restarted ? TickMilliseconds : nextTickAfter(0, before);
    const int offBeat = std::abs(left - expected);
    const qint64 rounding = ClockRoundingMilliseconds + pressTook + sincePress.elapsed() - before;
    QVERIFY2(std::min(offBeat, TickMilliseconds - offBeat) <= rounding,
        qPrintable(QStringLiteral("%1 ms left, %2 ms into the hold").arg(left).arg(before)));
}

void KeyPairingTest::heldKeyKeepsItsRhythm_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("lateness");
    const int latenesses[] = { 0, 20, 30, 45, PastTheBoundMilliseconds };
    for (const char *name : { "Up", "Right", "Space" }) {
        for (const int lateness : latenesses) {
            QTest::newRow(qPrintable(QStringLiteral("%1, presses %2 ms late").arg(QLatin1String(name)).arg(lateness)))
                << keyNamed(QLatin1String(name))->key << lateness;
        }
    }
}

// A key held with the server's repeat, in real time, the press of every
// repeat coming late. Up to the bound, an arrow moves the hero within a step
// of the witness, a hold without repeat under the same load, and after each
// late half the move timer ticks in the rhythm of the key's press; Space
// plays one fire sound, and the beam is off only between a repeat's
// held-back release and its press, and from the first frame after the last
// release acted. Past the bound every press counts anew, as it does for the
// witness, and plays the fire sound again.
void KeyPairingTest::heldKeyKeepsItsRhythm()
{
    QFETCH(int, key);
    QFETCH(int, lateness);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    RecordingProbe probe;
    const bool repeatsPair = lateness <= KeyRepeatFilter::LateHalfMilliseconds;
    const HoldRun run = playHold(w, key, repeatedHold(lateness), repeatsPair);
    const qint64 pressedAt = run.sent.first().at;
    const qint64 releasedAt = run.sent.last().at;
    if (key != Qt::Key_Space) {
        QVERIFY(run.looks.last().witnessTicks > 0);
        for (const HoldRun::Look &look : run.looks) {
            if (look.betweenHalves)
                continue;
            const QString steps = QStringLiteral("%1 steps %2 ms into the hold, %3 ticks without repeat")
                                      .arg(look.steps)
                                      .arg(look.at - pressedAt)
                                      .arg(look.witnessTicks);
            QVERIFY2(std::abs(look.steps - look.witnessTicks) <= StepsOfSlack, qPrintable(steps));
            if (repeatsPair && look.nextTickIn >= 0) {
                const int offBeat = std::abs(look.nextTickIn - nextTickAfter(pressedAt, look.at));
                const qint64 rounding = ClockRoundingMilliseconds + look.at - look.sentAt;
                const QString tick = QStringLiteral("next tick in %1 ms, %2 ms into the hold")
                                         .arg(look.nextTickIn)
                                         .arg(look.at - pressedAt);
                QVERIFY2(std::min(offBeat, TickMilliseconds - offBeat) <= rounding, qPrintable(tick));
            }
        }
        return;
    }
    const auto presses = std::count_if(
        run.sent.begin(), run.sent.end(), [](const KeyAt &event) { return event.type == QEvent::KeyPress; });
    QCOMPARE(probe.count(QStringLiteral("effect Love.wav")), repeatsPair ? 1 : int(presses));
    QVERIFY2(run.lastLetGoAt >= releasedAt + KeyRepeatFilter::HoldBackMilliseconds - ClockRoundingMilliseconds
            && run.lastLetGoAt <= releasedAt + KeyRepeatFilter::HoldBackMilliseconds + TimerSlackMilliseconds,
        qPrintable(QStringLiteral("the last release acted after %1 ms").arg(run.lastLetGoAt - releasedAt)));
    int framesAfterRelease = 0;
    for (const HoldRun::Look &look : run.looks) {
        if (!look.frame || look.at == run.lastLetGoAt)
            continue;
        const QString when = QStringLiteral("%1 ms into the hold").arg(look.at - pressedAt);
        if (look.at > run.lastLetGoAt) {
            ++framesAfterRelease;
            QVERIFY2(!look.firing, qPrintable(QStringLiteral("beam on after the release, ") + when));
        } else if (!look.firing) {
            QVERIFY2(look.betweenHalves
                    && look.at - look.releasedAt >= KeyRepeatFilter::HoldBackMilliseconds - ClockRoundingMilliseconds,
                qPrintable(QStringLiteral("beam off ") + when));
        }
    }
    QVERIFY(framesAfterRelease > 0);
}

void KeyPairingTest::realReleaseStopsTheHeroAtOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("sinceTick");
    const int sinceTicks[] = { 1, 14, 30, TickMilliseconds - 1 };
    int row = 0;
    for (const KeyName &k : keyNames) {
        if (!k.held || k.key == Qt::Key_Space)
            continue;
        for (const int sinceTick : sinceTicks) {
            const int level = 1 + row++ % FinalLevel;
            const QString name = QStringLiteral("%1, level %2, %3 ms after a tick")
                                     .arg(QLatin1String(k.name))
                                     .arg(level)
                                     .arg(sinceTick);
            QTest::newRow(qPrintable(name)) << k.key << level << sinceTick;
        }
    }
}

// An arrow key's release acts at once, wherever it falls between two ticks:
// the hero makes no step after it.
void KeyPairingTest::realReleaseStopsTheHeroAtOnce()
{
    QFETCH(int, key);
    QFETCH(int, level);
    QFETCH(int, sinceTick);
    MainWindow w;
    startLevel(w, level);
    const HeroSteps steps(w, key);
    int ticks = 0;
    int stepsAtRelease = -1;
    QEventLoop untilReleased;
    QObject lookout;
    QObject::connect(&moveTimerOf(w, key), &QTimer::timeout, &lookout, [&] {
        if (++ticks != TicksBeforeRelease)
            return;
        QTimer::singleShot(sinceTick, Qt::PreciseTimer, &lookout, [&] {
            stepsAtRelease = steps.count();
            sendStamped(w, QEvent::KeyRelease, key, 500, false);
            untilReleased.quit();
        });
    });
    QElapsedTimer clock;
    clock.start();
    sendStamped(w, QEvent::KeyPress, key, 100, false);
    untilReleased.exec();
    QVERIFY(stepsAtRelease >= TicksBeforeRelease);
    runEventsUntil(clock, clock.elapsed() + 2 * TickMilliseconds);
    QCOMPARE(steps.count(), stepsAtRelease);
}

void KeyPairingTest::lateHalfMakesUpTheMissedSteps_data()
{
    QTest::addColumn<int>("heldFor");
    QTest::addColumn<int>("lateness");
    QTest::addColumn<int>("stepsMadeUp");
    // A tick due as the release came may not have run: its step is owed.
    QTest::newRow("release on a tick, press at once") << 5 * TickMilliseconds << 0 << 1;
    QTest::newRow("release and press between two ticks") << 5 * TickMilliseconds + 10 << 20 << 1;
    QTest::newRow("press one tick past the release") << 5 * TickMilliseconds + 30 << 20 << 2;
    QTest::newRow("press three ticks past the release") << 5 * TickMilliseconds + 30 << 90 << 4;
}

// On a clock set by hand, with no event loop to run the move timer: the late
// half makes the steps of the ticks between the release and itself, and one
// more for a tick due as the release came, but none for the ticks the timer
// lost before, which a hold without repeat would not make either.
void KeyPairingTest::lateHalfMakesUpTheMissedSteps()
{
    QFETCH(int, heldFor);
    QFETCH(int, lateness);
    QFETCH(int, stepsMadeUp);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    qint64 now = ClockStart;
    const HeroSteps steps(w, Qt::Key_Right);
    holdRightWithALateHalf(w, now, heldFor, lateness);
    QCOMPARE(steps.count(), stepsMadeUp);
    QVERIFY(w.rightTimer.isActive());
    QVERIFY(std::abs(w.rightTimer.remainingTime() - nextTickAfter(ClockStart, now)) <= ClockRoundingMilliseconds);
}

void KeyPairingTest::lateTickAfterALateHalfKeepsThePressRhythm_data()
{
    QTest::addColumn<int>("tickLateBy");
    QTest::newRow("on time") << 0;
    QTest::newRow("7 ms late") << 7;
    QTest::newRow("a tick less 1 ms late") << TickMilliseconds - 1;
    QTest::newRow("more than a tick late") << TickMilliseconds + 7;
}

// On a clock set by hand: the part-way tick that follows a late half runs
// late, as on a busy machine. The tick after it still falls in the rhythm of
// the press, and once the timer ticks in that rhythm it runs whole ticks.
void KeyPairingTest::lateTickAfterALateHalfKeepsThePressRhythm()
{
    QFETCH(int, tickLateBy);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    qint64 now = ClockStart;
    const HeroSteps steps(w, Qt::Key_Right);
    holdRightWithALateHalf(w, now, PartWayHeldFor, PartWayLateness);
    const int stepsBefore = steps.count();
    QTimer &timer = w.rightTimer;
    const auto tickNow = [&timer] { return QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection); };

    now = ClockStart + 6 * TickMilliseconds + tickLateBy;
    QVERIFY(tickNow());
    QCOMPARE(steps.count(), stepsBefore + 1);
    QVERIFY(timer.isActive());
    const int expected = nextTickAfter(ClockStart, now);
    const int left = timer.remainingTime();
    const QString offBeat = QStringLiteral("%1 ms to the next tick, %2 in the rhythm").arg(left).arg(expected);
    QVERIFY2(std::abs(left - expected) <= ClockRoundingMilliseconds, qPrintable(offBeat));

    now += expected;
    QVERIFY(tickNow());
    QCOMPARE(timer.interval(), TickMilliseconds);
}

QTEST_MAIN(KeyPairingTest)
#include "tst_keypairing.moc"
