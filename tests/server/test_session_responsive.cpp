// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its server stay responsive while the radio worker sends: against the simulator,
// with real pauses, a second rigctl client asks "f" every few milliseconds during each operation
// and is answered at once; a timer of the window fires during a station tune; a network set never
// raises a dialog.

#include "platform/pause.h"
#include "radio/radio_session.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Longest wait allowed for an answer while an operation runs: 50 ms, or 100 ms in the sanitizer
// runs, which slow every thread several times over. A window thread that sleeps through the
// operation's pauses keeps a client waiting 120 ms or more (the shortest sequence); a free one
// answers within a few milliseconds, but on a loaded machine with two cores the test's threads
// wait their turn for the processor too (25 ms seen). The bench measures the figure itself
// against its much tighter target.
double LongestAnswerMs() {
    const bool sanitized =
        qEnvironmentVariableIsSet("ASAN_OPTIONS") || qEnvironmentVariableIsSet("TSAN_OPTIONS");
    return sanitized ? 100.0 : 50.0;
}

using Clock = std::chrono::steady_clock;

struct Answer {
    Clock::time_point asked;
    double waitMs;
};

// A second client on its own thread: "f" every 5 ms, each answer's wait kept.
class Poller {
  public:
    explicit Poller(quint16 port) : m_thread([this, port] { run(port); }) {}
    ~Poller() {
        m_stop = true;
        m_thread.join();
    }
    bool connected() const { return m_connected; }
    // The answers to requests made from `from` to `to`.
    std::vector<Answer> between(Clock::time_point from, Clock::time_point to) const {
        std::lock_guard lock(m_mutex);
        std::vector<Answer> found;
        for (const Answer& answer : m_answers)
            if (answer.asked >= from && answer.asked <= to)
                found.push_back(answer);
        return found;
    }

  private:
    void run(quint16 port) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        m_connected = socket.waitForConnected(5000);
        while (m_connected && !m_stop) {
            const auto asked = Clock::now();
            socket.write("f\n");
            QByteArray reply;
            while (!reply.endsWith('\n') && socket.waitForReadyRead(2000))
                reply += socket.readAll();
            const double waitMs =
                std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            {
                std::lock_guard lock(m_mutex);
                m_answers.push_back({asked, reply.endsWith('\n') ? waitMs : 1e9});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    mutable std::mutex m_mutex;
    std::vector<Answer> m_answers;
    std::thread m_thread;
};

// A client that sends lines and does not wait for their answers (another program's sets). The
// server takes a connection's commands one after another, so the session is idle for a moment
// between two of them: an operation of a client's has ended only once every line is answered.
struct Sent {
    QTcpSocket* socket;
    qsizetype lines;
};
std::vector<Sent> sentLines;

void SendLines(quint16 port, const QByteArray& lines) {
    auto* socket = new QTcpSocket(qApp);
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (socket->waitForConnected(5000)) {
        socket->write(lines);
        sentLines.push_back({socket, lines.count('\n')});
    }
}

// Every line a client sent has its answer; the answers stay unread for the next look.
bool AllAnswered() {
    return std::all_of(sentLines.begin(), sentLines.end(), [](const Sent& sent) {
        return sent.socket->peek(sent.socket->bytesAvailable()).count('\n') >= sent.lines;
    });
}

// Runs the window's own event loop (QTest's waits sleep between their passes) until done() says
// so, or for timeoutMs.
void RunEventLoop(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestSessionResponsive : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersDuringEachOperation_data();
    void answersDuringEachOperation();
    void timerFiresDuringStationTune();
    void networkSetRaisesNoDialog();

  private:
    bool openWindow();
    // Runs the action and waits, with the event loop going, until the worker has done what it
    // started; returns when it began.
    Clock::time_point runAndWait(const std::function<void()>& action);

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    COrvex3Dlg* m_window = nullptr;
    quint16 m_port = 0;
};

// One window on one simulator for every case: each starts from where the one before left the
// radio.
void TestSessionResponsive::initTestCase() {
    UseTemporarySettings();
    m_sim = std::make_unique<SimRadio>();
    QVERIFY(m_sim->start());
    ClearSettings();
    SaveConnectionToSim(m_sim->device());
    QVERIFY(openWindow());
}

void TestSessionResponsive::cleanupTestCase() {
    CloseWindowThenSimulator(m_fixture, m_sim);
}

bool TestSessionResponsive::openWindow() {
    m_fixture = std::make_unique<WindowFixture>();
    SetPauseHook({}); // real pauses, on the worker
    m_fixture->writeStationFile(
        {QString::fromLatin1(Station("Repeater", " 145.62500 ", "FM  ", "  ", "1000"))});
    m_window = &m_fixture->open(WindowFixture::Link::FromSettings);
    m_fixture->session().setWaitForOperations(false);
    if (!QTest::qWaitFor([this] { return m_window->m_edtFrequency.text() == "14.200000"; }, 5000))
        return false;
    m_port = m_fixture->startServer();
    return m_port != 0;
}

Clock::time_point TestSessionResponsive::runAndWait(const std::function<void()>& action) {
    RadioSession& session = m_fixture->session();
    RunEventLoop([] { return false; }, 50); // the poller is well under way
    const auto began = Clock::now();
    action();
    // A client's commands reach the session on a later pass of the event loop.
    RunEventLoop([] { return false; }, 20);
    RunEventLoop([&session] { return AllAnswered() && session.isIdle(); }, 20000);
    sentLines.clear();
    return began;
}

void TestSessionResponsive::answersDuringEachOperation_data() {
    QTest::addColumn<std::function<void(COrvex3Dlg&, quint16)>>("operation");
    using Op = std::function<void(COrvex3Dlg&, quint16)>;

    QTest::newRow("station tune (FM, Other offset)")
        << Op([](COrvex3Dlg& w, quint16) { DoubleClickEntry(w, 0); });
    QTest::newRow("SatTrack on") << Op([](COrvex3Dlg& w, quint16) {
        w.m_chkSplit.setChecked(true);
        w.m_chkSatTrack.setEnabled(true);
        QTest::mouseClick(&w.m_chkSatTrack, Qt::LeftButton);
    });
    QTest::newRow("-600") << Op(
        [](COrvex3Dlg& w, quint16) { QTest::mouseClick(&w.m_rbMinus600, Qt::LeftButton); });
    QTest::newRow("+600") << Op(
        [](COrvex3Dlg& w, quint16) { QTest::mouseClick(&w.m_rbPlus600, Qt::LeftButton); });
    QTest::newRow("-100") << Op(
        [](COrvex3Dlg& w, quint16) { QTest::mouseClick(&w.m_rbMinus100, Qt::LeftButton); });
    QTest::newRow("memory recall") << Op([](COrvex3Dlg& w, quint16) {
        w.m_edtMemory.setFocus();
        w.m_edtMemory.setText(QStringLiteral("5"));
        QTest::keyClick(&w.m_edtMemory, Qt::Key_Return);
    });
    QTest::newRow("A=B") << Op(
        [](COrvex3Dlg& w, quint16) { QTest::mouseClick(&w.m_btnAEqualsB, Qt::LeftButton); });
    QTest::newRow("Simplex") << Op(
        [](COrvex3Dlg& w, quint16) { QTest::mouseClick(&w.m_rbSimplex, Qt::LeftButton); });
    QTest::newRow("right-button hold") << Op([](COrvex3Dlg& w, quint16) {
        w.OnControlHoldBegan();
        w.OnControlHoldEnded();
    });
    QTest::newRow("VFO A/B") << Op(
        [](COrvex3Dlg& w, quint16) { QTest::mouseClick(&w.m_btnVfo, Qt::LeftButton); });
    QTest::newRow("typed frequency, VFO B at an offset") << Op([](COrvex3Dlg& w, quint16) {
        QTest::mouseClick(&w.m_rbPlus600, Qt::LeftButton);
        w.m_edtFrequency.setFocus();
        w.m_edtFrequency.setText(QStringLiteral("7.074"));
        QTest::keyClick(&w.m_edtFrequency, Qt::Key_Return);
    });
    QTest::newRow("another client's F")
        << Op([](COrvex3Dlg&, quint16 port) { SendLines(port, "F 7074000\n"); });
    QTest::newRow("another client's V")
        << Op([](COrvex3Dlg&, quint16 port) { SendLines(port, "V VFOB\n"); });
    QTest::newRow("another client's X")
        << Op([](COrvex3Dlg&, quint16 port) { SendLines(port, "X USB 0\n"); });
    QTest::newRow("another client's E 5")
        << Op([](COrvex3Dlg&, quint16 port) { SendLines(port, "E 5\n"); });
    QTest::newRow("another client's 50 pipelined F") << Op([](COrvex3Dlg&, quint16 port) {
        QByteArray lines;
        for (int i = 0; i < 50; ++i)
            lines += "F " + QByteArray::number(7'074'000 + 10 * i) + "\n";
        SendLines(port, lines);
    });
}

void TestSessionResponsive::answersDuringEachOperation() {
    QFETCH(std::function<void(COrvex3Dlg&, quint16)>, operation);
    Poller poller(m_port);
    const auto began = runAndWait([&] { operation(*m_window, m_port); });
    const auto ended = Clock::now();
    QVERIFY(poller.connected());

    const std::vector<Answer> answers = poller.between(began, ended);
    double longest = 0.0;
    for (const Answer& answer : answers)
        longest = std::max(longest, answer.waitMs);
    qInfo("%zu answers during the operation, the longest after %.1f ms", answers.size(), longest);
    // Every operation runs for 100 ms or more on the wire: the client was answered throughout.
    QVERIFY2(answers.size() >= 3, "the client was not answered while the operation ran");
    QVERIFY2(longest < LongestAnswerMs(), qPrintable(QString::number(longest)));
}

void TestSessionResponsive::timerFiresDuringStationTune() {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();
    const qsizetype from = m_sim->frames().size();
    runAndWait([this] { DoubleClickEntry(*m_window, 0); });
    // The tune's sequence holds 600 ms of pauses, so a free window sees dozens of ticks.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_sim->indexOfFrame(QByteArray::fromHex("FEFE48E00F01FD"), true, from) >= 0, 5000);
}

// The memory field holds no channel, so a handler that reads the controls would warn; a client's
// set goes to the radio without a word on the screen.
void TestSessionResponsive::networkSetRaisesNoDialog() {
    m_window->m_edtMemory.setText(QStringLiteral("x"));
    const qsizetype from = m_sim->frames().size();
    runAndWait([this] { SendLines(m_port, "F 7074000\nE 5\n"); });
    QTRY_VERIFY_WITH_TIMEOUT(
        m_sim->indexOfFrame(QByteArray::fromHex("FEFE48E00500400707 00FD"), true, from) >= 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_sim->indexOfFrame(QByteArray::fromHex("FEFE48E00AFD"), true, from) >= 0, 5000);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(top == m_window || !top->isVisible(), qPrintable(top->objectName()));
}

QTEST_MAIN(TestSessionResponsive)
#include "test_session_responsive.moc"
