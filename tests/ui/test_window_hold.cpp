// SPDX-License-Identifier: GPL-3.0-or-later
// Hold-to-listen over the real window: right press and release through the window system (so
// Qt's implicit grab and context menus take part) over a sample of every control class, the
// background, a label, a group frame and outside the window.
#include "tests/ui/expected_frames.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Presses and releases the right mouse button over a real window, then compares the recorded radio
// traffic and the state of the controls. PointOf turns the place names in the data tables into
// window coordinates, and the events go to the window handle, so Qt itself picks the widget under
// the point. The expected traffic is joined from a press half and a release half, each with a
// longer form for an enabled control and a shorter one for other places. The last test also checks
// what Enter sends after a hold.
const QStringList kControlPress{"P20",
                                "FE FE 48 E0 07 01 FD",
                                "P40",
                                "FE FE 48 E0 03 FD",
                                "P100",
                                "FE FE 48 E0 04 FD",
                                "FE FE 48 E0 03 FD",
                                "P100",
                                "FE FE 48 E0 04 FD"};
// Same shape as the press list, but command 07 carries 00 in place of 01, which takes the radio
// back to the first VFO. The frequency and mode reads (03 and 04) come twice over a control, and
// only the first pair has P40 before it.
const QStringList kControlRelease{"P20",
                                  "FE FE 48 E0 07 00 FD",
                                  "P40",
                                  "FE FE 48 E0 03 FD",
                                  "P100",
                                  "FE FE 48 E0 04 FD",
                                  "FE FE 48 E0 03 FD",
                                  "P100",
                                  "FE FE 48 E0 04 FD"};
// Away from an enabled control the reads come once, so each half has six entries where the control
// form has nine. P entries are pauses recorded in order with the frames, so a changed delay fails
// the comparison too.
const QStringList kWindowPress{"P20",  "FE FE 48 E0 07 01 FD", "P40", "FE FE 48 E0 03 FD",
                               "P100", "FE FE 48 E0 04 FD"};
const QStringList kWindowRelease{"P20",  "FE FE 48 E0 07 00 FD", "P40", "FE FE 48 E0 03 FD",
                                 "P100", "FE FE 48 E0 04 FD"};

// A point of the window, by what lies under it; dialog-unit points for the places without a
// control of their own.
QPoint PointOf(COrvex3Dlg& w, const QString& place) {
    // Mouse events are sent to the window, not to the widget, so the centre has to be expressed in
    // the window's coordinates.
    auto centre = [&w](QWidget& c) { return c.mapTo(&w, c.rect().center()); };
    auto du = [&w](int x, int y) {
        // mapDialogRect turns dialog units into pixels for the font in use; the 1 by 1 size is
        // there only to make a rectangle, and its top left corner is the point.
        return w.controls().mapDialogRect(QRect(x, y, 1, 1)).topLeft();
    };
    if (place == "VFO button")
        return centre(w.m_btnVfo);
    if (place == "A=B")
        return centre(w.m_btnAEqualsB);
    if (place == "Quit")
        return centre(w.m_btnQuit);
    if (place == "FM mode button")
        return centre(w.m_rbFm);
    if (place == "-600")
        return centre(w.m_rbMinus600);
    if (place == "Split")
        return centre(w.m_chkSplit);
    if (place == "Narrow")
        return centre(w.m_chkNarrow);
    if (place == "station list")
        return centre(w.m_lstStations);
    if (place == "Step list")
        return centre(w.m_cmbStep);
    if (place == "frequency field")
        return centre(w.m_edtFrequency);
    if (place == "memory field")
        return centre(w.m_edtMemory);
    if (place == "frequency spin")
        return centre(w.m_spinFrequency);
    if (place == "memory spin")
        return centre(w.m_spinMemory);
    if (place == "SatTrack, disabled")
        return centre(w.m_chkSatTrack);
    if (place == "background")
        return du(120, 30);
    if (place == "Memory Ch label")
        return du(250, 5);
    if (place == "Mode frame")
        return du(8, 60);
    if (place == "Simplex")
        return centre(w.m_rbSimplex);
    // Negative on both axes, so the point lies above and to the left of the window's client area.
    if (place == "outside")
        return QPoint(-60, -60);
    // A misspelt place in a data table stops the run here instead of clicking somewhere arbitrary.
    // qFatal does not return, so no point is needed after it.
    qFatal("no such place");
}

} // namespace

class TestWindowHold : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void pressAndRelease_data();
    void pressAndRelease();
    void rightButtonLeavesControlsAlone();
    void holdLeavesFocusAndEnter_data();
    void holdLeavesFocusAndEnter();
};

// Each row gives the press place, the release place and the full traffic expected. The halves are
// chosen separately, by what lies under the pointer at each moment: a press on a control and a
// release on the background expects 9 + 6 = 15 entries, while staying on one control expects 18.
void TestWindowHold::pressAndRelease_data() {
    QTest::addColumn<QString>("pressAt");
    QTest::addColumn<QString>("releaseAt");
    QTest::addColumn<QStringList>("frames");

    const QStringList controls{"VFO button",      "A=B",          "Quit",
                               "FM mode button",  "-600",         "Split",
                               "Narrow",          "station list", "Step list",
                               "frequency field", "memory field", "frequency spin",
                               "memory spin"};
    for (const QString& c : controls) {
        QTest::addRow("%s", qPrintable(c)) << c << c << kControlPress + kControlRelease;
    }
    // The disabled check box is listed with the background, as a hold over it is expected to give
    // the window's shorter traffic.
    for (const QString& p : {QStringLiteral("background"), QStringLiteral("Memory Ch label"),
                             QStringLiteral("Mode frame"), QStringLiteral("SatTrack, disabled")}) {
        QTest::addRow("%s", qPrintable(p)) << p << p << kWindowPress + kWindowRelease;
    }
    QTest::newRow("press on a control, release on another")
        << "FM mode button"
        << "station list" << kControlPress + kControlRelease;
    QTest::newRow("press on a control, release on the background")
        << "frequency field"
        << "background" << kControlPress + kWindowRelease;
    QTest::newRow("press on the background, release on a control")
        << "background"
        << "Step list" << kWindowPress + kControlRelease;
    QTest::newRow("press on a control, release outside the window")
        << "memory spin"
        << "outside" << kControlPress + kWindowRelease;
    QTest::newRow("press on the background, release outside the window")
        << "background"
        << "outside" << kWindowPress + kWindowRelease;
}

void TestWindowHold::pressAndRelease() {
    QFETCH(QString, pressAt);
    QFETCH(QString, releaseAt);
    QFETCH(QStringList, frames);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    // Drops the frames of the opening sequence, so that the final comparison holds only what the
    // two mouse events caused.
    f.transcript().clear();
    QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, PointOf(w, pressAt));
    // Can be checked straight after the press because the fixture's session waits for its
    // operations; the same goes for the release below.
    QCOMPARE(f.session().status().vfoB, true);
    QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, PointOf(w, releaseAt));
    QCOMPARE(f.session().status().vfoB, false);
    QCOMPARE(f.transcript().events(), frames);
}

void TestWindowHold::rightButtonLeavesControlsAlone() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    w.m_edtFrequency.setText(QStringLiteral("145.5"));
    int popups = 0;
    QTimer watch;
    // A context menu may run its own event loop and hold up the test, but the timer still fires
    // inside it. Closing the popup lets the test go on, and the count makes it fail at the end.
    QObject::connect(&watch, &QTimer::timeout, [&popups] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++popups;
            popup->close();
        }
    });
    watch.start(5);
    int clicks = 0;
    // Counts clicks on Quit apart from the window's visibility, so a click that left the window
    // open would still be noticed.
    QObject::connect(&w.m_btnQuit, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    for (const char* place : {"frequency field", "station list", "Step list", "Quit"}) {
        QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, PointOf(w, place));
        // Runs the event loop for 20 ms, which gives the 5 ms timer several chances to see a popup
        // before the next click.
        QTest::qWait(20);
    }
    QCOMPARE(popups, 0);
    QCOMPARE(clicks, 0);
    QVERIFY(w.isVisible());
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.5"));
    // The test never sets the step, so 3 is the entry the window is expected to have selected on
    // opening.
    QCOMPARE(w.m_cmbStep.currentIndex(), 3);
}

void TestWindowHold::holdLeavesFocusAndEnter_data() {
    QTest::addColumn<QString>("focusAt");
    QTest::addColumn<QString>("holdAt");

    // One control of each kind, and the places without a control.
    const QStringList places{"VFO button",   "FM mode button", "Simplex",         "Narrow",
                             "station list", "Step list",      "memory field",    "frequency spin",
                             "memory spin",  "background",     "Memory Ch label", "Mode frame"};
    // The frequency field keeps the focus in these twelve rows; the four rows after them start
    // from the memory field or the station list, whose Enter sends different frames.
    for (const QString& p : places) {
        QTest::addRow("frequency field, hold over %s", qPrintable(p)) << "frequency field" << p;
    }
    QTest::newRow("memory field, hold over the frequency field") << "memory field"
                                                                 << "frequency field";
    QTest::newRow("memory field, hold over the station list") << "memory field"
                                                              << "station list";
    QTest::newRow("station list, hold over the memory field") << "station list"
                                                              << "memory field";
    QTest::newRow("station list, hold over the frequency field") << "station list"
                                                                 << "frequency field";
}

// A hold changes nothing the Enter key looks at: the focus, the list's selection and the two
// flags stay as they were, so the Enter that follows does what it would have done without it.
void TestWindowHold::holdLeavesFocusAndEnter() {
    using namespace expected;
    QFETCH(QString, focusAt);
    QFETCH(QString, holdAt);

    // The columns have fixed widths: 18 for the name, 17 for frequency and mode, then 8 blanks, 43
    // characters in all. 7.05000 has one more leading space than 14.25000 to keep the columns
    // aligned.
    const QString second = QStringLiteral("second").leftJustified(18) +
                           QStringLiteral("  7.05000  LSB   ") + QString(8, QLatin1Char(' '));
    const QString first = QStringLiteral("first").leftJustified(18) +
                          QStringLiteral(" 14.25000  USB   ") + QString(8, QLatin1Char(' '));
    WindowFixture f;
    // Has to come before open(), so that the stations are there when the window starts up.
    f.writeStationFile({first, second});
    COrvex3Dlg& w = f.open();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.m_edtFrequency.setText(QStringLiteral("145.5"));
    w.m_edtMemory.setText(QStringLiteral("5"));

    // Command 0F 00, split off, comes first for all three starting points; the branches add what
    // follows it.
    QStringList enterFrames{Civ("0F 00")};
    QWidget* focus = nullptr;
    if (focusAt == "frequency field") {
        focus = &w.m_edtFrequency;
        // 145.5 MHz is 0145500000 Hz in ten digits, sent as pairs with the lowest first: 00 00 50
        // 45 01.
        enterFrames += SendFrequency("00 00 50 45 01");
    } else if (focusAt == "memory field") {
        focus = &w.m_edtMemory;
        // Selects memory channel 5, copies it to the VFO and then reads back frequency and mode,
        // with a pause after each of the first two commands.
        enterFrames += QStringList{Civ("08 05"), "P100", Civ("0A"), "P100"} + RequestFreqAndMode();
    } else {
        focus = &w.m_lstStations;
    }
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, PointOf(w, focusAt));
    if (focus == &w.m_lstStations) {
        // The click on the list's centre need not hit an entry, so a second one aims at entry 0,
        // the 14.25 MHz station, and the selection is checked before the hold.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                          w.m_lstStations.viewport()->mapTo(&w, EntryCentre(w, 0)));
        QCOMPARE(w.m_lstStations.GetCurSel(), 0);
        enterFrames += SendFrequency("00 00 25 14 00");
    }
    QCOMPARE(QApplication::focusWidget(), focus);
    const bool listActive = w.operatingState().listActive;
    const bool memEditActive = w.operatingState().memEditActive;
    const int selected = w.m_lstStations.GetCurSel();

    QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, PointOf(w, holdAt));
    QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, PointOf(w, holdAt));

    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(w.operatingState().listActive, listActive);
    QCOMPARE(w.operatingState().memEditActive, memEditActive);
    QCOMPARE(w.m_lstStations.GetCurSel(), selected);
    QCOMPARE(w.m_edtFrequency.text(), QStringLiteral("145.5"));
    QCOMPARE(w.m_edtMemory.text(), QStringLiteral("5"));

    f.transcript().clear();
    // Sent to the window rather than to a widget, so the key goes wherever the focus is after the
    // hold.
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    const QStringList sent = f.transcript().events();
    // Compares only the leading entries, so later traffic is ignored; if too little was sent,
    // mid() returns a shorter list and the test fails.
    QCOMPARE(sent.mid(0, enterFrames.size()), enterFrames);
}

QTEST_MAIN(TestWindowHold)
#include "test_window_hold.moc"
