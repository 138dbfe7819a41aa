// The server's way into the window on a recording port: what each request sends, with its pauses,
// and what the answers read from the window.

#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/window_rig_control.h"

#include <QTest>

using namespace expected;

class TestWindowRigControl : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void statusReadsTheWindow();
    void memoryFieldWithoutAChannel();
    void frequencyAsTyped();
    void modeAndFilterTogether();
    void vfoAndSplitLikeTheirControls();
    void splitFrequencyAndModeProgramVfoB();
    void rangeIsTheRadiosBands();
};

void TestWindowRigControl::statusReadsTheWindow() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    w.readerShared().radioFreqMHz = 7.0745;
    w.m_rbCw.setChecked(true);
    w.m_chkNarrow.setChecked(true);
    w.m_chkSplit.setChecked(true);
    w.m_edtMemory.setText("42");
    const RigStatus status = rig.status();
    QCOMPARE(status.frequencyHz, 7'074'500);
    QVERIFY(status.mode.has_value());
    QCOMPARE(status.mode->mode, RigMode::Cw);
    QVERIFY(status.mode->narrow);
    QCOMPARE(status.vfo, RigVfo::A);
    QVERIFY(status.split);
    QCOMPARE(status.memoryChannel, 42);
    QVERIFY(status.radioOn);
    QCOMPARE(status.splitFrequencyHz, 0); // VFO B not programmed yet
    // On VFO B the radio reports VFO B.
    w.readerShared().vfoB = 1;
    QCOMPARE(rig.status().vfo, RigVfo::B);
    QCOMPARE(rig.status().splitFrequencyHz, 7'074'500);
}

void TestWindowRigControl::memoryFieldWithoutAChannel() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    for (const char* text : {"", "150", "0", "x"}) {
        w.m_edtMemory.setText(text);
        QCOMPARE(rig.status().memoryChannel, w.m_nMemoryChannel);
    }
}

void TestWindowRigControl::frequencyAsTyped() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    f.transcript().clear();
    rig.setFrequency(14'251'000);
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 25 14 00") + RequestFreqAndMode());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.251000"));
}

void TestWindowRigControl::modeAndFilterTogether() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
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

void TestWindowRigControl::vfoAndSplitLikeTheirControls() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    f.transcript().clear();
    rig.selectVfo(RigVfo::A); // already on A: nothing to send
    QCOMPARE(f.transcript().events(), QStringList());
    rig.selectVfo(RigVfo::B);
    QCOMPARE(f.transcript().events(),
             (QStringList{"P20", Civ("07 01"), "P30"} + RequestFreqAndMode()));
    QCOMPARE(w.readerShared().vfoB.load(), 1);
    rig.selectVfo(RigVfo::A);
    f.transcript().clear();
    rig.setSplit(true);
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 01")}));
    QVERIFY(w.m_chkSplit.isChecked());
    f.transcript().clear();
    rig.setSplit(true); // already on
    QCOMPARE(f.transcript().events(), QStringList());
}

void TestWindowRigControl::splitFrequencyAndModeProgramVfoB() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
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
    QCOMPARE(w.readerShared().vfoB.load(), 0);
}

void TestWindowRigControl::rangeIsTheRadiosBands() {
    WindowFixture f(0x94); // the IC-7300: 0.03 to 74.8 MHz
    COrvex3Dlg& w = f.open();
    const RigLimits limits = WindowRigControl(w).limits();
    QVERIFY(!limits.ranges.empty());
    QVERIFY(limits.tunes(14'074'000));
    QVERIFY(!limits.tunes(145'500'000));
}

QTEST_MAIN(TestWindowRigControl)
#include "test_window_rig_control.moc"
