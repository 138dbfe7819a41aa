// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO button, A=B, Split and SatTrack clicked with the mouse, frame by frame.
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"

#include <QApplication>
#include <QTest>

using namespace expected;

namespace {

// QIcon has no comparison of its own, so both icons are drawn at the same size and their pixels
// compared.
bool ShowsIcon(const QAbstractButton& button, int iconId) {
    return button.icon().pixmap(32, 32).toImage() == LoadAppIcon(iconId).pixmap(32, 32).toImage();
}

// The window after the radio has reported FM and the operator typed a frequency.
COrvex3Dlg& OpenOnFm(WindowFixture& f, const char* frequency) {
    // The mode is set first because frames that program VFO B carry it; the frequency is put in
    // the field without Enter.
    COrvex3Dlg& w = f.open();
    w.ShowMode(IDC_FM - IDC_USB);
    w.m_edtFrequency.setText(QString::fromLatin1(frequency));
    return w;
}

// The Simplex action's frames for the field's 145.5 MHz in FM.
QStringList SimplexFrames() {
    // Simplex means an offset of 0, so VFO B gets VFO A's own 145.5 MHz and mode, and split goes
    // off last. This fits only a window opened by OpenOnFm with 145.500000.
    return ProgramVfoB("00 00 50 45 01", "05") + Split(false);
}

} // namespace

// Clicks the VFO, A=B, Split and SatTrack controls and checks two things after a click: the exact
// frames with their pauses, and that the check boxes, radio buttons and session state agree with
// them. SatTrack can be used only while Split is on, so the tracking tests click Split first. The
// transcript is cleared after such preparation, which leaves the frames of the click under test.
class TestVfoSplit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void vfoButtonToggles();
    void aEqualsB();
    void splitOnOnlyMarksOther();
    void splitOffEndsTracking();
    void satTrackOffTurnsSplitOn();
    void satTrackCaptureEndsOnVfoA_data();
    void satTrackCaptureEndsOnVfoA();
};

void TestVfoSplit::vfoButtonToggles() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QVERIFY(ShowsIcon(w.m_btnVfo, IDI_VFOA));
    f.transcript().clear();

    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    // Selecting a VFO is followed by a request for its frequency and mode, since the other VFO may
    // hold different ones. take() empties the transcript, so the second click is compared on its
    // own.
    QCOMPARE(f.transcript().take(),
             QStringList({"P20", Civ("07 01"), "P30"}) + RequestFreqAndMode());
    QCOMPARE(f.session().status().vfoB, true);
    QVERIFY(ShowsIcon(w.m_btnVfo, IDI_VFOB));

    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QCOMPARE(f.transcript().take(),
             QStringList({"P20", Civ("07 00"), "P30"}) + RequestFreqAndMode());
    QCOMPARE(f.session().status().vfoB, false);
    QVERIFY(ShowsIcon(w.m_btnVfo, IDI_VFOA));
}

void TestVfoSplit::aEqualsB() {
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f, "145.500000");
    // Starting from a repeater offset with split on makes the reset visible; from plain simplex
    // the checks below would pass without A=B changing anything.
    QTest::mouseClick(&w.m_rbMinus600, Qt::LeftButton);
    QVERIFY(w.m_chkSplit.isChecked());
    f.transcript().clear();

    QTest::mouseClick(&w.m_btnAEqualsB, Qt::LeftButton);
    // 07 A0 comes first; the Simplex action then programs VFO B and turns split off.
    QCOMPARE(f.transcript().events(), QStringList({"P30", Civ("07 A0")}) + SimplexFrames());
    QVERIFY(w.m_rbSimplex.isChecked());
    QVERIFY(!w.m_rbMinus600.isChecked());
    QVERIFY(!w.m_chkSplit.isChecked());
    QVERIFY(!w.m_chkSatTrack.isEnabled());
    QCOMPARE(f.session().status().offsetKHz, 0);
    QCOMPARE(f.session().status().vfoB, false);
}

// One frame; "Other" is marked without its dialog, and the offset stays simplex.
void TestVfoSplit::splitOnOnlyMarksOther() {
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f, "145.500000");
    f.transcript().clear();
    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 01")}));
    QVERIFY(w.m_chkSplit.isChecked());
    QVERIFY(w.m_rbOther.isChecked());
    QVERIFY(!w.m_rbSimplex.isChecked());
    // The tracking box becomes usable together with split; aEqualsB and splitOffEndsTracking check
    // that it is disabled again when split goes off.
    QVERIFY(w.m_chkSatTrack.isEnabled());
    QCOMPARE(f.session().status().offsetKHz, 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Split off twice (the second from the Simplex action) and no split on.
void TestVfoSplit::splitOffEndsTracking() {
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f, "145.500000");
    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    // Tracking is set up by hand, with the box ticked from code and the delta written into the
    // state, because a real capture needs answers from the radio.
    w.m_chkSatTrack.setChecked(true);
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = 289.5; });
    f.transcript().clear();

    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    QCOMPARE(f.transcript().events(), QStringList({"P20", Civ("0F 00")}) + SimplexFrames());
    // The delta must go back to 0 along with the tick.
    QCOMPARE(f.session().status().satTrackDeltaMHz, 0.0);
    QVERIFY(!w.m_chkSatTrack.isChecked());
    QVERIFY(!w.m_chkSatTrack.isEnabled());
    QVERIFY(w.m_rbSimplex.isChecked());
    QVERIFY(!w.m_chkSplit.isChecked());
}

void TestVfoSplit::satTrackOffTurnsSplitOn() {
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f, "145.500000");
    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    w.m_chkSatTrack.setChecked(true);
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = 289.5; });
    f.transcript().clear();

    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    // The Split box was ticked all along, yet the frame is sent: a capture sends 0F 00 while
    // leaving the box ticked, so ending the tracking has to turn split on again at the radio.
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("0F 01")}));
    QCOMPARE(f.session().status().satTrackDeltaMHz, 0.0);
    QVERIFY(w.m_chkSplit.isChecked());
    QVERIFY(w.m_chkSatTrack.isEnabled());
}

void TestVfoSplit::satTrackCaptureEndsOnVfoA_data() {
    QTest::addColumn<bool>("fromVfoB");
    QTest::newRow("VFO A selected") << false;
    // The radio is put back on VFO A: the flag and the icon follow it.
    QTest::newRow("VFO B selected by the VFO button") << true;
}

// The frames of the capture; the delta itself needs the radio's answers (test_satellite).
void TestVfoSplit::satTrackCaptureEndsOnVfoA() {
    QFETCH(bool, fromVfoB);
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f, "145.500000");
    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    // One click on the VFO button moves the selection from A to B, so the capture starts from the
    // other VFO.
    if (fromVfoB) {
        QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
        QCOMPARE(f.session().status().vfoB, true);
    }
    f.transcript().clear();

    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    // Split off, then VFO B is selected and read, then VFO A. Both rows expect the same frames, so
    // the capture does not depend on the VFO it started from, and ending with 07 00 leaves the
    // radio on VFO A.
    QCOMPARE(f.transcript().events(),
             QStringList({"P20", Civ("0F 00"), "P20", Civ("07 01"), "P40"}) + RequestFreqAndMode() +
                 QStringList({"P20", Civ("07 00"), "P40"}) + RequestFreqAndMode());
    QVERIFY(w.m_chkSatTrack.isChecked());
    // The box stays ticked although 0F 00 was sent, which also keeps SatTrack available for
    // switching off.
    QVERIFY(w.m_chkSplit.isChecked());
    QCOMPARE(f.session().status().vfoB, false);
    QVERIFY(ShowsIcon(w.m_btnVfo, IDI_VFOA));
}

QTEST_MAIN(TestVfoSplit)
#include "test_vfo_split.moc"
