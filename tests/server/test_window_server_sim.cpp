// SPDX-License-Identifier: GPL-3.0-or-later
// The window against the radio simulator, driven by Hamlib's NET rigctl client through the
// network server: what the client reads, what the radio receives frame by frame, and what the
// window shows.

#include "controls/elided_label.h"
#include "platform/pause.h"
#include "server/server_settings.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"
#include "ui/window_server.h"

#include "controls/status_strip.h"

#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <thread>

namespace {

QByteArray Frame(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The frames the radio received from index from on, in hex.
QStringList Received(const SimRadio& sim, qsizetype from) {
    return sim.receivedHex(from);
}

// The client's own V VFOB then V VFOA: the VFO button's frames, twice. Told that either VFO
// can be read as it is, the client sends no others.
const QStringList kClientSelectsBThenA{"FE FE 48 E0 07 01 FD", "FE FE 48 E0 03 FD",
                                       "FE FE 48 E0 04 FD",    "FE FE 48 E0 07 00 FD",
                                       "FE FE 48 E0 03 FD",    "FE FE 48 E0 04 FD"};
// Waits until the radio has had nothing new for a while, so that what the window sent before
// is all in the log.
void Settle(const SimRadio& sim) {
    qsizetype seen = -1;
    for (int round = 0; round < 50 && sim.frames().size() != seen; ++round) {
        seen = sim.frames().size();
        QTest::qWait(300);
    }
}

const QStringList kRequests{"FE FE 48 E0 03 FD", "FE FE 48 E0 04 FD"};

} // namespace

class TestWindowServerSim : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void frequencyAndMode();
    void dataModeTransmitAndMeters();
    void frequencyWithOffsetProgramsVfoB();
    void vfoAndSplit();
    void memoryChannel();
    void clientVanishingMidSequence();
    void portInUseLeavesTheWindowWorking();

  private:
    // The window open on the simulator, showing its first report, with its server on a free
    // port (m_window, m_port).
    // settle: wait for the line to go quiet first (a radio whose meters are read never does).
    bool openWindow(bool settle = true);

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    COrvex3Dlg* m_window = nullptr;
    quint16 m_port = 0;
};

void TestWindowServerSim::initTestCase() {
    UseTemporarySettings();
}

void TestWindowServerSim::init() {
    m_sim = std::make_unique<SimRadio>();
    QVERIFY(m_sim->start());
    ClearSettings();
    SaveConnectionToSim(m_sim->device());
}

void TestWindowServerSim::cleanup() {
    CloseWindowThenSimulator(m_fixture, m_sim);
}

bool TestWindowServerSim::openWindow(bool settle) {
    m_fixture = std::make_unique<WindowFixture>();
    SetPauseHook({}); // real pauses: the simulator paces its answers
    m_window = &m_fixture->open(WindowFixture::Link::FromSettings);
    if (!QTest::qWaitFor([this] { return m_window->m_edtFrequency.text() == "14.200000"; }, 5000))
        return false;
    if (settle)
        Settle(*m_sim);
    m_port = m_fixture->startServer();
    return m_port != 0;
}

void TestWindowServerSim::frequencyAndMode() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openWindow());
    COrvex3Dlg& w = *m_window;
    const qsizetype mark = m_sim->frames().size();
    const QString out =
        HamlibClient::run(m_port, {"F 7074000", "f", "M CW 500", "m", "M LSB 0", "m"}, 300);

    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"7074000"});
    QCOMPARE(HamlibClient::values(out, "Mode"), (QStringList{"CW", "LSB"}));
    // The strip says where the server listens.
    const auto* serverWords =
        w.statusStrip().findChild<ElidedLabel*>(QStringLiteral("stripServer"));
    QVERIFY(serverWords != nullptr);
    QCOMPARE(serverWords->fullText(), QStringLiteral("rigctl 127.0.0.1:%1").arg(m_port));
    QCOMPARE(HamlibClient::values(out, "Passband"), (QStringList{"500", "2400"}));
    // A radio that acknowledges: the frequency (no offset set) and each mode with its filter,
    // one frame each; the acknowledgements tell the state, so nothing is read back.
    QCOMPARE(Received(*m_sim, mark),
             (QStringList{"FE FE 48 E0 05 00 40 07 07 00 FD", "FE FE 48 E0 06 03 02 FD",
                          "FE FE 48 E0 06 00 01 FD"}));
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("freq"), QStringLiteral("7.074000"));
    QCOMPARE(state.value("mode"), QStringLiteral("LSB"));
    QCOMPARE(state.value("filter"), QStringLiteral("normal"));
    QTRY_COMPARE(w.m_edtFrequency.text(), QStringLiteral("7.074000"));
    QVERIFY(w.m_rbLsb.isChecked());
    QVERIFY(!w.m_chkNarrow.isChecked());
}

void TestWindowServerSim::frequencyWithOffsetProgramsVfoB() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openWindow());
    COrvex3Dlg& w = *m_window;
    QTest::mouseClick(&w.m_rbPlus600, Qt::LeftButton);
    QVERIFY(w.m_chkSplit.isChecked());
    Settle(*m_sim);
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"F 145500000", "f", "i"}, 400);

    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"145500000"});
    // Hamlib 4.5's NET client, told VFO B is targetable, reads it with a plain "f" in split
    // (it names a VFO only when \\chk_vfo says so), which answers the selected VFO.
    QEXPECT_FAIL("", "Hamlib 4.5 NET client reads split TX with plain f", Continue);
    QCOMPARE(HamlibClient::values(out, "TX Frequency"), QStringList{"146100000"});
    // As a typed frequency with +600 set: the frequency, then VFO B 600 kHz above it in the
    // window's mode; then the radio is asked for its frequency. The client never selects
    // VFO B to read it.
    QCOMPARE(Received(*m_sim, mark),
             (QStringList{"FE FE 48 E0 05 00 00 50 45 01 FD", "FE FE 48 E0 07 01 FD",
                          "FE FE 48 E0 05 00 00 10 46 01 FD", "FE FE 48 E0 06 01 FD",
                          "FE FE 48 E0 07 00 FD"} +
              kRequests));
    QCOMPARE(m_sim->stateFields().value("b.freq"), QStringLiteral("146.100000"));
    QTRY_COMPARE(w.m_edtFrequency.text(), QStringLiteral("145.500000"));
}

void TestWindowServerSim::vfoAndSplit() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openWindow());
    COrvex3Dlg& w = *m_window;
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(
        m_port,
        {"V VFOB", "v", "f", "V VFOA", "v", "S 1 VFOB", "s", "I 7076000", "i", "X USB 0", "x"},
        400);

    QCOMPARE(HamlibClient::values(out, "VFO"), (QStringList{"VFOB", "VFOA"}));
    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"7050000"}); // VFO B's
    QCOMPARE(HamlibClient::values(out, "Split"), QStringList{"1"});
    QCOMPARE(HamlibClient::values(out, "TX VFO"), QStringList{"VFOB"});
    QEXPECT_FAIL("", "Hamlib 4.5 NET client reads split TX with plain f", Continue);
    QCOMPARE(HamlibClient::values(out, "TX Frequency"), QStringList{"7076000"});
    QCOMPARE(HamlibClient::values(out, "TX Mode"), QStringList{"USB"});
    // The client's V VFOB and V VFOA are the VFO button's frames; split on; VFO B programmed
    // with the split frequency in the mode the radio reported on it (LSB), then with the split
    // mode.
    QCOMPARE(Received(*m_sim, mark),
             (kClientSelectsBThenA + QStringList{"FE FE 48 E0 0F 01 FD"} +
              QStringList{"FE FE 48 E0 07 01 FD", "FE FE 48 E0 05 00 60 07 07 00 FD",
                          "FE FE 48 E0 06 00 FD", "FE FE 48 E0 07 00 FD"} +
              QStringList{"FE FE 48 E0 07 01 FD", "FE FE 48 E0 05 00 60 07 07 00 FD",
                          "FE FE 48 E0 06 01 FD", "FE FE 48 E0 07 00 FD"}));
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("vfo"), QStringLiteral("A"));
    QCOMPARE(state.value("split"), QStringLiteral("on"));
    QCOMPARE(state.value("b.freq"), QStringLiteral("7.076000"));
    QCOMPARE(state.value("b.mode"), QStringLiteral("USB"));
    QVERIFY(w.m_chkSplit.isChecked());
    QCOMPARE(m_fixture->session().status().vfoB, false);
    QTRY_COMPARE(w.m_edtFrequency.text(), QStringLiteral("14.200000"));
}

void TestWindowServerSim::memoryChannel() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openWindow());
    COrvex3Dlg& w = *m_window;
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"E 5", "e", "f"}, 500);

    QCOMPARE(HamlibClient::values(out, "Memory#"), QStringList{"5"});
    // Recalled as the window recalls a typed channel.
    QCOMPARE(Received(*m_sim, mark),
             (QStringList{"FE FE 48 E0 08 05 FD", "FE FE 48 E0 0A FD"} + kRequests));
    QCOMPARE(w.m_edtMemory.text(), QStringLiteral("5"));
    const QString shown = m_sim->stateFields().value("freq");
    QTRY_COMPARE(w.m_edtFrequency.text(), shown);
    QCOMPARE(HamlibClient::values(out, "Frequency"),
             QStringList{QString::number(qRound64(shown.toDouble() * 1e6))});
}

void TestWindowServerSim::clientVanishingMidSequence() {
    QVERIFY(openWindow());
    const qsizetype mark = m_sim->frames().size();
    // A client on a thread of its own asks for VFO B and is gone while the window sends it.
    std::thread client([port = m_port] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(5000)) {
            socket.write("I 7076000\n");
            socket.waitForBytesWritten(1000);
            QThread::msleep(30);
        }
        socket.abort();
    });
    QTest::qWait(1000);
    client.join();
    QTRY_COMPARE(m_fixture->server()->server().clientCount(), 0);
    // The sequence went out whole: back on VFO A at the end. The server may have let the client
    // go before the sequence ended.
    QTRY_COMPARE_WITH_TIMEOUT(
        Received(*m_sim, mark),
        (QStringList{"FE FE 48 E0 07 01 FD", "FE FE 48 E0 05 00 60 07 07 00 FD",
                     "FE FE 48 E0 07 00 FD"}),
        5000);
    QCOMPARE(m_sim->stateFields().value("vfo"), QStringLiteral("A"));
}

void TestWindowServerSim::portInUseLeavesTheWindowWorking() {
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    QVERIFY(openWindow());
    COrvex3Dlg& w = *m_window;
    const QString caption = w.windowTitle();
    ServerSettings settings;
    settings.port = holder.serverPort();
    const QString status = m_fixture->server()->start(settings);
    QVERIFY(!m_fixture->server()->server().isListening());
    QCOMPARE(w.windowTitle(), caption + " - " + status);
    QVERIFY2(status.contains("already in use"), qPrintable(status));
    // The window goes on: the operator's own action reaches the radio.
    const qsizetype mark = m_sim->frames().size();
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QVERIFY(m_sim->waitForFrame(Frame("FEFE48E00605FD"), 5000, true, mark));
    // Started again where it can, the caption says nothing more.
    settings.port = 0;
    m_fixture->server()->start(settings);
    QVERIFY(m_fixture->server()->server().isListening());
    QCOMPARE(w.windowTitle(), caption);
}

// An IC-7300 for a digital-mode program: USB-D, PTT over CI-V and the meters, with the values
// the simulator's meters give.
void TestWindowServerSim::dataModeTransmitAndMeters() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    m_sim->stop();
    m_sim = std::make_unique<SimRadio>(QStringList{"--model", "IC-7300"});
    QVERIFY(m_sim->start());
    ClearSettings();
    SaveConnectionToSim(m_sim->device(), "94   -   IC-7300");
    QVERIFY(openWindow(false));
    QCOMPARE(m_sim->send(QStringLiteral("smeter S9+10")), QStringLiteral("ok"));
    QCOMPARE(m_sim->send(QStringLiteral("swr 48")), QStringLiteral("ok"));
    const QString out = HamlibClient::run(
        m_port, {"M PKTUSB 0", "m", "l STRENGTH", "T 1", "t", "l SWR", "T 0", "t"}, 700);

    QCOMPARE(HamlibClient::values(out, "Mode"), QStringList{"PKTUSB"});
    // S9+10 dB over S9 received; an SWR of 1.5 transmitting.
    QCOMPARE(HamlibClient::values(out, "Level Value"), (QStringList{"10", "1.500000"}));
    QCOMPARE(HamlibClient::values(out, "PTT"), (QStringList{"1", "0"}));
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("mode"), QStringLiteral("USB"));
    QCOMPARE(state.value("data"), QStringLiteral("on"));
    QCOMPARE(state.value("tx"), QStringLiteral("off"));
}

QTEST_MAIN(TestWindowServerSim)
#include "test_window_server_sim.moc"
