// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit offset buttons clicked with the mouse, frame by frame, and the Set Tranmit Offset
// dialog driven like the operator does: typing, OK, Cancel, the refusal messages.
#include "tests/support/modal_dialogs.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"
#include "ui/set_other_offset_dlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace expected;

namespace {

// Gives null when the widget is some other dialog or the control is not a line edit.
QLineEdit* OffsetField(QWidget* dialog) {
    auto* offsetDialog = qobject_cast<CSetOtherOffset*>(dialog);
    return offsetDialog == nullptr
               ? nullptr
               : qobject_cast<QLineEdit*>(offsetDialog->controls().item(IDC_OFFSET_KHZ));
}

// QVERIFY in a helper leaves just the helper: the failure is recorded, but the calling test goes
// on.
void TypeOffset(QWidget* dialog, const QString& text) {
    QLineEdit* field = OffsetField(dialog);
    QVERIFY(field != nullptr);
    // Typing then replaces the starting value; without the selection, "-600" typed after a 5 would
    // read "5-600".
    field->selectAll();
    QTest::keyClicks(field, text);
}

// buttonId is IDOK or IDCANCEL. The click returns once the dialog has dealt with it, including any
// message box it raised.
void Press(QWidget* dialog, int buttonId) {
    auto* offsetDialog = qobject_cast<CSetOtherOffset*>(dialog);
    QVERIFY(offsetDialog != nullptr);
    QTest::mouseClick(offsetDialog->controls().button(buttonId), Qt::LeftButton);
}

// The window after the radio reported FM, with 146.94 MHz in the field.
COrvex3Dlg& OpenOnFm(WindowFixture& f, const char* frequency = "146.940000") {
    COrvex3Dlg& w = f.open();
    // The mode and the frequency are set on the window directly, so no report has to be fed and
    // waited for. FM is why the expected frames carry mode byte 05.
    w.ShowMode(IDC_FM - IDC_USB);
    w.m_edtFrequency.setText(QString::fromLatin1(frequency));
    return w;
}

// The Simplex action for 146.94 MHz in FM.
QStringList SimplexFrames() {
    // 146.940000 MHz is 01 46 94 00 00 in digit pairs and is sent lowest pair first. VFO B gets
    // the receive frequency itself, and then split goes off.
    return ProgramVfoB("00 00 94 46 01", "05") + Split(false);
}

} // namespace

// The first group of tests clicks the offset buttons in the main window and compares the recorded
// frames together with the session's state. The dialog tests build CSetOtherOffset alone, without
// a window or a radio, and look at what it stores or refuses.
class TestOffset : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void fixedOffset_data();
    void fixedOffset();
    void simplex();
    void kilohertzField();
    void other_data();
    void other();

    void dialogCaptionAndStart();
    void dialogStores_data();
    void dialogStores();
    void dialogRefuses_data();
    void dialogRefuses();
    void dialogCancelStoresNothing();
};

void TestOffset::fixedOffset_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<bool>("trackingKept");

    // The offset is added to the receive frequency for VFO B: 146.94 - 0.6 is 146.34 MHz, sent as
    // 00 00 34 46 01. The simplex frames come first, then split on, then the shifted VFO B.
    QTest::newRow("-600") << IDC_MINUS600
                          << SimplexFrames() + Split(true) + ProgramVfoB("00 00 34 46 01", "05")
                          << -600 << false;
    // 146.94 + 0.6 is 147.54 MHz; the carry reaches the whole megahertz, so 46 becomes 47.
    QTest::newRow("+600") << IDC_PLUS600
                          << SimplexFrames() + Split(true) + ProgramVfoB("00 00 54 47 01", "05")
                          << 600 << false;
    QTest::newRow("-100") << IDC_MINUS100
                          << SimplexFrames() + Split(true) + ProgramVfoB("00 00 84 46 01", "05")
                          << -100 << false;
    // No simplex first: no simplex frames, and tracking is left as it was.
    QTest::newRow("-500") << IDC_MINUS500 << Split(true) + ProgramVfoB("00 00 44 46 01", "05")
                          << -500 << true;
}

void TestOffset::fixedOffset() {
    QFETCH(int, id);
    QFETCH(QStringList, events);
    QFETCH(int, offsetKHz);
    QFETCH(bool, trackingKept);

    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f);
    // Tracking on, as a capture leaves it.
    w.m_chkSplit.setChecked(true);
    w.m_chkSatTrack.setEnabled(true);
    w.m_chkSatTrack.setChecked(true);
    // Any value other than zero would do as a running tracking offset; it shows below whether the
    // button cleared it or left it.
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = 0.6; });
    f.transcript().clear();

    QTest::mouseClick(w.GetDlgItem(id), Qt::LeftButton);
    QCOMPARE(f.transcript().events(), events);
    QCOMPARE(f.session().status().offsetKHz, offsetKHz);
    QVERIFY(w.m_chkSplit.isChecked());
    QVERIFY(w.m_chkSatTrack.isEnabled());
    QCOMPARE(w.m_chkSatTrack.isChecked(), trackingKept);
    // QCOMPARE allows doubles a relative tolerance, which is nothing at zero, so a cleared offset
    // has to be exactly 0.0.
    QCOMPARE(f.session().status().satTrackDeltaMHz, trackingKept ? 0.6 : 0.0);
    // VFO B was programmed on the way, but VFO A must be the selected one again, and the field
    // must still show the receive frequency.
    QCOMPARE(f.session().status().vfoB, false);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("146.940000"));
}

// Simplex also ends tracking, so the cleared SatTrack box means what it shows.
void TestOffset::simplex() {
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f);
    // Sets an offset and turns split on first, so that Simplex has something to undo.
    QTest::mouseClick(&w.m_rbMinus600, Qt::LeftButton);
    w.m_chkSatTrack.setChecked(true);
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = 0.6; });
    f.transcript().clear();

    QTest::mouseClick(&w.m_rbSimplex, Qt::LeftButton);
    QCOMPARE(f.transcript().events(), SimplexFrames());
    QCOMPARE(f.session().status().offsetKHz, 0);
    QCOMPARE(f.session().status().satTrackDeltaMHz, 0.0);
    QVERIFY(!w.m_chkSplit.isChecked());
    QVERIFY(!w.m_chkSatTrack.isChecked());
    QVERIFY(!w.m_chkSatTrack.isEnabled());

    // Tuning then moves VFO A only.
    f.transcript().clear();
    // The step is 1 kHz from opening, so 146.940 becomes 146.941 MHz, sent as 00 10 94 46 01. With
    // a leftover offset or tracking value there would be frames for VFO B as well.
    ClickUpperArrow(w.m_spinFrequency);
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 94 46 01"));
}

// 750 is above 200, so it is kHz: VFO A 0.75 MHz, VFO B 1.35 MHz.
void TestOffset::kilohertzField() {
    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f, "750");
    f.transcript().clear();
    QTest::mouseClick(&w.m_rbPlus600, Qt::LeftButton);
    // 0.750000 MHz goes out as 00 00 75 00 00 and 1.350000 MHz as 00 00 35 01 00. The simplex part
    // programs VFO B with the receive frequency before the offset is applied.
    QCOMPARE(f.transcript().events(), ProgramVfoB("00 00 75 00 00", "05") + Split(false) +
                                          Split(true) + ProgramVfoB("00 00 35 01 00", "05"));
}

void TestOffset::other_data() {
    QTest::addColumn<QString>("typed"); // empty: Cancel without typing
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("offsetKHz");

    // With an offset of 0 the simplex frames are followed by VFO B programmed once more with the
    // same 146.94 MHz, and split is not turned on. Cancel, a typed 0 and a refused entry all end
    // here.
    const QStringList simplexAgain = SimplexFrames() + ProgramVfoB("00 00 94 46 01", "05");
    QTest::newRow("1000, OK") << "1000" << false
                              << SimplexFrames() + Split(true) + ProgramVfoB("00 00 94 47 01", "05")
                              << 1000;
    // 146.94 - 1.25 is 145.69 MHz, sent as 00 00 69 45 01.
    QTest::newRow("-1250, OK") << "-1250" << false
                               << SimplexFrames() + Split(true) +
                                      ProgramVfoB("00 00 69 45 01", "05")
                               << -1250;
    QTest::newRow("Cancel") << "" << false << simplexAgain << 0;
    QTest::newRow("0, OK") << "0" << false << simplexAgain << 0;
    QTest::newRow("letters refused, then Cancel") << "abc" << true << simplexAgain << 0;
    QTest::newRow("eight characters refused, then Cancel")
        << "-1000000" << true << simplexAgain << 0;
}

// "Other" stays checked whatever the dialog gave; SatTrack is enabled in every case.
void TestOffset::other() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QStringList, events);
    QFETCH(int, offsetKHz);

    WindowFixture f;
    COrvex3Dlg& w = OpenOnFm(f);
    f.transcript().clear();
    QString message;
    bool stayedOpen = false;
    // Set up before the click on "Other", which does not return until the dialog is closed. The
    // locals captured by reference are therefore still alive when the handler runs.
    WhenModal([&](QWidget* dialog) {
        QCOMPARE(OffsetField(dialog)->text(), QStringLiteral("0"));
        if (typed.isEmpty()) {
            Press(dialog, IDCANCEL);
            return;
        }
        TypeOffset(dialog, typed);
        if (refused) {
            // A second handler for the message box, in place before OK is pressed, because that
            // click waits for the box to be answered.
            WhenModal([&message](QWidget* box) { message = ClickMessageButton(box); }, dialog);
        }
        Press(dialog, IDOK);
        if (refused) {
            // Read before Cancel, which closes the dialog and would hide whether the refusal had
            // kept it open.
            stayedOpen = dialog->isVisible();
            Press(dialog, IDCANCEL);
        }
    });
    QTest::mouseClick(&w.m_rbOther, Qt::LeftButton);

    QCOMPARE(f.transcript().events(), events);
    QCOMPARE(f.session().status().offsetKHz, offsetKHz);
    // Split follows the offset and not the way the dialog was left: OK with 0 leaves it off just
    // as Cancel does.
    QCOMPARE(w.m_chkSplit.isChecked(), offsetKHz != 0);
    QVERIFY(w.m_chkSatTrack.isEnabled());
    QVERIFY(w.m_rbOther.isChecked());
    QCOMPARE(stayedOpen, refused);
    // The text stays empty when no message box came up, so this also fails on an unexpected
    // message.
    QCOMPARE(message.isEmpty(), !refused);
}

void TestOffset::dialogCaptionAndStart() {
    // The dialog is never shown here, so the field must already be filled by the constructor.
    CSetOtherOffset dialog(1000);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Tranmit Offset"));
    QCOMPARE(dialog.m_nOffsetKHz, 1000);
    QCOMPARE(OffsetField(&dialog)->text(), QStringLiteral("1000"));
    QCOMPARE(dialog.controls().button(IDOK)->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.controls().button(IDCANCEL)->text(), QStringLiteral("Cancel"));
}

// The limit counts characters, and the minus sign is one of them: the largest negative value is
// -999999, the largest positive one 9999999.
void TestOffset::dialogStores_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("negative") << "-600" << -600;
    QTest::newRow("positive") << "1000" << 1000;
    QTest::newRow("seven characters, negative") << "-999999" << -999999;
    QTest::newRow("seven characters") << "9999999" << 9999999;
    QTest::newRow("spaces around") << " 600 " << 600;
}

// OK gives the typed offset back.
void TestOffset::dialogStores() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // The starting value 5 matches none of the rows, so a dialog that ignored the typing would be
    // caught.
    CSetOtherOffset dialog(5);
    // show() returns at once, where exec() would block; the test can then send its keys in plain
    // order.
    dialog.show();
    OffsetField(&dialog)->clear();
    QTest::keyClicks(OffsetField(&dialog), typed);
    // Return in the field has to work like a click on OK.
    QTest::keyClick(OffsetField(&dialog), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.chosenOffsetKHz(), stored);
}

void TestOffset::dialogRefuses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("says");
    QTest::newRow("letters") << "abc"
                             << "whole number";
    QTest::newRow("empty") << ""
                           << "whole number";
    QTest::newRow("decimal point") << "12.5"
                                   << "whole number";
    QTest::newRow("number then letters") << "600k"
                                         << "whole number";
    // Eleven characters long, yet the answer is the whole number message: the conversion to int is
    // judged before the length.
    QTest::newRow("beyond int") << "99999999999"
                                << "whole number";
    // This one converts to an int without trouble and is refused for its eight characters alone.
    QTest::newRow("eight characters, negative") << "-1000000"
                                                << "seven characters";
    QTest::newRow("eight characters") << "10000000"
                                      << "seven characters";
}

// The message says why, the dialog stays open with the text selected, the offset is not taken.
void TestOffset::dialogRefuses() {
    QFETCH(QString, typed);
    QFETCH(QString, says);
    CSetOtherOffset dialog(5);
    dialog.show();
    OffsetField(&dialog)->clear();
    QTest::keyClicks(OffsetField(&dialog), typed);
    QString message;
    // Set up before OK is clicked, since the box appears inside that click.
    WhenModal([&message](QWidget* box) { message = ClickMessageButton(box); }, &dialog);
    QTest::mouseClick(dialog.controls().button(IDOK), Qt::LeftButton);
    QVERIFY2(message.contains(says), qPrintable(message));
    QVERIFY(dialog.isVisible());
    QCOMPARE(OffsetField(&dialog)->text(), typed);
    // With all of the text selected, the operator's next key replaces the bad entry.
    QCOMPARE(OffsetField(&dialog)->selectedText(), typed);
    // Still the value from the constructor: a refused entry must not reach the stored offset.
    QCOMPARE(dialog.chosenOffsetKHz(), 5);
}

void TestOffset::dialogCancelStoresNothing() {
    CSetOtherOffset dialog(5);
    dialog.show();
    TypeOffset(&dialog, "-600");
    // Escape counts as Cancel here, unlike in the main window, where it leaves the window open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.chosenOffsetKHz(), 5);
}

QTEST_MAIN(TestOffset)
#include "test_offset.moc"
