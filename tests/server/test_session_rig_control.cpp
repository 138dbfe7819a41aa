// SPDX-License-Identifier: GPL-3.0-or-later
// The server's way to the radio session on a recording port: what each request sends, with its
// pauses, how it went, what the window then shows, and what the answers read from the session.

#include "radio/modes.h"
#include "server/session_rig_control.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

using namespace expected;

namespace {

// Keeps how each set went.
struct Results {
    QList<RigResult> got;
    RigDone done() {
        return [this](RigResult result) { got << result; };
    }
};

} // namespace

class TestSessionRigControl : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void statusReadsTheSession();
    void radioOffWithoutAnAnsweringLink();
    void memoryIsTheChannelRecalled();
    void frequencyAsTyped();
    void modeAndFilterTogether();
    void vfoAndSplitLikeTheirControls();
    void splitOffSendsTheSplitFrameAlone();
    void setsWithoutARadioSendNothing();
    void splitFrequencyAndModeProgramVfoB();
    void rangeIsTheRadiosBands();
};

// What the radio reported, and what the program set up.
void TestSessionRigControl::statusReadsTheSession() {
    WindowFixture f;
    f.open();
    SessionRigControl rig(f.session());
    f.transcript().feedHex("FE FE E0 48 03 00 50 07 07 00 FD FE FE E0 48 04 03 02 FD");
    QTRY_COMPARE(rig.status().vfoA.frequencyHz, 7'075'000);
    f.session().editState([](RadioState& radio) {
        radio.split = true;
        radio.memoryChannel = 42;
    });
    const RigStatus status = rig.status();
    QVERIFY(status.vfoA.mode.has_value());
    QCOMPARE(status.vfoA.mode->modeIndex, ModeIndexForRigctlName("CW"));
    QVERIFY(status.vfoA.mode->narrow);
    QCOMPARE(status.vfo, RigVfo::A);
    QVERIFY(status.split);
    QCOMPARE(status.memoryChannel, 42);
    QVERIFY(status.radioOn);
    QCOMPARE(status.vfoB.frequencyHz, 0); // VFO B not programmed yet
    // On VFO B the radio reports VFO B; VFO A keeps what it reported last.
    f.session().editState([](RadioState& radio) { radio.vfoB = true; });
    f.transcript().feedHex("FE FE E0 48 03 00 61 07 07 00 FD");
    QTRY_COMPARE(rig.status().vfoB.frequencyHz, 7'076'100);
    QCOMPARE(rig.status().vfo, RigVfo::B);
    QCOMPARE(rig.status().vfoA.frequencyHz, 7'075'000);
    QVERIFY(rig.status().vfoA.mode.has_value());
    QCOMPARE(rig.status().vfoA.mode->modeIndex, ModeIndexForRigctlName("CW"));
}

// What \get_powerstat answers: off while the link has a problem or is closed.
void TestSessionRigControl::radioOffWithoutAnAnsweringLink() {
    WindowFixture f;
    f.open();
    SessionRigControl rig(f.session());
    QVERIFY(rig.status().radioOn);
    f.session().stop(); // the link is the test's alone from here
    f.link().setProblem("the radio does not answer");
    QVERIFY(!rig.status().radioOn);
    f.link().setProblem({});
    QVERIFY(rig.status().radioOn);
    f.link().close();
    QVERIFY(!rig.status().radioOn);
}

// The channel last recalled, whatever the memory field holds meanwhile.
void TestSessionRigControl::memoryIsTheChannelRecalled() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    QCOMPARE(rig.status().memoryChannel, 1);
    Results results;
    rig.recallMemory(7, results.done());
    QCOMPARE(results.got, QList<RigResult>{RigResult::Ok});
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
    Results results;
    f.transcript().clear();
    rig.setFrequency(14'251'000, results.done());
    QCOMPARE(results.got, QList<RigResult>{RigResult::Ok});
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 25 14 00") + RequestFreqAndMode());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.251000"));
}

void TestSessionRigControl::modeAndFilterTogether() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    rig.setMode({ModeIndexForRigctlName("FM"), true}, [](RigResult) {});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 05 02")}));
    QVERIFY(w.m_rbFm.isChecked());
    QVERIFY(w.m_chkNarrow.isChecked());
    f.transcript().clear();
    rig.setMode({ModeIndexForRigctlName("USB"), false}, [](RigResult) {});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 01 01")}));
    QVERIFY(w.m_rbUsb.isChecked());
    QVERIFY(!w.m_chkNarrow.isChecked());
}

void TestSessionRigControl::vfoAndSplitLikeTheirControls() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    Results results;
    rig.selectVfo(RigVfo::A, results.done()); // already on A: nothing to send
    QCOMPARE(f.transcript().events(), QStringList());
    rig.selectVfo(RigVfo::B, results.done());
    QCOMPARE(f.transcript().events(),
             (QStringList{"P20", Civ("07 01"), "P30"} + RequestFreqAndMode()));
    QCOMPARE(f.session().status().vfoB, true);
    rig.selectVfo(RigVfo::A, results.done());
    f.transcript().clear();
    rig.setSplit(true, results.done());
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 01")}));
    QVERIFY(w.m_chkSplit.isChecked());
    QVERIFY(w.m_chkSatTrack.isEnabled());
    f.transcript().clear();
    rig.setSplit(true, results.done()); // already on
    QCOMPARE(f.transcript().events(), QStringList());
    QCOMPARE(results.got, QList<RigResult>(5, RigResult::Ok));
}

// The Split box's own handler also runs Simplex, which programs VFO B: a client's split off is
// the split frame alone, and ends tracking.
void TestSessionRigControl::splitOffSendsTheSplitFrameAlone() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SessionRigControl rig(f.session());
    rig.setSplit(true, [](RigResult) {});
    f.session().editState([](RadioState& radio) { radio.satTrackDeltaMHz = 0.6; });
    f.transcript().clear();
    rig.setSplit(false, [](RigResult) {});
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 00")}));
    QVERIFY(!w.m_chkSplit.isChecked());
    QVERIFY(!w.m_chkSatTrack.isEnabled());
    QCOMPARE(f.session().status().satTrackDeltaMHz, 0.0);
}

void TestSessionRigControl::setsWithoutARadioSendNothing() {
    WindowFixture f;
    f.open();
    SessionRigControl rig(f.session());
    f.link().setProblem("the radio did not answer");
    Results results;
    f.transcript().clear();
    rig.setFrequency(7'000'000, results.done());
    rig.setMode({ModeIndexForRigctlName("AM"), false}, results.done());
    rig.selectVfo(RigVfo::B, results.done());
    rig.setSplit(true, results.done());
    rig.setSplitFrequency(7'001'000, results.done());
    rig.setSplitMode({ModeIndexForRigctlName("AM"), false}, results.done());
    rig.recallMemory(5, results.done());
    QCOMPARE(results.got, QList<RigResult>(7, RigResult::NoRadio));
    QCOMPARE(f.transcript().events(), QStringList());
    QVERIFY(!rig.status().radioOn);
}

void TestSessionRigControl::splitFrequencyAndModeProgramVfoB() {
    WindowFixture f;
    f.open();
    SessionRigControl rig(f.session());
    f.transcript().clear();
    rig.setSplitMode({ModeIndexForRigctlName("LSB"), false}, [](RigResult) {});
    rig.setSplitFrequency(7'076'000, [](RigResult) {});
    // The mode first, at the frequency received on (none reported here); then the frequency in
    // that mode.
    QCOMPARE(f.transcript().events().mid(f.transcript().events().size() / 2),
             ProgramVfoB("00 60 07 07 00", "00"));
    const RigStatus status = rig.status();
    QCOMPARE(status.vfoB.frequencyHz, 7'076'000);
    QVERIFY(status.vfoB.mode.has_value());
    QCOMPARE(status.vfoB.mode->modeIndex, ModeIndexForRigctlName("LSB"));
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
