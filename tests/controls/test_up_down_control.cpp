// SPDX-License-Identifier: GPL-3.0-or-later
// The arrows of the two spins: the delta each arrow reports before the control moves, the wrap
// and the number shown in the buddy field.
#include "controls/freq_entry.h"
#include "controls/my_spin.h"
#include "controls/my_spin_button.h"

#include <QSignalSpy>
#include <QTest>

// Steps the two spins by their arrows, by the buddy field's arrow keys and by mouse clicks, and
// checks the deltas reported through deltaPos. CMySpinButton is tested alone with its default
// range, where only the sign of the delta matters. CMySpin runs from 1 to 99 with a CFreqEntry as
// buddy, and there the number in the field is checked too. The signal comes before the step is
// carried out, so a handler can read the old number or refuse the step.
class TestUpDownControl : public QObject {
    Q_OBJECT
  private slots:
    void frequencySpinUpperArrowIsNegative();
    void memorySpinSteps_data();
    void memorySpinSteps();
    void handlerSeesFieldBeforeTheStep();
    void refusedStepLeavesPositionAndBuddy();
    void buddyArrowKeysStep();
    void clickOnEachHalf();
};

void TestUpDownControl::frequencySpinUpperArrowIsNegative() {
    CMySpinButton spin;
    QSignalSpy deltas(&spin, &UpDownControl::deltaPos);
    // The default range runs from 100 down to 0 and wraps: presses never stop.
    for (int i = 0; i < 150; ++i) {
        spin.stepUpperArrow();
    }
    spin.stepLowerArrow();
    // 150 presses upwards and one downwards: entry 149 is the last upward press, well past the
    // point where the range has wrapped.
    QCOMPARE(deltas.size(), 151);
    QCOMPARE(deltas.first().first().toInt(), -1);
    QCOMPARE(deltas.at(149).first().toInt(), -1);
    QCOMPARE(deltas.last().first().toInt(), 1);
}

void TestUpDownControl::memorySpinSteps_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("after");
    // With the range set to 1 to 99 the upper arrow reports +1, the opposite of the spin button's
    // default range.
    QTest::newRow("42 up") << "42" << true << 1 << "43";
    // The delta remains the arrow's own step, 1, and not the jump of -98 that the number makes.
    QTest::newRow("99 up wraps to 1") << "99" << true << 1 << "1";
    QTest::newRow("1 down wraps to 99") << "1" << false << -1 << "99";
    QTest::newRow("50 down") << "50" << false << -1 << "49";
}

void TestUpDownControl::memorySpinSteps() {
    QFETCH(QString, field);
    QFETCH(bool, upper);
    QFETCH(int, delta);
    QFETCH(QString, after);

    CFreqEntry memory;
    CMySpin spin;
    spin.setRange(1, 99);
    spin.setBuddy(&memory, true);
    // The spin's position is not set here: the step has to start from the number in the field, so
    // "42" gives "43".
    memory.setText(field);
    QSignalSpy deltas(&spin, &UpDownControl::deltaPos);
    upper ? spin.stepUpperArrow() : spin.stepLowerArrow();
    QCOMPARE(deltas.size(), 1);
    QCOMPARE(deltas.first().first().toInt(), delta);
    QCOMPARE(memory.text(), after);
}

void TestUpDownControl::handlerSeesFieldBeforeTheStep() {
    CFreqEntry memory;
    CMySpin spin;
    spin.setRange(1, 99);
    spin.setBuddy(&memory, true);
    memory.setText(QStringLiteral("7"));
    QString seen;
    // The handler runs inside stepUpperArrow, before the field is rewritten, so it still reads
    // "7".
    QObject::connect(&spin, &UpDownControl::deltaPos, [&] { seen = memory.text(); });
    spin.stepUpperArrow();
    QCOMPARE(seen, QStringLiteral("7"));
    QCOMPARE(memory.text(), QStringLiteral("8"));
}

void TestUpDownControl::refusedStepLeavesPositionAndBuddy() {
    CFreqEntry memory;
    CMySpin spin;
    spin.setRange(1, 99);
    spin.setBuddy(&memory, true);
    memory.setText(QStringLiteral("150"));
    // The refusal has to come from within the handler, while the step is still pending.
    QObject::connect(&spin, &UpDownControl::deltaPos, [&spin] { spin.refuseStep(); });
    spin.stepUpperArrow();
    QCOMPARE(memory.text(), QStringLiteral("150"));
    // 150 lies outside the range, and the refused step neither pulls the field to a limit nor
    // moves the position from 1.
    QCOMPARE(spin.position(), 1);
    // A refusal holds for its own step only.
    QObject::disconnect(&spin, &UpDownControl::deltaPos, nullptr, nullptr);
    memory.setText(QStringLiteral("7"));
    spin.stepUpperArrow();
    QCOMPARE(memory.text(), QStringLiteral("8"));
}

void TestUpDownControl::buddyArrowKeysStep() {
    CFreqEntry memory;
    CMySpin spin;
    spin.setRange(1, 99);
    spin.setBuddy(&memory, true);
    memory.setText(QStringLiteral("10"));
    // The keys go to the field, so the spin must pick them up from its buddy: 10, 11, then 10 and
    // 9.
    QTest::keyClick(&memory, Qt::Key_Up);
    QCOMPARE(memory.text(), QStringLiteral("11"));
    QTest::keyClick(&memory, Qt::Key_Down);
    QTest::keyClick(&memory, Qt::Key_Down);
    QCOMPARE(memory.text(), QStringLiteral("9"));
}

void TestUpDownControl::clickOnEachHalf() {
    CMySpinButton spin;
    // At 34 pixels high the halves meet at 17, so y = 4 falls on the upper arrow and y = 30 on the
    // lower.
    spin.resize(12, 34);
    QSignalSpy deltas(&spin, &UpDownControl::deltaPos);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(6, 4));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(6, 30));
    QCOMPARE(deltas.size(), 2);
    QCOMPARE(deltas.at(0).first().toInt(), -1);
    QCOMPARE(deltas.at(1).first().toInt(), 1);
}

QTEST_MAIN(TestUpDownControl)
#include "test_up_down_control.moc"
