// SPDX-License-Identifier: GPL-3.0-or-later
// The login gate's clock, on times the test gives: 30 s from the connection's start, and again
// from a login withdrawn; and the keying rule for clients from another computer.

#include "server/rigctl_gate.h"
#include "server/rigctl_secret.h"

#include <QTest>

namespace {

const std::string kSecret = *RigctlSecretOf("abc");

RigctlCommand Parsed(const std::string& line) {
    return ParseRigctlLine(line).front();
}

} // namespace

class TestRigctlGate : public QObject {
    Q_OBJECT

  private slots:
    void thirtySecondsFromTheStart_data();
    void thirtySecondsFromTheStart();
    void withdrawnLoginStartsTheTimeAgain();
    void keyingRule_data();
    void keyingRule();
};

void TestRigctlGate::thirtySecondsFromTheStart_data() {
    QTest::addColumn<qint64>("at");
    QTest::addColumn<bool>("open");
    QTest::newRow("at once") << qint64(1000) << true;
    QTest::newRow("just before") << qint64(1000 + 29'999) << true;
    QTest::newRow("at 30 s") << qint64(1000 + 30'000) << false;
    QTest::newRow("long after") << qint64(1000 + 600'000) << false;
}

// Even the secret itself comes too late once the time is up.
void TestRigctlGate::thirtySecondsFromTheStart() {
    QFETCH(qint64, at);
    QFETCH(bool, open);
    RigctlGate gate({kSecret}, 1000);
    QCOMPARE(gate.deadlineMs(), 1000 + kRigctlLoginMs);
    const auto decision = gate.check(Parsed("\\password " + kSecret), at);
    QCOMPARE(decision.verdict, open ? RigctlGate::Verdict::Answer : RigctlGate::Verdict::Close);
    QCOMPARE(gate.loggedIn(), open);
    QCOMPARE(decision.event, open ? RigctlGate::Event::LoggedIn : RigctlGate::Event::TimeUp);
}

void TestRigctlGate::withdrawnLoginStartsTheTimeAgain() {
    RigctlGate gate({kSecret}, 0);
    QVERIFY(gate.check(Parsed("\\password " + kSecret), 10'000).event ==
            RigctlGate::Event::LoggedIn);
    // Logged in, the start's time no longer counts.
    QCOMPARE(gate.check(Parsed("f"), 100'000).verdict, RigctlGate::Verdict::Run);
    const auto withdrawn =
        gate.check(Parsed("\\password 900150983cd24fb0d6963f7d28e17f73"), 200'000);
    QCOMPARE(withdrawn.event, RigctlGate::Event::LoginWithdrawn);
    QCOMPARE(withdrawn.answer, std::string("RPRT -19\n"));
    QVERIFY(!gate.loggedIn());
    QCOMPARE(gate.deadlineMs(), 200'000 + kRigctlLoginMs);
    QCOMPARE(gate.failures(), 1);
    QCOMPARE(gate.check(Parsed("f"), 229'999).verdict, RigctlGate::Verdict::Answer);
    QCOMPARE(gate.check(Parsed("\\chk_vfo"), 230'000).verdict, RigctlGate::Verdict::Close);
}

void TestRigctlGate::keyingRule_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("refused");
    QTest::newRow("T 1") << "T 1" << true;
    QTest::newRow("microphone") << "T 2" << true;
    QTest::newRow("data") << "T 3" << true;
    QTest::newRow("long name, a VFO") << "\\set_ptt VFOA 1" << true;
    QTest::newRow("unkeying") << "T 0" << false;
    QTest::newRow("malformed goes on to its own answer") << "T x" << false;
    QTest::newRow("reading") << "t" << false;
    QTest::newRow("tuning") << "F 7074000" << false;
}

// Without a login to make, a client that may not key still runs everything else.
void TestRigctlGate::keyingRule() {
    QFETCH(QString, line);
    QFETCH(bool, refused);
    RigctlGateRules rules;
    rules.mayKey = false;
    RigctlGate gate(rules, 0);
    const auto decision = gate.check(Parsed(line.toStdString()), 0);
    QCOMPARE(decision.verdict, refused ? RigctlGate::Verdict::Answer : RigctlGate::Verdict::Run);
    if (refused) {
        QCOMPARE(decision.answer, std::string("RPRT -19\n"));
        QCOMPARE(decision.event, RigctlGate::Event::KeyingRefused);
    }
    QCOMPARE(gate.failures(), 0);
}

QTEST_APPLESS_MAIN(TestRigctlGate)
#include "test_rigctl_gate.moc"
