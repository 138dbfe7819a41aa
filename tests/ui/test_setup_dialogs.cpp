// SPDX-License-Identifier: GPL-3.0-or-later
// Set Serial Port and the About box: the first start, what OK saves and opens, what Escape
// leaves alone, the port tooltips, and F1.
#include "platform/port_names.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "tests/support/modal_dialogs.h"
#include "tests/ui/window_fixture.h"
#include "ui/about_dlg.h"
#include "ui/control_ids.h"
#include "ui/serialport.h"
#include "ui/set_other_offset_dlg.h"
#include "ui/station_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// Ports that lead nowhere, so no test opens a real serial device.
void PointPortsAtNothing(const QString& dir) {
    // Every index gets its own path, so a test may pick any port button and still know which
    // device was tried: index 7 becomes "/no-such-tty7" under the given directory. The paths go
    // into the settings, so this must run after init() has cleared them and before a dialog or
    // window opens a port.
    for (int index = 0; index < kComPortCount; ++index) {
        SavePortDevice(index, (dir + QStringLiteral("/no-such-tty%1").arg(index)).toStdString());
    }
}

// The cast gives null when the id belongs to another kind of control, and callers use the result
// unchecked, so pass only ids of drop-down lists.
QComboBox* Combo(const CSerialport& d, int id) {
    return qobject_cast<QComboBox*>(d.controls().item(id));
}

QLineEdit* PollInterval(const CSerialport& d) {
    return qobject_cast<QLineEdit*>(d.controls().item(IDC_POLL_MS));
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is not a
// test itself: it fills the table whose rows the slot of the same name is then run with, once per
// row.
class TestSetupDialogs : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before everything else, so the clearing in init() and all later saves already work
    // on the temporary settings.
    void initTestCase() { UseTemporarySettings(); }
    // Runs before each test and before each data row, so no row sees what an earlier one saved.
    // The tests rely on this when they read a key with a fallback such as -1 or "-": getting the
    // fallback back means that nothing was written.
    void init() { ClearSettings(); }
    void firstStartShowsSerialPortDialogAndOkSaves();
    void serialPortOpensOnItsDefaultsWhenNothingIsSaved();
    void serialPortListsTheTables();
    void usbRadioAtItsSpeedIsSaved();
    void chosenPortSpeedAndRadioAreSaved();
    void escapeSavesNothing();
    void pollingOpensOffAtItsDefault();
    void pollingIsSavedAndSetOnTheLink_data();
    void pollingIsSavedAndSetOnTheLink();
    void portTooltipsNameTheDevices();
    void f1OpensTheAboutBox();
    void noTextIsCut_data();
    void noTextIsCut();
    void widenedItemsKeepTheirPlace();
    void groupFramesRunAboveTheirFirstRow_data();
    void groupFramesRunAboveTheirFirstRow();
    void longestRadioRowFitsTheDialog();
};

void TestSetupDialogs::firstStartShowsSerialPortDialogAndOkSaves() {
    WindowFixture f;
    PointPortsAtNothing(f.workDir());
    bool shown = false;
    // Registered before the window is constructed, because the modal dialog comes up during
    // construction and construct() does not return until something closes it. The handler only
    // notes that it ran and clicks OK; the checks follow outside.
    WhenModal<CSerialport>([&shown](CSerialport* d) {
        shown = true;
        QTest::mouseClick(d->controls().button(IDOK), Qt::LeftButton);
    });
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    QVERIFY(shown);
    // Both values are zero-based indexes, not port numbers or speeds: 2 is the third port button,
    // and 4 is the fifth speed in the list (1200, 2400, 4800, 9600, 19200), which is why the link
    // reports 19200 baud below.
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), 2);
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 4);
    // The radio is saved as the whole text of its row, spacing included. The link's address is the
    // hexadecimal number the row begins with, here 38.
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("38   -    IC-728"));
    QCOMPARE(f.link().address(), std::uint8_t{0x38});
    QCOMPARE(f.link().baud(), 19200u);
    QVERIFY2(w.windowTitle().startsWith(QStringLiteral("orvex3 - no radio")),
             qPrintable(w.windowTitle()));
}

void TestSetupDialogs::serialPortOpensOnItsDefaultsWhenNothingIsSaved() {
    RadioLink link;
    CSerialport d(link);
    QVERIFY(d.controls().button(IDC_COM1 + 2)->isChecked());
    QCOMPARE(Combo(d, IDC_BAUD)->currentText(), QStringLiteral("19200"));
    QCOMPARE(Combo(d, IDC_RADIO)->currentText(), QStringLiteral("38   -    IC-728"));
}

// The speeds and radios listed are those of the tables, in their order: a row's index is what
// "baud" saves, a row's text what "radio" saves.
void TestSetupDialogs::serialPortListsTheTables() {
    RadioLink link;
    CSerialport d(link);
    QStringList speeds;
    for (int row = 0; row < Combo(d, IDC_BAUD)->count(); ++row)
        speeds << Combo(d, IDC_BAUD)->itemText(row);
    QCOMPARE(speeds,
             (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    QStringList radios;
    // The row's length is passed along with its data, so the conversion does not depend on a
    // terminating zero.
    for (const RadioModel& model : RadioModels())
        radios << QString::fromLatin1(model.row.data(), qsizetype(model.row.size()));
    // The counts are compared first: a failed QCOMPARE leaves the test at once, so the loop below
    // never asks for a row the list lacks, and surplus rows in the list are noticed too.
    QCOMPARE(Combo(d, IDC_RADIO)->count(), radios.size());
    for (int row = 0; row < radios.size(); ++row) {
        QCOMPARE(Combo(d, IDC_RADIO)->itemText(row), radios[row]);
        QCOMPARE(Combo(d, IDC_RADIO)->itemData(row, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
    }
}

// A USB radio chosen at its own speed: index 7 saved, the port set to 115200 baud.
void TestSetupDialogs::usbRadioAtItsSpeedIsSaved() {
    WindowFixture f;
    PointPortsAtNothing(f.workDir());
    CSerialport d(f.link());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The text must match a row exactly. findText() returns -1 for an unknown text, and
    // setCurrentIndex(-1) leaves the list with nothing selected.
    Combo(d, IDC_BAUD)->setCurrentIndex(Combo(d, IDC_BAUD)->findText("115200"));
    Combo(d, IDC_RADIO)->setCurrentIndex(Combo(d, IDC_RADIO)->findText("94   -   IC-7300"));
    QTest::mouseClick(d.controls().button(IDOK), Qt::LeftButton);
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 7);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("94   -   IC-7300"));
    QCOMPARE(f.link().address(), std::uint8_t{0x94});
    QCOMPARE(f.link().baud(), 115200u);
}

void TestSetupDialogs::chosenPortSpeedAndRadioAreSaved() {
    WindowFixture f;
    PointPortsAtNothing(f.workDir());
    CSerialport d(f.link());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The eighth button is saved as index 7, the same index PointPortsAtNothing() used for
    // "no-such-tty7", so the summary checked at the end shows that the button, the saved index and
    // the device path agree.
    QTest::mouseClick(d.controls().button(IDC_COM8), Qt::LeftButton);
    Combo(d, IDC_BAUD)->setCurrentIndex(0);
    Combo(d, IDC_RADIO)->setCurrentIndex(Combo(d, IDC_RADIO)->findText("3A   -   IC-729"));
    QTest::mouseClick(d.controls().button(IDOK), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), 7);
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 0);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("3A   -   IC-729"));
    QCOMPARE(int(f.link().address()), 0x3A);
    QCOMPARE(f.link().baud(), 1200u);
    // The port that cannot be opened is tried all the same, and named in the summary.
    QVERIFY(!f.link().isOpen());
    QVERIFY(QString::fromStdString(ConnectionSummary(f.link()))
                .contains(QStringLiteral("no-such-tty7")));
}

// Polling is off unless the operator switches it on; the interval waits at 500 ms, greyed.
void TestSetupDialogs::pollingOpensOffAtItsDefault() {
    RadioLink link;
    CSerialport d(link);
    QCOMPARE(d.controls().button(IDC_POLL)->text(), QStringLiteral("&Ask the radio every"));
    QVERIFY(!d.controls().button(IDC_POLL)->isChecked());
    QCOMPARE(PollInterval(d)->text(), QStringLiteral("500"));
    QVERIFY(!PollInterval(d)->isEnabled());
    // An interval of 0 on the link means it does not poll. The 500 in the greyed field is only
    // what would be used once the box is checked.
    QCOMPARE(link.pollInterval().count(), 0);
}

// A null "typed" leaves the interval field untouched. savedMs and linkMs are separate columns
// because they differ when polling is off.
void TestSetupDialogs::pollingIsSavedAndSetOnTheLink_data() {
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("savedOn");
    QTest::addColumn<int>("savedMs");
    QTest::addColumn<int>("linkMs");

    QTest::newRow("switched on at the default") << true << QString() << 1 << 500 << 500;
    QTest::newRow("switched on, 750 typed") << true << "750" << 1 << 750 << 750;
    // 20 ms is raised to the shortest interval, 100 ms, and the raised value is both saved and set
    // on the link.
    QTest::newRow("below the shortest") << true << "20" << 1 << 100 << 100;
    QTest::newRow("emptied: the default") << true << "" << 1 << 500 << 500;
    // With the box unchecked the interval is still saved as 500, so it is there when polling is
    // switched on later, while the link gets 0.
    QTest::newRow("left off") << false << QString() << 0 << 500 << 0;
}

// Through the dialog as the operator uses it: the box clicked, the interval typed, OK. The link
// polls at once, and the next dialog opens on what was saved.
void TestSetupDialogs::pollingIsSavedAndSetOnTheLink() {
    QFETCH(bool, check);
    QFETCH(QString, typed);
    QFETCH(int, savedOn);
    QFETCH(int, savedMs);
    QFETCH(int, linkMs);
    WindowFixture f;
    PointPortsAtNothing(f.workDir());
    CSerialport d(f.link());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    if (check) {
        QTest::mouseClick(d.controls().button(IDC_POLL), Qt::LeftButton);
        QVERIFY(d.controls().button(IDC_POLL)->isChecked());
        QVERIFY(PollInterval(d)->isEnabled());
    }
    // The test is for null, not for empty: an empty string that is not null still goes in here, so
    // the field is cleared and nothing is typed in its place. Selecting everything first makes the
    // single Backspace remove the old value whatever its length.
    if (!typed.isNull()) {
        PollInterval(d)->setFocus();
        PollInterval(d)->selectAll();
        QTest::keyClick(PollInterval(d), Qt::Key_Backspace);
        QTest::keyClicks(PollInterval(d), typed);
    }
    QTest::mouseClick(d.controls().button(IDOK), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(GetProfileInt(kSettingsSection, "poll", -1), savedOn);
    QCOMPARE(GetProfileInt(kSettingsSection, "pollMs", -1), savedMs);
    QCOMPARE(int(f.link().pollInterval().count()), linkMs);

    // A second dialog is built after OK, so its state comes from what was saved and not from the
    // widgets just used. For the row left off it must show an unchecked box together with 500.
    CSerialport again(f.link());
    QCOMPARE(again.controls().button(IDC_POLL)->isChecked(), check);
    QCOMPARE(PollInterval(again)->text(), QString::number(savedMs));
}

// init() has emptied the settings, so reading back the fallbacks -1 and "-" shows that the keys
// were not written, not merely that they hold their default values.
void TestSetupDialogs::escapeSavesNothing() {
    RadioLink link;
    CSerialport d(link);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), -1);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("-"));
}

void TestSetupDialogs::portTooltipsNameTheDevices() {
    // Only index 4 gets a device of its own. The loop below compares every button with
    // DevicePathForPort(), which covers the ports without a saved path as well.
    SavePortDevice(4, "/dev/serial/by-id/usb-civ-cable");
    RadioLink link;
    CSerialport d(link);
    QCOMPARE(d.controls().button(IDC_COM1 + 4)->toolTip(),
             QStringLiteral("/dev/serial/by-id/usb-civ-cable"));
    for (int index = 0; index < kComPortCount; ++index) {
        QCOMPARE(d.controls().button(IDC_COM1 + index)->toolTip(),
                 QString::fromStdString(DevicePathForPort(index)));
    }
}

void TestSetupDialogs::f1OpensTheAboutBox() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QString title;
    QStringList texts;
    // The title and label texts are copied out while the box is open and checked after it has
    // closed. A failing QCOMPARE inside the handler would only return from the handler, not from
    // the test.
    WhenModal<CAboutDlg>([&](CAboutDlg* about) {
        title = about->windowTitle();
        for (QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
        }
        about->accept();
    });
    // The key goes to the frequency field and not to the window, so this also shows that F1 works
    // while the operator is in the middle of an entry.
    QTest::keyClick(&w.m_edtFrequency, Qt::Key_F1);
    QCOMPARE(title, QStringLiteral("About orvex3"));
    QVERIFY(texts.contains(QStringLiteral("orvex3  Version 1.0")));
    QVERIFY(w.isVisible());
}

namespace {

// What of a dialog's labels and drop-down lists cannot be read whole at its font: a label
// narrower than its text, a list whose field beside the arrow is narrower than a row.
QStringList CutTexts(const QWidget& dialog) {
    QStringList cut;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->width() < label->sizeHint().width()) {
            cut << label->text();
        }
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        // Gives the option the combo's own rectangle, font and state; without it the style would
        // work out the text field for an empty rectangle.
        option.initFrom(combo);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        // Every row is measured, not just the selected one, since any of them may be chosen. A
        // field 60 pixels wide takes a row of up to 58.
        for (int row = 0; row < combo->count(); ++row) {
            // Drawn a pixel inside the field on each side.
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(row)) > field.width() - 2) {
                cut << combo->itemText(row);
            }
        }
    }
    return cut;
}

} // namespace

void TestSetupDialogs::noTextIsCut_data() {
    QTest::addColumn<QString>("dialog");
    for (const char* name :
         {"About", "Set Serial Port", "Add Station", "Set Transmit Offset", "main window"}) {
        QTest::newRow(name) << name;
    }
}

void TestSetupDialogs::noTextIsCut() {
    QFETCH(QString, dialog);
    WindowFixture f;
    RadioLink link;
    // Declared after the link, so the dialog is destroyed before the link it was given.
    std::unique_ptr<QDialog> shown;
    if (dialog == "About") {
        shown = std::make_unique<CAboutDlg>();
    } else if (dialog == "Set Serial Port") {
        shown = std::make_unique<CSerialport>(link);
    } else if (dialog == "Add Station") {
        shown = std::make_unique<CStation>();
    } else if (dialog == "Set Transmit Offset") {
        shown = std::make_unique<CSetOtherOffset>();
    }
    // "main window" matches none of the names above and leaves the pointer null; only then is
    // f.open() evaluated, so the dialog rows do not open the main window. The fixture keeps
    // ownership of that window.
    QWidget& d = shown ? *shown : static_cast<QWidget&>(f.open());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(CutTexts(d), QStringList{});
}

namespace {

// The row of the frame's top line, drawn in the box's picture: the first row from the top where
// a column near the right edge (past any title) changes from what its top pixel shows.
int DrawnTopLine(QGroupBox& frame) {
    // The picture is in device pixels while widget positions are in logical ones, hence the
    // division on return: a line found at row 14 on a screen of ratio 2 is reported as 7. If no
    // change is found the result is -1, which the caller's comparison with the title's middle then
    // rejects.
    const QImage picture = frame.grab().toImage();
    const int x = picture.width() - 4;
    const QRgb background = picture.pixel(x, 0);
    for (int y = 0; y < picture.height(); ++y) {
        if (picture.pixel(x, y) != background) {
            return y / std::max(1, qRound(picture.devicePixelRatio()));
        }
    }
    return -1;
}

// The highest top of the controls (not frames or labels) lying inside the frame.
int FirstRowTop(const QWidget& dialog, const QGroupBox& frame) {
    // Stays INT_MAX when the frame holds no such control, which compares as lower than any line.
    int top = INT_MAX;
    for (const QWidget* child : dialog.findChildren<QWidget*>()) {
        // The controls are siblings of the frame, not its children, so which ones belong to it is
        // decided by whether their centre lies inside it. Sharing a parent also means that y() and
        // geometry() are in the same coordinates, and it leaves out the inner widgets of lists and
        // other compound controls.
        if (child->parentWidget() == frame.parentWidget() && child != &frame &&
            !qobject_cast<const QGroupBox*>(child) && !qobject_cast<const QLabel*>(child) &&
            frame.geometry().contains(child->geometry().center())) {
            top = std::min(top, child->y());
        }
    }
    return top;
}

} // namespace

void TestSetupDialogs::groupFramesRunAboveTheirFirstRow_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    // Titles are compared as set, so the ampersand that marks the shortcut letter has to be
    // included.
    QTest::newRow("window Mode") << "main window"
                                 << "&Mode";
    QTest::newRow("window Repeater Offset") << "main window"
                                            << "&Repeater Offset";
    QTest::newRow("Serial Port") << "Set Serial Port"
                                 << "Serial Port";
    QTest::newRow("Add Station Mode") << "Add Station"
                                      << "Mode";
}

// As in the templates: the frame's top edge is the title's top, its line runs through the
// title's middle and passes above the first row of buttons rather than through it.
void TestSetupDialogs::groupFramesRunAboveTheirFirstRow() {
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    WindowFixture f;
    RadioLink link;
    std::unique_ptr<QDialog> shown;
    if (dialog == "Set Serial Port") {
        shown = std::make_unique<CSerialport>(link);
    } else if (dialog == "Add Station") {
        shown = std::make_unique<CStation>();
    }
    QWidget& d = shown ? *shown : static_cast<QWidget&>(f.open());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QGroupBox* frame = nullptr;
    for (QGroupBox* box : d.findChildren<QGroupBox*>()) {
        if (box->title() == title) {
            frame = box;
        }
    }
    QVERIFY(frame != nullptr);
    const int line = DrawnTopLine(*frame);
    // Half the font height, rounded down, measured from the frame's top edge: at a height of 15
    // the middle is 7, and a line at 6, 7 or 8 passes.
    const int titleMiddle = frame->fontMetrics().height() / 2;
    QVERIFY2(
        std::abs(line - titleMiddle) <= 1,
        qPrintable(QStringLiteral("line at %1, title's middle at %2").arg(line).arg(titleMiddle)));
    // The line is counted from the frame's top, the row from the parent's, so the frame's y() is
    // added first. With the frame at 100 and its line at 7, the first row must start below 107.
    QVERIFY2(frame->y() + line < FirstRowTop(d, *frame),
             qPrintable(QStringLiteral("line at %1, first row at %2")
                            .arg(frame->y() + line)
                            .arg(FirstRowTop(d, *frame))));
}

// "19200" and the About box's notice line: widened to their text where the template puts them.
void TestSetupDialogs::widenedItemsKeepTheirPlace() {
    RadioLink link;
    CSerialport serial(link);
    QWidget* speeds = serial.controls().item(IDC_BAUD);
    // The rectangle is in dialog units and is mapped to pixels with the dialog's font. The corner
    // must match exactly, while the width may only grow.
    QCOMPARE(speeds->pos(), serial.controls().mapDialogRect(QRect(18, 64, 34, 72)).topLeft());
    QVERIFY(speeds->width() >= serial.controls().mapDialogRect(QRect(18, 64, 34, 72)).width());

    CAboutDlg about;
    QLabel* notice = nullptr;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Copyright"))) {
            notice = label;
        }
    }
    QVERIFY(notice != nullptr);
    // The About box's rectangles are mapped with units taken from its own font, so the expected
    // corner follows the font the test happens to run with.
    const QSize units = DialogBaseUnits(about.font());
    QCOMPARE(notice->pos(), MapDialogRect(units, QRect(40, 25, 129, 8)).topLeft());
    QVERIFY(notice->width() >= notice->sizeHint().width());
    // right() is x + width - 1, so a strict comparison is correct: in a box 200 pixels wide the
    // last column inside is 199.
    QVERIFY(notice->geometry().right() < about.width());
}

// The radio list, widened for "6E   -   IC-756PROIII", still ends inside the dialog.
void TestSetupDialogs::longestRadioRowFitsTheDialog() {
    RadioLink link;
    CSerialport d(link);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QWidget* radios = d.controls().item(IDC_RADIO);
    QVERIFY2(radios->geometry().right() < d.width(),
             qPrintable(QStringLiteral("%1 of %2").arg(radios->geometry().right()).arg(d.width())));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSetupDialogs)
#include "test_setup_dialogs.moc"
