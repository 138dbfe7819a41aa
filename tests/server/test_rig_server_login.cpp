// SPDX-License-Identifier: GPL-3.0-or-later
// The login a password asks of every client: Hamlib's NET rigctl client (rigctl -m 2) logging
// in with the secret or failing to, and raw sockets for the exact answers, the count of
// failures and the time to log in. Hamlib 4.5's client reads v, f and \get_powerstat when it
// opens, before any command it is given: three refused commands of the five a connection may
// fail.

#include "server/rig_server.h"
#include "server/rigctl_answer.h"
#include "server/rigctl_secret.h"
#include "server/server_settings.h"
#include "tests/server/fake_rig.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/rigctl_socket.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

constexpr const char* kPassword = "shack key 73";
// Long enough that no row waits for it by accident; the rows about the time set their own.
constexpr std::int64_t kLoginMs = 30000;
// For a client that fails to log in in time; one that has to log in first gets longer, so that a
// slow machine never makes it late.
constexpr std::int64_t kShortLoginMs = 300;
constexpr std::int64_t kLoginInTimeMs = 1000;

QByteArray Secret() {
    return QByteArray::fromStdString(*RigctlSecretOf(kPassword));
}

using Client = RigctlSocket;

// A line that runs the command, with arguments where it takes them.
QByteArray LineFor(const RigctlCommandInfo& command) {
    QByteArray line = "\\" + QByteArray::fromStdString(std::string(command.longName));
    for (int i = 0; i < command.argumentCount; ++i)
        line += " 1";
    return line;
}

} // namespace

class TestRigServerLogin : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void rigctlWithoutTheSecretIsRefused();
    void rigctlWithTheSecretWorks();
    void rigctlClosedAfterWrongSecrets();
    void rigctlClosedWhenTimeIsUp();
    void beforeLoginOnlyThreeCommands_data();
    void beforeLoginOnlyThreeCommands();
    void fifthFailureCloses_data();
    void fifthFailureCloses();
    void secretMustBeExact_data();
    void secretMustBeExact();
    void extendedAnswerHidesTheSecret();
    void loggedInClientOutlivesTheTime();
    void wrongSecretAfterLoginWithdrawsIt();
    void stateCountsLoggedInClients();
    void withoutPasswordAsBefore();
    void passwordSetting_data();
    void passwordSetting();

  private:
    quint16 listen(std::int64_t loginMs = kLoginMs);

    std::unique_ptr<FakeRig> m_rig;
    std::unique_ptr<RigServer> m_server;
};

void TestRigServerLogin::init() {
    m_rig = std::make_unique<FakeRig>(TransmittingRig());
    m_server = std::make_unique<RigServer>(*m_rig);
}

void TestRigServerLogin::cleanup() {
    m_server.reset();
    m_rig.reset();
}

quint16 TestRigServerLogin::listen(std::int64_t loginMs) {
    m_server->setLogin(Secret().toStdString(), loginMs);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen: %s", qPrintable(m_server->errorString()));
    return m_server->port();
}

void TestRigServerLogin::rigctlWithoutTheSecretIsRefused() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = listen();
    // Its three opening reads and the two commands.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("closed after 5 wrong secrets"));
    const QString out = HamlibClient::run(port, {"F 7074000", "T 1"});
    // Hamlib's words for RPRT -19.
    QVERIFY2(out.contains("Security error"), qPrintable(out));
    QVERIFY2(!out.contains("Frequency: 14074000"), qPrintable(out));
    QCOMPARE(m_rig->actions, QStringList());
}

void TestRigServerLogin::rigctlWithTheSecretWorks() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = listen();
    const QString out = HamlibClient::run(
        port, {"\\password " + Secret(), "f", "F 7074000", "f", "M PKTUSB 0", "T 1", "t", "T 0"});
    QCOMPARE(HamlibClient::values(out, "Frequency"), (QStringList{"14074000", "7074000"}));
    QCOMPARE(HamlibClient::values(out, "PTT"), QStringList{"1"});
    QCOMPARE(m_rig->actions,
             (QStringList{"setFrequency 7074000", "setMode 0 data", "setPtt on", "setPtt off"}));
    QVERIFY2(!out.contains("error", Qt::CaseInsensitive), qPrintable(out));
}

// The connection rigctl opened is closed by the server at the fifth failure (its three opening
// reads and two wrong secrets); rigctl then opens another one, which has failures of its own.
void TestRigServerLogin::rigctlClosedAfterWrongSecrets() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = listen();
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("rigctl: 127\\.0\\.0\\.1:\\d+ closed after 5 wrong "
                                            "secrets or refused commands"));
    const QByteArray wrong = "\\password " + QByteArray(32, 'a');
    const QString out = HamlibClient::run(port, {wrong, wrong, "F 7074000"});
    QVERIFY2(out.contains("error"), qPrintable(out));
    QCOMPARE(m_rig->actions, QStringList());
}

void TestRigServerLogin::rigctlClosedWhenTimeIsUp() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const quint16 port = listen(kShortLoginMs);
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("rigctl: 127\\.0\\.0\\.1:\\d+ closed: it did not log in in time"));
    // rigctl waits past the time before its first command.
    HamlibClient::run(port, {"F 7074000"}, 3 * kShortLoginMs);
    QCOMPARE(m_rig->actions, QStringList());
}

void TestRigServerLogin::beforeLoginOnlyThreeCommands_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("answered");
    for (const RigctlCommandInfo& command : RigctlCommands()) {
        const bool allowed = command.op == RigctlOp::ChkVfo || command.op == RigctlOp::DumpState;
        if (command.op != RigctlOp::Password)
            QTest::addRow("%s", command.longName.data()) << LineFor(command) << allowed;
    }
    QTest::newRow("short name") << QByteArray("f") << false;
    QTest::newRow("extended") << QByteArray("+\\get_freq") << false;
    QTest::newRow("unknown") << QByteArray("\\send_morse CQ") << false;
    QTest::newRow("unknown short") << QByteArray("w FA;") << false;
    QTest::newRow("after a check") << QByteArray("\\chk_vfo f") << false;
}

// Refused with RPRT -19 and nothing sent to the radio; \chk_vfo and \dump_state answered.
void TestRigServerLogin::beforeLoginOnlyThreeCommands() {
    QFETCH(QByteArray, line);
    QFETCH(bool, answered);
    Client client(listen());
    QVERIFY(client.connected());
    const QByteArray answer = client.ask(line, line.startsWith("\\chk_vfo f") ? 2 : 1);
    if (answered)
        QVERIFY2(!answer.contains("RPRT -19"), answer.constData());
    else
        QVERIFY2(answer.endsWith("RPRT -19\n"), answer.constData());
    QCOMPARE(m_rig->actions, QStringList());
    QVERIFY(client.isOpen());
}

void TestRigServerLogin::fifthFailureCloses_data() {
    QTest::addColumn<QByteArrayList>("lines");
    const QByteArray wrong = "\\password " + QByteArray(32, '0');
    QTest::newRow("five wrong secrets") << QByteArrayList{wrong, wrong, wrong, wrong, wrong};
    QTest::newRow("five refused commands")
        << QByteArrayList{"f", "T 1", "\\get_powerstat", "q", "\\dump_caps"};
    QTest::newRow("both") << QByteArrayList{"v", wrong, "F 7074000", "\\password", wrong};
}

// Four failures are answered and the connection stays; the fifth is answered, then closed.
void TestRigServerLogin::fifthFailureCloses() {
    QFETCH(QByteArrayList, lines);
    Client client(listen());
    QVERIFY(client.connected());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("closed after 5 wrong secrets"));
    for (const QByteArray& line : lines.mid(0, 4)) {
        QCOMPARE(client.ask(line), QByteArray("RPRT -19\n"));
        QVERIFY(client.isOpen());
    }
    QCOMPARE(client.ask(lines.last()), QByteArray("RPRT -19\n"));
    QVERIFY(client.closedByServer());
    QTRY_COMPARE(m_server->clientCount(), 0);
}

void TestRigServerLogin::secretMustBeExact_data() {
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<bool>("right");
    const QByteArray secret = Secret();
    QTest::newRow("the secret") << secret << true;
    QTest::newRow("upper case") << secret.toUpper() << false;
    QTest::newRow("one short") << secret.left(31) << false;
    QTest::newRow("one more") << secret + "0" << false;
    QTest::newRow("last differs") << secret.left(31) + (secret.endsWith('0') ? "1" : "0") << false;
    QTest::newRow("the password") << QByteArray(kPassword).split(' ').first() << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRigServerLogin::secretMustBeExact() {
    QFETCH(QByteArray, given);
    QFETCH(bool, right);
    Client client(listen());
    QVERIFY(client.connected());
    QCOMPARE(client.ask("\\password " + given), right ? QByteArray("RPRT 0\n") : "RPRT -19\n");
    QCOMPARE(client.ask("f"), right ? QByteArray("14074000\n") : "RPRT -19\n");
}

void TestRigServerLogin::extendedAnswerHidesTheSecret() {
    Client client(listen());
    QVERIFY(client.connected());
    QCOMPARE(client.ask("+\\password " + Secret(), 2), QByteArray("password:\nRPRT 0\n"));
    QCOMPARE(client.ask("+f", 3), QByteArray("get_freq:\nFrequency: 14074000\nRPRT 0\n"));
}

void TestRigServerLogin::loggedInClientOutlivesTheTime() {
    const quint16 port = listen(kLoginInTimeMs);
    Client late(port);
    Client early(port);
    QVERIFY(late.connected() && early.connected());
    QCOMPARE(early.ask("\\password " + Secret()), QByteArray("RPRT 0\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("closed: it did not log in in time"));
    QVERIFY(late.closedByServer());
    QCOMPARE(early.ask("f"), QByteArray("14074000\n"));
}

// A wrong secret takes the login back: the transmitter the client keyed is unkeyed, its
// commands are refused again, and it has the time to log in once more.
void TestRigServerLogin::wrongSecretAfterLoginWithdrawsIt() {
    Client client(listen(kLoginInTimeMs));
    QVERIFY(client.connected());
    QCOMPARE(client.ask("\\password " + Secret()), QByteArray("RPRT 0\n"));
    QTest::qWait(int(kLoginInTimeMs + kShortLoginMs));
    QCOMPARE(client.ask("T 1"), QByteArray("RPRT 0\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("wrong secret: its login is withdrawn"));
    QCOMPARE(client.ask("\\password " + QByteArray(32, 'f')), QByteArray("RPRT -19\n"));
    QCOMPARE(m_rig->actions, (QStringList{"setPtt on", "setPtt off"}));
    QCOMPARE(client.ask("T 0"), QByteArray("RPRT -19\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("closed: it did not log in in time"));
    QVERIFY(client.closedByServer());
}

void TestRigServerLogin::stateCountsLoggedInClients() {
    const quint16 port = listen();
    QCOMPARE(m_server->state().text(),
             QStringLiteral("rigctl 127.0.0.1:%1, 0 logged in").arg(port));
    Client in(port);
    Client out(port);
    QVERIFY(in.connected() && out.connected());
    QCOMPARE(in.ask("\\password " + Secret()), QByteArray("RPRT 0\n"));
    QTRY_COMPARE(m_server->state().clients, 2);
    QCOMPARE(m_server->state().loggedIn, 1);
    QVERIFY(m_server->state().password);
    QCOMPARE(m_server->state().text(),
             QStringLiteral("rigctl 127.0.0.1:%1, 2 clients, 1 logged in").arg(port));
    QVERIFY(!m_server->state().warning());
}

// Without a password nothing asks for a login, and \password is a command the server does not
// have, answered without its argument.
void TestRigServerLogin::withoutPasswordAsBefore() {
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    Client client(m_server->port());
    QVERIFY(client.connected());
    QCOMPARE(client.ask("f"), QByteArray("14074000\n"));
    QCOMPARE(client.ask("+\\password " + Secret()), QByteArray("RPRT -4\n"));
    QCOMPARE(client.ask("T 1"), QByteArray("RPRT 0\n"));
    QVERIFY(!m_server->state().password);
    QCOMPARE(m_server->state().text(),
             QStringLiteral("rigctl 127.0.0.1:%1, 1 client").arg(m_server->port()));
}

void TestRigServerLogin::passwordSetting_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("status");
    QTest::newRow("none") << ""
                          << ""
                          << "rigctl server on 127.0.0.1";
    // The MD5 test vectors of RFC 1321.
    QTest::newRow("one byte") << "a"
                              << "0cc175b9c0f1b6a831c399e269772661"
                              << "rigctl server on 127.0.0.1";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72"
                         << "rigctl server on 127.0.0.1";
    QTest::newRow("64 bytes") << QString(64, 'x') << ""
                              << "rigctl server on 127.0.0.1";
    // Bytes, not characters: 32 two-byte characters are 64 bytes, 33 are 66.
    QTest::newRow("64 bytes of UTF-8") << QString(32, QChar(0xe9)) << ""
                                       << "rigctl server on 127.0.0.1";
    QTest::newRow("65 bytes") << QString(65, 'x') << ""
                              << "rigctl server not running: 127.0.0.1:0: rigctlPassword is "
                                 "longer than 64 bytes";
    QTest::newRow("66 bytes of UTF-8") << QString(33, QChar(0xe9)) << ""
                                       << "rigctl server not running: 127.0.0.1:0: "
                                          "rigctlPassword is longer than 64 bytes";
}

// A password that cannot be one stops the server rather than leaving it open.
void TestRigServerLogin::passwordSetting() {
    QFETCH(QString, password);
    QFETCH(QString, secret);
    QFETCH(QString, status);
    ServerSettings settings;
    settings.port = 0;
    settings.password = password.toStdString();
    const QString got = StartRigServer(*m_server, settings);
    QVERIFY2(got.startsWith(status), qPrintable(got));
    QVERIFY(!got.contains(password) || password.isEmpty());
    QCOMPARE(m_server->isListening(), status.startsWith("rigctl server on"));
    QCOMPARE(m_server->state().password, !password.isEmpty() && m_server->isListening());
    if (!secret.isEmpty())
        QCOMPARE(QString::fromStdString(*RigctlSecretOf(password.toStdString())), secret);
}

QTEST_GUILESS_MAIN(TestRigServerLogin)
#include "test_rig_server_login.moc"
