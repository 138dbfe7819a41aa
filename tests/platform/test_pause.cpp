// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pause.h"

#include <QtTest>

// Checks that a hook set with SetPauseHook takes over the pauses, may swap itself out while it
// runs, and is gone once an empty one is set.
class TestPause : public QObject {
    Q_OBJECT

  private slots:
    // The hook outlives the test function that set it, and the hooks here refer to that function's
    // locals, so it must go before the next test.
    void cleanup() { SetPauseHook({}); }

    void hookReceivesEveryPause();
    void hookMayReplaceItself();
    void emptyHookRestoresSleep();
};

void TestPause::hookReceivesEveryPause() {
    QList<int> pauses;
    SetPauseHook([&](int ms) { pauses.append(ms); });
    Pause(20);
    Pause(100);
    Pause(0);
    QCOMPARE(pauses, (QList<int>{20, 100, 0}));
}

void TestPause::hookMayReplaceItself() {
    QList<int> pauses;
    SetPauseHook([&](int ms) {
        pauses.append(ms);
        // Negated to show which hook took the pause: 30 from the first, -40 from the second.
        SetPauseHook([&](int later) { pauses.append(-later); });
    });
    Pause(30);
    Pause(40);
    QCOMPARE(pauses, (QList<int>{30, -40}));
}

void TestPause::emptyHookRestoresSleep() {
    int calls = 0;
    SetPauseHook([&](int) { ++calls; });
    SetPauseHook({});
    Pause(1);
    Pause(-5);
    QCOMPARE(calls, 0);
}

QTEST_APPLESS_MAIN(TestPause)
#include "test_pause.moc"
