// SPDX-License-Identifier: GPL-3.0-or-later
// The status strip and the band scope below the panel, and what they send: the scope's switches
// on F2, the transmitter from the TX button with its safety at Quit, meter reads. A radio gets
// these frames only where the capability table says it has the command.

#include "controls/status_strip.h"
#include "platform/settings.h"
#include "scope/scope_view.h"
#include "tests/support/settings_store.h"
#include "tests/ui/window_fixture.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

constexpr std::uint8_t kIc706 = 0x48;
constexpr std::uint8_t kIc7300 = 0x94;

QString Frame(std::uint8_t address, const char* body) {
    return QStringLiteral("FE FE %1 E0 %2 FD")
        .arg(address, 2, 16, QLatin1Char('0'))
        .toUpper()
        .arg(QLatin1String(body));
}

// The frames among the events whose command is one of these (the later commands' frames).
QStringList FramesOf(const QStringList& events, const QStringList& commands) {
    QStringList found;
    for (const QString& event : events) {
        for (const QString& command : commands) {
            if (event.startsWith(QStringLiteral("FE FE ")) && event.mid(12, 2) == command)
                found << event;
        }
    }
    return found;
}

QPushButton* TxButton(COrvex3Dlg& w) {
    return w.statusStrip().findChild<QPushButton*>(QStringLiteral("stripTxButton"));
}

void WriteScopeShown(bool shown) {
    WriteProfileInt(kSettingsSection, "scope", shown ? 1 : 0);
}

} // namespace

class TestStrip : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init() { ClearSettings(); }
    void stripBelowTheUnchangedPanel();
    void scopeOnF2Remembered();
    void olderRadioGetsNoNewFrames();
    void transmitFromTheButtonEndsAtQuit();
    void refusedTransmitIsShown();
    void timeLimitEndsTransmission();
    void metersPolledOnlyWhileShown();
    void dataModeFromTheStrip();
};

// The panel's controls keep their places; the strip sits right under them.
void TestStrip::stripBelowTheUnchangedPanel() {
    WindowFixture older(kIc706);
    WindowFixture later(kIc7300);
    COrvex3Dlg& a = older.open();
    COrvex3Dlg& b = later.open();
    QCOMPARE(a.m_btnQuit.geometry(), b.m_btnQuit.geometry());
    QCOMPARE(a.m_lstStations.geometry(), b.m_lstStations.geometry());
    const int panelBottom = a.m_btnQuit.geometry().bottom();
    QVERIFY(a.statusStrip().isVisible());
    const QRect strip(a.statusStrip().mapTo(&a, QPoint(0, 0)), a.statusStrip().size());
    QVERIFY(strip.top() > panelBottom);
    QCOMPARE(a.height(), strip.bottom() + 1);
    QVERIFY(!a.scopeView().isVisible());
}

void TestStrip::scopeOnF2Remembered() {
    {
        WindowFixture f(kIc7300);
        COrvex3Dlg& w = f.open();
        const int height = w.height();
        f.transcript().clear();
        QTest::keyClick(&w, Qt::Key_F2);
        f.session().settle();
        QVERIFY(w.scopeView().isVisible());
        QVERIFY(w.height() > height);
        QCOMPARE(FramesOf(f.transcript().events(), {"27"}),
                 (QStringList{Frame(kIc7300, "27 10 01"), Frame(kIc7300, "27 11 01")}));
        QCOMPARE(GetProfileInt(kSettingsSection, "scope", 0), 1);
        // The view's span and fixed choices go to the radio.
        f.transcript().clear();
        emit w.scopeView().halfSpanRequested(25'000);
        emit w.scopeView().fixedModeRequested(true);
        QCOMPARE(FramesOf(f.transcript().events(), {"27"}),
                 (QStringList{Frame(kIc7300, "27 15 00 00 50 02 00 00"),
                              Frame(kIc7300, "27 14 00 01")}));
        f.transcript().clear();
        QTest::keyClick(&w, Qt::Key_F2);
        f.session().settle();
        QVERIFY(!w.scopeView().isVisible());
        QCOMPARE(w.height(), height);
        QCOMPARE(FramesOf(f.transcript().events(), {"27"}),
                 QStringList{Frame(kIc7300, "27 11 00")});
        QCOMPARE(GetProfileInt(kSettingsSection, "scope", 1), 0);
    }
    WriteScopeShown(true);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    f.session().settle();
    QVERIFY(w.scopeView().isVisible());
    // Quit turns the data output off.
    f.transcript().clear();
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(FramesOf(f.transcript().events(), {"27"}), QStringList{Frame(kIc7300, "27 11 00")});
}

// The IC-706 has no scope, no PTT over CI-V and no meters: F2, the strip's menu and a while of
// quiet send nothing new.
void TestStrip::olderRadioGetsNoNewFrames() {
    WriteScopeShown(true);
    WriteProfileInt(kSettingsSection, "meters", 1);
    WindowFixture f(kIc706);
    COrvex3Dlg& w = f.open();
    QTest::keyClick(&w, Qt::Key_F2);
    QTest::qWait(500);
    f.session().settle();
    QVERIFY(!w.scopeView().isVisible());
    QVERIFY(TxButton(w) != nullptr && !TxButton(w)->isVisible());
    QCOMPARE(FramesOf(f.transcript().events(), {"1C", "15", "1A", "27"}), QStringList{});
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(FramesOf(f.transcript().events(), {"1C", "15", "1A", "27"}), QStringList{});
}

// The PTT frame has no pause before it, and its read-back follows; the strip says transmitting
// only once the radio acknowledged. Quit ends the transmission.
void TestStrip::transmitFromTheButtonEndsAtQuit() {
    WriteProfileInt(kSettingsSection, "meters", 0); // no meter reads between the frames
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QVERIFY(TxButton(w)->isVisible());
    f.transcript().clear();
    QTest::mouseClick(TxButton(w), Qt::LeftButton);
    QCOMPARE(f.transcript().take(),
             (QStringList{Frame(kIc7300, "1C 00 01"), Frame(kIc7300, "1C 00")}));
    QVERIFY(!f.session().status().transmitting);
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 1C 00 01 FD");
    QTRY_VERIFY(f.session().status().transmitting);
    QTRY_VERIFY(TxButton(w)->isChecked());
    // TX again: transmit off once, with its read-back.
    f.transcript().clear();
    QTest::mouseClick(TxButton(w), Qt::LeftButton);
    QCOMPARE(FramesOf(f.transcript().take(), {"1C"}),
             (QStringList{Frame(kIc7300, "1C 00 00"), Frame(kIc7300, "1C 00")}));
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 1C 00 00 FD");
    QTRY_VERIFY(!TxButton(w)->isChecked());
    QTest::mouseClick(TxButton(w), Qt::LeftButton);
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 1C 00 01 FD");
    QTRY_VERIFY(f.session().status().transmitting);

    f.transcript().clear();
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    const QStringList atQuit = f.transcript().events();
    QVERIFY(!atQuit.isEmpty());
    QCOMPARE(FramesOf(atQuit, {"1C"}).value(0), Frame(kIc7300, "1C 00 00"));
}

void TestStrip::refusedTransmitIsShown() {
    WriteProfileInt(kSettingsSection, "meters", 0);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    // The radio answers the opening: VFO A and split off, then frequency and mode.
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 FB FD "
                           "FE FE E0 94 03 00 00 20 14 00 FD FE FE E0 94 04 01 01 FD");
    QTRY_COMPARE(w.m_edtFrequency.text(), QStringLiteral("14.200000"));
    // The mode report is followed by a data-mode read; the radio says data off.
    QTRY_VERIFY(f.transcript().events().contains(Frame(kIc7300, "1A 06")));
    f.transcript().feedHex("FE FE E0 94 1A 06 00 00 FD");
    QTest::mouseClick(TxButton(w), Qt::LeftButton);
    f.transcript().feedHex("FE FE E0 94 FA FD");
    QTRY_COMPARE(QString::fromStdString(f.session().status().transmitNote),
                 QStringLiteral("PTT refused"));
    QVERIFY(!f.session().status().transmitting);
    QVERIFY(!TxButton(w)->isChecked());
}

void TestStrip::timeLimitEndsTransmission() {
    WriteProfileInt(kSettingsSection, "meters", 0);
    WriteProfileInt(kSettingsSection, "txLimitSec", 1);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QTest::mouseClick(TxButton(w), Qt::LeftButton);
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 1C 00 01 FD");
    QTRY_VERIFY(f.session().status().transmitting);
    f.transcript().clear();
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(f.session().status().transmitNote),
                              QStringLiteral("TX ended: time limit"), 5000);
    QCOMPARE(FramesOf(f.transcript().events(), {"1C"}).value(0), Frame(kIc7300, "1C 00 00"));
}

// The IC-7300's meters start on: the S-meter is read while receiving; switched off from the
// strip's menu, nothing more is asked.
void TestStrip::metersPolledOnlyWhileShown() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QTRY_VERIFY(!FramesOf(f.transcript().events(), {"15"}).isEmpty());
    QCOMPARE(FramesOf(f.transcript().events(), {"15"}).value(0), Frame(kIc7300, "15 02"));
    f.transcript().feedHex("FE FE E0 94 15 02 01 20 FD");
    QTRY_COMPARE(f.session().status().signalMeter.value_or(-1), 120);

    QAction* meters = w.statusStrip().contextMenu()->actions().value(0);
    QVERIFY(meters != nullptr && meters->isChecked());
    meters->trigger();
    QCOMPARE(GetProfileInt(kSettingsSection, "meters", 1), 0);
    QTest::qWait(300);
    f.transcript().clear();
    QTest::qWait(500);
    QCOMPARE(FramesOf(f.transcript().events(), {"15"}), QStringList{});
}

// The strip's menu switches the IC-7300's data mode (1A 06 with the filter) and reads it back;
// the mark shows what the radio then reports.
void TestStrip::dataModeFromTheStrip() {
    WriteProfileInt(kSettingsSection, "meters", 0);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QAction* data = w.statusStrip().contextMenu()->actions().value(1);
    QVERIFY(data != nullptr && data->isVisible());
    f.transcript().clear();
    data->trigger();
    QCOMPARE(FramesOf(f.transcript().events(), {"1A"}),
             (QStringList{Frame(kIc7300, "1A 06 01 01"), Frame(kIc7300, "1A 06")}));
    f.transcript().feedHex("FE FE E0 94 FB FD FE FE E0 94 1A 06 01 01 FD");
    QTRY_VERIFY(data->isChecked());
    QVERIFY(f.session().status().dataMode);

    WindowFixture older(kIc706);
    COrvex3Dlg& o = older.open();
    QVERIFY(!o.statusStrip().contextMenu()->actions().value(1)->isVisible());
}

QTEST_MAIN(TestStrip)
#include "test_strip.moc"
