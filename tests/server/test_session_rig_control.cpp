// SPDX-License-Identifier: GPL-3.0-or-later
// The server's way to the radio session on a recording port: what each request sends, with its
// pauses, what the window then shows, and what the answers read from the session.

#include "server/session_rig_control.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

using namespace expected;

class TestSessionRigControl : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void statusReadsTheSession();
    void memoryIsTheChannelRecalled();
    void frequencyAsTyped();
    void modeAndFilterTogether();
    void vfoAndSplitLikeTheirControls();
    void splitFrequencyAndModeProgramVfoB();
    void rangeIsTheRadiosBands();
};

// What the radio reported, and what the program set up.
void TestSessionRigControl::statusReadsTheSession() {
    WindowFixture f;
    f.open();
    SessionRigControl rig(f.session());
    f.transcript().feedHex("FE FE E0 48 03 00 50 07 07 00 FD FE FE E0 48 04 03 02 FD");
    QTRY_COMPARE(rig.status().frequencyHz, 7'075'000);
    f.session().editState([](RadioState& radio) {
        radio.split = true;
        radio.memoryChannel = 42;
    });
    const RigStatus status = rig.status();
    QVERIFY(status.mode.has_value());
    QCOMPARE(status.mode->mode, RigMode::Cw);
    QVERIFY(status.mode->narrow);
    QCOMPARE(status.vfo, RigVfo::A);
    QVERIFY(status.split);
    QCOMPARE(status.memoryChannel, 42);
    QVERIFY(status.radioOn);
    QCOMPARE(status.splitFrequencyHz, 0); // VFO B not programmed yet
    // On VFO B the radio reports VFO B.
    f.session().editState([](RadioState& radio) { radio.vfoB = true; });
    QCOMPARE(rig.status().vfo, RigVfo::B);
    QCOMPARE(rig.status().splitFrequencyHz, 7'075'000);
}

// The channel last recalled, whatever the memory field holds meanwhile.
void TestSessionRigControl::memoryIsTheChannelRecalled() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    QCOMPARE(rig.status().memoryChannel, 1);
    rig.recallMemory(7);
    QCOMPARE(w.m_edtMemory.text(), QStringLiteral("7"));
    for (const char* text : {"", "150", "0", "x", "12"}) {
        w.m_edtMemory.setText(text);
        QCOMPARE(rig.status().memoryChannel, 7);
    }
}

void TestSessionRigControl::frequencyAsTyped() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    rig.setFrequency(14'251'000);
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 25 14 00") + RequestFreqAndMode());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.251000"));
}

void TestSessionRigControl::modeAndFilterTogether() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    rig.setMode({RigMode::Fm, true});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 05 02")}));
    QVERIFY(w.m_rbFm.isChecked());
    QVERIFY(w.m_chkNarrow.isChecked());
    f.transcript().clear();
    rig.setMode({RigMode::Usb, false});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 01 01")}));
    QVERIFY(w.m_rbUsb.isChecked());
    QVERIFY(!w.m_chkNarrow.isChecked());
}

void TestSessionRigControl::vfoAndSplitLikeTheirControls() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    rig.selectVfo(RigVfo::A); // already on A: nothing to send
    QCOMPARE(f.transcript().events(), QStringList());
    rig.selectVfo(RigVfo::B);
    QCOMPARE(f.transcript().events(),
             (QStringList{"P20", Civ("07 01"), "P30"} + RequestFreqAndMode()));
    QCOMPARE(f.session().status().vfoB, true);
    rig.selectVfo(RigVfo::A);
    f.transcript().clear();
    rig.setSplit(true);
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 01")}));
    QVERIFY(w.m_chkSplit.isChecked());
    QVERIFY(w.m_chkSatTrack.isEnabled());
    f.transcript().clear();
    // Off is the split frame alone: VFO B is not rewritten.
    rig.setSplit(false);
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 00")}));
    QVERIFY(!w.m_chkSplit.isChecked());
    QVERIFY(!w.m_chkSatTrack.isEnabled());
}

void TestSessionRigControl::splitFrequencyAndModeProgramVfoB() {
    WindowFixture f;
    f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    rig.setSplitMode({RigMode::Lsb, false});
    rig.setSplitFrequency(7'076'000);
    // The mode first, at the frequency received on (none reported here); then the frequency in
    // that mode.
    QCOMPARE(f.transcript().events().mid(f.transcript().events().size() / 2),
             ProgramVfoB("00 60 07 07 00", "00"));
    const RigStatus status = rig.status();
    QCOMPARE(status.splitFrequencyHz, 7'076'000);
    QVERIFY(status.splitMode.has_value());
    QCOMPARE(status.splitMode->mode, RigMode::Lsb);
    QCOMPARE(f.session().status().vfoB, false);
}

void TestSessionRigControl::rangeIsTheRadiosBands() {
    WindowFixture f(0x94); // the IC-7300: 0.03 to 74.8 MHz
    f.open();
    const RigLimits limits = SessionRigControl(f.session()).limits();
    QVERIFY(!limits.ranges.empty());
    QVERIFY(limits.tunes(14'074'000));
    QVERIFY(!limits.tunes(145'500'000));
}

QTEST_MAIN(TestSessionRigControl)
#include "test_session_rig_control.moc"
