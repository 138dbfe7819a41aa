// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, as an operator runs it, against the radio simulator, with Hamlib's NET
// rigctl client on the port its settings name: the client drives the radio through it. A
// server switched off in the settings takes no client and the program works on.

#include "platform/settings.h"
#include "server/server_settings.h"
#include "tests/faults/app_process.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Slow starts under the sanitizers are still well inside this.
constexpr int kStartMs = 30000;

QByteArray Frame(const char* hex) {
    return QByteArray::fromHex(hex);
}

// A port nothing listens on now.
quint16 FreePort() {
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
    // leaves the number for the program to bind; nothing reserves it in between.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The opening has reached the radio: split off, then the request for the mode.
bool WaitForOpening(SimRadio& sim) {
    if (!sim.waitForFrame(Frame("FEFE48E00F00FD"), kStartMs))
        return false;
    // The search starts at the split frame's index, so a mode request sent before it does not
    // count.
    return sim.waitForFrame(Frame("FEFE48E004FD"), kStartMs, true,
                            sim.indexOfFrame(Frame("FEFE48E00F00FD")));
}

// Each call makes a new connection, so it can be polled while the program is still starting. A
// refused connection, two seconds of silence or another reply all give false.
bool Answers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write("\\get_powerstat\n");
    return socket.waitForReadyRead(2000) && socket.readAll() == "1\n";
}

} // namespace

class TestProgramRigctl : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init();
    void cleanup();
    void clientDrivesTheRadio();
    void serverSwitchedOff();
    void commandLineOverridesTheSettings();

  private:
    std::unique_ptr<SimRadio> m_sim;
    QTemporaryDir m_work;
};

void TestProgramRigctl::init() {
    m_sim = std::make_unique<SimRadio>();
    QVERIFY(m_sim->start());
    // Clearing comes before saving, or the connection would be lost too. It also keeps one test's
    // entries, such as a server switched off, out of the next.
    ClearSettings();
    SaveConnectionToSim(m_sim->device());
}

// A failed check returns from its test early, so the simulator is stopped here and not at the end
// of each test.
void TestProgramRigctl::cleanup() {
    if (m_sim)
        m_sim->stop();
    m_sim.reset();
}

void TestProgramRigctl::clientDrivesTheRadio() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = FreePort();
    WriteProfileInt(kSettingsSection, kServerPortEntry, port);
    AppProcess app(UseTemporarySettings(), m_work.path());
    QVERIFY(app.start());
    QVERIFY2(WaitForOpening(*m_sim), qPrintable(app.output()));
    // The opening on the radio side does not show that the port is open yet, hence the polling.
    QVERIFY2(QTest::qWaitFor([port] { return Answers(port); }, kStartMs), qPrintable(app.output()));

    // Frames up to here belong to the start; the searches below begin after them and find only
    // what the client caused.
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(port, {"F 3573000", "f", "M RTTY 0", "m"}, 400);
    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"3573000"});
    QCOMPARE(HamlibClient::values(out, "Mode"), QStringList{"RTTY"});
    // The frequency travels as digit pairs, lowest pair first: 3573000 is padded to 0003573000 and
    // goes out as 00 30 57 03 00.
    QVERIFY(m_sim->indexOfFrame(Frame("FEFE48E0050030570300FD"), true, mark) >= 0);
    QVERIFY(m_sim->indexOfFrame(Frame("FEFE48E0060401FD"), true, mark) >= 0);
    // The simulator's own state shows that the radio changed, not just the program's answer to the
    // client.
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("freq"), QStringLiteral("3.573000"));
    QCOMPARE(state.value("mode"), QStringLiteral("RTTY"));
    app.sendSignal(SIGTERM);
    QVERIFY(app.waitForExit(kStartMs));
    // Exit code 0 means the program ended by itself on SIGTERM.
    QCOMPARE(app.exitCode(), 0);
}

void TestProgramRigctl::serverSwitchedOff() {
    const quint16 port = FreePort();
    WriteProfileInt(kSettingsSection, kServerPortEntry, port);
    WriteProfileInt(kSettingsSection, kServerEnabledEntry, 0);
    AppProcess app(UseTemporarySettings(), m_work.path());
    QVERIFY(app.start());
    QVERIFY2(WaitForOpening(*m_sim), qPrintable(app.output()));
    // A server started by mistake gets time to open its port before the check.
    QTest::qWait(500);
    QVERIFY(!Answers(port));
    // Without this, a program that had died would pass as one with its server off.
    QVERIFY(app.isRunning());
    app.sendSignal(SIGTERM);
    QVERIFY(app.waitForExit(kStartMs));
    QCOMPARE(app.exitCode(), 0);
}

void TestProgramRigctl::commandLineOverridesTheSettings() {
    const quint16 saved = FreePort();
    quint16 given = FreePort();
    // The first probe is already closed, so both calls can return the same port.
    if (given == saved)
        given = quint16(saved + 1);
    WriteProfileInt(kSettingsSection, kServerPortEntry, saved);
    // The saved settings disagree with both options, so an answer on the given port needs both to
    // win.
    WriteProfileInt(kSettingsSection, kServerEnabledEntry, 0);
    AppProcess app(UseTemporarySettings(), m_work.path());
    QVERIFY(app.start({"--rigctl", "on", "--rigctl-port", QString::number(given)}));
    QVERIFY2(WaitForOpening(*m_sim), qPrintable(app.output()));
    QVERIFY2(QTest::qWaitFor([given] { return Answers(given); }, kStartMs),
             qPrintable(app.output()));
    QVERIFY(!Answers(saved));
    app.sendSignal(SIGTERM);
    QVERIFY(app.waitForExit(kStartMs));
    QCOMPARE(app.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestProgramRigctl)
#include "test_program_rigctl.moc"
