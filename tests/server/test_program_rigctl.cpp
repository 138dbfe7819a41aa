// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, as an operator runs it, against the radio simulator, with Hamlib's NET
// rigctl client on the port its settings name: the client drives the radio through it. A
// server switched off in the settings takes no client and the program works on. With a
// password, clients log in within the time the settings give, and neither the password nor its
// secret is ever in what the program prints. SIGTERM stops the Morse the radio is keying.

#include "platform/settings.h"
#include "server/rigctl_secret.h"
#include "server/server_settings.h"
#include "tests/faults/app_process.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"

#include <QProcess>
#include <QRegularExpression>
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

// Generous for a program slowed by the sanitizers on a loaded machine; a port nobody listens on
// refuses at once.
constexpr int kAnswerMs = 5000;

// The server answers this line so.
bool Replies(quint16 port, const QByteArray& line, const QByteArray& answer) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(line + '\n');
    QByteArray got;
    while (!got.endsWith('\n') && socket.waitForReadyRead(kAnswerMs))
        got += socket.readAll();
    return got == answer;
}

bool Answers(quint16 port) {
    return Replies(port, "\\get_powerstat", "1\n");
}

// Listening, whether a login is asked for or not: the check the NET rigctl client opens with.
bool Listens(quint16 port) {
    return Replies(port, "\\chk_vfo", "0\n");
}

// Without spaces, so that a client can send it whole where the secret belongs.
constexpr const char* kPassword = "Tr0ub4dor&3";

QByteArray Secret() {
    return QByteArray::fromStdString(*RigctlSecretOf(kPassword));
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
    void secretOnTheCommandLine_data();
    void secretOnTheCommandLine();
    void passwordNeverInTheOutput();
    void loginWithinTheSetTime();
    void sigtermStopsTheKeying();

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

void TestProgramRigctl::secretOnTheCommandLine_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("status");
    QTest::newRow("set") << kPassword << QString::fromLatin1(Secret() + '\n') << "" << 0;
    QTest::newRow("not set") << ""
                             << ""
                             << "orvex3: no rigctl secret: rigctlPassword is not set\n"
                             << 1;
    QTest::newRow("too long") << QString(65, 'p') << ""
                              << "orvex3: no rigctl secret: rigctlPassword is longer than 64 "
                                 "bytes\n"
                              << 1;
}

// Printed without a display and without starting anything.
void TestProgramRigctl::secretOnTheCommandLine() {
    QFETCH(QString, password);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, status);
    if (!password.isEmpty())
        WriteProfileString(kSettingsSection, kServerPasswordEntry, password.toStdString());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", UseTemporarySettings());
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    program.setProcessEnvironment(environment);
    program.start(ORVEX3_PATH, {"--rigctl-secret"});
    QVERIFY(program.waitForFinished(kStartMs));
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
    QCOMPARE(program.exitCode(), status);
}

// Clients log in, fail, send the password where the secret belongs and are closed, with every
// log category on; the program's output names what happened and never what was sent.
void TestProgramRigctl::passwordNeverInTheOutput() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = FreePort();
    WriteProfileInt(kSettingsSection, kServerPortEntry, port);
    WriteProfileString(kSettingsSection, kServerPasswordEntry, kPassword);
    qputenv("QT_LOGGING_RULES", "*.debug=true");
    AppProcess app(UseTemporarySettings(), m_work.path());
    const bool started = app.start();
    qunsetenv("QT_LOGGING_RULES");
    QVERIFY(started);
    QVERIFY2(WaitForOpening(*m_sim), qPrintable(app.output()));
    QVERIFY2(QTest::qWaitFor([port] { return Listens(port); }, kStartMs), qPrintable(app.output()));

    const QString in = HamlibClient::run(port, {"\\password " + Secret(), "F 3573000", "f"}, 300);
    QCOMPARE(HamlibClient::values(in, "Frequency"), QStringList{"3573000"});
    HamlibClient::run(port,
                      {"\\password " + QByteArray(kPassword), "\\password " + Secret().toUpper()});
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(raw.waitForConnected(kAnswerMs));
    // Logged in, then four more wrong ones after the one that withdraws the login: closed.
    raw.write("+\\password " + Secret() + "\nT 1\nT 0\n\\password " + kPassword + "\n");
    for (int wrong = 0; wrong < 4; ++wrong)
        raw.write("\\password " + Secret().toUpper() + "\n");
    QVERIFY(raw.waitForDisconnected(kStartMs));

    app.sendSignal(SIGTERM);
    QVERIFY(app.waitForExit(kStartMs));
    QCOMPARE(app.exitCode(), 0);
    const QString output = app.output();
    QVERIFY2(output.contains(QRegularExpression("rigctl: 127.0.0.1:\\d+ logged in")),
             qPrintable(output));
    QVERIFY2(output.contains("its login is withdrawn"), qPrintable(output));
    QVERIFY2(output.contains("closed after 5 wrong secrets"), qPrintable(output));
    for (const QByteArray& secret : {QByteArray(kPassword), Secret(), Secret().toUpper()})
        QVERIFY2(!output.contains(QString::fromLatin1(secret), Qt::CaseInsensitive),
                 qPrintable(output));
}

// A client that does not log in is closed once the time rigctlLoginMs gives is up; one that
// logs in stays.
void TestProgramRigctl::loginWithinTheSetTime() {
    const quint16 port = FreePort();
    WriteProfileInt(kSettingsSection, kServerPortEntry, port);
    WriteProfileString(kSettingsSection, kServerPasswordEntry, kPassword);
    // Time enough for the client that logs in, on a slow machine too.
    WriteProfileInt(kSettingsSection, kServerLoginMsEntry, 1500);
    AppProcess app(UseTemporarySettings(), m_work.path());
    QVERIFY(app.start());
    QVERIFY2(WaitForOpening(*m_sim), qPrintable(app.output()));
    QVERIFY2(QTest::qWaitFor([port] { return Listens(port); }, kStartMs), qPrintable(app.output()));
    QTcpSocket idle;
    QTcpSocket in;
    for (QTcpSocket* socket : {&idle, &in}) {
        socket->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket->waitForConnected(kAnswerMs));
    }
    in.write("\\password " + Secret() + "\n");
    QVERIFY(in.waitForReadyRead(kAnswerMs));
    QCOMPARE(in.readAll(), QByteArray("RPRT 0\n"));
    QVERIFY2(idle.waitForDisconnected(kStartMs), qPrintable(app.output()));
    QCOMPARE(in.state(), QAbstractSocket::ConnectedState);
    in.write("f\n");
    QVERIFY(in.waitForReadyRead(kAnswerMs));
    QVERIFY(in.readAll().endsWith("\n"));
    QCOMPARE(in.state(), QAbstractSocket::ConnectedState);
    app.sendSignal(SIGTERM);
    QVERIFY(app.waitForExit(kStartMs));
    QVERIFY2(app.output().contains("closed: it did not log in in time"), qPrintable(app.output()));
}

// The program ended by SIGTERM while an IC-7300 keys a long message a client sent: the radio is
// told to stop before the program goes.
void TestProgramRigctl::sigtermStopsTheKeying() {
    m_sim->stop();
    m_sim = std::make_unique<SimRadio>(QStringList{"--model", "IC-7300"});
    QVERIFY(m_sim->start());
    QCOMPARE(m_sim->send("mode CW"), QStringLiteral("ok"));
    SaveConnectionToSim(m_sim->device(), "94   -   IC-7300");
    const quint16 port = FreePort();
    WriteProfileInt(kSettingsSection, kServerPortEntry, port);
    AppProcess app(UseTemporarySettings(), m_work.path());
    QVERIFY(app.start());
    QVERIFY2(QTest::qWaitFor([port] { return Answers(port); }, kStartMs), qPrintable(app.output()));
    QVERIFY(Replies(port, "b CQ CQ TEST DE K1ABC K1ABC K1ABC TEST", "RPRT 0\n"));
    QTRY_COMPARE(m_sim->receivedMorse().size(), 2);
    app.sendSignal(SIGTERM);
    QVERIFY(app.waitForExit(kStartMs));
    QCOMPARE(app.exitCode(), 0);
    QCOMPARE(m_sim->receivedMorse().last(), QStringLiteral("stop"));
    QCOMPARE(m_sim->keyed().waiting, QString());
}

QTEST_GUILESS_MAIN(TestProgramRigctl)
#include "test_program_rigctl.moc"
