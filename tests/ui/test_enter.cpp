// SPDX-License-Identifier: GPL-3.0-or-later
// The Enter key through the real widgets: the split frame first, then the branch the last focus
// chose (station list, memory field, typed frequency), and never the end of the window.
#include "tests/support/modal_dialogs.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace expected;

namespace {

// beacon, 14.25 MHz, USB, normal filter, simplex.
const QString kBeacon = QStringLiteral("beacon").leftJustified(18) + QStringLiteral(" 14.25000  ") +
                        QStringLiteral("USB ") + QStringLiteral("  ") +
                        QString(8, QLatin1Char(' '));

// The frames of a double click on kBeacon.
QStringList BeaconTune() {
    // Frequency bytes run from the lowest digit pair to the highest: 14.25 MHz is 00 14 25 00 00
    // in tens of digits, so it goes out as 00 00 25 14 00. The list ends with split off because
    // the station is simplex.
    return SendFrequency("00 00 25 14 00") +
           QStringList{"P100", Civ("06 01"), "P100", "P20", Civ("06 01 01")} +
           RequestFreqAndMode() + Split(false);
}

void TypeInto(QLineEdit& field, const QString& text) {
    // The click gives the field the keyboard focus, which PressEnter() later relies on. Selecting
    // everything makes the keys replace the old text instead of being inserted into it.
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    QTest::keyClicks(&field, text);
}

// Enter where the keyboard focus is, as the operator presses it.
void PressEnter(Qt::Key key = Qt::Key_Return) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    // Qt::Key_Enter is the keypad's key and real events for it carry KeypadModifier;
    // Qt::Key_Return is the main one and carries none.
    QTest::keyClick(focus, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

// What branches() prepares before Enter. Some values share a focus and differ in the state around
// it, such as an offset, a second active flag or an empty selection.
enum class Focus { Frequency, FrequencyWithOffset, Memory, List, ListAndMemory, ListNoSelection };

} // namespace

// addColumn<Focus> and QFETCH carry the value through Qt's meta-type system. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Focus)

class TestEnter : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void branches_data();
    void branches();
    void secondEnterAfterTuneSendsFrequency();
    void frequencySpinEndsMemoryBranch();
    void neverClosesTheWindow_data();
    void neverClosesTheWindow();
    void dialogsPressTheFocusedButton_data();
    void dialogsPressTheFocusedButton();
};

// Each row lists every frame Enter may cause, in order, beginning with the split frame; one frame
// too many fails as surely as one missing.
void TestEnter::branches_data() {
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<QStringList>("frames");

    QTest::newRow("frequency field, no offset")
        << Focus::Frequency << QStringList{Civ("0F 00")} + SendFrequency("00 00 50 45 01");
    // 145.5 MHz less 600 kHz is 144.9 MHz, hence 00 00 90 44 01 for VFO B; 05 is the CI-V code of
    // FM, the mode branches() selects.
    QTest::newRow("frequency field, offset -600: split on, then VFO B follows")
        << Focus::FrequencyWithOffset
        << QStringList{Civ("0F 01")} + SendFrequency("00 00 50 45 01") +
               ProgramVfoB("00 00 90 44 01", "05");
    // The typed 5 becomes the data byte of the 08 frame. The frequency field holds 145.5 here too,
    // yet no set-frequency frame may follow.
    QTest::newRow("memory field recalls the typed channel")
        << Focus::Memory
        << QStringList{Civ("0F 00"), Civ("08 05"), "P100", Civ("0A"), "P100"} +
               RequestFreqAndMode();
    QTest::newRow("station list tunes the selected station")
        << Focus::List << QStringList{Civ("0F 00")} + BeaconTune();
    QTest::newRow("station list wins over the memory field")
        << Focus::ListAndMemory << QStringList{Civ("0F 00")} + BeaconTune();
    // An empty selection must not fall through to the typed frequency, although the field holds
    // 145.5.
    QTest::newRow("station list with nothing selected: the split frame only")
        << Focus::ListNoSelection << QStringList{Civ("0F 00")};
}

void TestEnter::branches() {
    QFETCH(Focus, focus);
    QFETCH(QStringList, frames);

    WindowFixture f;
    f.writeStationFile({kBeacon});
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("145.5"));
    w.CheckRadioButton(IDC_USB, IDC_RTTY, IDC_FM);
    switch (focus) {
    case Focus::Frequency:
        TypeInto(w.m_edtFrequency, QStringLiteral("145.5"));
        break;
    case Focus::FrequencyWithOffset:
        TypeInto(w.m_edtFrequency, QStringLiteral("145.5"));
        f.session().editState([=](RadioState& radio) { radio.offsetKHz = -600; });
        break;
    case Focus::Memory:
        TypeInto(w.m_edtMemory, QStringLiteral("5"));
        // Checks that typing through the real widget raised the flag, so that a failure here is
        // told apart from a wrong branch on Enter.
        QCOMPARE(w.operatingState().memEditActive, true);
        break;
    case Focus::List:
        ClickEntry(w, 0);
        QCOMPARE(w.operatingState().listActive, true);
        break;
    case Focus::ListAndMemory:
        TypeInto(w.m_edtMemory, QStringLiteral("5"));
        ClickEntry(w, 0);
        // The click on the entry took the focus from the memory field, so the test raises this
        // flag itself to be sure both are up when Enter comes.
        w.operatingState().memEditActive =
            true; // the two flags are set apart from each other's focus
        break;
    case Focus::ListNoSelection:
        // Focus without a click, since a click on an entry would select it and this row needs
        // GetCurSel() to stay at -1.
        w.m_lstStations.setFocus();
        QTRY_COMPARE(w.operatingState().listActive, true);
        QCOMPARE(w.m_lstStations.GetCurSel(), -1);
        break;
    }
    // Has to come after all the preparation and just before the key: the opening and the steps
    // above may have left events of their own.
    f.transcript().clear();

    PressEnter();

    QCOMPARE(f.transcript().events(), frames);
    QVERIFY(w.isVisible());
}

void TestEnter::secondEnterAfterTuneSendsFrequency() {
    WindowFixture f;
    f.writeStationFile({kBeacon});
    COrvex3Dlg& w = f.open();
    ClickEntry(w, 0);
    f.transcript().clear();
    PressEnter();
    // The last comparison expects the second press's frames alone with no clear() between, so the
    // first ones have to be taken out here.
    QCOMPARE(f.transcript().take(), QStringList{Civ("0F 00")} + BeaconTune());
    QCOMPARE(w.operatingState().listActive, false);

    // The list keeps the focus but no longer counts: Enter sends the frequency the tune showed.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_lstStations));
    // The second press uses the keypad key, so both keys are covered in one run.
    PressEnter(Qt::Key_Enter);
    QCOMPARE(f.transcript().events(), QStringList{Civ("0F 00")} + SendFrequency("00 00 25 14 00"));
}

void TestEnter::frequencySpinEndsMemoryBranch() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("14.2"));
    TypeInto(w.m_edtMemory, QStringLiteral("7"));
    QCOMPARE(w.operatingState().memEditActive, true);
    // 14.2 MHz plus 1 kHz is 14.201 MHz, which gives the bytes 00 10 20 14 00 expected below. What
    // the spin itself sends is cleared before Enter.
    ClickUpperArrow(w.m_spinFrequency); // one 1 kHz step up
    QCOMPARE(w.operatingState().memEditActive, false);
    f.transcript().clear();

    // The focus stays in the memory field, but Enter now sends the frequency.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_edtMemory));
    PressEnter();
    QCOMPARE(f.transcript().events(), QStringList{Civ("0F 00")} + SendFrequency("00 10 20 14 00"));
}

void TestEnter::neverClosesTheWindow_data() {
    QTest::addColumn<int>("focusId");
    QTest::newRow("frequency field") << IDC_FREQUENCY;
    QTest::newRow("memory field") << IDC_MEMORY;
    QTest::newRow("station list") << IDC_STATIONS;
    QTest::newRow("Quit button") << IDC_QUIT;
    QTest::newRow("Add button") << IDC_ADD;
    QTest::newRow("Delete button") << IDC_DELETE;
    QTest::newRow("a mode button") << IDC_CW;
    QTest::newRow("Step list") << IDC_STEP;
    QTest::newRow("Split box") << IDC_SPLIT;
}

void TestEnter::neverClosesTheWindow() {
    QFETCH(int, focusId);
    WindowFixture f;
    f.writeStationFile({kBeacon});
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("14.25"));
    // With a row selected, a Delete set off by Enter would have an entry to remove, and the count
    // of 1 below would show it.
    w.m_lstStations.SetCurSel(0);
    QWidget* control = w.GetDlgItem(focusId);
    QVERIFY(control != nullptr);
    control->setFocus();
    // Focus may arrive only after events are processed; PressEnter() sends to whatever has it, so
    // the keys must wait for this control.
    QTRY_COMPARE(QApplication::focusWidget(), control);

    // Closes any modal dialog that comes up, and counts them: Enter must open none.
    ModalWatch watcher([](QWidget* modal) { modal->close(); });
    PressEnter(Qt::Key_Return);
    PressEnter(Qt::Key_Enter);

    QVERIFY(w.isVisible());
    QCOMPARE(w.result(), 0);
    QVERIFY(w.session().running()); // Quit did not run
    QCOMPARE(watcher.seen(), 0);    // neither did Add
    QCOMPARE(w.m_lstStations.GetCount(), 1);
    // What follows the split frame depends on the control in focus, so the rows share only this
    // check that Enter was handled at all.
    QVERIFY(f.transcript().events().contains(Civ("0F 00")));
}

void TestEnter::dialogsPressTheFocusedButton_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focusOn"); // a button's text, or empty for where the dialog opens
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Add Station, Cancel") << "Add Station"
                                         << "Cancel" << false;
    QTest::newRow("Add Station, OK") << "Add Station"
                                     << "OK" << true;
    QTest::newRow("Add Station, the name field: the default") << "Add Station"
                                                              << "" << true;
    // A check box is a QAbstractButton too, so the same Tab walk finds it by its text; Enter must
    // then press OK.
    QTest::newRow("Add Station, the Narrow box: the default") << "Add Station"
                                                              << "Narrow" << true;
    QTest::newRow("Set Transmit Offset, Cancel") << "Set Transmit Offset"
                                                 << "Cancel" << false;
    QTest::newRow("Set Transmit Offset, OK") << "Set Transmit Offset"
                                             << "OK" << true;
    QTest::newRow("Set Transmit Offset, the field: the default") << "Set Transmit Offset"
                                                                 << "" << true;
    QTest::newRow("About, OK") << "About"
                               << "OK" << true;
}

// In a dialog, Enter presses the push button that has the focus, and the default button (OK)
// when the focus is anywhere else. Keys go through the dialog's window, as the operator's do.
void TestEnter::dialogsPressTheFocusedButton() {
    QFETCH(QString, dialog);
    QFETCH(QString, focusOn);
    QFETCH(bool, accepted);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("145.5"));
    w.CheckRadioButton(IDC_USB, IDC_RTTY, IDC_FM);
    // A message the dialog should not have given (a refused OK) is closed and counted.
    int messages = 0;
    // A message box opened by the Return below runs its own event loop and would hold up the
    // action at that key. The timer keeps firing inside that loop and closes the box.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&messages] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++messages;
            box->close();
        }
    });
    closer.start(5);
    // Neither Accepted (1) nor Rejected (0), so a dialog that never came up or stayed open fails
    // the comparison at the end.
    int result = -1;
    QString focused;
    // Set up before the click that opens the dialog, because that click returns only once the
    // dialog has closed.
    WhenModal<QDialog>([&](QDialog* d) {
        // The dialog gives the focus to its first field once it is active.
        if (!QTest::qWaitFor([d] {
                // The focus must be in this dialog's own window; until then it may still be in the
                // main window, and the text below would go there.
                return QApplication::focusWidget() != nullptr &&
                       QApplication::focusWidget()->window() == d;
            })) {
            qWarning("the dialog did not take the focus");
        }
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            field->setText(dialog == "Add Station" ? QStringLiteral("Relay")
                                                   : QStringLiteral("1000"));
        }
        // At most 30 Tabs, so a button that is not found ends the walk instead of looping forever.
        // An empty focusOn skips it and leaves the focus where the dialog put it.
        for (int tabs = 0; !focusOn.isEmpty() && tabs < 30; ++tabs) {
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            // The button's text may carry a mnemonic mark, so "&OK" has to match "OK".
            if (button != nullptr && button->text().remove(QLatin1Char('&')) == focusOn) {
                break;
            }
            QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
            focused = button->text().remove(QLatin1Char('&'));
        }
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        result = d->isVisible() ? -1 : d->result();
        // A dialog left open would keep the click or key that opened it from returning, and the
        // test would hang.
        if (d->isVisible()) {
            d->reject();
        }
    });
    if (dialog == "Add Station") {
        QTest::mouseClick(&w.m_btnAdd, Qt::LeftButton);
    } else if (dialog == "Set Transmit Offset") {
        QTest::mouseClick(&w.m_rbOther, Qt::LeftButton);
    } else {
        QTest::keyClick(w.windowHandle(), Qt::Key_F1);
    }

    // Without this an OK row could pass through the default button alone, even if the Tab walk
    // never reached OK.
    if (!focusOn.isEmpty()) {
        QCOMPARE(focused, focusOn);
    }
    QCOMPARE(messages, 0);
    QCOMPARE(result, accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (dialog == "Add Station") {
        // No station file is written beforehand, so the list starts empty: Cancel must leave 0
        // entries and no "Relay" in the file, OK exactly one.
        QCOMPARE(w.m_lstStations.GetCount(), accepted ? 1 : 0);
        QCOMPARE(f.readStationFile().contains("Relay"), accepted);
    } else if (dialog == "Set Transmit Offset") {
        // Cancel must drop the 1000 already entered in the field and leave the offset at 0.
        QCOMPARE(f.session().status().offsetKHz, accepted ? 1000 : 0);
    }
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestEnter)
#include "test_enter.moc"
