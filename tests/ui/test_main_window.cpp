// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its opening state and frames, the display operations, Escape and the close
// box, the memory channel's validation and Quit.
#include "tests/support/modal_dialogs.h"
#include "tests/ui/window_fixture.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

#include <thread>

namespace {

// QIcon has no equality operator, so both icons are drawn at 32 by 32 and their pixels compared.
// Icons from separate loads count as the same when they draw the same.
bool SameIcon(const QIcon& a, const QIcon& b) {
    return a.pixmap(32, 32).toImage() == b.pixmap(32, 32).toImage();
}

// Accepts every message box that comes up; the watch keeps their texts.
ModalWatch MessageBoxCloser() {
    // A modal widget that is not a QMessageBox fails the cast and is left alone. Callers keep the
    // returned watch in a local, trigger the box, then read messages().
    return ModalWatch([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
        }
    });
}

} // namespace

// Qt Test runs the private slots in turn, and a slot ending in _data supplies the rows for the
// test it is named after. Each test builds its own WindowFixture, so no window, session or
// transcript passes from one test to the next, and they can be reordered freely.
class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the first test, so the temporary settings are in place before a window
    // opens.
    void initTestCase() { UseTemporarySettings(); }
    void openingState();
    void openingFrames();
    void stationListLoadedSortedInFixedPitch();
    void reportsFromTheWorkerKeepOrder();
    void readerShowsDialReport();
    void escapeAndCloseBoxLeaveWindowOpen();
    void enterNeverPressesAButton();
    void groupMnemonicsFocusTheCheckedButton_data();
    void groupMnemonicsFocusTheCheckedButton();
    void badMemoryChannelStopsTheExchange_data();
    void badMemoryChannelStopsTheExchange();
    void quitSavesTheList();
    void quitReportsAFailedSave();
};

void TestMainWindow::openingState() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // The array behind a named initializer_list lives as long as the list, so the loop below may
    // still walk it.
    const std::initializer_list<QAbstractButton*> modes{
        &w.m_rbUsb, &w.m_rbLsb, &w.m_rbAm, &w.m_rbFm, &w.m_rbWfm, &w.m_rbCw, &w.m_rbRtty};
    for (QAbstractButton* mode : modes) {
        // The button's own text is the failure message; otherwise a failure in the loop would not
        // say which mode was checked.
        QVERIFY2(!mode->isChecked(), qPrintable(mode->text()));
    }
    QVERIFY(w.m_rbSimplex.isChecked());
    QCOMPARE(w.m_edtMemory.text(), QStringLiteral("1"));
    QCOMPARE(w.m_cmbStep.currentText(), QStringLiteral("1 kHz"));
    QCOMPARE(w.m_edtFrequency.text(), QString());
    QVERIFY(SameIcon(w.m_btnVfo.icon(), LoadAppIcon(IDI_VFOA)));
    QVERIFY(!w.m_chkSplit.isChecked());
    QVERIFY(!w.m_chkSatTrack.isChecked());
    QVERIFY(!w.m_chkSatTrack.isEnabled());
    QVERIFY(!w.m_chkNarrow.isChecked());
    // Focus arrives through the event loop once the window is active, hence the retrying compare.
    // The cast is there because both sides must have the same type.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_edtFrequency));
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("orvex3 - ")));
    // In a QDialog an auto-default or default push button is pressed by Enter, so both properties
    // must be off for Quit.
    QVERIFY(!w.m_btnQuit.autoDefault() && !w.m_btnQuit.isDefault());
}

void TestMainWindow::openingFrames() {
    WindowFixture f;
    // The transcript is read right after open() without waiting, so the opening frames have to be
    // recorded by the time it returns.
    f.open();
    // The whole list is compared: an extra frame, a missing pause or a changed order fails. The
    // inner parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(f.transcript().events(),
             (QStringList{"P20", "FE FE 48 E0 07 00 FD", "FE FE 48 E0 0F 00 FD", "P100",
                          "FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
}

void TestMainWindow::stationListLoadedSortedInFixedPitch() {
    WindowFixture f;
    // The file must exist before open(), which loads it. The rows are written in the wrong order
    // on purpose: W1AW first, though R sorts before W.
    f.writeStationFile(
        {"W1AW             014.250000 U   N    0", "Repeater Nord    145.600000 F       -600"});
    COrvex3Dlg& w = f.open();
    QCOMPARE(w.m_lstStations.GetCount(), 2);
    QCOMPARE(w.m_lstStations.GetText(0), std::string("Repeater Nord    145.600000 F       -600"));
    // The list's cell is 14 pixels high at 96 logical dots per inch (18 at 120).
    QCOMPARE(w.logicalDpiY(), 96);
    QCOMPARE(QFontMetrics(w.m_fontList).height(), 14);
    QCOMPARE(QFontMetrics(w.m_fontFrequency).height(), 25);
    const QFontMetrics columns(w.m_lstStations.font());
    // Six characters on each side, narrow ones against wide ones. They are equally wide only in a
    // fixed-pitch font, which the station lines need because their columns are padded with spaces.
    QCOMPARE(columns.horizontalAdvance(QStringLiteral("iiii. ")),
             columns.horizontalAdvance(QStringLiteral("WWWW0-")));
}

// The worker's reports reach the window in the order it read them, while the window's thread
// goes on.
void TestMainWindow::reportsFromTheWorkerKeepOrder() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // Three frames back to back: 7.050000 MHz, then 145.525000 MHz, then FM with the narrow
    // filter. If the two frequency reports were applied in the wrong order, the field would end at
    // 7.050000.
    f.transcript().feedHex("FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 00 00 50 52 45 01 FD "
                           "FE FE 00 48 01 05 02 FD");
    f.session().editState([](RadioState& radio) { radio.vfoB = true; });
    QTRY_VERIFY(SameIcon(w.m_btnVfo.icon(), LoadAppIcon(IDI_VFOB)));
    // The box is set by the last of the three frames. Once it is checked, the earlier reports have
    // been applied too, so the plain compares below need no retry.
    QTRY_VERIFY(w.m_chkNarrow.isChecked());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.525000"));
    QVERIFY(w.m_rbFm.isChecked());
    QVERIFY(!w.m_rbUsb.isChecked());

    // On the window's own thread the slots apply at once.
    w.ShowFrequency("0.000000");
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("0.000000"));
    // The mode ids follow the order of the mode table starting at USB, so the difference is the
    // table index, 5 for CW.
    w.ShowMode(IDC_CW - IDC_USB);
    QVERIFY(w.m_rbCw.isChecked() && !w.m_rbFm.isChecked());
    w.ShowMode(kNoMode); // no mode of the table: nothing
    QVERIFY(w.m_rbCw.isChecked());
}

void TestMainWindow::readerShowsDialReport() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // The frequency bytes come lowest digits first: 00 00 05 07 00 read back to front is 00 07 05
    // 00 00, that is 7.050000 MHz.
    f.transcript().feedHex("FE FE 00 48 00 00 00 05 07 00 FD");
    QTRY_COMPARE(w.m_edtFrequency.text(), QStringLiteral("7.050000"));
}

void TestMainWindow::escapeAndCloseBoxLeaveWindowOpen() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QTest::keyClick(&w.m_edtFrequency, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // close() returns false when the window ignores the close event.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    // QDialog's own reject() would hide the window; through the base reference the virtual call
    // must still end in code that keeps it open.
    static_cast<QDialog&>(w).reject();
    QVERIFY(w.isVisible());
}

void TestMainWindow::enterNeverPressesAButton() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_btnQuit.setFocus();
    QTest::keyClick(&w.m_btnQuit, Qt::Key_Return);
    // Return and the keypad's Enter are different Qt keys, so both are tried. A pressed Quit would
    // hide the window and stop the session, which the two checks below would notice.
    QTest::keyClick(&w.m_btnQuit, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(w.isVisible());
    QVERIFY(w.session().running());
}

// Text that is no number, numbers on both sides of the range, a fraction and an empty field must
// all end in the same message.
void TestMainWindow::badMemoryChannelStopsTheExchange_data() {
    QTest::addColumn<QString>("channel");
    QTest::newRow("letters") << "abc";
    QTest::newRow("above 99") << "150";
    QTest::newRow("zero") << "0";
    QTest::newRow("not whole") << "5.5";
    QTest::newRow("empty") << "";
}

void TestMainWindow::badMemoryChannelStopsTheExchange() {
    QFETCH(QString, channel);
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("14.2"));
    w.m_edtMemory.setText(QStringLiteral("12"));
    // A good exchange first, so that the members hold known values and a later change, or the lack
    // of one, can be seen.
    QVERIFY(w.UpdateData(true));
    QCOMPARE(w.m_nMemoryChannel, 12);

    w.m_edtMemory.setText(channel);
    w.m_edtFrequency.setText(QStringLiteral("7.1"));
    // The offset and the step are changed as well. Had the bad exchange run on past the channel,
    // m_nOffset would leave 0 and m_nStep would become 6.
    w.CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_MINUS600);
    w.m_cmbStep.setCurrentIndex(6);
    // Must exist before UpdateData(), since the message box comes up inside that call.
    ModalWatch closer = MessageBoxCloser();
    QVERIFY(!w.UpdateData(true));
    QCOMPARE(closer.messages().size(), 1);
    QVERIFY(closer.messages().first().contains(QStringLiteral("1 to 99")));
    // The fields before the memory channel are read, those after it are not.
    QCOMPARE(w.m_strFrequency, QStringLiteral("7.1"));
    QCOMPARE(w.m_nMemoryChannel, 12);
    QCOMPARE(w.m_nOffset, 0);
    QCOMPARE(w.m_nStep, 3);
}

void TestMainWindow::quitSavesTheList() {
    WindowFixture f;
    f.writeStationFile({"Beacon           028.200000 C        0"});
    COrvex3Dlg& w = f.open();
    // Added after loading, so it can reach the file only if Quit writes what the list holds now.
    w.m_lstStations.AddString("Airport tower    118.100000 A        0");
    f.transcript().clear();
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.session().running());
    // A port that is gone and a port that is closed both count as released; the null test comes
    // first so that isOpen() has an object to ask.
    QVERIFY(f.transcript().port() == nullptr || !f.transcript().port()->isOpen());
    // The added row comes out ahead of the loaded one because the list is sorted. Every row ends
    // in CR LF, the last one included.
    QCOMPARE(f.readStationFile(), QByteArray("Airport tower    118.100000 A        0\r\n"
                                             "Beacon           028.200000 C        0\r\n"));
}

// The directory is made after open(), when loading is already over, so it is the save that runs
// into it. The window must close even though the save failed.
void TestMainWindow::quitReportsAFailedSave() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_lstStations.AddString("Airport tower    118.100000 A        0");
    // A directory where the file should be: the save cannot replace it.
    QVERIFY(QDir(f.workDir()).mkdir(QStringLiteral("freqs.txt")));
    ModalWatch closer = MessageBoxCloser();
    w.OnQuit();
    QCOMPARE(closer.messages().size(), 1);
    QVERIFY(closer.messages().first().contains(QStringLiteral("freqs.txt")));
    QVERIFY(!w.isVisible());
}

void TestMainWindow::groupMnemonicsFocusTheCheckedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("firstId");   // the radio group the frame holds
    QTest::addColumn<int>("checkedId"); // 0: none checked
    QTest::addColumn<int>("focusId");
    QTest::newRow("Alt+M, no mode yet: the first") << int(Qt::Key_M) << IDC_USB << 0 << IDC_USB;
    QTest::newRow("Alt+M, FM") << int(Qt::Key_M) << IDC_USB << IDC_FM << IDC_FM;
    QTest::newRow("Alt+M, RTTY") << int(Qt::Key_M) << IDC_USB << IDC_RTTY << IDC_RTTY;
    QTest::newRow("Alt+R, Simplex") << int(Qt::Key_R) << IDC_SIMPLEX << IDC_SIMPLEX << IDC_SIMPLEX;
    QTest::newRow("Alt+R, -500") << int(Qt::Key_R) << IDC_SIMPLEX << IDC_MINUS500 << IDC_MINUS500;
    QTest::newRow("Alt+R, none checked: the first")
        << int(Qt::Key_R) << IDC_SIMPLEX << 0 << IDC_SIMPLEX;
}

// The underlined letters of "&Mode" and "&Repeater Offset" take the focus to the checked button
// of the frame's group, and press nothing.
void TestMainWindow::groupMnemonicsFocusTheCheckedButton() {
    QFETCH(int, key);
    QFETCH(int, firstId);
    QFETCH(int, checkedId);
    QFETCH(int, focusId);
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // Shortcuts and focusWidget() depend on the window being active, so nothing is tried before
    // that.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const int lastId = firstId == IDC_USB ? IDC_RTTY : IDC_MINUS500;
    if (checkedId == 0) {
        // Simplex is checked when the window opens, so the row with nothing checked has to clear
        // its group; index -1 does that.
        w.controls().setCheckedRadioIndex(firstId, -1);
    } else {
        w.CheckRadioButton(firstId, lastId, checkedId);
    }
    const int checkedIndex = w.controls().checkedRadioIndex(firstId);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_edtFrequency));
    f.transcript().clear();

    // Sent to the QWindow rather than to a chosen widget, so Qt routes it like real keyboard input
    // and the mnemonic gets its chance.
    QTest::keyClick(w.windowHandle(), static_cast<Qt::Key>(key), Qt::AltModifier);

    QCOMPARE(QApplication::focusWidget(), w.GetDlgItem(focusId));
    // Focus alone must not check a button. This matters most in the rows with none checked, where
    // the index has to stay as it was.
    QCOMPARE(w.controls().checkedRadioIndex(firstId), checkedIndex);
    QCOMPARE(f.transcript().events(), QStringList{});
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
