// SPDX-License-Identifier: GPL-3.0-or-later
// The window with later radios chosen, against the simulator playing them on a line without the
// echo, as their USB ports run: an IC-9700 tuned and tracking on 2 m and 70 cm, a frequency
// between its bands not sent, an IC-7300 at 115200 baud chosen at the first start, and a VFO B
// outside the IC-7300's range sent, refused by the radio and named on the strip.
#include "controls/status_strip.h"
#include "platform/pause.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/typing.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"
#include "ui/serialport.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kCom5 = 4;

QComboBox* Combo(CSerialport& d, int id) {
    return qobject_cast<QComboBox*>(d.controls().item(id));
}

} // namespace

class TestLaterRadios : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void ic9700TunesAndTracksOn70cm();
    void ic7300At115200WithoutEchoFromTheFirstStart();
    void ic7300RefusesAVfoBOutsideItsRange();
};

void TestLaterRadios::ic9700TunesAndTracksOn70cm() {
    SimRadio sim({"--model", "IC-9700", "--no-echo"});
    QVERIFY(sim.start());
    ClearSettings();
    SaveConnectionToSim(sim.device(), "A2   -   IC-9700", 7);

    WindowFixture f;
    SetPauseHook({}); // real pauses: the radio is paced as the program paces it
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    QCOMPARE(int(f.link().address()), 0xA2);
    QVERIFY2(w.windowTitle().endsWith(QStringLiteral(" 115200")), qPrintable(w.windowTitle()));
    w.OnInitDialog();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("144.300000"), 5000);

    // Above 200 MHz a typed value is MHz up to the radio's top, and kHz above it.
    TypeInto(w.m_edtFrequency, QStringLiteral("435.1"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("435.100000"),
                              5000);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("435.100000"));
    TypeInto(w.m_edtFrequency, QStringLiteral("1296.2"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("1296.200000"),
                              5000);
    TypeInto(w.m_edtFrequency, QStringLiteral("145800"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("145.800000"),
                              5000);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.800000"));

    // Between its bands: nothing is sent, and the strip names the bands it tunes.
    const qsizetype from = sim.frames().size();
    TypeInto(w.m_edtFrequency, QStringLiteral("200"));
    QCOMPARE(w.statusStrip().transientStatus(),
             QStringLiteral("IC-9700 tunes 144-148, 430-450, 1240-1300 MHz"));
    QTest::qWait(200);
    // The meter reads go on; nothing else is sent, not even Enter's split frame.
    const QStringList sent =
        sim.receivedHex(from).filter(QRegularExpression(QStringLiteral("^(?!FE FE A2 E0 15 )")));
    QCOMPARE(sent, QStringList{});
    QCOMPARE(sim.stateFields().value("a.freq"), QStringLiteral("145.800000"));

    // A 2 m uplink on VFO A, the 70 cm downlink on VFO B, set at the radio; the tracking
    // distance comes from the radio's answers.
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("vfo"), QStringLiteral("B"), 5000);
    QCOMPARE(sim.send(QStringLiteral("dial 435.3")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("435.300000"), 5000);
    QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("vfo"), QStringLiteral("A"), 5000);
    QCOMPARE(sim.send(QStringLiteral("dial 145.9")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("145.900000"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(f.session().status().radioFreqMHz, 145.9, 5000);
    QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("split"), QStringLiteral("on"), 5000);
    QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    QVERIFY(w.m_chkSatTrack.isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(f.session().status().satTrackDeltaMHz - 289.4) < 1e-6, 5000);

    // One step of 1 kHz up: VFO A and VFO B both move, the radio back on VFO A.
    ClickUpperArrow(w.m_spinFrequency);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateOf({"vfo", "a.freq", "b.freq"}),
                              QStringLiteral("vfo=A a.freq=145.901000 b.freq=435.301000"), 5000);
    QVERIFY(w.m_chkSatTrack.toolTip().isEmpty());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.901000"));

    w.OnQuit();
    f.destroy();
    sim.stop();
}

// No settings yet: the dialog comes up, the operator picks COM5, 115200 and the IC-7300, and the
// window works with the radio at once; at the next start the probe finds the radio without the
// echo and no dialog is needed.
void TestLaterRadios::ic7300At115200WithoutEchoFromTheFirstStart() {
    SimRadio sim({"--model", "IC-7300", "--no-echo", "--baud", "115200"});
    QVERIFY(sim.start());
    ClearSettings();
    SavePortDevice(kCom5, sim.device().toStdString());

    {
        WindowFixture f;
        SetPauseHook({});
        bool shown = false;
        WhenModal<CSerialport>([&shown](CSerialport* d) {
            shown = true;
            QTest::mouseClick(d->controls().button(IDC_COM1 + kCom5), Qt::LeftButton);
            Combo(*d, IDC_BAUD)->setCurrentIndex(Combo(*d, IDC_BAUD)->findText("115200"));
            Combo(*d, IDC_RADIO)
                ->setCurrentIndex(Combo(*d, IDC_RADIO)->findText("94   -   IC-7300"));
            QTest::mouseClick(d->controls().button(IDOK), Qt::LeftButton);
        });
        COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
        QVERIFY(shown);
        QCOMPARE(int(f.link().address()), 0x94);
        QCOMPARE(f.link().baud(), 115200u);
        w.OnInitDialog();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), 5000);
        TypeInto(w.m_edtFrequency, QStringLiteral("7074"));
        QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("7.074000"),
                                  5000);
        QCOMPARE(sim.send(QStringLiteral("dial 50.313")), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("50.313000"), 5000);
        w.OnQuit();
    }
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 7);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("94   -   IC-7300"));

    WindowFixture f;
    SetPauseHook({});
    // Should the probe fail, the dialog is closed at once and the caption tells.
    WhenModal<CSerialport>([](CSerialport* d) { d->reject(); }, nullptr, 200);
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    QVERIFY2(w.windowTitle().contains(QStringLiteral("COM5")) &&
                 w.windowTitle().endsWith(QStringLiteral(" 115200")),
             qPrintable(w.windowTitle()));
    w.OnInitDialog();
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("50.313000"), 5000);
    w.OnQuit();
    f.destroy();
    sim.stop();
}

// A station whose offset puts VFO B outside the IC-7300's range (74 MHz with a 9 MHz "Other"
// offset: 83 MHz) is tuned with the frames every radio gets for it; the radio refuses VFO B's
// frequency, and the strip says so.
void TestLaterRadios::ic7300RefusesAVfoBOutsideItsRange() {
    SimRadio sim({"--model", "IC-7300", "--no-echo"});
    QVERIFY(sim.start());
    ClearSettings();
    WriteProfileInt(kSettingsSection, "meters", 0);
    SaveConnectionToSim(sim.device(), "94   -   IC-7300", 7);

    WindowFixture f;
    SetPauseHook({});
    f.writeStationFile({Station("Far split", " 74.00000  ", "USB ", "  ", "9000")});
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    w.OnInitDialog();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
    const qsizetype from = sim.frames().size();
    DoubleClickEntry(w, 0);
    QVERIFY(sim.waitForFrame(QByteArray::fromHex("FEFE94E0050000008300FD"), 5000, true, from));
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateOf({"vfo", "a.freq", "b.freq"}),
                              QStringLiteral("vfo=A a.freq=74.000000 b.freq=7.050000"), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(w.statusStrip().transientStatus().contains(QStringLiteral("refused")),
                              qPrintable(w.statusStrip().transientStatus()), 5000);
    w.OnQuit();
    f.destroy();
    sim.stop();
}

QTEST_MAIN(TestLaterRadios)
#include "test_later_radios.moc"
