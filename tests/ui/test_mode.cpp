// SPDX-License-Identifier: GPL-3.0-or-later
// Mode buttons and the Narrow box, clicked with the mouse, frame by frame.
#include "radio/modes.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QTest>

using namespace expected;

class TestMode : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void buttonsAreTheModeTable();
    void modeButton_data();
    void modeButton();
    void checkedButtonSendsAgain();
    void modeAfterNarrowHasNoFilterByte();
    void narrow_data();
    void narrow();
};

void TestMode::modeButton_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("index");
    QTest::newRow("USB") << IDC_USB << "06 01" << 0;
    QTest::newRow("LSB") << IDC_LSB << "06 00" << 1;
    QTest::newRow("AM") << IDC_AM << "06 02" << 2;
    QTest::newRow("FM") << IDC_FM << "06 05" << 3;
    QTest::newRow("WFM") << IDC_WFM << "06 06" << 4;
    QTest::newRow("CW") << IDC_CW << "06 03" << 5;
    QTest::newRow("RTTY") << IDC_RTTY << "06 04" << 6;
}

// At once, no pause; the button stays checked.
void TestMode::modeButton() {
    QFETCH(int, id);
    QFETCH(QString, frame);
    QFETCH(int, index);
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    f.transcript().clear();
    QTest::mouseClick(w.GetDlgItem(id), Qt::LeftButton);
    QCOMPARE(f.transcript().events(), QStringList{Civ(frame)});
    QCOMPARE(w.controls().checkedRadioIndex(IDC_USB), index);
}

void TestMode::checkedButtonSendsAgain() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.ShowMode(IDC_FM - IDC_USB);
    f.transcript().clear();
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QCOMPARE(f.transcript().events(), (QStringList{Civ("06 05"), Civ("06 05")}));
    QVERIFY(w.m_rbFm.isChecked());
}

// After the 8-byte Narrow frame a mode click sends 7 bytes, with no filter byte; the box stays
// checked until the radio reports its mode.
void TestMode::modeAfterNarrowHasNoFilterByte() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.ShowMode(IDC_CW - IDC_USB);
    f.transcript().clear();
    QTest::mouseClick(&w.m_chkNarrow, Qt::LeftButton);
    QTest::mouseClick(&w.m_rbAm, Qt::LeftButton);
    QCOMPARE(f.transcript().events(), (QStringList{"P20", Civ("06 03 02"), Civ("06 02")}));
    QVERIFY(w.m_chkNarrow.isChecked());
    QCOMPARE(f.session().status().narrow, true);
}

void TestMode::narrow_data() {
    QTest::addColumn<int>("modeId"); // 0: no mode button checked
    QTest::addColumn<bool>("boxBefore");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("boxAfter");
    QTest::addColumn<int>("narrowFlag");

    QTest::newRow("CW becomes narrow")
        << IDC_CW << false << QStringList{"P20", Civ("06 03 02")} << true << 1;
    QTest::newRow("USB becomes normal")
        << IDC_USB << true << QStringList{"P20", Civ("06 01 01")} << false << 0;
    QTest::newRow("WFM becomes narrow")
        << IDC_WFM << false << QStringList{"P20", Civ("06 06 02")} << true << 1;
    // Before the radio's first mode report: no mode to send the filter with.
    QTest::newRow("no mode: nothing sent, box back") << 0 << false << QStringList{} << false << 0;
}

void TestMode::narrow() {
    QFETCH(int, modeId);
    QFETCH(bool, boxBefore);
    QFETCH(QStringList, events);
    QFETCH(bool, boxAfter);
    QFETCH(int, narrowFlag);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    if (modeId != 0) {
        w.ShowMode(modeId - IDC_USB);
    }
    // As the reader leaves them after a mode report.
    w.SetNarrowBox(boxBefore);
    f.session().editState([=](RadioState& radio) { radio.narrow = boxBefore; });
    f.transcript().clear();
    QTest::mouseClick(&w.m_chkNarrow, Qt::LeftButton);
    QCOMPARE(f.transcript().events(), events);
    QCOMPARE(w.m_chkNarrow.isChecked(), boxAfter);
    QCOMPARE(int(f.session().status().narrow), narrowFlag);
}

// The templates keep their texts; the buttons stand in the mode table's order with its names.
void TestMode::buttonsAreTheModeTable() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    const auto buttons = w.ModeButtons();
    QCOMPARE(buttons.size(), Modes().size());
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const ModeRow& mode = Modes()[index];
        QCOMPARE(buttons[index]->text().remove(QLatin1Char('&')),
                 QString::fromLatin1(mode.name.data(), qsizetype(mode.name.size())));
        QCOMPARE(buttons[index]->objectName(),
                 QStringLiteral("id%1").arg(IDC_USB + static_cast<int>(index)));
    }
}

QTEST_MAIN(TestMode)
#include "test_mode.moc"
