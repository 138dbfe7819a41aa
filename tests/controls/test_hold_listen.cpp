// SPDX-License-Identifier: GPL-3.0-or-later
// The right-button hold over a control: the control tells its window that a hold began and
// ended, and a release away from any control ends the window's own variant.
#include "controls/hold_listen_window.h"
#include "controls/my_button.h"
#include "controls/my_combo_box.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

// A window that only notes what it is told.
class NotingWindow : public QWidget, public HoldListenWindow {
  public:
    void OnRButtonDown() override { calls << QStringLiteral("window down"); }
    void OnRButtonUp() override { calls << QStringLiteral("window up"); }
    void OnControlHoldBegan() override { calls << QStringLiteral("control began"); }
    void OnControlHoldEnded() override { calls << QStringLiteral("control ended"); }

    QStringList calls;
};

} // namespace

class TestHoldListen : public QObject {
    Q_OBJECT
  private slots:
    void controlTellsItsWindow();
    void releaseAwayFromControlsEndsTheWindowVariant();
    void controlOutsideAHoldWindowIgnoresTheButton();
};

void TestHoldListen::controlTellsItsWindow() {
    NotingWindow window;
    auto* combo = new CMyComboBox(&window);
    combo->addItems({"1 Hz", "10 Hz"});
    combo->setGeometry(0, 0, 80, 24);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(combo, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(combo, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(window.calls, (QStringList{"control began", "control ended"}));
    QCOMPARE(combo->currentIndex(), 0);
}

// Qt gives the release to the control that took the press; the pointer is over the background.
void TestHoldListen::releaseAwayFromControlsEndsTheWindowVariant() {
    NotingWindow window;
    auto* button = new CMyButton<QPushButton>(&window);
    button->setGeometry(0, 0, 40, 20);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(150, 80));
    QCOMPARE(window.calls, (QStringList{"control began", "window up"}));
}

void TestHoldListen::controlOutsideAHoldWindowIgnoresTheButton() {
    CMyComboBox combo;
    combo.addItems({"1 Hz", "10 Hz"});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QTest::mousePress(combo.windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(combo.windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(combo.currentIndex(), 0);
    QVERIFY(!combo.view()->isVisible());
}

QTEST_MAIN(TestHoldListen)
#include "test_hold_listen.moc"
