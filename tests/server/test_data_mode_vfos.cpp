// SPDX-License-Identifier: GPL-3.0-or-later
// Each VFO's data mode, on a line slow enough that the radio's answer to a data-mode read comes
// after the operation that sent it has switched VFOs: the window on the simulated IC-7300 at
// 4800 baud with its echo, and raw rigctl clients. After each operation the radio state, and what
// m and x answer, are the data modes the simulator holds on each VFO.
//
// And what the radio reports while it is on VFO B stays VFO B's once the program is back on
// VFO A: the dial and the mode turned on the simulated IC-706 and IC-7300 there, and, at 4800
// baud, the answers to the reads sent on VFO B that come after the switch back.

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

// The first line of each answer, asked one after the other on one connection: f and m of VFO A,
// then of VFO B.
QStringList BothVfos(quint16 port) {
    RigctlSocket client(port);
    if (!client.connected())
        return {QStringLiteral("no connection")};
    QStringList got;
    for (const auto& [read, lines] :
         {std::pair{"f VFOA", 1}, {"m VFOA", 2}, {"f VFOB", 1}, {"m VFOB", 2}})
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
    void reportsOnVfoB_data();
    void reportsOnVfoB();

  private:
    bool openWindow(const QString& model = "IC-7300", const std::string& row = "94   -   IC-7300",
                    const QString& baud = "4800", int baudIndex = kBaudIndex);
    // Until the worker has nothing to do and the radio has sent nothing new for a while.
    void settle();
    // The program's data modes and the simulator's, as "a.data=on b.data=off".
    QString programData();
    QString simData();

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    quint16 m_port = 0;
};

bool TestDataModeVfos::openWindow(const QString& model, const std::string& row, const QString& baud,
                                  int baudIndex) {
    m_sim = std::make_unique<SimRadio>(QStringList{"--model", model, "--baud", baud});
    if (!m_sim->start())
        return false;
    ClearSettings();
    WriteProfileInt(kSettingsSection, "meters", 0);
    SaveConnectionToSim(m_sim->device(), row, baudIndex);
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

// Each row: the radio and its line, what its operator does while the program has it on VFO B
// (empty: nothing, the program switching to B and straight back to A without waiting for the
// answers), and f and m of VFO A, then of VFO B, once the program is back on A. The simulator
// starts with VFO A on 14.2 MHz USB and VFO B on 7.05 MHz LSB; the IC-706 has no read of VFO B
// but switching to it.
void TestDataModeVfos::reportsOnVfoB_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<QString>("turned");
    QTest::addColumn<QStringList>("answers");
    const QString ic706 = "48   -   IC-706";
    const QString ic7300 = "94   -   IC-7300";
    QTest::newRow("IC-706, the dial on VFO B") << "IC-706" << ic706 << "19200" << 4 << "dial 7.1"
                                               << QStringList{"14200000", "USB", "7100000", "LSB"};
    QTest::newRow("IC-706, the mode on VFO B") << "IC-706" << ic706 << "19200" << 4 << "mode CW"
                                               << QStringList{"14200000", "USB", "7050000", "CW"};
    QTest::newRow("IC-7300, the dial on VFO B") << "IC-7300" << ic7300 << "19200" << 4 << "dial 7.1"
                                                << QStringList{"14200000", "USB", "7100000", "LSB"};
    QTest::newRow("IC-7300, the mode on VFO B") << "IC-7300" << ic7300 << "19200" << 4 << "mode CW"
                                                << QStringList{"14200000", "USB", "7050000", "CW"};
    // At 4800 baud the answer to the mode read sent on VFO B comes after the select frame of A.
    QTest::newRow("IC-706 at 4800, answers after the switch back")
        << "IC-706" << ic706 << "4800" << 2 << QString()
        << QStringList{"14200000", "USB", "7050000", "LSB"};
}

void TestDataModeVfos::reportsOnVfoB() {
    QFETCH(QString, model);
    QFETCH(QString, row);
    QFETCH(QString, baud);
    QFETCH(int, baudIndex);
    QFETCH(QString, turned);
    QFETCH(QStringList, answers);
    QVERIFY(openWindow(model, row.toStdString(), baud, baudIndex));
    RadioSession& session = m_fixture->session();
    // VFO B known first where the radio reads it from VFO A (the IC-7300's 25 01 and 26 01),
    // so that nothing reads it afresh afterwards.
    BothVfos(m_port);
    if (turned.isEmpty()) {
        session.setWaitForOperations(false);
        session.toggleVfo();
        session.toggleVfo();
        session.setWaitForOperations(true);
    } else {
        RigctlSocket client(m_port);
        QVERIFY(client.connected());
        QCOMPARE(client.ask("V VFOB"), QByteArray("RPRT 0\n"));
        const RadioState before = session.status();
        QCOMPARE(m_sim->send(turned), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(session.status().radioFreqMHz != before.radioFreqMHz ||
                                     session.status().modeIndex != before.modeIndex,
                                 5000);
        QCOMPARE(client.ask("V VFOA"), QByteArray("RPRT 0\n"));
    }
    settle();
    QCOMPARE(m_sim->stateOf({"vfo"}), QStringLiteral("vfo=A"));
    QCOMPARE(BothVfos(m_port), answers);
}

QTEST_MAIN(TestDataModeVfos)
#include "test_data_mode_vfos.moc"
