#include "radio/send_ops.h"

#include "platform/pause.h"
#include "radio/connection.h"
#include "radio/display.h"
#include "radio/shared_state.h"
#include "tests/support/transcript.h"

#include <QtTest>

namespace {

// Keeps what the senders ask the window to show, and the VFO flag at each request.
class RecordingDisplay : public RadioDisplay {
  public:
    void ShowFrequency(const std::string& text) override {
        shown.append(QString::fromStdString(text));
    }
    void ShowVfoIndicator(int) override {}
    void SelectModeButton(int) override {}
    void SetNarrowBox(bool) override {}

    QStringList shown;
};

} // namespace

class TestSendOps : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void sendMode();
    void requestFreqAndModeAfterLongerFrame();
    void splitOn();
    void sendFrequency();
    void sendFrequencySkipsDisplayOnce();
    void programVfoB_data();
    void programVfoB();
    void programVfoBFlagsDuringSequence();
    void setVfoBFrequency();
    void addressByteFollowsRadio();
    void bytesBehindFrameStay();
    void noPortLosesFrames();
    void closedPortLosesFrames();

  private:
    RecordingDisplay m_window;
};

void TestSendOps::init() {
    ResetSharedState();
    ResetConnectionState();
    m_window.shown.clear();
}

void TestSendOps::cleanup() {
    ResetConnectionState();
}

void TestSendOps::sendMode() {
    Transcript t;
    SendMode(0x05);
    QCOMPARE(t.events(), QStringList{"FE FE 48 E0 06 05 FD"});
    QCOMPARE(g_bytesWritten, 7u);
}

void TestSendOps::requestFreqAndModeAfterLongerFrame() {
    Transcript t;
    SendFrequency(145.525, m_window);
    t.clear();
    RequestFreqAndMode();
    QCOMPARE(t.events(), (QStringList{"FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
}

void TestSendOps::splitOn() {
    Transcript t;
    SplitOn();
    QCOMPARE(t.events(), (QStringList{"P40", "FE FE 48 E0 0F 01 FD"}));
}

void TestSendOps::sendFrequency() {
    Transcript t;
    SendFrequency(145.5, m_window);
    QCOMPARE(t.events(), (QStringList{"P20", "FE FE 48 E0 05 00 00 50 45 01 FD"}));
    QCOMPARE(m_window.shown, QStringList{"145.5"});
    QCOMPARE(g_bytesWritten, 11u);
}

void TestSendOps::sendFrequencySkipsDisplayOnce() {
    Transcript t;
    g_skipFreqDisplay = 1;
    SendFrequency(7.05, m_window);
    QCOMPARE(g_skipFreqDisplay, 0);
    SendFrequency(144.39, m_window);
    QCOMPARE(m_window.shown, QStringList{"144.39"});
    QCOMPARE(t.events(), (QStringList{"P20", "FE FE 48 E0 05 00 00 05 07 00 FD", "P20",
                                      "FE FE 48 E0 05 00 00 39 44 01 FD"}));
}

void TestSendOps::programVfoB_data() {
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("modeIndex");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("FM, -600 kHz") << 145.5 << 3 << -600
                                  << QStringList{"P20",
                                                 "FE FE 48 E0 07 01 FD",
                                                 "P20",
                                                 "FE FE 48 E0 05 00 00 90 44 01 FD",
                                                 "P30",
                                                 "P30",
                                                 "FE FE 48 E0 06 05 FD",
                                                 "P20",
                                                 "FE FE 48 E0 07 00 FD"};
    QTest::newRow("USB, simplex") << 14.2 << 0 << 0
                                  << QStringList{"P20",
                                                 "FE FE 48 E0 07 01 FD",
                                                 "P20",
                                                 "FE FE 48 E0 05 00 00 20 14 00 FD",
                                                 "P30",
                                                 "P30",
                                                 "FE FE 48 E0 06 01 FD",
                                                 "P20",
                                                 "FE FE 48 E0 07 00 FD"};
    QTest::newRow("RTTY, +600 kHz") << 7.04 << 6 << 600
                                    << QStringList{"P20",
                                                   "FE FE 48 E0 07 01 FD",
                                                   "P20",
                                                   "FE FE 48 E0 05 00 00 64 07 00 FD",
                                                   "P30",
                                                   "P30",
                                                   "FE FE 48 E0 06 04 FD",
                                                   "P20",
                                                   "FE FE 48 E0 07 00 FD"};
    // No mode button selected yet: nothing to program, so no mode frame and no pauses for it.
    QTest::newRow("no mode") << 145.5 << -1 << -600
                             << QStringList{"P20", "FE FE 48 E0 07 01 FD",
                                            "P20", "FE FE 48 E0 05 00 00 90 44 01 FD",
                                            "P20", "FE FE 48 E0 07 00 FD"};
    QTest::newRow("mode index past RTTY")
        << 145.5 << 7 << 0
        << QStringList{"P20", "FE FE 48 E0 07 01 FD", "P20", "FE FE 48 E0 05 00 00 50 45 01 FD",
                       "P20", "FE FE 48 E0 07 00 FD"};
}

void TestSendOps::programVfoB() {
    QFETCH(double, mhz);
    QFETCH(int, modeIndex);
    QFETCH(int, offsetKHz);
    QFETCH(QStringList, events);

    Transcript t;
    g_offsetKHz = offsetKHz;
    ProgramVfoB(mhz, modeIndex, m_window);
    QCOMPARE(t.events(), events);
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(g_vfoB.load(), 0);
    QCOMPARE(g_skipFreqDisplay, 0);
}

void TestSendOps::programVfoBFlagsDuringSequence() {
    Transcript t;
    QList<int> vfoAtPause;
    SetPauseHook([&](int) { vfoAtPause.append(g_vfoB.load()); });
    ProgramVfoB(145.5, 3, m_window);
    // Before VFO B is selected, then during the frequency and mode frames, then before VFO A.
    QCOMPARE(vfoAtPause, (QList<int>{0, 1, 1, 1, 1}));
    QCOMPARE(g_vfoB.load(), 0);
}

void TestSendOps::setVfoBFrequency() {
    Transcript t;
    g_satTrackDeltaMHz = 0.0;
    SetVfoBFrequency(145.5, m_window);
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 48 E0 07 01 FD", "P20", "FE FE 48 E0 05 00 00 50 45 01 FD",
                          "P20", "FE FE 48 E0 07 00 FD"}));
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(g_vfoB.load(), 0);

    t.clear();
    g_satTrackDeltaMHz = -0.4;
    SetVfoBFrequency(145.5, m_window);
    QCOMPARE(t.events().at(3), QString("FE FE 48 E0 05 00 00 10 45 01 FD"));
}

void TestSendOps::addressByteFollowsRadio() {
    Transcript t;
    g_civFrame[2] = 0x3A;
    SendMode(0x01);
    SplitOn();
    QCOMPARE(t.events(), (QStringList{"FE FE 3A E0 06 01 FD", "P40", "FE FE 3A E0 0F 01 FD"}));
}

void TestSendOps::bytesBehindFrameStay() {
    Transcript t;
    SendFrequency(145.525, m_window);
    SendMode(0x02);
    // The 11-byte frame's tail is still in the buffer but never goes out with the short frame.
    QCOMPARE(g_civFrame[7], std::uint8_t(0x52));
    QCOMPARE(t.events().last(), QString("FE FE 48 E0 06 02 FD"));
}

void TestSendOps::noPortLosesFrames() {
    ResetConnectionState();
    SendMode(0x05);
    SendFrequency(145.5, m_window);
    QCOMPARE(g_bytesWritten, 0u);
    QCOMPARE(m_window.shown, QStringList{"145.5"});
}

void TestSendOps::closedPortLosesFrames() {
    Transcript t;
    CloseComPort();
    QVERIFY(!IsComPortOpen());
    SplitOn();
    QCOMPARE(t.events(), QStringList{"P40"});
    QCOMPARE(g_bytesWritten, 0u);
}

QTEST_APPLESS_MAIN(TestSendOps)
#include "test_send_ops.moc"
