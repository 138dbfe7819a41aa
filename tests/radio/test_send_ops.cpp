// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/send_ops.h"

#include "platform/pause.h"
#include "radio/display.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"
#include "tests/support/transcript.h"

#include <QtTest>

namespace {

// Keeps what the senders ask the window to show, and the VFO flag at each request.
class RecordingDisplay : public RadioDisplay {
  public:
    void ShowFrequency(const std::string& text) override {
        shown.append(QString::fromStdString(text));
    }
    void ShowVfo(bool) override {}
    void ShowMode(int) override {}
    void ShowNarrow(bool) override {}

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
    void sendFrequencyWithoutText();
    void programVfoB_data();
    void programVfoB();
    void programVfoBFlagsDuringSequence();
    void setVfoBFrequency();
    void addressByteFollowsRadio();
    void noPortLosesFrames();
    void closedPortLosesFrames();
    void fiveByteRadios_data();
    void fiveByteRadios();
    void sendFrequencyIc735_data();
    void sendFrequencyIc735();
    void programVfoBIc735();
    void programVfoBIc735BeyondFourBytes();
    void setVfoBFrequencyIc735();

  private:
    RecordingDisplay m_window;
    RadioState m_shared;
};

void TestSendOps::init() {
    m_window.shown.clear();
    m_shared.vfoB = false;
}

void TestSendOps::cleanup() {}

void TestSendOps::sendMode() {
    Transcript t;
    SendMode(t.link(), 0x05);
    QCOMPARE(t.events(), QStringList{"FE FE 48 E0 06 05 FD"});
}

void TestSendOps::requestFreqAndModeAfterLongerFrame() {
    Transcript t;
    SendFrequency(t.link(), 145.525, m_window);
    t.clear();
    RequestFreqAndMode(t.link());
    QCOMPARE(t.events(), (QStringList{"FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
}

void TestSendOps::splitOn() {
    Transcript t;
    SplitOn(t.link());
    QCOMPARE(t.events(), (QStringList{"P40", "FE FE 48 E0 0F 01 FD"}));
}

void TestSendOps::sendFrequency() {
    Transcript t;
    SendFrequency(t.link(), 145.5, m_window);
    QCOMPARE(t.events(), (QStringList{"P20", "FE FE 48 E0 05 00 00 50 45 01 FD"}));
    QCOMPARE(m_window.shown, QStringList{"145.5"});
}

void TestSendOps::sendFrequencyWithoutText() {
    Transcript t;
    SendFrequency(t.link(), 7.05, m_window, false);
    SendFrequency(t.link(), 144.39, m_window);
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
    ProgramVfoB(t.link(), m_shared, mhz, offsetKHz, modeIndex, m_window);
    QCOMPARE(t.events(), events);
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(int(m_shared.vfoB), 0);
}

void TestSendOps::programVfoBFlagsDuringSequence() {
    Transcript t;
    QList<int> vfoAtPause;
    SetPauseHook([&](int) { vfoAtPause.append(int(m_shared.vfoB)); });
    ProgramVfoB(t.link(), m_shared, 145.5, 0, 3, m_window);
    // Before VFO B is selected, then during the frequency and mode frames, then before VFO A.
    QCOMPARE(vfoAtPause, (QList<int>{0, 1, 1, 1, 1}));
    QCOMPARE(int(m_shared.vfoB), 0);
}

void TestSendOps::setVfoBFrequency() {
    Transcript t;
    SetVfoBFrequency(t.link(), m_shared, 145.5, 0.0, m_window);
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 48 E0 07 01 FD", "P20", "FE FE 48 E0 05 00 00 50 45 01 FD",
                          "P20", "FE FE 48 E0 07 00 FD"}));
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(int(m_shared.vfoB), 0);

    t.clear();
    SetVfoBFrequency(t.link(), m_shared, 145.5, -0.4, m_window);
    QCOMPARE(t.events().at(3), QString("FE FE 48 E0 05 00 00 10 45 01 FD"));
}

void TestSendOps::addressByteFollowsRadio() {
    Transcript t;
    t.link().setAddress(0x3A);
    SendMode(t.link(), 0x01);
    SplitOn(t.link());
    QCOMPARE(t.events(), (QStringList{"FE FE 3A E0 06 01 FD", "P40", "FE FE 3A E0 0F 01 FD"}));
}

void TestSendOps::noPortLosesFrames() {
    RadioLink link;
    SendMode(link, 0x05);
    SendFrequency(link, 145.5, m_window);
    QCOMPARE(m_window.shown, QStringList{"145.5"});
}

void TestSendOps::closedPortLosesFrames() {
    Transcript t;
    t.link().close();
    QVERIFY(!t.link().isOpen());
    SplitOn(t.link());
    QCOMPARE(t.events(), QStringList{"P40"});
}

void TestSendOps::fiveByteRadios_data() {
    QTest::addColumn<int>("address");
    for (int address : {0x1E, 0x26, 0x28, 0x2C, 0x30, 0x38, 0x3A, 0x3C, 0x3E, 0x44, 0x46, 0x48})
        QTest::addRow("%02X", address) << address;
}

// Every radio but the IC-735 gets the eleven-byte frame, 100 MHz and above included.
void TestSendOps::fiveByteRadios() {
    QFETCH(int, address);
    Transcript t(static_cast<std::uint8_t>(address));
    SendFrequency(t.link(), 145.5, m_window);
    SendFrequency(t.link(), 7.05, m_window);
    const QString to = QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(t.events(), (QStringList{"P20", "FE FE " + to + " E0 05 00 00 50 45 01 FD", "P20",
                                      "FE FE " + to + " E0 05 00 00 05 07 00 FD"}));
    QCOMPARE(m_window.shown, (QStringList{"145.5", "7.05"}));
}

void TestSendOps::sendFrequencyIc735_data() {
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("shown");

    QTest::newRow("7.05") << 7.05 << QStringList{"P20", "FE FE 04 E0 05 00 00 05 07 FD"} << "7.05";
    QTest::newRow("14.074 to the hertz")
        << 14.074 << QStringList{"P20", "FE FE 04 E0 05 00 40 07 14 FD"} << "14.074";
    QTest::newRow("top of the four bytes")
        << 99.999999 << QStringList{"P20", "FE FE 04 E0 05 99 99 99 99 FD"} << "99.999999";
    QTest::newRow("1296 kHz") << 1296.0 << QStringList{"P20", "FE FE 04 E0 05 00 60 29 01 FD"}
                              << "1.296";
    QTest::newRow("0 is limited to 0.03")
        << 0.0 << QStringList{"P20", "FE FE 04 E0 05 00 00 03 00 FD"} << "0.03";
    // Four bytes cannot carry these: the radio is asked for its frequency instead, and the
    // field waits for its answer.
    QTest::newRow("145.5 is not sent") << 145.5 << QStringList{"P20", "FE FE 04 E0 03 FD"} << "";
    QTest::newRow("100 is not sent") << 100.0 << QStringList{"P20", "FE FE 04 E0 03 FD"} << "";
    QTest::newRow("250000 kHz, limited to 200, is not sent")
        << 250000.0 << QStringList{"P20", "FE FE 04 E0 03 FD"} << "";
}

void TestSendOps::sendFrequencyIc735() {
    QFETCH(double, mhz);
    QFETCH(QStringList, events);
    QFETCH(QString, shown);

    Transcript t(0x04);
    SendFrequency(t.link(), mhz, m_window);
    QCOMPARE(t.events(), events);
    QCOMPARE(m_window.shown, shown.isEmpty() ? QStringList{} : QStringList{shown});
}

void TestSendOps::programVfoBIc735() {
    Transcript t(0x04);
    ProgramVfoB(t.link(), m_shared, 29.6, -100, 3, m_window);
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 04 E0 07 01 FD", "P20", "FE FE 04 E0 05 00 00 50 29 FD",
                          "P30", "P30", "FE FE 04 E0 06 05 FD", "P20", "FE FE 04 E0 07 00 FD"}));
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(int(m_shared.vfoB), 0);
}

// The transmit frequency does not fit in four bytes: VFO B keeps its frequency, and as the field
// is to be left alone the radio is not asked for it either.
void TestSendOps::programVfoBIc735BeyondFourBytes() {
    Transcript t(0x04);
    ProgramVfoB(t.link(), m_shared, 99.8, 600, 0, m_window);
    QCOMPARE(t.events(), (QStringList{"P20", "FE FE 04 E0 07 01 FD", "P30", "P30",
                                      "FE FE 04 E0 06 01 FD", "P20", "FE FE 04 E0 07 00 FD"}));
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(int(m_shared.vfoB), 0);
}

void TestSendOps::setVfoBFrequencyIc735() {
    Transcript t(0x04);
    SetVfoBFrequency(t.link(), m_shared, 28.5, -0.4, m_window);
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 04 E0 07 01 FD", "P20", "FE FE 04 E0 05 00 00 10 28 FD",
                          "P20", "FE FE 04 E0 07 00 FD"}));
    QVERIFY(m_window.shown.isEmpty());
    QCOMPARE(int(m_shared.vfoB), 0);
}

QTEST_APPLESS_MAIN(TestSendOps)
#include "test_send_ops.moc"
