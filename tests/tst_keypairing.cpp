// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QKeyEvent>
#include <QtTest>

// A held key repeats as a release and a press with one time stamp, which the
// toolkit does not always mark as a repeat. These tests send such events by
// hand, with their stamps, and watch what the game makes of them.
namespace {
constexpr int TickMilliseconds = 40;
// Long past any hold-back of a release: by then every release has acted.
constexpr int SettleMilliseconds = 3 * TickMilliseconds;
// A move timer asked about this long after its key's press has well under
// half a tick left, unless something started it again.
constexpr int RestartProbeMilliseconds = 30;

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

void sendStamped(MainWindow &w, QEvent::Type type, int key, ulong timestamp, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(&w, &event);
}

// What the keys hold: the letters of the running move timers and of firing,
// or "-" when nothing is held.
QString heldState(const MainWindow &w)
{
    QString state;
    const std::pair<bool, char> held[] = {
        { w.upTimer.isActive(), 'U' },
        { w.downTimer.isActive(), 'D' },
        { w.leftTimer.isActive(), 'L' },
        { w.rightTimer.isActive(), 'R' },
        { w.firing, 'S' },
    };
    for (const auto &[on, letter] : held) {
        if (on)
            state += QLatin1Char(letter);
    }
    return state.isEmpty() ? QStringLiteral("-") : state;
}

// Runs a script of steps, "press KEY STAMP", "release KEY STAMP" (with a "*"
// after the verb for an event the toolkit marked as a repeat), or "wait", and
// returns the held state after each step, separated by spaces.
QString runScript(MainWindow &w, const QString &script)
{
    QStringList trace;
    for (const QString &step : script.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words == QStringList { QStringLiteral("wait") }) {
            QTest::qWait(SettleMilliseconds);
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
            sendStamped(w, kind == QLatin1String("press") ? QEvent::KeyPress : QEvent::KeyRelease, key->key, timestamp,
                autoRepeat);
        }
        trace << heldState(w);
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
}

class KeyPairingTest : public QObject {
    Q_OBJECT

private slots:
    void heldKeys_data();
    void heldKeys();
    void pairedRepeatKeepsTheMoveTick_data();
    void pairedRepeatKeepsTheMoveTick();
};

void KeyPairingTest::heldKeys_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("fireSounds");

    // The same cases for every key of the game: K stands for the key, k for its
    // letter in the trace; a press of Space plays the fire sound.
    struct Case {
        const char *name;
        const char *script;
        const char *trace;
        int presses;
    };
    // clang-format off
    const Case perKey[] = {
        { "repeat pair with one stamp",
          "press K 100, release K 760, press K 760, wait",
          "k k k k", 1 },
        { "repeat pairs, then a real release",
          "press K 100, release K 760, press K 760, release K 800, press K 800, release K 840, press K 840,"
          " release K 1000, wait",
          "k k k k k k k k -", 1 },
        { "release and press at different stamps",
          "press K 100, release K 500, press K 560, wait",
          "k k k k", 2 },
        { "quick tap",
          "press K 100, release K 130, wait",
          "k k -", 1 },
        { "press of a repeat later than the hold-back",
          "press K 100, release K 500, wait, press K 500, wait",
          "k k - k k", 1 },
        { "release that acted, then another key, then a press at its stamp",
          "press K 100, release K 500, wait, press A 600, release A 650, press K 500, wait",
          "k k - - - k k", 2 },
        { "repeat pair marked by the toolkit",
          "press K 100, release* K 760, press* K 760, release K 900, wait",
          "k k k k -", 1 },
        { "released twice, the first time for real",
          "press K 100, release K 300, press K 400, release K 760, press K 760, release K 900, wait",
          "k k k k k k -", 2 },
    };
    // clang-format on
    for (const KeyName &key : keyNames) {
        if (!key.held)
            continue;
        for (const Case &c : perKey) {
            QString script = QString::fromLatin1(c.script);
            script.replace(QLatin1Char('K'), QLatin1String(key.name));
            QString trace = QString::fromLatin1(c.trace);
            trace.replace(QLatin1Char('k'), QLatin1Char(key.held));
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(key.name), QLatin1String(c.name))))
                << script << trace << (key.key == Qt::Key_Space ? c.presses : 0);
        }
    }

    // Two keys at once: the server repeats only the key pressed last, and the
    // two events of one repeat arrive next to each other.
    QTest::newRow("Right held while Space repeats, then Right let go")
        << "press Right 100, press Space 200, release Space 860, press Space 860, release Right 900,"
           " release Space 900, press Space 900, wait"
        << "R RS RS RS RS S S S" << 1;
    QTest::newRow("Space let go, then Right pressed at the same stamp")
        << "press Space 100, release Space 500, press Right 500, wait"
        << "S S R R" << 1;
    QTest::newRow("Right let go, then Space pressed at the same stamp")
        << "press Right 100, release Right 500, press Space 500, wait"
        << "R R S S" << 1;
    QTest::newRow("Right and Space let go at one stamp")
        << "press Right 100, press Space 150, release Right 500, release Space 500, wait"
        << "R RS RS S -" << 1;
    QTest::newRow("Up and Left repeating in turn")
        << "press Up 100, release Up 760, press Up 760, press Left 780, release Left 1440, press Left 1440,"
           " release Up 1450, release Left 1480, press Left 1480, wait"
        << "U U U UL UL UL UL L L L" << 0;
    QTest::newRow("Space let go, then another key pressed at the same stamp")
        << "press Space 100, release Space 500, press A 500, release A 600, wait"
        << "S S - - -" << 1;
    QTest::newRow("Space tapped twice at different stamps")
        << "press Space 100, release Space 120, press Space 200, release Space 220, wait"
        << "S S S S -" << 2;
}

// Every real press acts, every real release acts by itself within a moment,
// and the two halves of a repeat change nothing: the beam and the move timers
// stay on through them and no further fire sound plays.
void KeyPairingTest::heldKeys()
{
    QFETCH(QString, script);
    QFETCH(QString, trace);
    QFETCH(int, fireSounds);
    MainWindow w;
    startLevel(w, 1);
    RecordingProbe probe;
    QCOMPARE(runScript(w, script), trace);
    QCOMPARE(probe.count(QStringLiteral("effect Love.wav")), fireSounds);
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
    sendStamped(w, QEvent::KeyPress, key, 100, false);
    QVERIFY(timer.isActive());
    // No events are handled meanwhile, so the timer cannot have ticked.
    QTest::qSleep(RestartProbeMilliseconds);
    sendStamped(w, QEvent::KeyRelease, key, releaseStamp, false);
    sendStamped(w, QEvent::KeyPress, key, pressStamp, false);
    QVERIFY(timer.isActive());
    const int left = timer.remainingTime();
    QVERIFY2((left > TickMilliseconds / 2) == restarted, qPrintable(QStringLiteral("%1 ms left").arg(left)));
}

QTEST_MAIN(KeyPairingTest)
#include "tst_keypairing.moc"
