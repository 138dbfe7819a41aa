// SPDX-License-Identifier: GPL-3.0-or-later
// What the radio reports while it is on VFO B stays VFO B's once the program is back on VFO A:
// the dial and the mode turned on the simulated radio there, and, on a line slow enough that an
// answer comes after the program has switched VFOs, the answers to the reads sent on VFO B. A
// raw rigctl client then reads both VFOs.

#include "platform/pause.h"
#include "platform/settings.h"
#include "tests/support/rigctl_socket.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

#include <memory>

namespace {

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

} // namespace

class TestVfoBReports : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void cleanup() { CloseWindowThenSimulator(m_fixture, m_sim); }
    void reportsOnVfoB_data();
    void reportsOnVfoB();

  private:
    bool openWindow(const QString& model, const std::string& row, const QString& baud,
                    int baudIndex);
    // Until the worker has nothing to do and the radio has sent nothing new for a while.
    void settle();

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    quint16 m_port = 0;
};

bool TestVfoBReports::openWindow(const QString& model, const std::string& row, const QString& baud,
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

void TestVfoBReports::settle() {
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->session().isIdle(), 10000);
    qsizetype seen = -1;
    for (int round = 0; round < 50 && m_sim->frames().size() != seen; ++round) {
        seen = m_sim->frames().size();
        QTest::qWait(200);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->session().isIdle(), 10000);
}

// Each row: the radio and its line, what its operator does while the program has it on VFO B
// (empty: nothing, the program switching to B and straight back to A without waiting for the
// answers), and f and m of VFO A, then of VFO B, once the program is back on A. The simulator
// starts with VFO A on 14.2 MHz USB and VFO B on 7.05 MHz LSB; the IC-706 has no read of VFO B
// but switching to it.
void TestVfoBReports::reportsOnVfoB_data() {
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

void TestVfoBReports::reportsOnVfoB() {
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

QTEST_MAIN(TestVfoBReports)
#include "test_vfo_b_reports.moc"
