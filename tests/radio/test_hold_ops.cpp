// SPDX-License-Identifier: GPL-3.0-or-later
// Hold-to-listen's two variants: frames, pauses and the reader's VFO flag, for a press and a
// release.
#include "radio/hold_listen.h"

#include "platform/pause.h"
#include "radio/radio_state.h"
#include "tests/support/transcript.h"

#include <QtTest>

class TestHoldOps : public QObject {
    Q_OBJECT
  private slots:
    void controlPressListensOnVfoB();
    void controlReleaseReturnsToVfoA();
    void flagFollowsTheFirstRequestPair();
};

void TestHoldOps::controlPressListensOnVfoB() {
    Transcript t;
    RadioState shared;
    HoldListenPress(t.link(), shared);
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 48 E0 07 01 FD", "P40", "FE FE 48 E0 03 FD", "P100",
                          "FE FE 48 E0 04 FD", "FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
    QCOMPARE(int(shared.vfoB), 1);
}

void TestHoldOps::controlReleaseReturnsToVfoA() {
    Transcript t;
    RadioState shared;
    shared.vfoB = true;
    HoldListenRelease(t.link(), shared);
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 48 E0 07 00 FD", "P40", "FE FE 48 E0 03 FD", "P100",
                          "FE FE 48 E0 04 FD", "FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
    QCOMPARE(int(shared.vfoB), 0);
}

// The control variant changes the flag after its first request pair, the window variant before
// its first frame.
void TestHoldOps::flagFollowsTheFirstRequestPair() {
    Transcript t;
    RadioState shared;
    QList<int> flagAtPause;
    SetPauseHook([&](int) { flagAtPause.append(int(shared.vfoB)); });
    HoldListenPress(t.link(), shared);
    QCOMPARE(flagAtPause, (QList<int>{0, 0, 0, 1}));
    flagAtPause.clear();
    WindowHoldRelease(t.link(), shared);
    QCOMPARE(flagAtPause, (QList<int>{0, 0, 0}));
}

QTEST_APPLESS_MAIN(TestHoldOps)
#include "test_hold_ops.moc"
