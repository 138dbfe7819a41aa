// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's IC-7300 on its USB speed streaming its band scope into the window while the
// operator tunes and steps and a rigctl client keys the radio: the control frames and their
// pauses are those of a quiet line, the same as with the scope hidden.

#include "platform/pause.h"
#include "platform/settings.h"
#include "scope/scope_view.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/typing.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

#include <mutex>
#include <utility>

namespace {

// What the radio got while the controls were used: its frames in hex, and the pauses before
// them.
struct ControlRun {
    QStringList frames;
    QList<int> pauses;
    int sweepsDuring = 0; // sweeps the simulator sent meanwhile
};

// The pauses of every thread, recorded and then taken as they would be: the worker's reads the
// stream meanwhile.
class PauseRecorder {
  public:
    PauseRecorder() {
        SetPauseHook([this](int ms) {
            {
                const std::lock_guard lock(m_mutex);
                m_pauses << ms;
            }
            ThreadPause(ms);
        });
    }
    ~PauseRecorder() { SetPauseHook({}); }
    PauseRecorder(const PauseRecorder&) = delete;
    PauseRecorder& operator=(const PauseRecorder&) = delete;
    QList<int> take() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_pauses, {});
    }

  private:
    std::mutex m_mutex;
    QList<int> m_pauses;
};

int SweepsSent(const SimRadio& sim) {
    return int(sim.events().filter(QStringLiteral("scope sweep ")).size());
}

// Until the radio has received nothing new for a while (the sweeps it sends are not frames of
// the log, so a streaming line settles too).
void Settle(const SimRadio& sim) {
    qsizetype seen = -1;
    for (int round = 0; round < 30 && sim.frames().size() != seen; ++round) {
        seen = sim.frames().size();
        QTest::qWait(700);
    }
}

} // namespace

class TestScopeStreaming : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void controlFramesAsOnAQuietLine();

  private:
    ControlRun runControls(bool scopeShown);
};

ControlRun TestScopeStreaming::runControls(bool scopeShown) {
    ControlRun run;
    SimRadio sim({"--model", "IC-7300", "--baud", "115200", "--no-echo"});
    if (!sim.start())
        return run;
    ClearSettings();
    SaveConnectionToSim(sim.device(), "94   -   IC-7300", 7); // 115200
    WriteProfileInt(kSettingsSection, "meters", 0);
    WriteProfileInt(kSettingsSection, "scope", scopeShown ? 1 : 0);

    WindowFixture fixture;
    PauseRecorder pauses; // in place of the fixture's, before the connection's probe
    COrvex3Dlg& w = fixture.open(WindowFixture::Link::FromSettings);
    [&] {
        QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
    }();
    [&] { QCOMPARE(w.scopeView().isVisible(), scopeShown); }();
    if (scopeShown)
        [&] { QTRY_VERIFY_WITH_TIMEOUT(SweepsSent(sim) >= 5, 5000); }();
    // The reads of the other controls come a while after the opening, later on a loaded machine
    // than the quiet while Settle waits for.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(ControlsFirstReadDone(fixture.session()), 10000); }();
    Settle(sim);
    const quint16 port = fixture.startServer();

    const qsizetype mark = sim.frames().size();
    const int sweepsBefore = SweepsSent(sim);
    pauses.take();
    TypeInto(w.m_edtFrequency, QStringLiteral("14.074"));
    QTest::qWait(300);
    ClickUpperArrow(w.m_spinFrequency);
    QTest::qWait(300);
    const QString out = HamlibClient::run(port, {"T 1", "t", "T 0", "t"}, 300);
    Settle(sim);
    run.frames = sim.receivedHex(mark);
    run.pauses = pauses.take();
    run.sweepsDuring = SweepsSent(sim) - sweepsBefore;
    [&] { QCOMPARE(HamlibClient::values(out, "PTT"), (QStringList{"1", "0"})); }();
    w.OnQuit();
    return run;
}

// The same controls twice, with the scope hidden and then streaming at about 19 sweeps a second.
void TestScopeStreaming::controlFramesAsOnAQuietLine() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    const ControlRun quiet = runControls(false);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(quiet.sweepsDuring, 0);
    // The typed frequency, the step and the keying all went out.
    QVERIFY2(quiet.frames.contains("FE FE 94 E0 05 00 40 07 14 00 FD"),
             qPrintable(quiet.frames.join(", ")));
    QVERIFY(quiet.frames.contains("FE FE 94 E0 1C 00 01 FD"));
    QVERIFY(quiet.frames.contains("FE FE 94 E0 1C 00 00 FD"));
    QVERIFY(!quiet.pauses.isEmpty());

    const ControlRun streaming = runControls(true);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2(streaming.sweepsDuring >= 10, qPrintable(QString::number(streaming.sweepsDuring)));
    QCOMPARE(streaming.frames, quiet.frames);
    QCOMPARE(streaming.pauses, quiet.pauses);
}

QTEST_MAIN(TestScopeStreaming)
#include "test_scope_streaming.moc"
