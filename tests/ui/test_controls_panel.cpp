// SPDX-License-Identifier: GPL-3.0-or-later
// The controls panel below the strip: F4 and the strip's menu show and hide it, remembered; a
// slider dragged asks at most once a paint frame and always for where it ends; the panel follows
// what the radio reports, a knob turned on the radio too; the IC-706 gets none of it.
#include "controls/status_strip.h"
#include "platform/pause.h"
#include "platform/settings.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"
#include "tools/slider_mouse/slider_mouse.h"
#include "ui/controls_panel.h"

#include <QAction>
#include <QMenu>

#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

constexpr std::uint8_t kIc706 = 0x48;
constexpr std::uint8_t kIc7300 = 0x94;

// "Controls Panel" in the strip's right-button menu.
QAction* ControlsEntry(COrvex3Dlg& w) {
    for (QAction* action : w.statusStrip().contextMenu()->actions())
        if (action->objectName() == QStringLiteral("controlsPanelAction"))
            return action;
    return nullptr;
}

QSlider* Slider(COrvex3Dlg& w, const char* name) {
    return w.controlsPanel().findChild<QSlider*>(QLatin1String(name));
}

// The frames among the events whose command is one of these.
QStringList FramesOf(const QStringList& events, const QStringList& commands) {
    QStringList found;
    for (const QString& event : events)
        if (event.startsWith(QStringLiteral("FE FE ")) && commands.contains(event.mid(12, 2)))
            found << event;
    return found;
}

} // namespace

class TestControlsPanel : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init() { ClearSettings(); }
    void hidesAndShowsRemembered();
    void dragSendsTheLastValueOncePerFrame();
    void followsTheRadio();
    void ic706GetsNoPanelAndNoFrame();
};

// Hidden at first start; F4 and the strip's menu show and hide it below the strip, the window
// growing by it, and the next start shows it as it was left.
void TestControlsPanel::hidesAndShowsRemembered() {
    const int shownHeight = [] {
        WindowFixture f(kIc7300);
        COrvex3Dlg& w = f.open();
        const int stripBottom = w.statusStrip().mapTo(&w, QPoint(0, w.statusStrip().height())).y();
        [&] {
            QVERIFY(!w.controlsPanel().isVisible());
            QVERIFY(ControlsEntry(w) != nullptr && ControlsEntry(w)->isVisible());
            QVERIFY(!ControlsEntry(w)->isChecked());
            QCOMPARE(w.height(), stripBottom);
            QTest::keyClick(&w, Qt::Key_F4);
            QVERIFY(w.controlsPanel().isVisible());
            QCOMPARE(w.controlsPanel().mapTo(&w, QPoint(0, 0)).y(), stripBottom);
            QCOMPARE(w.height(), stripBottom + ControlsPanel::kHeight);
            // The template's panel keeps its width: the controls fit under it.
            QCOMPARE(w.width(), w.panelSize().width());
            QCOMPARE(GetProfileInt(kSettingsSection, "controls", 0), 1);
            QVERIFY(ControlsEntry(w)->isChecked());
            ControlsEntry(w)->trigger();
            QVERIFY(!w.controlsPanel().isVisible());
            QCOMPARE(w.height(), stripBottom);
            QCOMPARE(GetProfileInt(kSettingsSection, "controls", 1), 0);
            QVERIFY(!ControlsEntry(w)->isChecked());
            QTest::keyClick(&w, Qt::Key_F4);
        }();
        w.OnQuit();
        return stripBottom + ControlsPanel::kHeight;
    }();
    QVERIFY(!QTest::currentTestFailed());
    WindowFixture again(kIc7300);
    COrvex3Dlg& w = again.open();
    QVERIFY(w.controlsPanel().isVisible());
    QCOMPARE(w.height(), shownHeight);
}

// Moves within one frame ask once, when the frame ends; letting go asks for where it ended.
void TestControlsPanel::dragSendsTheLastValueOncePerFrame() {
    WriteProfileInt(kSettingsSection, "controls", 1);
    WriteProfileInt(kSettingsSection, "meters", 0);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QSlider* af = Slider(w, "controlAF");
    QVERIFY(af != nullptr && af->isVisible());
    f.transcript().clear();
    const QPoint start = HandleCentre(af);
    SendMouse(af, QEvent::MouseButtonPress, start);
    for (int step = 1; step <= 20; ++step)
        SendMouse(af, QEvent::MouseMove, start + QPoint(step * 2, 0));
    // The frame ends on the window's timer: its one frame is waited for, however late it fires.
    QTRY_COMPARE_WITH_TIMEOUT(FramesOf(f.transcript().events(), {"14"}).size(), qsizetype(1), 5000);
    const int afterFirstFrame = af->value();
    for (int step = 21; step <= 40; ++step)
        SendMouse(af, QEvent::MouseMove, start + QPoint(step * 2, 0));
    const int last = af->value();
    SendMouse(af, QEvent::MouseButtonRelease, start + QPoint(80, 0));
    f.session().settle();
    QVERIFY(afterFirstFrame > 0 && last > afterFirstFrame);
    const auto level = [](int raw) {
        return QStringLiteral("FE FE 94 E0 14 01 %1 %2 FD")
            .arg(raw / 100, 2, 10, QLatin1Char('0'))
            .arg(raw % 100, 2, 10, QLatin1Char('0'));
    };
    QCOMPARE(FramesOf(f.transcript().events(), {"14"}),
             (QStringList{level(afterFirstFrame), level(last)}));
}

// What the radio reports moves the controls, a knob turned on the radio too: the panel reads
// its controls about once a second while shown.
void TestControlsPanel::followsTheRadio() {
    SimRadio sim({"--model", "IC-7300"});
    QVERIFY(sim.start());
    SaveConnectionToSim(sim.device(), "94   -   IC-7300");
    WriteProfileInt(kSettingsSection, "controls", 1);
    WriteProfileInt(kSettingsSection, "meters", 0);
    WindowFixture f;
    SetPauseHook({});
    COrvex3Dlg& w = f.open(WindowFixture::Link::FromSettings);
    QTRY_COMPARE_WITH_TIMEOUT(Slider(w, "controlAF")->value(), 100, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Slider(w, "controlPWR")->value(), 255, 5000);
    auto* nb = w.controlsPanel().findChild<QPushButton*>(QStringLiteral("controlNB"));
    QVERIFY(nb != nullptr && !nb->isChecked());
    QCOMPARE(sim.send("control af 200"), QStringLiteral("ok"));
    QCOMPARE(sim.send("control nb 1"), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(Slider(w, "controlAF")->value(), 200, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(nb->isChecked(), 5000);
    // A toggle clicked is set on the radio.
    QTest::mouseClick(nb, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("nb"), QStringLiteral("0"), 5000);
    QVERIFY(!nb->isChecked());
    w.OnQuit();
    sim.stop();
}

// The IC-706 has none of the controls: no menu entry, F4 does nothing, nothing new is sent.
void TestControlsPanel::ic706GetsNoPanelAndNoFrame() {
    WriteProfileInt(kSettingsSection, "controls", 1);
    WindowFixture f(kIc706);
    COrvex3Dlg& w = f.open();
    QVERIFY(ControlsEntry(w) != nullptr && !ControlsEntry(w)->isVisible());
    QVERIFY(!w.controlsPanel().isVisible());
    QTest::keyClick(&w, Qt::Key_F4);
    QVERIFY(!w.controlsPanel().isVisible());
    f.transcript().feedHex("FE FE E0 48 FB FD FE FE E0 48 FB FD "
                           "FE FE E0 48 03 00 00 20 14 00 FD FE FE E0 48 04 01 01 FD");
    QTest::qWait(1500);
    f.session().settle();
    QCOMPARE(FramesOf(f.transcript().events(), {"11", "14", "16", "21"}), QStringList{});
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(FramesOf(f.transcript().events(), {"11", "14", "16", "21"}), QStringList{});
}

QTEST_MAIN(TestControlsPanel)
#include "test_controls_panel.moc"
