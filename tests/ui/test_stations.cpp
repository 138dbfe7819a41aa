// SPDX-License-Identifier: GPL-3.0-or-later
// The station list through the real widgets: a double click tunes the radio frame by frame, Add
// and Delete change the list and the file on disk at once, and a file that cannot be written
// is reported without losing a station, also at Quit.
#include "controls/status_strip.h"
#include "tests/support/modal_dialogs.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"
#include "ui/station_dlg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

using namespace expected;

namespace {

QString Latin1(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QList<QByteArray> Entries(const COrvex3Dlg& w) {
    QList<QByteArray> entries;
    for (int i = 0; i < w.m_lstStations.GetCount(); ++i) {
        entries << QByteArray::fromStdString(w.m_lstStations.GetText(i));
    }
    return entries;
}

// What a save writes for these entries.
QByteArray FileOf(const QList<QByteArray>& lines) {
    QByteArray content;
    for (const QByteArray& line : lines) {
        content += line + "\r\n";
    }
    return content;
}

// The Add Station dialog, as the operator fills it: a name typed and OK.
void WhenStationDialog(const QString& name) {
    WhenModal([name](QWidget* modal) {
        auto* dialog = qobject_cast<CStation*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        QTest::keyClicks(dialog->controls().item(IDC_STATION_NAME), name);
        QTest::mouseClick(dialog->controls().button(IDOK), Qt::LeftButton);
    });
}

// ProgramVfoB for a station with no mode: VFO B and its frequency only.
QStringList ProgramVfoBWithoutMode(const QString& bcd) {
    return QStringList{QStringLiteral("P20"), Civ(QStringLiteral("07 01"))} + SendFrequency(bcd) +
           QStringList{QStringLiteral("P20"), Civ(QStringLiteral("07 00"))};
}

// The mode frame of the tune, between its two 100 ms pauses.
QStringList TuneMode(const QString& code) {
    return {QStringLiteral("P100"), Civ(QStringLiteral("06 ") + code), QStringLiteral("P100")};
}

// OnNarrow's mode-and-filter frame.
QStringList Filter(const QString& code, bool narrow) {
    return {QStringLiteral("P20"),
            Civ(QStringLiteral("06 %1 %2")
                    .arg(code, narrow ? QStringLiteral("02") : QStringLiteral("01")))};
}

const QByteArray kBeacon = Station("beacon", " 14.25000  ", "USB ", "  ", "");
const QByteArray kRelay = Station("Relay", "145.500000 ", "FM  ", "  ", "-600");
const QByteArray kZed = Station("Zed", "  7.05000  ", "LSB ", "  ", "");

} // namespace

class TestStations : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void doubleClickTunes_data();
    void doubleClickTunes();
    void tuneEndsSatelliteTracking();
    void addPutsLineInSortedPlaceOnDisk();
    void addKeepsDuplicates();
    void addCancelledChangesNothing();
    void deleteRemovesSelectedOnDisk();
    void deleteWithNoSelectionDoesNothing();
    void undoPutsBackTheLastDelete_data();
    void undoPutsBackTheLastDelete();
    void unwritableFileReportedAndNothingLost();
    void quitAnywayAfterFailedSave();
};

void TestStations::doubleClickTunes_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("modeId"); // 0: no mode button checked
    QTest::addColumn<int>("offsetId");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<QString>("shown");

    QTest::newRow("simplex USB") << kBeacon
                                 << SendFrequency("00 00 25 14 00") + TuneMode("01") +
                                        Filter("01", false) + RequestFreqAndMode() + Split(false)
                                 << IDC_USB << IDC_SIMPLEX << 0 << false << false << "14.250000";
    QTest::newRow("FM, -600: VFO B programmed, then split on")
        << kRelay
        << SendFrequency("00 00 50 45 01") + TuneMode("05") + Filter("05", false) +
               RequestFreqAndMode() + ProgramVfoB("00 00 90 44 01", "05") + Split(true)
        << IDC_FM << IDC_MINUS600 << -600 << true << false << "145.500000";
    QTest::newRow("+600 on AM") << Station("Up", " 29.62000  ", "AM  ", "  ", "600")
                                << SendFrequency("00 00 62 29 00") + TuneMode("02") +
                                       Filter("02", false) + RequestFreqAndMode() +
                                       ProgramVfoB("00 00 22 30 00", "02") + Split(true)
                                << IDC_AM << IDC_PLUS600 << 600 << true << false << "29.620000";
    QTest::newRow("-100 on WFM") << Station("Down", " 50.10000  ", "WFM ", "  ", "-100")
                                 << SendFrequency("00 00 10 50 00") + TuneMode("06") +
                                        Filter("06", false) + RequestFreqAndMode() +
                                        ProgramVfoB("00 00 00 50 00", "06") + Split(true)
                                 << IDC_WFM << IDC_MINUS100 << -100 << true << false << "50.100000";
    QTest::newRow("-500 on RTTY") << Station("Tty", "  3.60000  ", "RTTY", "  ", "-500")
                                  << SendFrequency("00 00 60 03 00") + TuneMode("04") +
                                         Filter("04", false) + RequestFreqAndMode() +
                                         ProgramVfoB("00 00 10 03 00", "04") + Split(true)
                                  << IDC_RTTY << IDC_MINUS500 << -500 << true << false
                                  << "3.600000";
    QTest::newRow("narrow CW sends filter 02")
        << Station("CW beacon", " 10.10000  ", "CW  ", "N ", "")
        << SendFrequency("00 00 10 10 00") + TuneMode("03") + Filter("03", true) +
               RequestFreqAndMode() + Split(false)
        << IDC_CW << IDC_SIMPLEX << 0 << false << true << "10.100000";
    QTest::newRow("offset 1000: Other, VFO B 1 MHz up, split on")
        << Station("Sat", "145.50000  ", "FM  ", "  ", "1000")
        << SendFrequency("00 00 50 45 01") + TuneMode("05") + Filter("05", false) +
               RequestFreqAndMode() + ProgramVfoB("00 00 50 46 01", "05") + Split(true)
        << IDC_FM << IDC_OTHER << 1000 << true << false << "145.500000";
    // No mode button, no mode frame (so no filter frame either), VFO B without its mode.
    QTest::newRow("unknown mode character")
        << Station("Odd", "  7.05000  ", "X   ", "  ", "-600")
        << SendFrequency("00 00 05 07 00") + RequestFreqAndMode() +
               ProgramVfoBWithoutMode("00 00 45 06 00") + Split(true)
        << 0 << IDC_MINUS600 << -600 << true << false << "7.050000";
}

void TestStations::doubleClickTunes() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, frames);
    QFETCH(int, modeId);
    QFETCH(int, offsetId);
    QFETCH(int, offsetKHz);
    QFETCH(bool, split);
    QFETCH(bool, narrow);
    QFETCH(QString, shown);

    WindowFixture f;
    f.writeStationFile({Latin1(line)});
    COrvex3Dlg& w = f.open();
    // A state the tune has to replace.
    w.CheckRadioButton(IDC_USB, IDC_RTTY, IDC_LSB);
    w.m_chkNarrow.setChecked(!narrow);
    w.m_chkSplit.setChecked(!split);
    w.m_chkSatTrack.setEnabled(true);
    w.m_chkSatTrack.setChecked(true);
    w.operatingState().memEditActive = true;
    f.transcript().clear();

    DoubleClickEntry(w, 0);

    QCOMPARE(f.transcript().events(), frames);
    QCOMPARE(w.m_edtFrequency.text(), shown);
    QCOMPARE(w.controls().checkedRadioIndex(IDC_USB), modeId == 0 ? -1 : modeId - IDC_USB);
    QCOMPARE(
        w.controls().checkedRadioIndex(IDC_SIMPLEX),
        w.controls().radioGroup(IDC_SIMPLEX)->buttons().indexOf(w.controls().button(offsetId)));
    QCOMPARE(f.session().status().offsetKHz, offsetKHz);
    QCOMPARE(w.m_chkSplit.isChecked(), split);
    QCOMPARE(w.m_chkNarrow.isChecked(), narrow);
    QCOMPARE(f.session().status().narrow, narrow);
    QVERIFY(!w.m_chkSatTrack.isChecked());
    QCOMPARE(w.operatingState().listActive, false);
    QCOMPARE(w.operatingState().memEditActive, false);
}

void TestStations::tuneEndsSatelliteTracking() {
    WindowFixture f;
    f.writeStationFile({Latin1(kBeacon)});
    COrvex3Dlg& w = f.open();
    // Tracking as the SatTrack box leaves it: VFO B half a megahertz above VFO A.
    w.m_chkSatTrack.setEnabled(true);
    w.m_chkSatTrack.setChecked(true);
    f.session().editState([=](RadioState& radio) { radio.satTrackDeltaMHz = 0.5; });
    DoubleClickEntry(w, 0);
    f.transcript().clear();

    // The box is clear, so a spin step moves VFO A alone.
    ClickUpperArrow(w.m_spinFrequency);
    QCOMPARE(f.transcript().events(), SendFrequency("00 10 25 14 00"));
}

void TestStations::addPutsLineInSortedPlaceOnDisk() {
    WindowFixture f;
    f.writeStationFile({Latin1(kZed), Latin1(kBeacon)});
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.clear();
    QTest::keyClicks(&w.m_edtFrequency, QStringLiteral("145.500000"));
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QTest::mouseClick(&w.m_rbMinus600, Qt::LeftButton);
    QCOMPARE(f.session().status().offsetKHz, -600);
    f.transcript().clear();

    WhenStationDialog(QStringLiteral("Relay"));
    QTest::mouseClick(&w.m_btnAdd, Qt::LeftButton);

    // Sorted without regard to case: "beacon" < "Relay" < "Zed".
    const QList<QByteArray> expected{kBeacon, kRelay, kZed};
    QCOMPARE(Entries(w), expected);
    QCOMPARE(f.readStationFile(), FileOf(expected));
    QCOMPARE(f.transcript().events(), QStringList{}); // nothing goes to the radio
}

void TestStations::addKeepsDuplicates() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("14.25"));
    w.CheckRadioButton(IDC_USB, IDC_RTTY, IDC_USB);
    for (int i = 0; i < 2; ++i) {
        WhenStationDialog(QStringLiteral("beacon"));
        QTest::mouseClick(&w.m_btnAdd, Qt::LeftButton);
    }
    const QList<QByteArray> expected{kBeacon, kBeacon};
    QCOMPARE(Entries(w), expected);
    QCOMPARE(f.readStationFile(), FileOf(expected));
}

void TestStations::addCancelledChangesNothing() {
    WindowFixture f;
    // Line feeds only: any save would rewrite the file with CR LF.
    QFile file(QDir(f.workDir()).filePath(QStringLiteral("freqs.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kBeacon + "\n" + kZed + "\n");
    file.close();
    const QByteArray before = f.readStationFile();
    COrvex3Dlg& w = f.open();

    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CStation*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        QTest::keyClicks(dialog->controls().item(IDC_STATION_NAME), QStringLiteral("Gone"));
        QTest::mouseClick(dialog->controls().button(IDCANCEL), Qt::LeftButton);
    });
    QTest::mouseClick(&w.m_btnAdd, Qt::LeftButton);

    QCOMPARE(Entries(w), (QList<QByteArray>{kBeacon, kZed}));
    QCOMPARE(f.readStationFile(), before);
}

void TestStations::deleteRemovesSelectedOnDisk() {
    WindowFixture f;
    f.writeStationFile({Latin1(kBeacon), Latin1(kRelay), Latin1(kZed)});
    COrvex3Dlg& w = f.open();
    f.transcript().clear();

    ClickEntry(w, 1);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    const QList<QByteArray> expected{kBeacon, kZed};
    QCOMPARE(Entries(w), expected);
    QCOMPARE(f.readStationFile(), FileOf(expected));
    QCOMPARE(w.m_lstStations.GetCurSel(), -1);

    // The entry that moved up is not selected, so a second click deletes nothing.
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QCOMPARE(Entries(w), expected);
    QCOMPARE(f.transcript().events(), QStringList{});
}

void TestStations::deleteWithNoSelectionDoesNothing() {
    WindowFixture f;
    QFile file(QDir(f.workDir()).filePath(QStringLiteral("freqs.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kBeacon + "\n" + kZed + "\n");
    file.close();
    const QByteArray before = f.readStationFile();
    COrvex3Dlg& w = f.open();

    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QCOMPARE(Entries(w), (QList<QByteArray>{kBeacon, kZed}));
    QCOMPARE(f.readStationFile(), before);
}

void TestStations::undoPutsBackTheLastDelete_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Z") << "Ctrl+Z";
    QTest::newRow("the strip's menu") << "menu";
}

// Ctrl+Z (through the window, as the platform delivers the key) or the strip's menu puts back
// the station the last Delete took, in its place, selected, and saves it; only the last delete
// is kept, and nothing is sent to the radio.
void TestStations::undoPutsBackTheLastDelete() {
    QFETCH(QString, how);
    WindowFixture f;
    f.writeStationFile({Latin1(kBeacon), Latin1(kRelay), Latin1(kZed)});
    COrvex3Dlg& w = f.open();
    const QByteArray before = f.readStationFile();
    QAction* undo = w.findChild<QAction*>(QStringLiteral("undoDelete"));
    QVERIFY(undo != nullptr);
    QVERIFY(w.statusStrip().contextMenu()->actions().contains(undo));
    QVERIFY(!undo->isEnabled());
    const auto undoIt = [&] {
        if (how == "menu") {
            undo->trigger();
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        }
    };

    ClickEntry(w, 0);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    ClickEntry(w, 0);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QCOMPARE(Entries(w), QList<QByteArray>{kZed});
    QVERIFY(undo->isEnabled());
    f.transcript().clear();
    // In the frequency field the key is the field's own.
    w.m_edtFrequency.setFocus();
    QTest::keyClick(&w.m_edtFrequency, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Entries(w), QList<QByteArray>{kZed});

    w.m_lstStations.setFocus();
    undoIt();
    QCOMPARE(Entries(w), (QList<QByteArray>{kRelay, kZed}));
    QCOMPARE(f.readStationFile(), FileOf({kRelay, kZed}));
    QCOMPARE(w.m_lstStations.GetCurSel(), 0);
    QVERIFY(!undo->isEnabled());
    // The delete before it stays done.
    undoIt();
    QCOMPARE(Entries(w), (QList<QByteArray>{kRelay, kZed}));
    QCOMPARE(f.transcript().events(), QStringList{});
    QVERIFY(f.readStationFile() != before);
}

void TestStations::unwritableFileReportedAndNothingLost() {
    WindowFixture f;
    f.writeStationFile({Latin1(kBeacon), Latin1(kZed)});
    COrvex3Dlg& w = f.open();
    const QString path = QDir(f.workDir()).filePath(QStringLiteral("freqs.txt"));
    // A directory in the file's place: no save can replace it, even as root.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(f.workDir()).mkdir(QStringLiteral("freqs.txt")));

    w.m_edtFrequency.setText(QStringLiteral("145.500000"));
    w.CheckRadioButton(IDC_USB, IDC_RTTY, IDC_FM);
    f.session().editState([=](RadioState& radio) { radio.offsetKHz = -600; });
    QString addMessage;
    WhenModal([&addMessage](QWidget* modal) {
        auto* dialog = qobject_cast<CStation*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        WhenModal([&addMessage](QWidget* box) { addMessage = ClickMessageButton(box); }, dialog);
        QTest::keyClicks(dialog->controls().item(IDC_STATION_NAME), QStringLiteral("Relay"));
        QTest::mouseClick(dialog->controls().button(IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(&w.m_btnAdd, Qt::LeftButton);
    QVERIFY2(addMessage.contains(QStringLiteral("freqs.txt: it is a directory")),
             qPrintable(addMessage));
    QCOMPARE(Entries(w), (QList<QByteArray>{kBeacon, kRelay, kZed}));

    ClickEntry(w, 2);
    QString deleteMessage;
    WhenModal([&deleteMessage](QWidget* box) { deleteMessage = ClickMessageButton(box); });
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QVERIFY2(deleteMessage.contains(QStringLiteral("freqs.txt: it is a directory")),
             qPrintable(deleteMessage));
    QCOMPARE(Entries(w), (QList<QByteArray>{kBeacon, kRelay}));

    // Quit asks; the operator clears the way and tries again, and the list reaches the disk.
    QStringList buttons;
    WhenModal([&buttons, &f](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            modal->close();
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        QDir(f.workDir()).rmdir(QStringLiteral("freqs.txt"));
        ClickMessageButton(box, QStringLiteral("&Try Again"));
    });
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Quit Anyway", "&Try Again"}));
    QVERIFY(!w.isVisible());
    QCOMPARE(f.readStationFile(), FileOf({kBeacon, kRelay}));
}

void TestStations::quitAnywayAfterFailedSave() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QVERIFY(QDir(f.workDir()).mkdir(QStringLiteral("freqs.txt")));
    w.m_lstStations.AddString(kBeacon.toStdString());

    int asked = 0;
    QString message;
    WhenModal([&asked, &message](QWidget* box) {
        ++asked;
        message = ClickMessageButton(box, QStringLiteral("&Quit Anyway"));
    });
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(asked, 1);
    QVERIFY2(message.contains(QStringLiteral("freqs.txt: it is a directory")), qPrintable(message));
    QVERIFY(!w.isVisible());
    QVERIFY(QFileInfo(QDir(f.workDir()).filePath(QStringLiteral("freqs.txt"))).isDir());
}

QTEST_MAIN(TestStations)
#include "test_stations.moc"
