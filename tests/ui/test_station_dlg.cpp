// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/modal_dialogs.h"
#include "ui/control_ids.h"
#include "ui/set_other_offset_dlg.h"
#include "ui/station_dlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

// The Add Station dialog on its own, driven through its widgets; it opens on the main window's
// state as the Add button hands it over.

namespace {

// Drives CStation by clicks and key presses and compares the text line it builds byte by byte. A
// test packs frequency, mode, offset and narrow flag into a StationDialogStart, constructs the
// dialog from it, shows it, types into it or presses its buttons, and reads the result code and
// the line. Tests that depend on the narrow flag must show the dialog first, because the flag is
// taken over on show. Modal windows opened by a click are answered by a handler armed beforehand
// with WhenModal.
QByteArray Spaces(int count) {
    return QByteArray(count, ' ');
}

// The cast gives null for a control that is not a line edit, so pass only ids of edit fields: the
// tests use the result directly.
QLineEdit* Edit(const CStation& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.controls().item(id));
}

QAbstractButton* Button(const CStation& dialog, int id) {
    return dialog.controls().button(id);
}

// A failed QVERIFY marks the running test as failed but returns from this helper alone; the
// calling test goes on with its next statement.
void Click(const CStation& dialog, int id) {
    QAbstractButton* button = Button(dialog, id);
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Typed one key at a time, each carrying its character, as a keyboard layout delivers letters
// beyond ASCII.
void TypeText(QWidget* widget, const QString& text) {
    // A QChar is one UTF-16 unit, so a character beyond U+FFFF would arrive as two key events; the
    // texts typed here stay below that.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The mode is a zero-based place in the mode radio group, -1 for none checked. The narrow flag is
// an int so that data rows can give 0 or 1.
StationDialogStart WindowState(const QByteArray& frequency, int mode, int offsetKHz, int narrow) {
    return {frequency.toStdString(), mode, offsetKHz, narrow != 0};
}

// Waiting for exposure lets the show be handled before a test looks at the narrow box or starts
// clicking.
void ShowAndWait(CStation& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Copies the bytes without decoding them, so a Latin-1 character counts as one byte. An empty
// result means that no line was built.
QByteArray NewLine(const CStation& dialog) {
    return QByteArray::fromStdString(dialog.stationLine());
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like a test plus _data supplies its
// rows. Each test builds its own dialog, so no state passes from one to the next.
class TestStationDlg : public QObject {
    Q_OBJECT

  private slots:

    void opensOnWindowState_data();
    void opensOnWindowState();
    void okBuildsLine_data();
    void okBuildsLine();
    void nameRefusesCharactersBeyondLatin1();
    void fixedOffsetButton_data();
    void fixedOffsetButton();
    void otherOffset_data();
    void otherOffset();
    void otherCancelledKeepsEarlierChoice();
    void narrowTakenOnceWhenShown();
    void okRefused_data();
    void okRefused();
    void modeChosenAfterRefusalGoesThrough();
    void cancelBuildsNothing_data();
    void cancelBuildsNothing();
};

void TestStationDlg::opensOnWindowState_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("offsetKHz");
    // The place in the offset radio group: simplex, -600, -500, -100, +600, then Other at 5 for a
    // value that has no button of its own, such as 1000.
    QTest::addColumn<int>("offsetIndex");

    QTest::newRow("simplex, USB") << 0 << 0 << 0;
    QTest::newRow("-600, FM") << 3 << -600 << 1;
    QTest::newRow("-500, RTTY") << 6 << -500 << 2;
    QTest::newRow("-100, CW") << 5 << -100 << 3;
    QTest::newRow("+600, AM") << 2 << 600 << 4;
    QTest::newRow("1000 is Other") << 4 << 1000 << 5;
    QTest::newRow("no mode checked in the window") << -1 << 0 << 0;
}

void TestStationDlg::opensOnWindowState() {
    QFETCH(int, mode);
    QFETCH(int, offsetKHz);
    QFETCH(int, offsetIndex);
    // Narrow is on in every row, so the box has to change from clear to checked between
    // construction and show.
    const StationDialogStart start = WindowState("145.500000", mode, offsetKHz, 1);

    CStation dialog(start);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Station to Database"));
    QCOMPARE(Edit(dialog, IDC_STATION_NAME)->text(), QString());
    QCOMPARE(Edit(dialog, IDC_STATION_FREQUENCY)->text(), QStringLiteral("145.500000"));
    QCOMPARE(dialog.controls().checkedRadioIndex(IDC_USB), mode);
    QCOMPARE(dialog.controls().checkedRadioIndex(IDC_STATION_SIMPLEX), offsetIndex);
    // Other keeps the number itself: in the 1000 row the button index is 5 while the offset still
    // reads 1000.
    QCOMPARE(dialog.offsetChoiceKHz(), offsetKHz);
    // The window's narrow filter arrives when the dialog is shown, not before.
    QVERIFY(!dialog.m_ctlNarrow.isChecked());
    ShowAndWait(dialog);
    QVERIFY(dialog.m_ctlNarrow.isChecked());
}

void TestStationDlg::okBuildsLine_data() {
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QByteArray>("frequency");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<int>("narrow");
    // Expected columns: name padded to 18, frequency 11, mode 4, narrow 2, then the offset text
    // and 8 spaces. Without an offset that is 18 + 11 + 4 + 2 + 8 = 43 characters; "-600" makes it
    // 47.
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("Relay on FM, -600")
        << "Relay" << QByteArray("145.500000") << 3 << -600 << 0
        << "Relay" + Spaces(13) + "145.500000 " + "FM  " + "  " + "-600" + Spaces(8);
    // The whole part is right-aligned in three columns and the fraction filled to five digits:
    // "14.25" becomes " 14.25000" plus two spaces, 11 in all. The row above shows that six typed
    // decimals are kept.
    QTest::newRow("Beacon on 14.25 USB, -600: 47 characters")
        << "Beacon" << QByteArray("14.25") << 0 << -600 << 0
        << "Beacon" + Spaces(12) + " 14.25000  " + "USB " + "  " + "-600" + Spaces(8);
    QTest::newRow("simplex has no offset text: 43 characters")
        << "Net" << QByteArray("7") << 1 << 0 << 0
        << "Net" + Spaces(15) + "  7.00000  " + "LSB " + "  " + Spaces(8);
    // The name stops at 17 characters, so the 18th column stays a space and separates it from the
    // frequency.
    QTest::newRow("17 characters, the 18th refused")
        << "ABCDEFGHIJKLMNOPQR" << QByteArray("145.5") << 3 << 600 << 0
        << "ABCDEFGHIJKLMNOPQ" + Spaces(1) + "145.50000  " + "FM  " + "  " + "600" + Spaces(8);
    QTest::newRow("window offset 1000 is carried")
        << "Sat" << QByteArray("435.1") << 3 << 1000 << 0
        << "Sat" + Spaces(15) + "435.10000  " + "FM  " + "  " + "1000" + Spaces(8);
    QTest::newRow("narrow on in the window")
        << "CW beacon" << QByteArray("10.1") << 5 << 0 << 1
        << "CW beacon" + Spaces(9) + " 10.10000  " + "CW  " + "N " + Spaces(8);
    // An empty frequency is accepted: three blanks, the point and five zeros fill the field.
    QTest::newRow("empty frequency")
        << "Nothing" << QByteArray() << 6 << -100 << 0
        << "Nothing" + Spaces(11) + "   .00000  " + "RTTY" + "  " + "-100" + Spaces(8);
    // Six characters give six bytes, hence 12 spaces to reach 18. In the expected literal the
    // space after \xe9 also ends the hex escape.
    QTest::newRow("Latin-1 name, one byte a character")
        << QStringLiteral("Caf\u00e9 \u00c5") << QByteArray("14.2") << 0 << 0 << 0
        << QByteArray("Caf\xe9 \xc5") + Spaces(12) + " 14.20000  " + "USB " + "  " + Spaces(8);
}

void TestStationDlg::okBuildsLine() {
    QFETCH(QString, typedName);
    QFETCH(QByteArray, frequency);
    QFETCH(int, mode);
    QFETCH(int, offsetKHz);
    QFETCH(int, narrow);
    QFETCH(QByteArray, line);
    const StationDialogStart start = WindowState(frequency, mode, offsetKHz, narrow);

    CStation dialog(start);
    ShowAndWait(dialog);
    // Only the name is typed; frequency, mode, offset and narrow reach the line from the start
    // state. Typing key by key is what puts the 18th character of the long name to the test.
    TypeText(Edit(dialog, IDC_STATION_NAME), typedName);
    Click(dialog, IDOK);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(NewLine(dialog), line);
}

void TestStationDlg::nameRefusesCharactersBeyondLatin1() {
    const StationDialogStart start = WindowState("14.2", 0, 0, 0);
    CStation dialog(start);
    ShowAndWait(dialog);
    QLineEdit* name = Edit(dialog, IDC_STATION_NAME);
    // U+20AC and U+4E2D lie above U+00FF and are dropped one by one, while U+00DF is kept and
    // typing goes on after a refusal, which leaves three characters.
    TypeText(name, QStringLiteral("A\u20ac\u00df\u4e2dB"));
    QCOMPARE(name->text(), QStringLiteral("A\u00dfB"));
    // A pasted text with a character beyond Latin-1 or a line break is refused whole.
    name->clear();
    // U+0100 is the first character past Latin-1. Neither insert may leave anything behind, so a
    // single comparison after both is enough.
    name->insert(QStringLiteral("Tab\u0100le"));
    name->insert(QStringLiteral("Two\nlines"));
    QCOMPARE(name->text(), QString());
}

void TestStationDlg::fixedOffsetButton_data() {
    QTest::addColumn<int>("buttonId");
    QTest::addColumn<QByteArray>("offsetText");

    QTest::newRow("Simplex") << IDC_STATION_SIMPLEX << QByteArray();
    QTest::newRow("-600") << IDC_STATION_MINUS600 << QByteArray("-600");
    QTest::newRow("-500") << IDC_STATION_MINUS500 << QByteArray("-500");
    QTest::newRow("-100") << IDC_STATION_MINUS100 << QByteArray("-100");
    // A positive offset is written without its plus sign.
    QTest::newRow("+600") << IDC_STATION_PLUS600 << QByteArray("600");
}

// Each fixed offset's button puts its offset in the line, whatever the window's offset was.
void TestStationDlg::fixedOffsetButton() {
    QFETCH(int, buttonId);
    QFETCH(QByteArray, offsetText);
    // 1000 matches none of the fixed buttons, so a click that failed to replace the window's
    // offset would show up in the line.
    const StationDialogStart start = WindowState("145.5", 3, 1000, 0);

    CStation dialog(start);
    ShowAndWait(dialog);
    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Rpt"));
    Click(dialog, buttonId);
    QVERIFY(Button(dialog, buttonId)->isChecked());
    Click(dialog, IDOK);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(NewLine(dialog),
             "Rpt" + Spaces(15) + "145.50000  " + "FM  " + "  " + offsetText + Spaces(8));
}

void TestStationDlg::otherOffset_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("offsetText");

    QTest::newRow("0 gives no offset text") << "0" << QByteArray();
    QTest::newRow("1250") << "1250" << QByteArray("1250");
    // The longest offset that is accepted, sign included; -1000000, one character more, is a
    // refused row in okRefused_data.
    QTest::newRow("seven characters fit") << "-999999" << QByteArray("-999999");
}

void TestStationDlg::otherOffset() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, offsetText);
    const StationDialogStart start = WindowState("145.5", 3, -600, 0);

    CStation dialog(start);
    ShowAndWait(dialog);
    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Rpt"));
    QString opensWith;
    // Armed before the click on Other, since that click returns only after the modal offset dialog
    // has closed.
    WhenModal(
        [&opensWith, typed](QWidget* modal) {
            auto* offset = qobject_cast<CSetOtherOffset*>(modal);
            // An unexpected modal window is closed so that the test does not hang. opensWith then
            // stays empty and the comparison after the click fails.
            if (offset == nullptr) {
                modal->close();
                return;
            }
            auto* field = qobject_cast<QLineEdit*>(offset->controls().item(IDC_OFFSET_KHZ));
            opensWith = field->text();
            // Selecting the text first makes the typed digits replace the -600 already in the
            // field instead of adding to it.
            field->selectAll();
            QTest::keyClicks(field, typed);
            QTest::mouseClick(offset->controls().button(IDOK), Qt::LeftButton);
        },
        &dialog);
    Click(dialog, IDC_STATION_OTHER);

    QCOMPARE(opensWith, QStringLiteral("-600"));
    Click(dialog, IDOK);
    QCOMPARE(NewLine(dialog),
             "Rpt" + Spaces(15) + "145.50000  " + "FM  " + "  " + offsetText + Spaces(8));
}

void TestStationDlg::otherCancelledKeepsEarlierChoice() {
    // The window has 600 and the station is then set to -600, so the two possible sources of the
    // offset can be told apart.
    const StationDialogStart start = WindowState("145.5", 3, 600, 0);
    CStation dialog(start);
    ShowAndWait(dialog);
    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Rpt"));
    Click(dialog, IDC_STATION_MINUS600);

    QString opensWith;
    WhenModal(
        [&opensWith](QWidget* modal) {
            auto* offset = qobject_cast<CSetOtherOffset*>(modal);
            if (offset == nullptr) {
                modal->close();
                return;
            }
            opensWith = qobject_cast<QLineEdit*>(offset->controls().item(IDC_OFFSET_KHZ))->text();
            QTest::mouseClick(offset->controls().button(IDCANCEL), Qt::LeftButton);
        },
        &dialog);
    Click(dialog, IDC_STATION_OTHER);

    // The offset dialog starts from the window's offset, not from the station's choice.
    QCOMPARE(opensWith, QStringLiteral("600"));
    // After a cancel the Other button stays checked but the offset remains the earlier -600, so
    // the checked button alone does not tell the offset.
    QVERIFY(Button(dialog, IDC_STATION_OTHER)->isChecked());
    Click(dialog, IDOK);
    QCOMPARE(NewLine(dialog),
             "Rpt" + Spaces(15) + "145.50000  " + "FM  " + "  " + "-600" + Spaces(8));
}

void TestStationDlg::narrowTakenOnceWhenShown() {
    const StationDialogStart start = WindowState("145.5", 3, 0, 1);
    CStation dialog(start);
    ShowAndWait(dialog);
    QVERIFY(dialog.m_ctlNarrow.isChecked());

    QTest::mouseClick(&dialog.m_ctlNarrow, Qt::LeftButton);
    QVERIFY(!dialog.m_ctlNarrow.isChecked());
    // Repaints, and the dialog hidden and shown again, leave the operator's choice alone.
    dialog.repaint();
    dialog.update();
    // update() only queues a repaint; processing events here gets it delivered before the box is
    // checked again.
    QCoreApplication::processEvents();
    dialog.hide();
    // A second show is the critical case: if the window's flag were taken on each show, the box
    // would be checked again.
    ShowAndWait(dialog);
    QVERIFY(!dialog.m_ctlNarrow.isChecked());

    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Wide"));
    Click(dialog, IDOK);
    QCOMPARE(NewLine(dialog), "Wide" + Spaces(14) + "145.50000  " + "FM  " + "  " + Spaces(8));
}

void TestStationDlg::okRefused_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("frequency");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<QString>("message");

    // Each row breaks a single rule and is acceptable otherwise, so the message can come only from
    // the check under test.
    QTest::newRow("no mode checked")
        << -1 << QByteArray("145.5") << 0 << "Choose a mode for the station.";
    // Three digits, the point and eight decimals make 12 characters, one more than the field
    // holds.
    QTest::newRow("frequency field longer than 11")
        << 3 << QByteArray("145.50000000") << 0
        << "The frequency is too long: a station keeps at most 11 characters of it, such as "
           "145.500000.";
    QTest::newRow("offset of eight characters")
        << 3 << QByteArray("145.5") << -1000000
        << "The offset can have at most 7 characters, sign included.";
}

void TestStationDlg::okRefused() {
    QFETCH(int, mode);
    QFETCH(QByteArray, frequency);
    QFETCH(int, offsetKHz);
    QFETCH(QString, message);
    const StationDialogStart start = WindowState(frequency, mode, offsetKHz, 0);

    CStation dialog(start);
    ShowAndWait(dialog);
    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Refused"));
    QString shown;
    // Clicks the message away and keeps its text; the handler has to be in place before OK, whose
    // click returns once the box is closed.
    WhenModal([&shown](QWidget* modal) { shown = ClickMessageButton(modal); }, &dialog);
    Click(dialog, IDOK);

    QCOMPARE(shown, message);
    QVERIFY(dialog.isVisible());
    // Rejected is also the result of a QDialog that has not been closed yet, so the visibility
    // check above is what proves that the dialog stayed open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(NewLine(dialog), QByteArray());
}

void TestStationDlg::modeChosenAfterRefusalGoesThrough() {
    const StationDialogStart start = WindowState("145.5", -1, 0, 0);
    CStation dialog(start);
    ShowAndWait(dialog);
    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Later"));
    WhenModal([](QWidget* modal) { ClickMessageButton(modal); }, &dialog);
    Click(dialog, IDOK);
    QVERIFY(dialog.isVisible());

    // The name is not typed again: the final line still begins with "Later", so a refusal keeps
    // what was entered.
    Click(dialog, IDC_AM);
    Click(dialog, IDOK);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(NewLine(dialog), "Later" + Spaces(13) + "145.50000  " + "AM  " + "  " + Spaces(8));
}

void TestStationDlg::cancelBuildsNothing_data() {
    QTest::addColumn<bool>("escapeKey");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestStationDlg::cancelBuildsNothing() {
    QFETCH(bool, escapeKey);
    const StationDialogStart start = WindowState("145.5", 3, 0, 0);
    CStation dialog(start);
    ShowAndWait(dialog);
    QTest::keyClicks(Edit(dialog, IDC_STATION_NAME), QStringLiteral("Gone"));
    if (escapeKey) {
        // The key is sent to the name field and has to travel on from there to the dialog to close
        // it.
        QTest::keyClick(Edit(dialog, IDC_STATION_NAME), Qt::Key_Escape);
    } else {
        Click(dialog, IDCANCEL);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(NewLine(dialog), QByteArray());
}

// Supplies main() with an application object. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStationDlg)
#include "test_station_dlg.moc"
