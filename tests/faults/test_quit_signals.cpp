// SPDX-License-Identifier: GPL-3.0-or-later
// The quit signals as the program receives them: SIGTERM, SIGINT and SIGHUP arrive, from any
// thread, as received() on the thread that listens, one for each signal sent, and the handlers
// that were there before come back when the listening ends.
#include "platform/quit_signals.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace {

// Sends real signals to the test's own process and checks with QSignalSpy what QuitSignals
// reports. Listening lasts as long as the object's scope, and QTRY_COMPARE runs the event loop
// while it waits for the reports. This flag is a volatile sig_atomic_t because a signal handler
// writes it.
volatile std::sig_atomic_t g_previousHandlerRan = 0;

void PreviousHandler(int) {
    g_previousHandlerRan = 1;
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT
  private slots:
    void eachSignalIsReceived_data();
    void eachSignalIsReceived();
    void signalSentFromAnotherThread();
    void burstArrivesWhole();
    void previousHandlerComesBack();
    void oneListenerAtATime();
};

void TestQuitSignals::eachSignalIsReceived_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestQuitSignals::eachSignalIsReceived() {
    QFETCH(int, signalNumber);
    QuitSignals listening;
    // Checked before raising: the default action of each of these signals would end the test
    // process.
    QVERIFY(listening.isActive());
    QSignalSpy spy(&listening, &QuitSignals::received);
    QCOMPARE(::raise(signalNumber), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
}

void TestQuitSignals::signalSentFromAnotherThread() {
    QuitSignals listening;
    QSignalSpy spy(&listening, &QuitSignals::received);
    // kill() addresses the whole process, not the calling thread; after join() the signal has
    // certainly been sent.
    std::thread sender([] { ::kill(::getpid(), SIGTERM); });
    sender.join();
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
}

void TestQuitSignals::burstArrivesWhole() {
    QuitSignals listening;
    QSignalSpy spy(&listening, &QuitSignals::received);
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    ::raise(SIGINT);
    // No event loop ran between the three raises, so this wait must deliver all of them, in the
    // order raised.
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), int(SIGHUP));
    QCOMPARE(spy.at(1).at(0).toInt(), int(SIGTERM));
    QCOMPARE(spy.at(2).at(0).toInt(), int(SIGINT));
}

void TestQuitSignals::previousHandlerComesBack() {
    struct sigaction previous {};
    struct sigaction mine {};
    mine.sa_handler = PreviousHandler;
    sigemptyset(&mine.sa_mask);
    // Installed before the listener exists, so this is the handler it must put back; previous
    // keeps the test's starting state for the end.
    QCOMPARE(::sigaction(SIGHUP, &mine, &previous), 0);
    g_previousHandlerRan = 0;
    {
        QuitSignals listening;
        QSignalSpy spy(&listening, &QuitSignals::received);
        ::raise(SIGHUP);
        QTRY_COMPARE(spy.count(), 1);
        // While listening lasts, the earlier handler is replaced, not called as well.
        QCOMPARE(int(g_previousHandlerRan), 0);
    }
    ::raise(SIGHUP);
    // raise() returns only after the handler has run on this thread, so no wait is needed.
    QCOMPARE(int(g_previousHandlerRan), 1);
    ::sigaction(SIGHUP, &previous, nullptr);
}

void TestQuitSignals::oneListenerAtATime() {
    QuitSignals first;
    QuitSignals second;
    QVERIFY(first.isActive());
    // Built while first is alive, second stays inactive, and the signal below still reaches first.
    QVERIFY(!second.isActive());
    QSignalSpy spy(&first, &QuitSignals::received);
    ::raise(SIGTERM);
    QTRY_COMPARE(spy.count(), 1);
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "test_quit_signals.moc"
