// SPDX-License-Identifier: GPL-3.0-or-later
// The server over real sockets on this computer, against a fake radio: what a client gets, and
// the limits that keep a bad or greedy client from holding up the program.

#include "server/rig_server.h"
#include "server/rigctl_answer.h"
#include "server/server_settings.h"
#include "tests/server/fake_rig.h"
#include "tests/support/rigctl_socket.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Client = RigctlSocket;

// A client made of a bare socket with a tiny receive buffer, that writes but never reads.
class DeafClient {
  public:
    explicit DeafClient(quint16 port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int small = 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~DeafClient() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    // Writes what the socket takes now; false once the server has closed the connection.
    bool push(const QByteArray& bytes) {
        const ssize_t n = ::send(m_fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
        return n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK;
    }

  private:
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace

class TestRigServer : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void answersOverTheNetwork_data();
    void answersOverTheNetwork();
    void lineInPieces();
    void twoClientsInterleave();
    void seventeenthClientRefused();
    void silentClientsGiveWay();
    void halfClosedClientIsAnswered();
    void staleLineStartIsDropped();
    void setHoldsOnlyItsOwnClient();
    void vanishedClientsSetEndsQuietly();
    void keyingClientLeaves_data();
    void keyingClientLeaves();
    void keyingClientLeavesWhileItsSetIsUnderWay();
    void otherClientLeavingKeepsTheKey();
    void closingTheServerUnkeys();
    void allowListClosesOthers();
    void listensOnBothFamilies();
    void stateTellsTheWindow();
    void longLineRefusedAndDiscarded_data();
    void longLineRefusedAndDiscarded();
    void longLineWithoutEndRefusedOnce();
    void clientThatStopsReadingIsDropped();
    void clientVanishingMidCommand();
    void vanishedClientsWaitingCommandsAreForgotten();
    void setsOfOneKindReplaced_data();
    void setsOfOneKindReplaced();
    void quitClosesTheConnection();
    void portInUseSaysWhy();
    void settingsChooseWhereToListen_data();
    void settingsChooseWhereToListen();

  private:
    quint16 listen();

    std::unique_ptr<FakeRig> m_rig;
    std::unique_ptr<RigServer> m_server;
};

void TestRigServer::init() {
    m_rig = std::make_unique<FakeRig>(ReportingRig());
    m_server = std::make_unique<RigServer>(*m_rig);
}

void TestRigServer::cleanup() {
    m_server.reset();
    m_rig.reset();
}

quint16 TestRigServer::listen() {
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen: %s", qPrintable(m_server->errorString()));
    return m_server->port();
}

void TestRigServer::answersOverTheNetwork_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("get") << QByteArray("f\n") << QByteArray("14074000\n");
    QTest::newRow("set") << QByteArray("F 7074000\n") << QByteArray("RPRT 0\n");
    QTest::newRow("extended") << QByteArray("+\\get_mode\n")
                              << QByteArray("get_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n");
    QTest::newRow("several on a line") << QByteArray("v s\n") << QByteArray("VFOA\n0\nVFOA\n");
    QTest::newRow("several lines at once")
        << QByteArray("f\ne\n\\get_powerstat\n") << QByteArray("14074000\n1\n1\n");
    QTest::newRow("carriage return line ends") << QByteArray("f\r\n") << QByteArray("14074000\n");
    QTest::newRow("bare CR ends a line")
        << QByteArray("f\rm\r") << QByteArray("14074000\nUSB\n2400\n");
    QTest::newRow("CR, LF, CR LF mixed")
        << QByteArray("f\re\nv\r\n") << QByteArray("14074000\n1\nVFOA\n");
    QTest::newRow("lock mode") << QByteArray("\\get_lock_mode\n") << QByteArray("0\nRPRT 0\n");
    QTest::newRow("unknown backslash command")
        << QByteArray("+\\stream_caps\n") << QByteArray("RPRT -4\n");
    QTest::newRow("unknown") << QByteArray("\\send_dtmf 1\n") << QByteArray("RPRT -4\n");
    QTest::newRow("bad argument") << QByteArray("F 7,074\n") << QByteArray("RPRT -1\n");
    QTest::newRow("NUL bytes") << QByteArray("\0\0\n", 3) << QByteArray("RPRT -4\n");
    QTest::newRow("empty lines") << QByteArray("\n\n\nf\n") << QByteArray("14074000\n");
}

void TestRigServer::answersOverTheNetwork() {
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, answer);
    Client client(listen());
    QVERIFY(client.connected());
    client.send(sent);
    QCOMPARE(client.lines(int(answer.count('\n'))), answer);
    QTest::qWait(20);
    QCOMPARE(client.got(), QByteArray()); // nothing more follows
}

void TestRigServer::lineInPieces() {
    Client client(listen());
    QVERIFY(client.connected());
    for (const char* piece : {"F", " 70", "74", "000", "\nf", "\n"}) {
        client.send(piece);
        QTest::qWait(10);
    }
    QCOMPARE(client.lines(2), QByteArray("RPRT 0\n7074000\n"));
    QCOMPARE(m_rig->actions, QStringList{"setFrequency 7074000"});
}

void TestRigServer::twoClientsInterleave() {
    const quint16 port = listen();
    Client a(port), b(port);
    QVERIFY(a.connected());
    QVERIFY(b.connected());
    a.send("F 70");
    QTest::qWait(10);
    b.send("F 1410");
    QTest::qWait(10);
    a.send("00000\nf\n");
    QCOMPARE(a.lines(2), QByteArray("RPRT 0\n7000000\n"));
    b.send("0000\nf\n");
    QCOMPARE(b.lines(2), QByteArray("RPRT 0\n14100000\n"));
    QCOMPARE(m_rig->actions, (QStringList{"setFrequency 7000000", "setFrequency 14100000"}));

    // Both at once: each gets its own answers, in its own order.
    a.send("V VFOB\nv\nm\n");
    b.send("M CW 500\nv\n");
    QCOMPARE(a.lines(4).count('\n'), 4);
    QCOMPARE(b.lines(2).count('\n'), 2);
    QCOMPARE(m_rig->actions.mid(2).size(), 2);
    QVERIFY(m_rig->actions.contains("selectVfo B"));
    QVERIFY(m_rig->actions.contains("setMode 5 narrow"));
}

void TestRigServer::seventeenthClientRefused() {
    const quint16 port = listen();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < RigServer::kMaxClients; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        QVERIFY(clients.back()->connected());
        clients.back()->send("f\n");
        QCOMPARE(clients.back()->lines(1), QByteArray("14074000\n"));
    }
    QCOMPARE(m_server->clientCount(), RigServer::kMaxClients);

    // None has been silent long: the newcomer is told no, and nothing it sent is run.
    Client extra(port);
    QVERIFY(extra.connected());
    extra.send("F 7000000\n");
    QVERIFY(extra.closedByServer());
    QCOMPARE(extra.got(), QByteArray("RPRT -9\n"));
    QCOMPARE(m_server->clientCount(), RigServer::kMaxClients);
    QVERIFY(m_rig->actions.isEmpty());

    // The others go on; when one leaves, a newcomer is served.
    clients.front()->send("e\n");
    QCOMPARE(clients.front()->lines(1), QByteArray("1\n"));
    clients.pop_back();
    QTRY_COMPARE(m_server->clientCount(), RigServer::kMaxClients - 1);
    Client late(port);
    QVERIFY(late.connected());
    late.send("f\n");
    QCOMPARE(late.lines(1), QByteArray("14074000\n"));
}

// Sixteen connections that never send a byte do not keep a seventeenth client out: it takes
// the place of the one silent longest.
void TestRigServer::silentClientsGiveWay() {
    std::int64_t nowMs = 0;
    m_server->setClock([&nowMs] { return nowMs; });
    const quint16 port = listen();
    std::vector<std::unique_ptr<Client>> silent;
    for (int i = 0; i < RigServer::kMaxClients; ++i) {
        silent.push_back(std::make_unique<Client>(port));
        QVERIFY(silent.back()->connected());
        QTRY_COMPARE(m_server->clientCount(), i + 1);
        nowMs += 10; // the first is the one silent longest
    }
    nowMs += RigServer::kIdleReplaceMs + 1;
    Client newcomer(port);
    QVERIFY(newcomer.connected());
    newcomer.send("f\n");
    QCOMPARE(newcomer.lines(1), QByteArray("14074000\n"));
    QVERIFY(silent.front()->closedByServer());
    for (std::size_t i = 1; i < silent.size(); ++i)
        QVERIFY(silent[i]->socket().state() == QAbstractSocket::ConnectedState);
    QCOMPARE(m_server->clientCount(), RigServer::kMaxClients);
}

void TestRigServer::longLineRefusedAndDiscarded_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("answer");
    // "f" padded with blanks to the length, without its line end.
    constexpr int longest = int(RigServer::kMaxLineBytes);
    QTest::newRow("the longest taken") << longest << QByteArray("14074000\n");
    QTest::newRow("one byte more refused") << longest + 1 << QByteArray("RPRT -8\n");
    QTest::newRow("64 KiB refused") << 65536 << QByteArray("RPRT -8\n");
}

void TestRigServer::longLineRefusedAndDiscarded() {
    QFETCH(int, length);
    QFETCH(QByteArray, answer);
    Client client(listen());
    QVERIFY(client.connected());
    // A set hides at the end of the long line: refused lines send nothing.
    QByteArray line = "f" + QByteArray(length - 1, ' ');
    if (length > RigServer::kMaxLineBytes)
        line = "F 7000000" + QByteArray(length - 9, ' ');
    client.send(line + "\nv\n");
    QCOMPARE(client.lines(int(answer.count('\n')) + 1), answer + "VFOA\n");
    QVERIFY(m_rig->actions.isEmpty());
}

void TestRigServer::longLineWithoutEndRefusedOnce() {
    Client client(listen());
    QVERIFY(client.connected());
    for (int i = 0; i < 20; ++i) {
        client.send(QByteArray(500, 'F'));
        QTest::qWait(5);
    }
    QCOMPARE(client.lines(1), QByteArray("RPRT -8\n"));
    client.send("FFFF\nf\n"); // the end of the long line, then a good one
    QCOMPARE(client.lines(1), QByteArray("14074000\n"));
    QVERIFY(m_rig->actions.isEmpty());
    QCOMPARE(m_server->clientCount(), 1);
}

void TestRigServer::clientThatStopsReadingIsDropped() {
    const quint16 port = listen();
    DeafClient deaf(port);
    QVERIFY(deaf.connected());
    Client other(port);
    QVERIFY(other.connected());
    QTRY_COMPARE(m_server->clientCount(), 2);

    const QByteArray asks = QByteArray("\\dump_state\n").repeated(100);
    QDeadlineTimer deadline(30000);
    while (m_server->clientCount() == 2 && !deadline.hasExpired()) {
        deaf.push(asks);
        QTest::qWait(1);
    }
    QCOMPARE(m_server->clientCount(), 1);
    other.send("f\n");
    QCOMPARE(other.lines(1), QByteArray("14074000\n"));
}

void TestRigServer::clientVanishingMidCommand() {
    const quint16 port = listen();
    auto client = std::make_unique<Client>(port);
    QVERIFY(client->connected());
    QTRY_COMPARE(m_server->clientCount(), 1);

    // The radio's action runs the event loop while the client is gone: the action still ends,
    // its answer goes nowhere and the server forgets the client.
    struct VanishingRig : FakeRig {
        std::function<void()> during;
        void setSplitFrequency(std::int64_t hz, RigDone done) override {
            actions << "begin";
            if (during)
                during();
            FakeRig::setSplitFrequency(hz, std::move(done));
            actions << "end";
        }
    } rig;
    rig.state = m_rig->state;
    RigServer server(rig);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Client leaving(server.port());
    QVERIFY(leaving.connected());
    QTRY_COMPARE(server.clientCount(), 1);
    rig.during = [&leaving] {
        leaving.socket().abort();
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    };
    leaving.send("I 14100000\nF 7000000\n");
    QTRY_COMPARE(server.clientCount(), 0);
    QTest::qWait(50);
    // What it sent before it left may still run, as for a client that shut its sending side;
    // each command runs whole.
    QCOMPARE(rig.actions.mid(0, 3), (QStringList{"begin", "setSplitFrequency 14100000", "end"}));
    QVERIFY(rig.actions.size() == 3 || rig.actions.mid(3) == QStringList{"setFrequency 7000000"});
}

void TestRigServer::vanishedClientsWaitingCommandsAreForgotten() {
    // The client's 200 sets go out in one write; while the radio carries out the first, the
    // other 199 wait behind it, and the client vanishes: its connection is reset, as when its
    // program dies or its network goes, not shut in order. None of those 199 runs.
    m_rig->holdDone = true;
    Client leaving(listen());
    QVERIFY(leaving.connected());
    leaving.send("F 7000001\n");
    QTRY_COMPARE(m_rig->held.size(), std::size_t(1));
    QByteArray sets;
    for (int i = 2; i <= 200; ++i)
        sets += "F " + QByteArray::number(7'000'000 + i) + "\n";
    leaving.send(sets);
    QCOMPARE(leaving.socket().bytesToWrite(), 0);
    const linger reset{1, 0};
    QCOMPARE(::setsockopt(int(leaving.socket().socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                          sizeof reset),
             0);
    leaving.socket().abort();
    QTRY_COMPARE(m_server->clientCount(), 0);
    m_rig->finishHeld();
    QTest::qWait(50);
    QCOMPARE(m_rig->actions, QStringList{"setFrequency 7000001"});
}

// While the radio carries out a client's F, what it sends behind it waits: of a run of sets of
// one kind only the newest is carried out, another kind in between parts the runs, and every
// set is answered as the radio answered the one carried out for it.
void TestRigServer::setsOfOneKindReplaced_data() {
    QTest::addColumn<QByteArray>("behind");
    QTest::addColumn<QStringList>("actions"); // after the first F
    QTest::addColumn<int>("result");
    const int ok = int(RigResult::Ok);
    QTest::newRow("a run of F") << QByteArray("F 7000002\nF 7000003\nF 7000004\n")
                                << QStringList{"setFrequency 7000004"} << ok;
    QTest::newRow("F, I, F, I") << QByteArray("I 14100000\nF 7000002\nI 14100001\nF 7000003\n")
                                << QStringList{"setSplitFrequency 14100000", "setFrequency 7000002",
                                               "setSplitFrequency 14100001", "setFrequency 7000003"}
                                << ok;
    QTest::newRow("V between, V run")
        << QByteArray("F 7000002\nV VFOB\nV VFOA\nF 7000003\nF 7000004\n")
        << QStringList{"setFrequency 7000002", "selectVfo A", "setFrequency 7000004"} << ok;
    QTest::newRow("F for each VFO")
        << QByteArray("F VFOA 7000002\nF VFOB 7000003\n")
        << QStringList{"setFrequency 7000002", "setSplitFrequency 7000003"} << ok;
    QTest::newRow("the newest refused")
        << QByteArray("F 7000002\nF 7000003\n") << QStringList{"setFrequency 7000003"}
        << int(RigResult::Refused);
}

void TestRigServer::setsOfOneKindReplaced() {
    QFETCH(QByteArray, behind);
    QFETCH(QStringList, actions);
    QFETCH(int, result);
    m_rig->holdDone = true;
    Client client(listen());
    QVERIFY(client.connected());
    client.send("F 7000001\n");
    QTRY_COMPARE(m_rig->held.size(), std::size_t(1));
    client.send(behind);
    QTest::qWait(30); // read and waiting behind the first
    m_rig->setResult = RigResult(result);
    m_rig->holdDone = false;
    m_rig->finishHeld();
    const QByteArray answer =
        QByteArray("RPRT ") + QByteArray::number(RigctlCode(RigResult(result))) + "\n";
    const int sets = int(behind.count('\n')) + 1;
    QCOMPARE(client.lines(sets), answer.repeated(sets));
    QCOMPARE(m_rig->actions, QStringList{"setFrequency 7000001"} + actions);
}

// A script's "printf 'f\n' | nc host 4532": the commands sent before the client shut its side
// are carried out and answered, then the server closes.
void TestRigServer::halfClosedClientIsAnswered() {
    Client client(listen());
    QVERIFY(client.connected());
    client.send("F 7000000\nf\nm");
    QVERIFY(client.socket().waitForBytesWritten(1000) || client.socket().bytesToWrite() == 0);
    QCOMPARE(::shutdown(int(client.socket().socketDescriptor()), SHUT_WR), 0);
    QVERIFY(client.closedByServer());
    // A line the input ended in the middle of is not taken.
    QCOMPARE(client.got(), QByteArray("RPRT 0\n7000000\n"));
    QCOMPARE(m_rig->actions, QStringList{"setFrequency 7000000"});
    QTRY_COMPARE(m_server->clientCount(), 0);
}

// What was left of a line long ago is not the start of the next one.
void TestRigServer::staleLineStartIsDropped() {
    std::int64_t nowMs = 0;
    m_server->setClock([&nowMs] { return nowMs; });
    Client client(listen());
    QVERIFY(client.connected());
    client.send("F 70");
    QTest::qWait(20);
    nowMs += RigServer::kStaleLineMs + 1;
    client.send("f\n");
    QCOMPARE(client.lines(1), QByteArray("14074000\n"));
    // A line in pieces that keep coming is one line.
    client.send("F 70");
    QTest::qWait(20);
    nowMs += RigServer::kStaleLineMs - 1;
    client.send("00000\n");
    QCOMPARE(client.lines(1), QByteArray("RPRT 0\n"));
    QCOMPARE(m_rig->actions, QStringList{"setFrequency 7000000"});
}

// While the radio carries out one client's set, that client's next command waits for it and
// every other client is answered.
void TestRigServer::setHoldsOnlyItsOwnClient() {
    m_rig->holdDone = true;
    const quint16 port = listen();
    Client setter(port), reader(port);
    QVERIFY(setter.connected());
    QVERIFY(reader.connected());
    setter.send("F 7000000\nf\n");
    QTRY_COMPARE(m_rig->held.size(), std::size_t(1));
    reader.send("f\nv\n");
    QCOMPARE(reader.lines(2), QByteArray("7000000\nVFOA\n"));
    QTest::qWait(20);
    QCOMPARE(setter.got(), QByteArray());
    m_rig->finishHeld();
    QCOMPARE(setter.lines(2), QByteArray("RPRT 0\n7000000\n"));
}

// A client gone while its set is under way: the set ends and its answer goes nowhere.
void TestRigServer::vanishedClientsSetEndsQuietly() {
    m_rig->holdDone = true;
    const quint16 port = listen();
    {
        Client client(port);
        QVERIFY(client.connected());
        client.send("F 7000000\n");
        QTRY_COMPARE(m_rig->held.size(), std::size_t(1));
        client.socket().abort();
    }
    QTest::qWait(20);
    m_rig->finishHeld();
    QTRY_COMPARE(m_server->clientCount(), 0);
    Client next(port);
    QVERIFY(next.connected());
    next.send("f\n");
    QCOMPARE(next.lines(1), QByteArray("7000000\n"));
}

// A client whose last PTT set keyed the transmitter has it unkeyed when it goes, however it
// goes; one that unkeyed itself, or never keyed, is not followed by another unkey.
void TestRigServer::keyingClientLeaves_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("quits"); // else its connection is cut
    QTest::addColumn<QStringList>("actions");
    const QStringList keyedAndUnkeyed{"setPtt on", "setPtt off"};
    QTest::newRow("cut after T 1") << QByteArray("T 1\n") << false << keyedAndUnkeyed;
    // A goodbye leaves the radio keyed, as a tracker's AOS and a one-shot rigctl T 1 expect.
    QTest::newRow("quits after T 1") << QByteArray("T 1\n") << true << QStringList{"setPtt on"};
    QTest::newRow("quits after T 1, T 0")
        << QByteArray("T 1\nT 0\n") << true << QStringList{"setPtt on", "setPtt off"};
    QTest::newRow("cut after T VFOA 1") << QByteArray("T VFOA 1\n") << false << keyedAndUnkeyed;
    QTest::newRow("cut after data keying") << QByteArray("T 3\n") << false << keyedAndUnkeyed;
    QTest::newRow("cut after T 1, T 0") << QByteArray("T 1\nT 0\n") << false << keyedAndUnkeyed;
    QTest::newRow("cut after T 0, T 1") << QByteArray("T 0\nT 1\n") << false
                                        << QStringList{"setPtt off", "setPtt on", "setPtt off"};
    QTest::newRow("a refused T 1 is no key") << QByteArray("T 9\nf\n") << false << QStringList();
}

void TestRigServer::keyingClientLeaves() {
    QFETCH(QByteArray, sent);
    QFETCH(bool, quits);
    QFETCH(QStringList, actions);
    *m_rig = TransmittingRig();
    Client client(listen());
    QVERIFY(client.connected());
    client.send(sent);
    client.lines(int(sent.count('\n')));
    QTRY_COMPARE(m_server->clientCount(), 1);
    if (quits) {
        client.send("q\n");
        QVERIFY(client.closedByServer());
    } else {
        client.socket().abort();
    }
    QTRY_COMPARE(m_server->clientCount(), 0);
    QCOMPARE(m_rig->actions, actions);
    QCOMPARE(m_rig->state.transmitting, actions.size() == 1);
}

// A client that leaves while its T 1 is under way has the transmitter unkeyed after it.
void TestRigServer::keyingClientLeavesWhileItsSetIsUnderWay() {
    *m_rig = TransmittingRig();
    m_rig->holdDone = true;
    {
        Client client(listen());
        QVERIFY(client.connected());
        client.send("T 1\n");
        QTRY_COMPARE(m_rig->held.size(), std::size_t(1));
        client.socket().abort();
    }
    QTest::qWait(20);
    m_rig->finishHeld();
    QTRY_COMPARE(m_server->clientCount(), 0);
    QCOMPARE(m_rig->actions, (QStringList{"setPtt on", "setPtt off"}));
}

void TestRigServer::otherClientLeavingKeepsTheKey() {
    *m_rig = TransmittingRig();
    const quint16 port = listen();
    Client keyer(port);
    Client other(port);
    QVERIFY(keyer.connected() && other.connected());
    keyer.send("T 1\n");
    QCOMPARE(keyer.lines(1), QByteArray("RPRT 0\n"));
    other.send("t\n");
    QCOMPARE(other.lines(1), QByteArray("1\n"));
    other.socket().abort();
    QTRY_COMPARE(m_server->clientCount(), 1);
    QCOMPARE(m_rig->actions, QStringList{"setPtt on"});
    keyer.socket().abort();
    QTRY_COMPARE(m_rig->actions, (QStringList{"setPtt on", "setPtt off"}));
}

void TestRigServer::closingTheServerUnkeys() {
    *m_rig = TransmittingRig();
    Client client(listen());
    QVERIFY(client.connected());
    client.send("T 1\n");
    QCOMPARE(client.lines(1), QByteArray("RPRT 0\n"));
    m_server->close();
    QCOMPARE(m_rig->actions, (QStringList{"setPtt on", "setPtt off"}));
    QVERIFY(client.closedByServer());
}

void TestRigServer::allowListClosesOthers() {
    // This computer is always let in; a list without its network closes the rest at once.
    m_server->setAllowList({QHostAddress::parseSubnet("192.0.2.0/24")});
    QVERIFY(m_server->listen(QHostAddress::AnyIPv4, 0));
    Client local(m_server->port());
    QVERIFY(local.connected());
    local.send("f\n");
    QCOMPARE(local.lines(1), QByteArray("14074000\n"));
    QVERIFY(m_server->state().allowList);
    QVERIFY(m_server->state().beyondLoopback);
    QVERIFY(!m_server->state().warning());
}

void TestRigServer::listensOnBothFamilies() {
    ServerSettings settings;
    settings.address = "::";
    settings.port = 0;
    const QString status = StartRigServer(*m_server, settings);
    QVERIFY2(m_server->isListening(), qPrintable(status));
    for (const QHostAddress& to :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        QTcpSocket socket;
        socket.connectToHost(to, m_server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("v\n");
        QTRY_COMPARE(socket.bytesAvailable(), qint64(5));
        QCOMPARE(socket.readAll(), QByteArray("VFOA\n"));
    }
    QVERIFY(m_server->state().beyondLoopback);
    QVERIFY(m_server->state().warning()); // open to every computer, no allow-list
    settings.allow = "10.0.0.0/8 not-a-network";
    QCOMPARE(StartRigServer(*m_server, settings),
             QStringLiteral("rigctl server not running: :::0: rigctlAllow is not a network: "
                            "not-a-network"));
    QVERIFY(!m_server->isListening());
}

void TestRigServer::stateTellsTheWindow() {
    QList<RigServerState> seen;
    QObject listening;
    connect(m_server.get(), &RigServer::stateChanged, &listening,
            [&seen](const RigServerState& state) { seen << state; });
    const quint16 port = listen();
    QCOMPARE(m_server->state().text(), QStringLiteral("rigctl 127.0.0.1:%1").arg(port));
    QVERIFY(!m_server->state().warning());
    {
        Client client(port);
        QVERIFY(client.connected());
        QTRY_COMPARE(m_server->state().clients, 1);
        QCOMPARE(seen.last().text(), QStringLiteral("rigctl 127.0.0.1:%1, 1 client").arg(port));
    }
    QTRY_COMPARE(seen.last().clients, 0);
    ServerSettings off;
    off.enabled = false;
    StartRigServer(*m_server, off);
    QCOMPARE(seen.last().text(), QStringLiteral("rigctl off"));
    QVERIFY(!seen.last().warning());
}

void TestRigServer::quitClosesTheConnection() {
    Client client(listen());
    QVERIFY(client.connected());
    client.send("f\nq\nF 7000000\n");
    QVERIFY(client.closedByServer());
    QCOMPARE(client.got(), QByteArray("14074000\nRPRT 0\n"));
    QTRY_COMPARE(m_server->clientCount(), 0);
    QVERIFY(m_rig->actions.isEmpty());
}

void TestRigServer::portInUseSaysWhy() {
    const quint16 port = listen();
    RigServer second(*m_rig);
    ServerSettings settings;
    settings.port = port;
    const QString status = StartRigServer(second, settings);
    QVERIFY(!second.isListening());
    QVERIFY2(
        status.startsWith(QStringLiteral("rigctl server not running: 127.0.0.1:%1: ").arg(port)),
        qPrintable(status));
    QVERIFY2(status.contains("in use"), qPrintable(status));
    // The first one serves on.
    Client client(port);
    QVERIFY(client.connected());
    client.send("f\n");
    QCOMPARE(client.lines(1), QByteArray("14074000\n"));
}

void TestRigServer::settingsChooseWhereToListen_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("status"); // %1 stands for the port listened on
    QTest::newRow("default address") << true << "127.0.0.1" << 0 << "rigctl server on 127.0.0.1:%1";
    QTest::newRow("localhost") << true << "localhost" << 0 << "rigctl server on localhost:%1";
    QTest::newRow("all addresses, when named")
        << true << "0.0.0.0" << 0 << "rigctl server on 0.0.0.0:%1";
    QTest::newRow("off") << false << "127.0.0.1" << 4532 << "rigctl server off";
    QTest::newRow("not an address") << true << "my.host" << 4532
                                    << "rigctl server not running: my.host:4532: not an IP address";
    QTest::newRow("not a port") << true << "127.0.0.1" << 70000
                                << "rigctl server not running: 127.0.0.1:70000: not a port number";
}

void TestRigServer::settingsChooseWhereToListen() {
    QFETCH(bool, enabled);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, status);
    ServerSettings settings;
    settings.enabled = enabled;
    settings.address = address.toStdString();
    settings.port = port;
    const QString got = StartRigServer(*m_server, settings);
    QCOMPARE(got, status.contains("%1") ? status.arg(m_server->port()) : status);
    QCOMPARE(m_server->isListening(), status.startsWith("rigctl server on"));
}

QTEST_GUILESS_MAIN(TestRigServer)
#include "test_rig_server.moc"
