// SPDX-License-Identifier: GPL-3.0-or-later
// Each VFO's data mode, on a line slow enough that the radio's answer to a data-mode read comes
// after the operation that sent it has switched VFOs: the window on the simulated IC-7300 at
// 4800 baud with its echo, and raw rigctl clients. After each operation the radio state, and what
// m and x answer, are the data modes the simulator holds on each VFO.

#include "platform/pause.h"
#include "platform/settings.h"
#include "radio/modes.h"
#include "tests/support/rigctl_socket.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

#include <memory>
#include <utility>

namespace {

// The line speed: the third of the window's speeds.
constexpr int kBaudIndex = 2;

// The first line of the answers to m and x (mode and passband) and the answer to f VFOA, asked
// one after the other on one connection.
QStringList ModesAndVfoA(quint16 port) {
    RigctlSocket client(port);
    if (!client.connected())
        return {QStringLiteral("no connection")};
    QStringList got;
    for (const auto& [read, lines] : {std::pair{"m", 2}, {"x", 2}, {"f VFOA", 1}})
        got << QString::fromLatin1(client.ask(read, lines)).section('\n', 0, 0);
    return got;
}

QString OnOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

class TestDataModeVfos : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void cleanup() { CloseWindowThenSimulator(m_fixture, m_sim); }
    void afterEachOperation_data();
    void afterEachOperation();

  private:
    bool openWindow();
    // Until the worker has nothing to do and the radio has sent nothing new for a while.
    void settle();
    // The program's data modes and the simulator's, as "a.data=on b.data=off".
    QString programData();
    QString simData();

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    quint16 m_port = 0;
};

bool TestDataModeVfos::openWindow() {
    m_sim = std::make_unique<SimRadio>(QStringList{"--model", "IC-7300", "--baud", "4800"});
    if (!m_sim->start())
        return false;
    ClearSettings();
    WriteProfileInt(kSettingsSection, "meters", 0);
    SaveConnectionToSim(m_sim->device(), "94   -   IC-7300", kBaudIndex);
    m_fixture = std::make_unique<WindowFixture>();
    SetPauseHook({}); // real pauses: the simulator paces its answers
    COrvex3Dlg& w = m_fixture->open(WindowFixture::Link::FromSettings);
    if (!QTest::qWaitFor([&w] { return w.m_edtFrequency.text() == "14.200000"; }, 10000))
        return false;
    settle();
    m_port = m_fixture->startServer();
    return m_port != 0;
}

void TestDataModeVfos::settle() {
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->session().isIdle(), 10000);
    qsizetype seen = -1;
    for (int round = 0; round < 50 && m_sim->frames().size() != seen; ++round) {
        seen = m_sim->frames().size();
        QTest::qWait(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->session().isIdle(), 10000);
}

QString TestDataModeVfos::programData() {
    const RadioState state = m_fixture->session().status();
    return "a.data=" + OnOff(state.vfoADataMode) + " b.data=" + OnOff(state.vfoBDataMode);
}

QString TestDataModeVfos::simData() {
    return m_sim->stateOf({"a.data", "b.data"});
}

// Each row: the simulator's data modes set up (its operator's commands), what a client then
// has the program learn of them, the operation (a client's lines, each answered RPRT 0), the VFO
// the radio is on after it, and m and x then (split on, so that x reads VFO B); f VFOA stays
// VFO A's 14.2 MHz throughout.
void TestDataModeVfos::afterEachOperation_data() {
    QTest::addColumn<QStringList>("radio");
    QTest::addColumn<QByteArray>("learn");
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<QString>("vfo");
    QTest::addColumn<QStringList>("answers");
    // X programs VFO B, its data mode included, and returns to VFO A: the answer to the data
    // read sent on VFO B comes after the return.
    QTest::newRow("X PKTUSB from a client")
        << QStringList{} << QByteArray("S 1 VFOB\n") << QByteArray("X PKTUSB -1\n") << "A"
        << QStringList{"USB", "PKTUSB"};
    QTest::newRow("X USB from a client, both VFOs in data mode")
        << QStringList{"data on", "mode USB", "data on B"} << QByteArray("S 1 VFOB\n")
        << QByteArray("X USB -1\n") << "A" << QStringList{"PKTUSB", "USB"};
    // Split on reads VFO B (25 01, 26 01) from VFO A; the answers come after the switch to B.
    QTest::newRow("split on, then V VFOB")
        << QStringList{"data on B"} << QByteArray() << QByteArray("S 1 VFOB\nV VFOB\n") << "B"
        << QStringList{"PKTLSB", "PKTLSB"};
    // The radio's own mode report on VFO B while an operation is under way there, with a switch
    // back to VFO A waiting behind it: the data read that follows the report is VFO B's.
    QTest::newRow("the radio's report on VFO B, a switch to A waiting")
        << QStringList{"data on B"} << QByteArray("S 1 VFOB\nV VFOB\n") << QByteArray() << "A"
        << QStringList{"USB", "PKTLSB"};
}

// Sends each line and expects RPRT 0 for it.
static void AskEach(quint16 port, const QByteArray& lines) {
    RigctlSocket client(port);
    QVERIFY(client.connected());
    for (const QByteArray& line : lines.split('\n'))
        if (!line.isEmpty())
            QCOMPARE(client.ask(line), QByteArray("RPRT 0\n"));
}

void TestDataModeVfos::afterEachOperation() {
    QFETCH(QStringList, radio);
    QFETCH(QByteArray, learn);
    QFETCH(QByteArray, operation);
    QFETCH(QString, vfo);
    QFETCH(QStringList, answers);
    QVERIFY(openWindow());
    for (const QString& command : radio)
        QCOMPARE(m_sim->send(command), QStringLiteral("ok"));
    if (!learn.isEmpty()) {
        AskEach(m_port, learn);
        settle();
        QCOMPARE(programData(), simData());
    }

    if (operation.isEmpty()) {
        // An operation under way on VFO B (it only pauses), VFO A asked for behind it, and then
        // the radio's own report of VFO B's mode, all without waiting.
        RadioSession& session = m_fixture->session();
        session.setWaitForOperations(false);
        session.editState([](RadioState&) { Pause(600); });
        session.toggleVfo();
        QCOMPARE(m_sim->send("mode LSB"), QStringLiteral("ok"));
        session.setWaitForOperations(true);
    } else {
        AskEach(m_port, operation);
    }
    settle();
    QCOMPARE(m_sim->stateOf({"vfo", "split"}), "vfo=" + vfo + " split=on");
    QCOMPARE(programData(), simData());
    QCOMPARE(ModesAndVfoA(m_port), answers + QStringList{"14200000"});
}

QTEST_MAIN(TestDataModeVfos)
#include "test_data_mode_vfos.moc"
