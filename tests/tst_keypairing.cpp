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
    // Time passes while the event loop is stalled, as on a busy machine: the
    // hold-back's timer does not run.
    void stall(int milliseconds) { now += milliseconds; }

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
// tick passes), "pause" (long past every bound), "stall" (as long, with no
// timer running), "start" (a level start) or "unfocus" (the window loses the
// focus), and returns the held state after each step, separated by spaces.
QString runScript(Rig &rig, const QString &script)
{
    const std::map<QString, std::function<void()>> plainSteps = {
        { QStringLiteral("wait"), [&rig] { rig.pass(TickMilliseconds); } },
        { QStringLiteral("pause"), [&rig] { rig.pass(PauseMilliseconds); } },
        { QStringLiteral("stall"), [&rig] { rig.stall(PauseMilliseconds); } },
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

// The move timer of an arrow key; none for any other key.
QTimer *moveTimerOf(MainWindow &w, int key)
{
    switch (key) {
    case Qt::Key_Up:
        return &w.upTimer;
    case Qt::Key_Down:
        return &w.downTimer;
    case Qt::Key_Left:
        return &w.leftTimer;
    case Qt::Key_Right:
        return &w.rightTimer;
    default:
        return nullptr;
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
// Time looked at after a hold's last release, for the ticks after it.
constexpr int AfterHoldMilliseconds = 4 * TickMilliseconds;
// How far the hero may be from a hold without repeat while the ticks run late:
// the late half makes the step of a tick that was due by the press's rhythm,
// and the hold without repeat makes it only once that late tick runs.
constexpr int StepsOfSlackWhileTicksRunLate = 1;
// Well clear of the bound, yet not a repeat interval.
constexpr int PastTheBoundMilliseconds = KeyRepeatFilter::LateHalfMilliseconds + 5;
constexpr ulong FirstHoldStamp = 100000;
// Ticks a real release waits for before it lets go, in the immediate-stop runs.
constexpr int TicksBeforeRelease = 2;
// An interval the game never gives a move timer: the test marks a running
// timer with it before a key event, and a timer still marked after the event
// was left to run as it ran.
constexpr int UntouchedMark = 987654321;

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

// Stands in for the event loop, on the repeat filter's clock, which the test
// sets by hand, for the key events of one key, that key's move timer and the
// fire key's hold-back. No event loop runs, so the real timers never fire:
// the hand loop runs each tick at the moment the game set it for, or
// `tickLateness` ms later, as a busy machine would, and lets a held-back
// release act as soon as it is due. The game starts a move timer only with an
// interval, so a timer it started ticks that long after the start.
class HandLoop {
public:
    HandLoop(MainWindow &w, int key)
        : window(w)
        , key(key)
        , timer(moveTimerOf(w, key))
    {
        w.keyRepeat.setClock([this] { return now; });
    }

    // Sends a key event at the moment the clock shows. A running move timer is
    // marked first, so that one the event starts again shows, and the mark is
    // taken off after the event: the game reads the interval only on a tick.
    void send(QEvent::Type type, ulong stamp, bool autoRepeat = false)
    {
        const bool running = timer && timer->isActive();
        const int interval = timer ? timer->interval() : 0;
        if (running)
            timer->setInterval(UntouchedMark);
        sendStamped(window, type, key, stamp, autoRepeat);
        if (!timer)
            return;
        const bool untouched = timer->interval() == UntouchedMark;
        if (untouched)
            timer->setInterval(interval);
        if (!timer->isActive())
            nextTick = -1;
        else if (!untouched)
            nextTick = now + timer->interval();
    }

    // The clock moves on to `at` one millisecond at a time. What falls due at
    // a moment runs after what the test did at that moment and before the
    // clock moves on; then `eachMoment` looks.
    void advanceTo(qint64 at, const std::function<void()> &eachMoment = {})
    {
        for (; now < at; ++now) {
            window.keyRepeat.actIfDue();
            while (nextTick >= 0 && nextTick + tickLateness <= now)
                tick();
            if (eachMoment)
                eachMoment();
        }
    }

    // The clock moves on to `at` while the event loop is stalled: no timer runs.
    void stallTo(qint64 at) { now = at; }

    qint64 now = ClockStart;
    int tickLateness = 0;
    // When the move timer is set to tick next, or -1 while it is stopped.
    qint64 nextTick = -1;
    // The moments the ticks that ran were set for, in order.
    QVector<qint64> ticks;

private:
    // The timer ticks stopped: if the game starts it again, it has set the
    // next tick itself; otherwise it goes on as a repeating timer does, one
    // interval after the moment this tick was set for, or after now if that
    // has passed too.
    void tick()
    {
        const int interval = timer->interval();
        ticks << nextTick;
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        if (timer->isActive()) {
            nextTick = now + timer->interval();
            return;
        }
        timer->start();
        nextTick += interval;
        if (nextTick < now)
            nextTick = now + interval;
    }

    MainWindow &window;
    const int key;
    QTimer *const timer;
};

// A move timer as it runs without repeat: started by each press that the
// window should take as new, stopped by each release that it should take as
// real, its ticks as late as the game's.
struct WitnessTimer {
    void start(qint64 now) { nextTick = now + TickMilliseconds; }
    void stop() { nextTick = -1; }
    void runUntil(qint64 now, int lateness)
    {
        for (; nextTick >= 0 && nextTick + lateness <= now; nextTick += TickMilliseconds)
            ++ticks;
    }
    qint64 nextTick = -1;
    int ticks = 0;
};

// Right pressed, its repeat's release after heldFor and the late half after
// lateness more, with no move tick running meanwhile.
void holdRightWithALateHalf(HandLoop &loop, int heldFor, int lateness)
{
    loop.send(QEvent::KeyPress, 100);
    loop.stallTo(loop.now + heldFor);
    loop.send(QEvent::KeyRelease, 500);
    loop.stallTo(loop.now + lateness);
    loop.send(QEvent::KeyPress, 500);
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
    void newPressStartsAWholeTick_data();
    void newPressStartsAWholeTick();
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
        // A release still held back pairs with its press however late its
        // timer would run; one that acted at once does not, past the bound.
        { "press at a release's stamp, the loop stalled long past the bound",
          "press K 100, release K 500, stall, press K 500, wait",
          "k - - k k", "k k k k k", 1 },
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
    QTest::newRow("Space let go, then Right let go within the hold-back")
        << "press Right 100, press Space 150, release Space 500, release Right 502, wait"
        << "R RS RS - -" << 1;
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
    QTRY_VERIFY_WITH_TIMEOUT(w.keyRepeat.phase() != KeyRepeatFilter::Phase::Waiting, HangMilliseconds);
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
    HandLoop loop(w, key);
    loop.send(QEvent::KeyPress, 100);
    loop.advanceTo(ClockStart + RestartProbeMilliseconds);
    loop.send(QEvent::KeyRelease, releaseStamp);
    loop.send(QEvent::KeyPress, pressStamp);
    QVERIFY(moveTimerOf(w, key)->isActive());
    QCOMPARE(loop.nextTick, restarted ? loop.now + TickMilliseconds : ClockStart + TickMilliseconds);
}

void KeyPairingTest::heldKeyKeepsItsRhythm_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("lateness");
    QTest::addColumn<int>("tickLateness");
    const int latenesses[] = { 0, 20, 30, 45, PastTheBoundMilliseconds };
    // On time; late onto the moments of the releases, so that a tick due at
    // a release runs after it; later still, so that the tick due before a
    // release runs after it.
    const int tickLatenesses[] = { 0, 20, 30 };
    for (const char *name : { "Up", "Right", "Space" }) {
        const int key = keyNamed(QLatin1String(name))->key;
        for (const int lateness : latenesses) {
            for (const int tickLateness : tickLatenesses) {
                // The fire key has no move timer.
                if (key == Qt::Key_Space && tickLateness > 0)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, presses %2 ms late, ticks %3 ms late")
                                             .arg(QLatin1String(name))
                                             .arg(lateness)
                                             .arg(tickLateness)))
                    << key << lateness << tickLateness;
            }
        }
    }
}

// A key held with the server's repeat, the press of every repeat coming
// late, on the hand loop. Up to the bound, an arrow moves the hero as far as
// a hold without repeat, the witness, and within a step of it while the
// ticks run late; every tick falls in the rhythm of the key's press, the
// part-way ticks after the late halves too. Space plays one fire sound, and
// the beam is off only once a repeat's release has been held back for the
// whole hold-back and its press has not come yet, and from the moment the
// hold-back of the last release is over. Past the bound every press counts
// anew, as it does for the witness, starts a rhythm of its own and plays the
// fire sound again.
void KeyPairingTest::heldKeyKeepsItsRhythm()
{
    QFETCH(int, key);
    QFETCH(int, lateness);
    QFETCH(int, tickLateness);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    RecordingProbe probe;
    HandLoop loop(w, key);
    loop.tickLateness = tickLateness;
    const HeroSteps steps(w, key);
    const bool repeatsPair = lateness <= KeyRepeatFilter::LateHalfMilliseconds;
    const QVector<KeyAt> events = repeatedHold(lateness);
    WitnessTimer witness;
    qint64 rhythmFrom = 0; // the last press that counted as new
    bool released = false; // a release came, and no press since
    qint64 releasedAt = 0;
    bool lastReleaseSent = false;
    qint64 lastLetGoAt = -1;
    QObject::connect(&w.keyRepeat, &KeyRepeatFilter::keyLetGo, &w, [&] { lastLetGoAt = loop.now; });
    QString fault;
    int ticksLookedAt = 0;
    const auto look = [&] {
        const QString when = QStringLiteral(" %1 ms into the hold").arg(loop.now - ClockStart);
        if (key == Qt::Key_Space) {
            const bool beamOff = released && loop.now - releasedAt >= KeyRepeatFilter::HoldBackMilliseconds;
            if (w.firing == beamOff && fault.isEmpty())
                fault = (beamOff ? QStringLiteral("beam on") : QStringLiteral("beam off")) + when;
            return;
        }
        witness.runUntil(loop.now, tickLateness);
        const int slack = tickLateness > 0 ? StepsOfSlackWhileTicksRunLate : 0;
        // Between the halves of a repeat the steps wait for the late half.
        const bool betweenHalves = released && repeatsPair && !lastReleaseSent;
        if (!betweenHalves && std::abs(steps.count() - witness.ticks) > slack && fault.isEmpty())
            fault = QStringLiteral("%1 steps, %2 without repeat,").arg(steps.count()).arg(witness.ticks) + when;
        for (; ticksLookedAt < loop.ticks.size(); ++ticksLookedAt) {
            const qint64 setFor = loop.ticks[ticksLookedAt];
            if ((setFor - rhythmFrom) % TickMilliseconds != 0 && fault.isEmpty())
                fault = QStringLiteral("a tick set for %1 ms after the press,").arg(setFor - rhythmFrom) + when;
        }
    };
    for (int i = 0; i < events.size(); ++i) {
        const KeyAt &event = events[i];
        loop.advanceTo(ClockStart + event.at, look);
        lastReleaseSent = i + 1 == events.size();
        const bool real = !repeatsPair || i == 0 || lastReleaseSent;
        loop.send(event.type, event.stamp);
        released = event.type == QEvent::KeyRelease;
        if (released) {
            releasedAt = loop.now;
            if (real)
                witness.stop();
        } else if (real) {
            witness.start(loop.now);
            rhythmFrom = loop.now;
        } else if (key != Qt::Key_Space && loop.nextTick - loop.now != nextTickAfter(rhythmFrom, loop.now)
            && fault.isEmpty()) {
            fault = QStringLiteral("next tick set for %1 ms after a late half %2 ms into the hold")
                        .arg(loop.nextTick - loop.now)
                        .arg(loop.now - ClockStart);
        }
    }
    loop.advanceTo(loop.now + AfterHoldMilliseconds, look);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (key == Qt::Key_Space) {
        const auto presses = std::count_if(
            events.begin(), events.end(), [](const KeyAt &event) { return event.type == QEvent::KeyPress; });
        QCOMPARE(probe.count(QStringLiteral("effect Love.wav")), repeatsPair ? 1 : int(presses));
        QCOMPARE(lastLetGoAt, releasedAt + KeyRepeatFilter::HoldBackMilliseconds);
        return;
    }
    QVERIFY(witness.ticks > 0);
    QCOMPARE(steps.count(), witness.ticks);
    QVERIFY(ticksLookedAt > 0);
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
    QObject::connect(moveTimerOf(w, key), &QTimer::timeout, &lookout, [&] {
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

// On the hand loop, stalled so that the move timer never ticks: the late
// half makes the steps of the ticks between the release and itself, and one
// more for a tick due as the release came, but none for the ticks the timer
// lost before, which a hold without repeat would not make either; the timer
// goes on in the rhythm of the press.
void KeyPairingTest::lateHalfMakesUpTheMissedSteps()
{
    QFETCH(int, heldFor);
    QFETCH(int, lateness);
    QFETCH(int, stepsMadeUp);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    HandLoop loop(w, Qt::Key_Right);
    const HeroSteps steps(w, Qt::Key_Right);
    holdRightWithALateHalf(loop, heldFor, lateness);
    QCOMPARE(steps.count(), stepsMadeUp);
    QVERIFY(w.rightTimer.isActive());
    QCOMPARE(loop.nextTick - loop.now, qint64(nextTickAfter(ClockStart, loop.now)));
}

void KeyPairingTest::lateTickAfterALateHalfKeepsThePressRhythm_data()
{
    QTest::addColumn<int>("tickLateBy");
    QTest::newRow("on time") << 0;
    QTest::newRow("7 ms late") << 7;
    QTest::newRow("a tick less 1 ms late") << TickMilliseconds - 1;
    QTest::newRow("more than a tick late") << TickMilliseconds + 7;
}

// On the hand loop: the part-way tick that follows a late half runs late, as
// on a busy machine. The tick after it still falls in the rhythm of the
// press, and once the timer ticks in that rhythm it runs whole ticks.
void KeyPairingTest::lateTickAfterALateHalfKeepsThePressRhythm()
{
    QFETCH(int, tickLateBy);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    HandLoop loop(w, Qt::Key_Right);
    const HeroSteps steps(w, Qt::Key_Right);
    holdRightWithALateHalf(loop, PartWayHeldFor, PartWayLateness);
    const int stepsBefore = steps.count();
    QCOMPARE(loop.nextTick, ClockStart + 6 * TickMilliseconds);

    loop.tickLateness = tickLateBy;
    const qint64 ranAt = loop.nextTick + tickLateBy;
    loop.advanceTo(ranAt + 1);
    QCOMPARE(steps.count(), stepsBefore + 1);
    QVERIFY(w.rightTimer.isActive());
    QCOMPARE(loop.nextTick, ranAt + nextTickAfter(ClockStart, ranAt));

    loop.tickLateness = 0;
    const qint64 inTheRhythm = loop.nextTick;
    loop.advanceTo(inTheRhythm + 1);
    QCOMPARE(steps.count(), stepsBefore + 2);
    QCOMPARE(w.rightTimer.interval(), TickMilliseconds);
    QCOMPARE(loop.nextTick, inTheRhythm + TickMilliseconds);
}

void KeyPairingTest::newPressStartsAWholeTick_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("the first press") << "";
    QTest::newRow("after a plain hold") << "press 100, 90, release 190, 30";
    // The late half leaves the timer set for a part-way tick of 10 ms.
    QTest::newRow("after a late half, before its part-way tick")
        << "press 100, 210, release 500, 20, press 500, 5, release 540, 65";
    QTest::newRow("after a late half and its part-way tick")
        << "press 100, 210, release 500, 20, press 500, 15, release 560, 45";
}

// On the hand loop: whatever came before, a new press moves the hero one
// whole tick after it, and not a moment sooner. The steps are "press STAMP",
// "release STAMP" or a number of milliseconds that pass.
void KeyPairingTest::newPressStartsAWholeTick()
{
    QFETCH(QString, before);
    MainWindow w;
    startLevel(w, RealHoldLevel);
    HandLoop loop(w, Qt::Key_Right);
    for (const QString &step : before.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 1)
            loop.advanceTo(loop.now + words[0].toInt());
        else
            loop.send(words[0] == QLatin1String("press") ? QEvent::KeyPress : QEvent::KeyRelease, words[1].toULong());
    }
    QVERIFY(!w.rightTimer.isActive());
    const HeroSteps steps(w, Qt::Key_Right);
    loop.send(QEvent::KeyPress, 900);
    const qint64 pressedAt = loop.now;
    loop.advanceTo(pressedAt + TickMilliseconds);
    QCOMPARE(steps.count(), 0);
    loop.advanceTo(pressedAt + TickMilliseconds + 1);
    QCOMPARE(steps.count(), 1);
    QCOMPARE(loop.nextTick, pressedAt + 2 * TickMilliseconds);
}

QTEST_MAIN(KeyPairingTest)
#include "tst_keypairing.moc"
