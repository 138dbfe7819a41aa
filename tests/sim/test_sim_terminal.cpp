// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator started from a terminal, as the README's try-it line starts it: in the
// background (orvex3-civ-sim --link /tmp/radio &) it keeps running and answering, leaves the
// terminal alone and writes its wire log only to the --log file; in the foreground it takes the
// operator's commands from the terminal. The terminal is a real pseudo-terminal whose session
// this test sets up: the simulator's process group is in its background, or its foreground.
#include "tests/platform/pty_pair.h"
#include "tests/sim/pty_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A terminal session with the simulator in it. The session leader holds the terminal; the
// simulator runs in a process group of its own, the terminal's foreground one only when asked.
class TerminalSession {
  public:
    TerminalSession(const std::vector<std::string>& args, bool foreground) {
        if (!m_pty.isValid()) {
            return;
        }
        std::vector<std::string> argv{CIV_SIM_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) {
            pointers.push_back(arg.data());
        }
        pointers.push_back(nullptr);
        const std::string device = m_pty.device();
        int pidPipe[2];
        if (::pipe(pidPipe) != 0) {
            return;
        }
        m_leader = ::fork();
        if (m_leader == 0) {
            // Only async-signal-safe calls until exec.
            ::setsid();
            const int tty = ::open(device.c_str(), O_RDWR); // becomes the controlling terminal
            const pid_t sim = ::fork();
            if (sim == 0) {
                ::setpgid(0, 0);
                if (foreground) {
                    ::signal(SIGTTOU, SIG_IGN);
                    ::tcsetpgrp(tty, ::getpgrp());
                    ::signal(SIGTTOU, SIG_DFL);
                }
                ::dup2(tty, 0);
                ::dup2(tty, 1);
                ::dup2(tty, 2);
                ::execv(pointers[0], pointers.data());
                ::_exit(127);
            }
            [[maybe_unused]] const ssize_t sent = ::write(pidPipe[1], &sim, sizeof sim);
            int status = 0;
            ::waitpid(sim, &status, WUNTRACED);
            while (WIFSTOPPED(status)) {
                // Stopped (by a read from the background): say so by the exit status.
                ::kill(sim, SIGKILL);
                ::waitpid(sim, &status, 0);
                ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(pidPipe[1]);
        if (::read(pidPipe[0], &m_sim, sizeof m_sim) != sizeof m_sim) {
            m_sim = -1;
        }
        ::close(pidPipe[0]);
    }

    ~TerminalSession() {
        if (m_sim > 0) {
            ::kill(m_sim, SIGKILL);
        }
        if (m_leader > 0) {
            ::waitpid(m_leader, nullptr, 0);
        }
    }

    bool started() const { return m_leader > 0 && m_sim > 0; }
    // What the terminal shows, within waitMs of silence.
    QByteArray screen(int waitMs = 300) {
        const std::vector<std::uint8_t> bytes = DrainMaster(m_pty.master(), waitMs);
        m_shown += QByteArray(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
        return m_shown;
    }
    void type(const QByteArray& line) {
        [[maybe_unused]] const ssize_t n = ::write(m_pty.master(), line.data(), line.size());
    }
    // The state letter of /proc/<pid>/stat: 'T' for a stopped process.
    char state() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_sim));
        if (!stat.open(QIODevice::ReadOnly)) {
            return '?';
        }
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close >= 0 && close + 2 < text.size() ? text.at(close + 2) : '?';
    }

  private:
    PtyPair m_pty;
    pid_t m_leader = -1;
    pid_t m_sim = -1;
    QByteArray m_shown;
};

const QByteArray kReadFrequency = QByteArray::fromHex("FEFE48E003FD");

} // namespace

class TestSimTerminal : public QObject {
    Q_OBJECT
  private slots:
    void inTheBackground_data();
    void inTheBackground();
    void inTheForegroundTakesCommands();
};

void TestSimTerminal::inTheBackground_data() {
    QTest::addColumn<bool>("withLog");
    QTest::newRow("with --log") << true;
    QTest::newRow("without a log") << false;
}

void TestSimTerminal::inTheBackground() {
    QFETCH(bool, withLog);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("radio"));
    const QString log = dir.filePath(QStringLiteral("wire.log"));
    std::vector<std::string> args{"--link", link.toStdString()};
    if (withLog) {
        args.insert(args.end(), {"--log", log.toStdString()});
    }
    TerminalSession session(args, false);
    QVERIFY(session.started());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(link), 5000);
    // It goes on answering where a read of the terminal would have stopped it.
    PtyClient client;
    QVERIFY(client.open(link));
    const QByteArray answer = client.exchange(kReadFrequency, 6 + 11);
    QCOMPARE(answer.size(), 6 + 11);
    QVERIFY2(session.state() != 'T', "stopped");
    // The terminal shows the device line and nothing of the wire.
    const QByteArray shown = session.screen();
    QCOMPARE(shown.count('\n'), 1);
    QVERIFY2(shown.startsWith("/dev/pts/"), shown.constData());
    if (withLog) {
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray logged = file.readAll();
        QVERIFY2(logged.contains(" rx FE FE 48 E0 03 FD"), logged.constData());
    }
    // Typed at the terminal while it is in the background: not taken (the terminal keeps it).
    session.type("off\n");
    QTest::qWait(300);
    QCOMPARE(client.exchange(kReadFrequency, 6 + 11).size(), 6 + 11);
}

void TestSimTerminal::inTheForegroundTakesCommands() {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("radio"));
    TerminalSession session({"--link", link.toStdString()}, true);
    QVERIFY(session.started());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(link), 5000);
    session.type("state\n");
    QTRY_VERIFY_WITH_TIMEOUT(session.screen(100).contains("model=IC-706"), 5000);
}

QTEST_GUILESS_MAIN(TestSimTerminal)
#include "test_sim_terminal.moc"
