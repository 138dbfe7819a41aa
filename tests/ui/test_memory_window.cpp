// SPDX-License-Identifier: GPL-3.0-or-later
// The memory window in the real main window against the simulated IC-7300: F5 opens it and it
// reads the channels; a cell edited in place by the keyboard, a value that does not fit refused
// with its reason; Write asks with the list of what it overwrites and sends only the changed
// channel. For the IC-706, whose layout is not known, F5 opens nothing and sends nothing.
#include "memories/memory_book.h"
#include "platform/pause.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"
#include "ui/memory_table_model.h"
#include "ui/memory_window.h"
#include "ui/orvex3_dlg.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kLong = 30000;

} // namespace

class TestMemoryWindow : public QObject {
    Q_OBJECT
  private slots:
    void editsAndWrites();
    void noWindowWithoutLayout();
};

void TestMemoryWindow::editsAndWrites() {
    SimRadio sim({"--model", "IC-7300", "--baud", "115200"});
    QVERIFY(sim.start());
    QCOMPARE(sim.send("channel 5 clear"), QString("ok"));
    ClearSettings();
    SaveConnectionToSim(sim.device(), "94   -   IC-7300", 7);
    WindowFixture f(0x94);
    SetPauseHook({});
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    w.OnInitDialog();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), kLong);

    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(w.memoryWindow() != nullptr);
    MemoryWindow& memories = *w.memoryWindow();
    QVERIFY(memories.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(memories.progress().value(), 101, kLong);
    QTRY_COMPARE_WITH_TIMEOUT(memories.stateText(), QString("Read"), kLong);
    MemoryTableModel& model = memories.model();
    QCOMPARE(model.data(model.index(4, MemoryTableModel::State), Qt::DisplayRole).toString(),
             QString("empty"));
    QCOMPARE(model.data(model.index(11, MemoryTableModel::Frequency), Qt::DisplayRole).toString(),
             QString("3.570000"));

    // In place: a double click edits the cell, Enter ends the edit.
    QTableView& table = memories.table();
    const auto doubleClick = [&table](const QModelIndex& index) {
        table.scrollTo(index);
        const QPoint at = table.visualRect(index).center();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(model.index(11, MemoryTableModel::Name));
    QLineEdit* editor = table.findChild<QLineEdit*>();
    QVERIFY(editor != nullptr && editor->isVisible());
    QTest::keyClicks(editor, "DX NET");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit from the event loop.
    QTRY_COMPARE(model.data(model.index(11, MemoryTableModel::Name), Qt::DisplayRole).toString(),
                 QString("DX NET"));
    QCOMPARE(model.data(model.index(11, MemoryTableModel::State), Qt::DisplayRole).toString(),
             QString("changed"));

    // 2 m is not what an IC-7300 tunes: refused, with the reason, and nothing changes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doubleClick(model.index(12, MemoryTableModel::Frequency));
    editor = table.findChild<QLineEdit*>();
    QVERIFY(editor != nullptr && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "146.52");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(memories.stateText(),
                 QString("channel 13: main frequency 146.520000 MHz is outside what the IC-7300 "
                         "tunes"));
    QCOMPARE(model.data(model.index(12, MemoryTableModel::State), Qt::DisplayRole).toString(),
             QString());

    // Write asks first, listing what it overwrites; only channel 12 goes.
    const qsizetype framesBefore = sim.frames().size();
    QString listed;
    WhenModal<QMessageBox>([&listed](QMessageBox* box) {
        listed = box->informativeText();
        box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(memories.writeButton().isEnabled());
    QTest::mouseClick(&memories.writeButton(), Qt::LeftButton);
    QVERIFY2(listed.contains("12: 3.570000 MHz RTTY -> 3.570000 MHz RTTY \"DX NET\""),
             qPrintable(listed));
    QTRY_VERIFY_WITH_TIMEOUT(sim.send("channel 12").contains("44 58 20 4E 45 54"), kLong);
    QTRY_COMPARE_WITH_TIMEOUT(
        model.data(model.index(11, MemoryTableModel::State), Qt::DisplayRole).toString(), QString(),
        kLong);
    int writes = 0;
    for (const QString& frame : sim.receivedHex(framesBefore))
        writes += frame.startsWith("FE FE 94 E0 1A 00") && frame.size() > 30 ? 1 : 0;
    QCOMPARE(writes, 1);

    // To the station list and back into another channel.
    table.selectRow(11);
    const int stations = w.m_lstStations.GetCount();
    QTest::mouseClick(&memories.toStationsButton(), Qt::LeftButton);
    QCOMPARE(w.m_lstStations.GetCount(), stations + 1);
    const std::string line = w.m_lstStations.GetText(stations);
    QVERIFY2(line.rfind("DX NET              3.57000  RTTYN ", 0) == 0, line.c_str());
    w.m_lstStations.SetCurSel(stations);
    table.selectRow(19);
    QTest::mouseClick(&memories.fromStationButton(), Qt::LeftButton);
    QCOMPARE(model.data(model.index(19, MemoryTableModel::Name), Qt::DisplayRole).toString(),
             QString("DX NET"));
    QCOMPARE(model.data(model.index(19, MemoryTableModel::State), Qt::DisplayRole).toString(),
             QString("changed"));

    // The README's picture: ORVEX_MEMORY_SHOT=docs/orvex3-memories.png ctest -R test_memory_window
    if (const QString shot = qEnvironmentVariable("ORVEX_MEMORY_SHOT"); !shot.isEmpty()) {
        memories.resize(980, 420);
        table.scrollTo(model.index(4, 0), QAbstractItemView::PositionAtTop);
        table.selectRow(11);
        QVERIFY(memories.grab().save(shot));
    }

    w.OnQuit();
    sim.stop();
}

void TestMemoryWindow::noWindowWithoutLayout() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    f.transcript().clear();
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(w.memoryWindow() == nullptr);
    QVERIFY(f.session().settle());
    QCOMPARE(f.transcript().events(), QStringList{});
}

QTEST_MAIN(TestMemoryWindow)
#include "test_memory_window.moc"
