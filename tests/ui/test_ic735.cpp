// SPDX-License-Identifier: GPL-3.0-or-later
// The window with the IC-735 chosen, against the simulator playing that radio: four frequency
// bytes each way and mode frames without a filter byte, through the real widgets, the real
// connection and the reader thread.
#include "platform/pause.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/typing.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QTest>

namespace {

const QByteArray kFt8 = Station("40m FT8", "  7.074000 ", "USB ", "  ", "");
const QByteArray kRepeater = Station("10m FM relay", " 29.620000 ", "FM  ", "N ", "-100");

// Double click on the entry of this station, wherever the list has put it.
void DoubleClickStation(COrvex3Dlg& w, const QByteArray& line) {
    int row = 0;
    while (row < w.m_lstStations.GetCount() &&
           QByteArray::fromStdString(w.m_lstStations.GetText(row)) != line) {
        ++row;
    }
    QVERIFY(row < w.m_lstStations.GetCount());
    QTest::mouseClick(w.m_lstStations.viewport(), Qt::LeftButton, {}, EntryCentre(w, row));
    QTest::mouseDClick(w.m_lstStations.viewport(), Qt::LeftButton, {}, EntryCentre(w, row));
}

bool SawFrame(SimRadio& sim, const char* hex, qsizetype from) {
    return sim.indexOfFrame(QByteArray::fromHex(hex), true, from) >= 0;
}

} // namespace

class TestIc735 : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void operatesTheRadio();
};

void TestIc735::operatesTheRadio() {
    SimRadio sim({"--model", "IC-735"});
    QVERIFY(sim.start());
    ClearSettings();
    SaveConnectionToSim(sim.device(), "04    -    IC-735");

    WindowFixture f;
    f.writeStationFile({QString::fromLatin1(kFt8), QString::fromLatin1(kRepeater)});
    SetPauseHook({}); // real pauses: the radio is paced as the program paces it
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    QCOMPARE(int(f.link().address()), 0x04);
    w.OnInitDialog();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The opening requests, answered in the four-byte form and without a filter byte.
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), 5000);
    QVERIFY(!w.m_chkNarrow.isChecked());

    // Typed frequency: the ten-byte frame.
    qsizetype from = sim.frames().size();
    TypeInto(w.m_edtFrequency, QStringLiteral("7.0255"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("7.025500"), 5000);
    QVERIFY(SawFrame(sim, "FEFE04E00500550207FD", from));
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("7.025500"));

    // A frequency four bytes cannot carry is not tuned; the radio's answer puts the field back.
    TypeInto(w.m_edtFrequency, QStringLiteral("145.5"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.025500"), 5000);
    QCOMPARE(sim.stateFields().value("a.freq"), QStringLiteral("7.025500"));

    // The spin: one step of 1 kHz up.
    from = sim.frames().size();
    ClickUpperArrow(w.m_spinFrequency);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QStringLiteral("7.026500"), 5000);
    QVERIFY(SawFrame(sim, "FEFE04E00500650207FD", from));
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("7.026500"));

    // Reports by hand: the dial and the mode.
    QCOMPARE(sim.send("dial 3.5735"), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("3.573500"), 5000);
    QCOMPARE(f.session().status().radioFreqMHz, 3.5735);
    QCOMPARE(sim.send("mode CW"), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbCw.isChecked(), 5000);
    QVERIFY(!w.m_chkNarrow.isChecked());

    // Station tune, simplex.
    DoubleClickStation(w, kFt8);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateOf({"vfo", "split", "a.freq", "a.mode"}),
                              QStringLiteral("vfo=A split=off a.freq=7.074000 a.mode=USB"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), 5000);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("7.074000"));

    // Station tune with an offset: VFO B programmed 100 kHz down, split on, back on VFO A. The
    // radio has no filter choice and refuses the Narrow frame; its mode answer clears the box.
    DoubleClickStation(w, kRepeater);
    QTRY_COMPARE_WITH_TIMEOUT(
        sim.stateOf({"vfo", "split", "a.freq", "a.mode", "b.freq", "b.mode"}),
        QStringLiteral("vfo=A split=on a.freq=29.620000 a.mode=FM b.freq=29.520000 b.mode=FM"),
        5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbFm.isChecked(), 5000);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("29.620000"));
    QTRY_VERIFY_WITH_TIMEOUT(!w.m_chkNarrow.isChecked(), 5000);
    QVERIFY(w.m_chkSplit.isChecked());

    // Memory recall, typed and by the spin: the channel's frequency and mode come back in the
    // radio's answers.
    const auto channel = [&](int n) {
        const QStringList fields = sim.send(QStringLiteral("memory %1").arg(n)).split(' ');
        return std::pair{fields.value(1).section('=', 1), fields.value(2).section('=', 1)};
    };
    const auto [freq3, mode3] = channel(3);
    QCOMPARE(mode3, QStringLiteral("AM"));
    TypeInto(w.m_edtMemory, QStringLiteral("3"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), freq3, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbAm.isChecked(), 5000);
    const auto [freq4, mode4] = channel(4);
    QCOMPARE(mode4, QStringLiteral("CW"));
    ClickUpperArrow(w.m_spinMemory);
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), freq4, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbCw.isChecked(), 5000);
    QCOMPARE(sim.stateFields().value("a.freq"), freq4);

    // Every set-frequency frame went out in the four-byte form.
    for (const SimFrame& frame : sim.frames()) {
        if (frame.toRadio && frame.bytes.size() > 4 && frame.bytes[4] == 0x05) {
            QCOMPARE(frame.bytes.size(), 10);
        }
    }
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    sim.stop();
}

QTEST_MAIN(TestIc735)
#include "test_ic735.moc"
