// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's other controls through the network server: Hamlib's NET rigctl client against the
// window on the simulator's IC-7300, and on its IC-706, which has none of them.

#include "platform/pause.h"
#include "platform/settings.h"
#include "server/rigctl_answer.h"
#include "server/session_rig_control.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Waits until the radio has had nothing new for a while, so that what the window sent before
// (the opening, the first reading of the controls) is all in the log.
void Settle(const SimRadio& sim) {
    qsizetype seen = -1;
    for (int round = 0; round < 50 && sim.frames().size() != seen; ++round) {
        seen = sim.frames().size();
        QTest::qWait(300);
    }
}

// What rigctl printed after "Key: " anywhere on a line, in order.
QStringList Printed(const QString& output, const QString& key) {
    QStringList found;
    const QRegularExpression pattern(QRegularExpression::escape(key) + QStringLiteral(": (\\S+)"));
    for (const auto& match : pattern.globalMatch(output))
        found << match.captured(1);
    return found;
}

// The frames the radio received since from whose command is one of these.
QStringList FramesWith(const SimRadio& sim, qsizetype from, const QStringList& commands) {
    QStringList found;
    for (const QString& frame : sim.receivedHex(from))
        if (commands.contains(frame.mid(12, 2)))
            found << frame;
    return found;
}

} // namespace

class TestControlsSim : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void rfPowerSetThenRead();
    void xitOnWithOffset();
    void copyAndExchange();
    void powerConversions();
    void readAfterTheRadiosOwnChange();
    void refusedControlIsNotAskedAgain();
    void ic706GetsNoNewFrame();

  private:
    // The window on the simulator (extra args pick the radio), its first reading done, with its
    // server on a free port.
    bool openWindow(const QStringList& simArgs, const std::string& radioRow, int baudIndex);
    bool openIc7300() { return openWindow({"--model", "IC-7300"}, "94   -   IC-7300", 4); }

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    quint16 m_port = 0;
};

void TestControlsSim::initTestCase() {
    UseTemporarySettings();
}

void TestControlsSim::cleanup() {
    CloseWindowThenSimulator(m_fixture, m_sim);
}

bool TestControlsSim::openWindow(const QStringList& simArgs, const std::string& radioRow,
                                 int baudIndex) {
    m_sim = std::make_unique<SimRadio>(simArgs);
    if (!m_sim->start())
        return false;
    ClearSettings();
    WriteProfileInt(kSettingsSection, "meters", 0); // a quiet line between the client's frames
    SaveConnectionToSim(m_sim->device(), radioRow, baudIndex);
    m_fixture = std::make_unique<WindowFixture>();
    SetPauseHook({}); // real pauses: the simulator paces its answers
    COrvex3Dlg& w = m_fixture->open(WindowFixture::Link::FromSettings);
    if (!QTest::qWaitFor([&w] { return !w.m_edtFrequency.text().isEmpty(); }, 5000))
        return false;
    if (!QTest::qWaitFor([this] { return ControlsFirstReadDone(m_fixture->session()); }, 10000))
        return false;
    Settle(*m_sim);
    m_port = m_fixture->startServer();
    return m_port != 0;
}

// Set, then read back: the read answers from the acknowledged set, without asking again.
void TestControlsSim::rfPowerSetThenRead() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openIc7300());
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"L RFPOWER 0.5", "l RFPOWER"}, 300);

    // 0.5 of 255 is 128 on the radio's scale, which reads back as 128/255.
    QCOMPARE(Printed(out, "Level Value"), QStringList{"0.501961"});
    QCOMPARE(m_sim->receivedHex(mark), QStringList{"FE FE 94 E0 14 0A 01 28 FD"});
    QCOMPARE(m_sim->stateFields().value("txpower"), QStringLiteral("128"));
    QCOMPARE(m_fixture->session().status().controls[ControlSlot(Control::RfPower)], 128);
}

// A logger's quick split: XIT on, then the offset.
void TestControlsSim::xitOnWithOffset() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openIc7300());
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"U XIT 1", "Z 500", "z", "u XIT"}, 300);

    QCOMPARE(Printed(out, "XIT"), QStringList{"500"});
    QCOMPARE(Printed(out, "Func Status"), QStringList{"1"});
    QCOMPARE(m_sim->receivedHex(mark),
             (QStringList{"FE FE 94 E0 21 02 01 FD", "FE FE 94 E0 21 00 00 05 00 FD"}));
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("xit"), QStringLiteral("1"));
    QCOMPARE(state.value("offset"), QStringLiteral("500"));
}

// G CPY is the A=B button: the same frames; G XCHG the radio's swap, then frequency and mode
// read back.
void TestControlsSim::copyAndExchange() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openIc7300());
    COrvex3Dlg& w = m_fixture->window();
    qsizetype mark = m_sim->frames().size();
    HamlibClient::run(m_port, {"G CPY"}, 400);
    Settle(*m_sim);
    const QStringList copied = m_sim->receivedHex(mark);
    QCOMPARE(copied.value(0), QStringLiteral("FE FE 94 E0 07 A0 FD"));
    QCOMPARE(m_sim->stateFields().value("b.freq"), QStringLiteral("14.200000"));
    mark = m_sim->frames().size();
    QTest::mouseClick(&w.m_btnAEqualsB, Qt::LeftButton);
    Settle(*m_sim);
    QCOMPARE(m_sim->receivedHex(mark), copied);

    m_sim->send("dial 7.1");
    Settle(*m_sim);
    mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"G XCHG", "f"}, 400);
    QCOMPARE(m_sim->receivedHex(mark), (QStringList{"FE FE 94 E0 07 B0 FD", "FE FE 94 E0 03 FD",
                                                    "FE FE 94 E0 04 FD", "FE FE 94 E0 1A 06 FD"}));
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("a.freq"), QStringLiteral("14.200000"));
    QCOMPARE(state.value("b.freq"), QStringLiteral("7.100000"));
    QCOMPARE(HamlibClient::values(out, "Frequency"), QStringList{"14200000"});
    QTRY_COMPARE(w.m_edtFrequency.text(), QStringLiteral("14.200000"));
}

// From the IC-7300's rated 100 W; nothing goes to the radio.
void TestControlsSim::powerConversions() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openIc7300());
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(
        m_port, {"\\power2mW 0.5 14074000 USB", "\\mW2power 25000 14074000 USB"}, 300);
    QCOMPARE(Printed(out, "Power mW"), QStringList{"50000"});
    QCOMPARE(Printed(out, "Power [0.0..1.0]"), QStringList{"0.250000"});
    QCOMPARE(m_sim->receivedHex(mark), QStringList{});
}

// The radio does not report a knob turned on it: a value more than a second old is asked again.
void TestControlsSim::readAfterTheRadiosOwnChange() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openIc7300());
    QCOMPARE(m_fixture->session().status().controls[ControlSlot(Control::AfGain)], 100);
    QCOMPARE(m_sim->send("control af 200"), QStringLiteral("ok"));
    QTest::qWait(1100);
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"l AF"}, 300);
    QCOMPARE(Printed(out, "Level Value"), QStringList{"0.784314"});
    QCOMPARE(m_sim->receivedHex(mark), QStringList{"FE FE 94 E0 14 01 FD"});
    QCOMPARE(m_fixture->session().status().controls[ControlSlot(Control::AfGain)], 200);
}

// Refused at the first reading (FA): answered as not available, and never asked again.
void TestControlsSim::refusedControlIsNotAskedAgain() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    m_sim = std::make_unique<SimRadio>(QStringList{"--model", "IC-7300"});
    QVERIFY(m_sim->start());
    QCOMPARE(m_sim->send("control refuse nb"), QStringLiteral("ok"));
    ClearSettings();
    WriteProfileInt(kSettingsSection, "meters", 0);
    SaveConnectionToSim(m_sim->device(), "94   -   IC-7300");
    m_fixture = std::make_unique<WindowFixture>();
    SetPauseHook({});
    COrvex3Dlg& w = m_fixture->open(WindowFixture::Link::FromSettings);
    QVERIFY(QTest::qWaitFor([&w] { return !w.m_edtFrequency.text().isEmpty(); }, 5000));
    QVERIFY(QTest::qWaitFor([this] { return ControlsFirstReadDone(m_fixture->session()); }, 10000));
    Settle(*m_sim);
    QCOMPARE(FramesWith(*m_sim, 0, {"16"}).count("FE FE 94 E0 16 22 FD"), 1);
    QVERIFY(m_fixture->session().status().controlRefused[ControlSlot(Control::NoiseBlanker)]);
    m_port = m_fixture->startServer();
    QVERIFY(m_port != 0);
    QTest::qWait(1100);
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port, {"u NB", "U NB 1", "u NR"}, 300);
    // rigctl words RPRT -11 as "Feature not available".
    QVERIFY2(out.contains(QStringLiteral("get_func: error")) &&
                 out.contains(QStringLiteral("set_func: error")) &&
                 out.contains(QStringLiteral("Feature not available")),
             qPrintable(out));
    QCOMPARE(Printed(out, "Func Status"), QStringList{"0"});
    QCOMPARE(m_sim->receivedHex(mark), QStringList{"FE FE 94 E0 16 40 FD"});
}

// The IC-706 has none of these: every command answers not available and the radio hears
// nothing new.
void TestControlsSim::ic706GetsNoNewFrame() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openWindow({}, "48   -   IC-706", 4));
    const QStringList newCommands{"11", "14", "16", "21"};
    QCOMPARE(FramesWith(*m_sim, 0, newCommands), QStringList{});
    const qsizetype mark = m_sim->frames().size();
    const QString out = HamlibClient::run(m_port,
                                          {"l AF", "L RFPOWER 0.5", "u NB", "U XIT 1", "Z 500", "z",
                                           "j", "G XCHG", "\\power2mW 0.5 14074000 USB"},
                                          200);
    QVERIFY(!out.isEmpty());
    // Only what the window's own buttons do: A=B and the VFO button.
    SessionRigControl rig(m_fixture->session());
    const std::string state = RigctlDumpState(rig.limits());
    QVERIFY(state.find("vfo_ops=0x1001\n") != std::string::npos);
    QVERIFY(state.find("\n0\n0\n0\n0\n0\n0\n0x0\n0x0\n") != std::string::npos);
    QCOMPARE(m_sim->receivedHex(mark), QStringList{});
    QCOMPARE(FramesWith(*m_sim, 0, newCommands + QStringList{"07"}).filter("B0"), QStringList{});
}

QTEST_MAIN(TestControlsSim)
#include "test_controls_sim.moc"
