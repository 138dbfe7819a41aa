// SPDX-License-Identifier: GPL-3.0-or-later
// Frequency entry and tuning through the real widgets: the frequency spin's arrows, the Step
// list by keyboard and Enter in the frequency field, recorded frame by frame with the pauses.
#include "tests/support/modal_dialogs.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>

using namespace expected;

namespace {

// The Step list by keyboard, as the operator picks a row: every move is a selection.
void ChooseStep(COrvex3Dlg& w, int row) {
    // Home lands on row 0, so the number of Down presses equals the row index whatever was
    // selected before.
    w.m_cmbStep.setFocus();
    QTest::keyClick(&w.m_cmbStep, Qt::Key_Home);
    for (int i = 0; i < row; ++i) {
        QTest::keyClick(&w.m_cmbStep, Qt::Key_Down);
    }
}

// The frequency field as the reader or the operator left it.
void SetFieldText(COrvex3Dlg& w, const QString& text) {
    // Typed key by key with no Enter, so the text is in the field but not submitted; clearing
    // first keeps it from being added to what the field held.
    w.m_edtFrequency.clear();
    QTest::keyClicks(&w.m_edtFrequency, text);
}

} // namespace

// Puts a fresh window in a known state, clears the transcript and then works one control, so that
// the events compared are the ones this control caused. Frequencies in the expected frames are ten
// BCD digits of hertz with the lowest pair first: 14.251000 MHz is 0014251000 Hz and goes out as
// 00 10 25 14 00. The offset and the tracking delta are written straight into the radio state
// through editState.
class TestTuning : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void stepList();
    void spinStep_data();
    void spinStep();
    void fieldSteps_data();
    void fieldSteps();
    void stepsAddUpWithoutDrift();
    void heldArrowRepeats();
    void spinFollowers_data();
    void spinFollowers();
    void trackingPastLimitTellsOnce();
    void spinClearsMemoryFlag();
    void spinTunesDespiteBadMemoryChannel();
    void typedFrequency_data();
    void typedFrequency();
};

void TestTuning::stepList() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // Row 3 is the 1 kHz step; stepsAddUpWithoutDrift and heldArrowRepeats choose no step
    // themselves and count on this start value.
    QCOMPARE(w.operatingState().stepIndex, 3);
    f.transcript().clear();
    ChooseStep(w, 12);
    QCOMPARE(w.m_cmbStep.currentText(), QStringLiteral("1 MHz"));
    QCOMPARE(w.operatingState().stepIndex, 12);
    QCOMPARE(w.m_nStep, 12);
    QTest::keyClick(&w.m_cmbStep, Qt::Key_Up);
    QCOMPARE(w.operatingState().stepIndex, 11);
    // Moving through the list changes the window's step and sends the radio nothing, not even a
    // pause.
    QCOMPARE(f.transcript().events(), QStringList{});
}

void TestTuning::spinStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("bcd");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1 kHz up") << "14.250000" << 3 << true << "00 10 25 14 00"
                              << "14.251000";
    QTest::newRow("1 kHz down") << "14.251000" << 3 << false << "00 00 25 14 00"
                                << "14.250000";
    QTest::newRow("1 Hz up") << "7.050000" << 0 << true << "01 00 05 07 00"
                             << "7.050001";
    // Row 5 is 9 kHz: 0.999 - 0.009 = 0.990 MHz.
    QTest::newRow("9 kHz down") << "0.999000" << 5 << false << "00 00 99 00 00"
                                << "0.990000";
    // 199.5 + 1 = 200.5 MHz is over the upper limit, so the step is dropped, yet the old frequency
    // still goes out and the field keeps it.
    QTest::newRow("1 MHz up past 200 sends again") << "199.500000" << 12 << true << "00 00 50 99 01"
                                                   << "199.500000";
    // The limit itself is allowed: 199 + 1 = 200 MHz is sent and shown.
    QTest::newRow("1 MHz up to exactly 200") << "199.000000" << 12 << true << "00 00 00 00 02"
                                             << "200.000000";
    // The lower limit works the same way: 0.0305 - 0.001 = 0.0295 MHz is too low, so 30500 Hz is
    // sent once more.
    QTest::newRow("1 kHz down below 0.03 sends again")
        << "0.030500" << 3 << false << "00 05 03 00 00"
        << "0.030500";
    // The press is spent on turning 750 into 0.750000 MHz; with the step added it would have been
    // 0.751000.
    QTest::newRow("750 is kHz, sent unstepped") << "750" << 3 << true << "00 00 75 00 00"
                                                << "0.750000";
    // An empty field is raised to the lowest frequency, 0.03 MHz, and the step is not added here
    // either.
    QTest::newRow("empty field sends 0.03") << "" << 3 << true << "00 00 03 00 00"
                                            << "0.030000";
}

void TestTuning::spinStep() {
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(bool, up);
    QFETCH(QString, bcd);
    QFETCH(QString, shown);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    ChooseStep(w, step);
    SetFieldText(w, text);
    f.transcript().clear();
    up ? ClickUpperArrow(w.m_spinFrequency) : ClickLowerArrow(w.m_spinFrequency);
    QCOMPARE(f.transcript().events(), SendFrequency(bcd));
    QCOMPARE(w.m_edtFrequency.text(), shown);
}

// The wheel and Up/Down in the frequency field step as the spin does, delivered to the window
// as the operator's input arrives: to the widget under the pointer, to the one with the focus.
void TestTuning::fieldSteps_data() {
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<int>("amount"); // wheel: eighths of a degree; keys: presses, Up above 0
    QTest::addColumn<QStringList>("bcds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("wheel up a notch")
        << true << 120 << QStringList{"00 10 25 14 00"} << "14.251000";
    QTest::newRow("wheel down a notch")
        << true << -120 << QStringList{"00 90 24 14 00"} << "14.249000";
    // One event of 240 makes two separate steps, and the frequency in between is sent as well, not
    // just the final one.
    QTest::newRow("two notches up")
        << true << 240 << QStringList{"00 10 25 14 00", "00 20 25 14 00"} << "14.252000";
    // 60 is half of the 120 that make a notch, so nothing is sent and the text stays as typed.
    QTest::newRow("half a notch waits") << true << 60 << QStringList{} << "14.250000";
    QTest::newRow("Up key") << false << 1 << QStringList{"00 10 25 14 00"} << "14.251000";
    QTest::newRow("Down key twice")
        << false << -2 << QStringList{"00 90 24 14 00", "00 80 24 14 00"} << "14.248000";
}

void TestTuning::fieldSteps() {
    QFETCH(bool, wheel);
    QFETCH(int, amount);
    QFETCH(QStringList, bcds);
    QFETCH(QString, shown);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    ChooseStep(w, 3); // 1 kHz
    SetFieldText(w, "14.250000");
    f.transcript().clear();
    QWindow* window = w.windowHandle();
    QVERIFY(window != nullptr);
    if (wheel) {
        // The event goes to the window and not to the field, so the field's centre has to be given
        // in window coordinates for the wheel to reach it.
        const QPointF at = w.m_edtFrequency.mapTo(&w, w.m_edtFrequency.rect().center());
        QWheelEvent event(at, window->mapToGlobal(at), {}, {0, amount}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &event);
    } else {
        w.m_edtFrequency.setFocus();
        // The sign of amount picks the key and its size the number of presses: -2 is Down twice.
        for (int i = 0; i < std::abs(amount); ++i) {
            QTest::keyClick(window, amount > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
    }
    // A row lists bare BCD frequencies; they are expanded here to full sends in order, and an
    // empty list means that no event at all may appear.
    QStringList expected;
    for (const QString& bcd : bcds) {
        expected += SendFrequency(bcd);
    }
    QCOMPARE(f.transcript().events(), expected);
    QCOMPARE(w.m_edtFrequency.text(), shown);
}

// The increments lean upward, so 150 steps of 1 kHz land on the exact sum both ways; the
// spin's position wraps at its ends and it goes on reporting.
void TestTuning::stepsAddUpWithoutDrift() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SetFieldText(w, "14.250000");
    // No step is chosen, so the starting 1 kHz applies: 150 presses add 0.150 MHz, from 14.250000
    // to 14.400000.
    for (int i = 0; i < 150; ++i) {
        ClickUpperArrow(w.m_spinFrequency);
    }
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.400000"));
    f.transcript().clear();
    for (int i = 0; i < 150; ++i) {
        ClickLowerArrow(w.m_spinFrequency);
    }
    const QStringList events = f.transcript().events();
    // A step logs two events, its pause and its frame, so 150 steps make 300. The count shows that
    // no press was lost where the spin's position wraps.
    QCOMPARE(events.size(), 300);
    QCOMPARE(events.last(), SetFreqFrame("00 00 25 14 00"));
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("14.250000"));
}

void TestTuning::heldArrowRepeats() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SetFieldText(w, "14.250000");
    f.transcript().clear();
    // One pixel below the top edge, which is inside the upper arrow.
    const QPoint upper(w.m_spinFrequency.width() / 2, 1);
    QTest::mousePress(&w.m_spinFrequency, Qt::LeftButton, {}, upper);
    // Six events are three steps at two events a step, so the press itself and at least two
    // repeats have happened by then.
    QTRY_VERIFY(f.transcript().events().size() >= 6);
    QTest::mouseRelease(&w.m_spinFrequency, Qt::LeftButton, {}, upper);
    const QStringList held = f.transcript().take();
    // More repeats may have come in before the release, so just the first three steps are
    // compared. take() has emptied the transcript, and whatever is found after the wait below came
    // after the release.
    QCOMPARE(held.mid(0, 6), SendFrequency("00 10 25 14 00") + SendFrequency("00 20 25 14 00") +
                                 SendFrequency("00 30 25 14 00"));
    // Released: no more steps.
    QTest::qWait(300);
    QCOMPARE(f.transcript().events(), QStringList{});
}

void TestTuning::spinFollowers_data() {
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<double>("deltaMHz");
    QTest::addColumn<bool>("satTrackBox");
    QTest::addColumn<int>("vfoB");
    QTest::addColumn<QStringList>("events");

    // In these rows the spin steps VFO A from 145.800 by 1 kHz; the VFO B frequencies are worked
    // out from the new 145.801, not from the old value.
    const QStringList tuned = SendFrequency("00 10 80 45 01"); // 145.801
    // 145.801 - 0.600 = 145.201 MHz for VFO B, with 05 as the mode byte for the FM that
    // spinFollowers shows before the press.
    QTest::newRow("offset: VFO B follows in the checked mode")
        << -600 << 0.0 << false << 0 << tuned + ProgramVfoB("00 10 20 45 01", "05");
    // Offset and delta would both put VFO B on 146.401 MHz, so the frequency cannot tell them
    // apart; the mode that ProgramVfoB sends along is what proves that the offset was used.
    QTest::newRow("offset wins over tracking")
        << 600 << 0.6 << true << 0 << tuned + ProgramVfoB("00 10 40 46 01", "05");
    QTest::newRow("tracking: VFO B at the delta, no mode")
        << 0 << 0.6 << true << 0 << tuned + SetVfoBFrequency("00 10 40 46 01");
    QTest::newRow("tracking below A")
        << 0 << -0.6 << true << 0 << tuned + SetVfoBFrequency("00 10 20 45 01");
    // 145.801 + 289.5 = 435.301 MHz is out of range, so VFO A is tuned alone.
    QTest::newRow("tracked VFO B past 200 MHz is left alone") << 0 << 289.5 << true << 0 << tuned;
    // With VFO B selected, an offset or a ticked tracking box blocks the spin altogether: no frame
    // goes out and the field keeps 145.800000.
    QTest::newRow("offset and VFO B selected: nothing")
        << -600 << 0.0 << false << 1 << QStringList{};
    QTest::newRow("tracking box and VFO B selected: nothing")
        << 0 << 0.6 << true << 1 << QStringList{};
    // Without offset or tracking the spin tunes whichever VFO is selected, by the same frames as
    // for VFO A.
    QTest::newRow("neither, VFO B selected: tunes it") << 0 << 0.0 << false << 1 << tuned;
}

void TestTuning::spinFollowers() {
    QFETCH(int, offsetKHz);
    QFETCH(double, deltaMHz);
    QFETCH(bool, satTrackBox);
    QFETCH(int, vfoB);
    QFETCH(QStringList, events);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // ShowMode takes the mode as its distance from the USB button's control id.
    w.ShowMode(IDC_FM - IDC_USB);
    SetFieldText(w, "145.800000");
    f.session().editState([=](RadioState& radio) { radio.offsetKHz = offsetKHz; });
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = deltaMHz; });
    // The box is ticked from code and the transcript cleared afterwards, so frames from the setup
    // cannot get into the comparison. The delta comes from the row, not from a capture.
    w.m_chkSatTrack.setEnabled(satTrackBox);
    w.m_chkSatTrack.setChecked(satTrackBox);
    f.session().editState([=](RadioState& radio) { radio.vfoB = vfoB != 0; });
    f.transcript().clear();
    ClickUpperArrow(w.m_spinFrequency);
    QCOMPARE(f.transcript().events(), events);
    // Programming VFO B must not leave it selected, so the flag has to be what the row started
    // with.
    QCOMPARE(int(f.session().status().vfoB), vfoB);
    // VFO B's frequency never shows in the field.
    QCOMPARE(w.m_edtFrequency.text(),
             events.isEmpty() ? QStringLiteral("145.800000") : QStringLiteral("145.801000"));
}

// The message box that is up over the window, closed; empty when none is.
QString TakeMessage() {
    // The cast gives null both when no modal widget is up and when it is something other than a
    // message box; both come back as an empty string.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return {};
    }
    // The text is taken before close(), so the result does not depend on what closing does to the
    // box.
    const QString text = box->text();
    box->close();
    return text;
}

// VFO B is left where it is when VFO A plus the delta leaves 0.03-200 MHz, and the operator is
// told: in a message once per tracking run, and in the SatTrack box's tooltip while it lasts.
void TestTuning::trackingPastLimitTellsOnce() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    ChooseStep(w, 6); // 10 kHz
    SetFieldText(w, "145.765000");
    w.m_chkSatTrack.setEnabled(true);
    w.m_chkSatTrack.setChecked(true);
    // VFO A goes to 145.765 + 0.010 = 145.775 MHz, and 145.775 - 145.75 leaves 0.025 MHz for VFO
    // B, just under the 0.03 limit.
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = -145.75; });
    f.transcript().clear();

    ClickUpperArrow(w.m_spinFrequency); // VFO B would be 0.025 MHz
    QCOMPARE(f.transcript().take(), SendFrequency("00 50 77 45 01"));
    // The arrow click has returned with the box still up, so it can be read now. Closing it also
    // means that a later TakeMessage() finds a box only if a new one was opened.
    const QString message = TakeMessage();
    QVERIFY2(message.contains(QStringLiteral("VFO B stays where it is")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("0.025000 MHz")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("0.03 to 200 MHz")), qPrintable(message));
    QVERIFY(w.m_chkSatTrack.toolTip().contains(QStringLiteral("0.025000 MHz")));

    ClickUpperArrow(w.m_spinFrequency); // 0.035 MHz: VFO B follows again
    // 145.785 - 145.75 = 0.035 MHz is back in range. The frame 07 01 selects VFO B, which is
    // enough to show that it is being set again.
    QVERIFY(f.transcript().take().contains(Civ("07 01")));
    QCOMPARE(TakeMessage(), QString());
    QCOMPARE(w.m_chkSatTrack.toolTip(), QString());

    // VFO A is back on 145.775 MHz and VFO B would again be 0.025 MHz; the run has had its
    // message, so no box may open.
    ClickLowerArrow(w.m_spinFrequency); // out of reach again: said in the tooltip only
    QCOMPARE(f.transcript().take(), SendFrequency("00 50 77 45 01"));
    QCOMPARE(TakeMessage(), QString());
    QVERIFY(w.m_chkSatTrack.toolTip().contains(QStringLiteral("0.025000 MHz")));

    // A new tracking run is told again.
    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    // The first click ended the run and this one starts the next, which also clears the tooltip
    // left from before.
    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    QVERIFY(w.m_chkSatTrack.isChecked());
    QCOMPARE(w.m_chkSatTrack.toolTip(), QString());
    // Set after the two clicks, because switching tracking off resets the delta to 0.
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = 289.5; });
    // VFO A steps down to 145.765 MHz, and 145.765 + 289.5 = 435.265 MHz breaks the upper limit
    // this time.
    ClickLowerArrow(w.m_spinFrequency);
    QVERIFY2(TakeMessage().contains(QStringLiteral("435.265000 MHz")), "no second message");
}

// Enter after a spin press sends the frequency, not the memory channel.
void TestTuning::spinClearsMemoryFlag() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // Clicking into the memory field marks it as the one Enter acts on; the spin press below has
    // to take that mark away.
    QTest::mouseClick(&w.m_edtMemory, Qt::LeftButton);
    QCOMPARE(w.operatingState().memEditActive, true);
    SetFieldText(w, "7.050000");
    ClickUpperArrow(w.m_spinFrequency);
    QCOMPARE(w.operatingState().memEditActive, false);
    f.transcript().clear();
    // Enter is pressed in the memory field itself, so it is the cleared flag and not the focus
    // that makes it send 7.050 + 0.001 = 7.051 MHz.
    QTest::keyClick(&w.m_edtMemory, Qt::Key_Return);
    QCOMPARE(f.transcript().events(), QStringList{Civ("0F 00")} + SendFrequency("00 10 05 07 00"));
}

// The memory channel's message does not keep the spin from tuning with what it could read.
void TestTuning::spinTunesDespiteBadMemoryChannel() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // 100 is one past the highest channel, so reading the window's fields brings up the range
    // message.
    w.m_edtMemory.setText(QStringLiteral("100"));
    SetFieldText(w, "14.250000");
    f.transcript().clear();
    QString message;
    // Set up before the click, because this box is answered while the click is still being
    // handled; the message is already filled in when ClickUpperArrow returns.
    WhenModal([&message](QWidget* box) { message = ClickMessageButton(box); });
    ClickUpperArrow(w.m_spinFrequency);
    QVERIFY(message.contains(QStringLiteral("1 to 99")));
    // The step is complete in spite of the message: 14.251 MHz goes out as usual.
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 25 14 00"));
}

void TestTuning::typedFrequency_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<double>("deltaMHz");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("shown");

    // Enter sends the split state ahead of the frequency, here 0F 00 for off, and rewrites the
    // field with six decimals.
    QTest::newRow("plain") << "145.5" << 0 << 0.0
                           << QStringList{Civ("0F 00")} + SendFrequency("00 00 50 45 01")
                           << "145.500000";
    // An offset turns split on with 0F 01 before VFO A is tuned, then VFO B is set to 146.940 -
    // 0.600 = 146.340 MHz.
    QTest::newRow("offset -600: VFO B in the checked mode")
        << "146.940000" << -600 << 0.0
        << QStringList{Civ("0F 01")} + SendFrequency("00 00 94 46 01") +
               ProgramVfoB("00 00 34 46 01", "05")
        << "146.940000";
    // The offset is applied after 750 has been read as 0.750 MHz, so VFO B gets 0.750 - 0.600 =
    // 0.150 MHz.
    QTest::newRow("750 is kHz, VFO B 0.15 MHz")
        << "750" << -600 << 0.0
        << QStringList{Civ("0F 01")} + SendFrequency("00 00 75 00 00") +
               ProgramVfoB("00 00 15 00 00", "05")
        << "0.750000";
    QTest::newRow("empty sends 0.03")
        << "" << 0 << 0.0 << QStringList{Civ("0F 00")} + SendFrequency("00 00 03 00 00")
        << "0.030000";
    // A delta of 0.6 is set, yet no VFO B frame follows, in contrast to the tracking rows of
    // spinFollowers_data.
    QTest::newRow("tracking does not follow a typed frequency")
        << "145.8" << 0 << 0.6 << QStringList{Civ("0F 00")} + SendFrequency("00 00 80 45 01")
        << "145.800000";
    // 31 characters are read: "...01" is 1 MHz, the 32nd character would have made it 14.
    QTest::newRow("cut to 31 characters")
        << QString(30, QLatin1Char('0')) + "14" << 0 << 0.0
        << QStringList{Civ("0F 00")} + SendFrequency("00 00 00 01 00") << "1.000000";
}

void TestTuning::typedFrequency() {
    QFETCH(QString, text);
    QFETCH(int, offsetKHz);
    QFETCH(double, deltaMHz);
    QFETCH(QStringList, events);
    QFETCH(QString, shown);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.ShowMode(IDC_FM - IDC_USB);
    f.session().editState([=](RadioState& radio) { radio.offsetKHz = offsetKHz; });
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = deltaMHz; });
    SetFieldText(w, text);
    f.transcript().clear();
    QTest::keyClick(&w.m_edtFrequency, Qt::Key_Return);
    QCOMPARE(f.transcript().events(), events);
    QCOMPARE(w.m_edtFrequency.text(), shown);
    // Also holds for the rows that program VFO B: VFO A is the selected one again afterwards.
    QCOMPARE(f.session().status().vfoB, false);
}

QTEST_MAIN(TestTuning)
#include "test_tuning.moc"
