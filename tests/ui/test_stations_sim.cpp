// SPDX-License-Identifier: GPL-3.0-or-later
// The station list in the running window against the radio simulator on a pseudo-terminal: a
// station added from what the radio shows, tuned by double click and by Enter, and deleted, with
// the radio's own state and the file on disk checked after each step.
#include "platform/pause.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"
#include "ui/station_dlg.h"

#include <QApplication>
#include <QTest>

namespace {

const QStringList kTuneKeys{"vfo", "split", "a.freq", "a.mode", "a.filter", "b.freq", "b.mode"};

const QByteArray kRelay = Station("Relay", "145.500000 ", "FM  ", "N ", "-600");
const QByteArray kNet = Station("HF net", " 14.200000 ", "USB ", "  ", "");

} // namespace

class TestStationsSim : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void addTuneDeleteOnTheRadio();
};

void TestStationsSim::addTuneDeleteOnTheRadio() {
    SimRadio sim;
    QVERIFY(sim.start());
    ClearSettings();
    SaveConnectionToSim(sim.device());

    WindowFixture f;
    f.writeStationFile({QString::fromLatin1(kRelay)});
    SetPauseHook({}); // real pauses: the radio is paced as the program paces it
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    w.OnInitDialog();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), 5000);

    // Add: the dialog opens on what the radio reports.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CStation*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        QTest::keyClicks(dialog->controls().item(IDC_STATION_NAME), QStringLiteral("HF net"));
        QTest::mouseClick(dialog->controls().button(IDOK), Qt::LeftButton);
    });
    QTest::mouseClick(&w.m_btnAdd, Qt::LeftButton);
    QCOMPARE(QByteArray::fromStdString(w.m_lstStations.GetText(0)), kNet);
    QCOMPARE(f.readStationFile(), kNet + "\r\n" + kRelay + "\r\n");

    // Double click on the repeater: VFO A on its frequency, mode and filter, VFO B at -600 kHz,
    // split on, the radio back on VFO A.
    DoubleClickEntry(w, 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        sim.stateOf(kTuneKeys),
        QStringLiteral("vfo=A split=on a.freq=145.500000 a.mode=FM a.filter=narrow "
                       "b.freq=144.900000 b.mode=FM"),
        5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbFm.isChecked(), 5000);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.500000"));
    QVERIFY(w.m_chkSplit.isChecked() && w.m_rbMinus600.isChecked());

    // Enter on the list: back to the net, simplex, VFO B left where it was.
    ClickEntry(w, 0);
    QTest::keyClick(&w.m_lstStations, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(
        sim.stateOf(kTuneKeys),
        QStringLiteral("vfo=A split=off a.freq=14.200000 a.mode=USB a.filter=normal "
                       "b.freq=144.900000 b.mode=FM"),
        5000);
    QVERIFY(!w.m_chkSplit.isChecked() && w.m_rbSimplex.isChecked());

    // Delete the repeater: gone from the window and from the file.
    ClickEntry(w, 1);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QCOMPARE(w.m_lstStations.GetCount(), 1);
    QCOMPARE(f.readStationFile(), kNet + "\r\n");

    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.readStationFile(), kNet + "\r\n");
    sim.stop();
}

QTEST_MAIN(TestStationsSim)
#include "test_stations_sim.moc"
