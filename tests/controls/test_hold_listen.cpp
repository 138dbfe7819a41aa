// The control variant of hold-to-listen: frames, pauses and g_vfoB, for a press and a release.
#include "controls/hold_listen.h"
#include "controls/my_combo_box.h"
#include "radio/shared_state.h"
#include "tests/support/transcript.h"

#include <QTest>

class TestHoldListen : public QObject {
    Q_OBJECT
  private slots:
    void init() { ResetSharedState(); }
    void pressListensOnVfoB();
    void releaseReturnsToVfoA();
    void controlOutsideAHoldWindowStillEndsOnVfoA();
};

void TestHoldListen::pressListensOnVfoB() {
    Transcript t;
    HoldListenPress();
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 48 E0 07 01 FD", "P40", "FE FE 48 E0 03 FD", "P100",
                          "FE FE 48 E0 04 FD", "FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
    QCOMPARE(g_vfoB.load(), 1);
}

void TestHoldListen::releaseReturnsToVfoA() {
    g_vfoB = 1;
    Transcript t;
    HoldListenRelease();
    QCOMPARE(t.events(),
             (QStringList{"P20", "FE FE 48 E0 07 00 FD", "P40", "FE FE 48 E0 03 FD", "P100",
                          "FE FE 48 E0 04 FD", "FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
    QCOMPARE(g_vfoB.load(), 0);
}

void TestHoldListen::controlOutsideAHoldWindowStillEndsOnVfoA() {
    CMyComboBox combo;
    combo.addItems({"1 Hz", "10 Hz"});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    Transcript t;
    QTest::mousePress(combo.windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(g_vfoB.load(), 1);
    QTest::mouseRelease(combo.windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(g_vfoB.load(), 0);
    QCOMPARE(t.events().count(QStringLiteral("FE FE 48 E0 07 00 FD")), 1);
    QCOMPARE(combo.currentIndex(), 0);
}

QTEST_MAIN(TestHoldListen)
#include "test_hold_listen.moc"
