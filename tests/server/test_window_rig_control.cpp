// The server's way into the window on a recording port: what each request sends, with its pauses,
// and what the answers read from the window.

#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/window_rig_control.h"

#include <QTest>

using namespace expected;

namespace {

// Keeps how each set went.
struct Results {
    // Answers stay in the order they came, so one Results can serve several requests and show both
    // their number and their outcomes.
    QList<RigResult> got;
    RigDone done() {
        // The callback holds a pointer to this Results, which must therefore outlive every request
        // it is handed to.
        return [this](RigResult result) { got << result; };
    }
};

} // namespace

// Each test opens a window of its own and puts a WindowRigControl on it. The transcript is cleared
// after opening and after preparing steps, so that only the request under test is compared.
class TestWindowRigControl : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void statusReadsTheWindow();
    void memoryFieldWithoutAChannel();
    void frequencyAsTyped();
    void modeAndFilterTogether();
    void vfoAndSplitLikeTheirControls();
    void splitOffSendsTheSplitFrameAlone();
    void setsWithoutARadioSendNothing();
    void splitFrequencyAndModeProgramVfoB();
    void rangeIsTheRadiosBands();
};

void TestWindowRigControl::statusReadsTheWindow() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    // 7.0745 MHz must come back as exactly 7'074'500 Hz, so the conversion may not lose a hertz to
    // the binary fraction.
    w.readerShared().radioFreqMHz = 7.0745;
    w.m_rbCw.setChecked(true);
    w.m_chkNarrow.setChecked(true);
    w.m_chkSplit.setChecked(true);
    w.m_edtMemory.setText("42");
    const RigStatus status = rig.status();
    QCOMPARE(status.vfoA.frequencyHz, 7'074'500);
    QVERIFY(status.vfoA.mode.has_value());
    QCOMPARE(status.vfoA.mode->mode, RigMode::Cw);
    QVERIFY(status.vfoA.mode->narrow);
    QCOMPARE(status.vfo, RigVfo::A);
    QVERIFY(status.split);
    QCOMPARE(status.memoryChannel, 42);
    QVERIFY(status.radioOn);
    QCOMPARE(status.vfoB.frequencyHz, 0); // VFO B not programmed yet
    // On VFO B the radio reports VFO B; VFO A keeps what it showed last.
    w.readerShared().vfoB = 1;
    // The reader has one frequency field for both VFOs; with vfoB at 1 the same field now counts
    // as VFO B's, 7'076'100 Hz.
    w.readerShared().radioFreqMHz = 7.0761;
    QCOMPARE(rig.status().vfo, RigVfo::B);
    QCOMPARE(rig.status().vfoB.frequencyHz, 7'076'100);
    QCOMPARE(rig.status().vfoA.frequencyHz, 7'074'500);
}

void TestWindowRigControl::memoryFieldWithoutAChannel() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    // Empty, above the range, below it and not a number: in each case the status falls back on the
    // window's stored channel.
    for (const char* text : {"", "150", "0", "x"}) {
        w.m_edtMemory.setText(text);
        QCOMPARE(rig.status().memoryChannel, w.m_nMemoryChannel);
    }
}

void TestWindowRigControl::frequencyAsTyped() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    Results results;
    f.transcript().clear();
    // As ten digits 14'251'000 Hz is 00 14 25 10 00; the frame carries the pairs lowest first,
    // hence 00 10 25 14 00.
    rig.setFrequency(14'251'000, results.done());
    // The answer is already there when setFrequency returns; nothing here waits for it.
    QCOMPARE(results.got, QList<RigResult>{RigResult::Ok});
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 25 14 00") + RequestFreqAndMode());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.251000"));
}

void TestWindowRigControl::modeAndFilterTogether() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    f.transcript().clear();
    // Mode and filter travel in one frame: 05 for FM, 02 for narrow. Two separate frames would
    // fail the comparison.
    rig.setMode({RigMode::Fm, true}, [](RigResult) {});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 05 02")}));
    QVERIFY(w.m_rbFm.isChecked());
    QVERIFY(w.m_chkNarrow.isChecked());
    f.transcript().clear();
    // Going back to the normal filter must clear the Narrow box as well as send 01, or window and
    // radio would disagree.
    rig.setMode({RigMode::Usb, false}, [](RigResult) {});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 01 01")}));
    QVERIFY(w.m_rbUsb.isChecked());
    QVERIFY(!w.m_chkNarrow.isChecked());
}

void TestWindowRigControl::vfoAndSplitLikeTheirControls() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    f.transcript().clear();
    Results results;
    rig.selectVfo(RigVfo::A, results.done()); // already on A: nothing to send
    QCOMPARE(f.transcript().events(), QStringList());
    rig.selectVfo(RigVfo::B, results.done());
    // The other VFO has its own frequency and mode, so the radio is asked for both after the
    // switch.
    QCOMPARE(f.transcript().events(),
             (QStringList{"P20", Civ("07 01"), "P30"} + RequestFreqAndMode()));
    QCOMPARE(w.readerShared().vfoB.load(), 1);
    // Back to A before the split check; its frames are dropped by the clear that follows.
    rig.selectVfo(RigVfo::A, results.done());
    f.transcript().clear();
    rig.setSplit(true, results.done());
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 01")}));
    QVERIFY(w.m_chkSplit.isChecked());
    f.transcript().clear();
    rig.setSplit(true, results.done()); // already on
    QCOMPARE(f.transcript().events(), QStringList());
    // Two of the five requests changed nothing and sent nothing, yet they too are answered, and
    // with Ok.
    QCOMPARE(results.got, QList<RigResult>(5, RigResult::Ok));
}

// The Split box's own handler also runs Simplex, which programs VFO B: a client's split off
// leaves VFO B as it is.
void TestWindowRigControl::splitOffSendsTheSplitFrameAlone() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    // Split has to be on first: a set to the state already shown sends nothing.
    rig.setSplit(true, [](RigResult) {});
    f.transcript().clear();
    rig.setSplit(false, [](RigResult) {});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 00")}));
    QVERIFY(!w.m_chkSplit.isChecked());
    // Satellite tracking depends on split, so its box is disabled along with it.
    QVERIFY(!w.m_chkSatTrack.isEnabled());
}

void TestWindowRigControl::setsWithoutARadioSendNothing() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    // A problem on the link is enough to make the radio count as off, although the recording port
    // is still open.
    w.link().setProblem("the radio did not answer");
    Results results;
    f.transcript().clear();
    rig.setFrequency(7'000'000, results.done());
    rig.setMode({RigMode::Am, false}, results.done());
    rig.selectVfo(RigVfo::B, results.done());
    rig.setSplit(true, results.done());
    rig.setSplitFrequency(7'001'000, results.done());
    rig.setSplitMode({RigMode::Am, false}, results.done());
    rig.recallMemory(5, results.done());
    // Seven requests, seven answers: each refused request must still call back once, or its client
    // would wait.
    QCOMPARE(results.got, QList<RigResult>(7, RigResult::NoRadio));
    QCOMPARE(f.transcript().events(), QStringList());
    QVERIFY(!rig.status().radioOn);
}

void TestWindowRigControl::splitFrequencyAndModeProgramVfoB() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    WindowRigControl rig(w);
    f.transcript().clear();
    rig.setSplitMode({RigMode::Lsb, false}, [](RigResult) {});
    rig.setSplitFrequency(7'076'000, [](RigResult) {});
    // The mode first, at the frequency received on (none reported here); then the frequency in
    // that mode.
    QCOMPARE(f.transcript().events().mid(f.transcript().events().size() / 2),
             ProgramVfoB("00 60 07 07 00", "00"));
    const RigStatus status = rig.status();
    QCOMPARE(status.vfoB.frequencyHz, 7'076'000);
    QVERIFY(status.vfoB.mode.has_value());
    QCOMPARE(status.vfoB.mode->mode, RigMode::Lsb);
    // Programming VFO B selects it only in passing; the window still counts VFO A as the one in
    // use.
    QCOMPARE(w.readerShared().vfoB.load(), 0);
}

void TestWindowRigControl::rangeIsTheRadiosBands() {
    WindowFixture f(0x94); // the IC-7300: 0.03 to 74.8 MHz
    COrvex3Dlg& w = f.open();
    // The limits are kept by value, as the control they come from is gone at the end of this
    // statement.
    const RigLimits limits = WindowRigControl(w).limits();
    QVERIFY(!limits.ranges.empty());
    QVERIFY(limits.tunes(14'074'000));
    QVERIFY(!limits.tunes(145'500'000));
}

// The window's widgets need the GUI application this macro creates. The moc file comes in below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWindowRigControl)
#include "test_window_rig_control.moc"
