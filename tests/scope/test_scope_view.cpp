// SPDX-License-Identifier: GPL-3.0-or-later
// The band scope drawn offscreen: the waterfall's newest row at the point that is strong, the
// axis and the click over the sweep's own edges, the settings row following the radio's sweeps.
#include "scope/frequency_axis.h"
#include "scope/scope_canvas.h"
#include "scope/scope_view.h"
#include "scope/waterfall_palette.h"
#include "tests/support/scope_frames.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A view whose canvas is exactly this wide, shown so that it paints.
class ShownView {
  public:
    // The width is given to the whole view, so it is also the canvas width only as long as the
    // canvas spans the view from side to side. newestRowShowsTheStrongPoint checks this.
    explicit ShownView(int canvasWidth, int height = 360) {
        m_view.resize(canvasWidth, height);
        m_view.show();
        // Waits until the window is really on display. On failure the macro returns from the
        // constructor only, and the test function goes on with the view.
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
    }
    ScopeView& view() { return m_view; }
    ScopeCanvas& canvas() { return *m_view.canvas(); }
    QImage picture() { return m_view.canvas()->grab().toImage(); }

  private:
    ScopeView m_view;
};

// Gives the pixel column under the middle of a point. Point 237 of 475 on 400 pixels gives 237.5 *
// 400 / 475 = 200. The 0.5 also makes the sum a floating-point one, so nothing is cut off before
// the final cast.
int ColumnOfPoint(int index, int points, int width) {
    return static_cast<int>((index + 0.5) * width / points);
}

} // namespace

class TestScopeView : public QObject {
    Q_OBJECT
  private slots:
    void newestRowShowsTheStrongPoint_data();
    void newestRowShowsTheStrongPoint();
    void keepsHistoryWhenResized();
    void clickTunesToTheFrequencyUnderIt_data();
    void clickTunesToTheFrequencyUnderIt();
    void axisFollowsTheSweepsEdges_data();
    void axisFollowsTheSweepsEdges();
    void settingsFollowTheRadio();
    void asksForSpanAndMode();
    void radioWithoutScope();
};

void TestScopeView::newestRowShowsTheStrongPoint_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("strong");
    QTest::addColumn<int>("width");

    // The widths cover both directions: 950 pixels for 475 points give each point two columns,
    // while 400 pixels make several points share one. The first and last points test the outer
    // columns.
    QTest::newRow("IC-7300, first point") << 0x94 << 0 << 950;
    QTest::newRow("IC-7300, middle, narrower than the sweep") << 0x94 << 237 << 400;
    QTest::newRow("IC-7610, last point") << 0x98 << 688 << 1000;
}

void TestScopeView::newestRowShowsTheStrongPoint() {
    QFETCH(int, address);
    QFETCH(int, strong);
    QFETCH(int, width);

    // The pointer is null for a radio without a scope, so only addresses that have a layout may be
    // used in the rows.
    const ScopeLayout& layout = *ScopeLayoutForAddress(address);
    ShownView shown(width);
    QCOMPARE(shown.canvas().width(), width);
    const auto palette = WaterfallPalette(layout.pointMax);
    // Both sweeps have the same edges, so a point keeps its column from row to row and only the
    // strong point differs.
    const ScopeSweep older = KnownSweep(layout, ScopeMode::Centre, 14'049'000, 14'099'000, 100);
    const ScopeSweep newer = KnownSweep(layout, ScopeMode::Centre, 14'049'000, 14'099'000, strong);
    shown.view().setSweep(older);
    shown.view().setSweep(newer);

    const QImage picture = shown.picture();
    const int top = shown.canvas().waterfallRect().top();
    const int x = ColumnOfPoint(strong, layout.points, width);
    // The palette is indexed by point value, and pointMax is the highest, so this is the colour of
    // the strongest signal.
    const QRgb hot = palette.at(static_cast<std::size_t>(layout.pointMax));
    QCOMPARE(picture.pixel(x, top), hot);
    // The row before it shows the older sweep's strong point; the floor stays dark.
    QCOMPARE(picture.pixel(ColumnOfPoint(100, layout.points, width), top + 1), hot);
    // Half a sweep away from the strong point, wrapping at the end, so the two never coincide: 688
    // of 689 points gives (688 + 344) % 689 = 343.
    const int quiet = (strong + layout.points / 2) % layout.points;
    const QRgb floor = picture.pixel(ColumnOfPoint(quiet, layout.points, width), top);
    // Blue is left out of the check, so the floor may have a blue tint. The test on hot makes sure
    // that the two colours really lie far apart.
    QVERIFY2(qRed(floor) < 40 && qGreen(floor) < 40 && qRed(hot) > 200,
             qPrintable(QString::number(floor, 16)));
}

void TestScopeView::keepsHistoryWhenResized() {
    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    ShownView shown(475);
    // The last sweep is the newest, so from the top down the rows must show 30, 20 and 10.
    for (int strong : {10, 20, 30})
        shown.view().setSweep(KnownSweep(layout, ScopeMode::Centre, 7'000'000, 7'050'000, strong));
    // Only the height changes. The width stays at one pixel per point, so each strong point is
    // looked for in the column of its own number.
    shown.view().resize(475, 600);
    // The new size may reach the canvas late. The view was 360 high before, so a canvas above 400
    // can only mean that the resize has arrived.
    QTRY_COMPARE(shown.canvas().height() > 400, true);
    const QImage picture = shown.picture();
    const int top = shown.canvas().waterfallRect().top();
    const QRgb hot = WaterfallPalette(layout.pointMax).back();
    QCOMPARE(picture.pixel(ColumnOfPoint(30, 475, 475), top), hot);
    QCOMPARE(picture.pixel(ColumnOfPoint(20, 475, 475), top + 1), hot);
    QCOMPARE(picture.pixel(ColumnOfPoint(10, 475, 475), top + 2), hot);
}

void TestScopeView::clickTunesToTheFrequencyUnderIt_data() {
    QTest::addColumn<qint64>("lowHz");
    QTest::addColumn<qint64>("highHz");
    QTest::addColumn<int>("x");
    QTest::addColumn<qint64>("tunedHz");

    // 500 pixels over 50 kHz: 100 Hz a pixel, a click takes the middle of its pixel.
    QTest::newRow("left edge") << qint64{14'049'000} << qint64{14'099'000} << 0
                               << qint64{14'049'050};
    QTest::newRow("middle") << qint64{14'049'000} << qint64{14'099'000} << 250
                            << qint64{14'074'050};
    QTest::newRow("right edge") << qint64{14'049'000} << qint64{14'099'000} << 499
                                << qint64{14'098'950};
    // 200 kHz over 500 pixels is 400 Hz a pixel, so column 125 gives 7000000 + 125.5 * 400 =
    // 7050200.
    QTest::newRow("fixed 7.000-7.200")
        << qint64{7'000'000} << qint64{7'200'000} << 125 << qint64{7'050'200};
}

void TestScopeView::clickTunesToTheFrequencyUnderIt() {
    QFETCH(qint64, lowHz);
    QFETCH(qint64, highHz);
    QFETCH(int, x);
    QFETCH(qint64, tunedHz);

    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    ShownView shown(500);
    shown.view().setSweep(KnownSweep(layout, ScopeMode::Fixed, lowHz, highHz, 0));
    QSignalSpy tuned(&shown.view(), &ScopeView::tuneRequested);
    // The middle of the waterfall keeps the click clear of whatever the canvas draws above or
    // below it; only x decides the frequency.
    const int y = shown.canvas().waterfallRect().center().y();
    QTest::mouseClick(&shown.canvas(), Qt::LeftButton, {}, QPoint(x, y));
    QCOMPARE(tuned.size(), 1);
    QCOMPARE(tuned.at(0).at(0).toLongLong(), tunedHz);

    // Out of range there is nothing under the click to tune to.
    ScopeSweep blank = KnownSweep(layout, ScopeMode::Fixed, lowHz, highHz, 0);
    // The edges stay the same, so a frequency could still be worked out; the flag alone must stop
    // the signal. The spy's count therefore stays at the one click made before.
    blank.outOfRange = true;
    shown.view().setSweep(blank);
    QTest::mouseClick(&shown.canvas(), Qt::LeftButton, {}, QPoint(x, y));
    QCOMPARE(tuned.size(), 1);
}

void TestScopeView::axisFollowsTheSweepsEdges_data() {
    QTest::addColumn<qint64>("lowHz");
    QTest::addColumn<qint64>("highHz");
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("labels");

    // In these rows the step is the span divided by `most`: 50 kHz over 5 gives 10 kHz. Labels
    // fall on multiples of the step, so they begin at 14.050 and not at the edge.
    QTest::newRow("centre, 50 kHz")
        << qint64{14'049'000} << qint64{14'099'000} << 5
        << QStringList{"14.050", "14.060", "14.070", "14.080", "14.090"};
    // `most` does not cap the number of labels: 200 kHz over 4 gives steps of 50 kHz, and with
    // both edges on a step there are five.
    QTest::newRow("fixed, both edges on a step")
        << qint64{7'000'000} << qint64{7'200'000} << 4
        << QStringList{"7.000", "7.050", "7.100", "7.150", "7.200"};
    // A step of 500 Hz needs a fourth decimal, or neighbouring labels would read the same.
    QTest::newRow("5 kHz: to the 100 Hz")
        << qint64{14'072'500} << qint64{14'077'500} << 10
        << QStringList{"14.0725", "14.0730", "14.0735", "14.0740", "14.0745", "14.0750",
                       "14.0755", "14.0760", "14.0765", "14.0770", "14.0775"};
    // Ticks have to pass through zero without a gap, and the sign must survive although the whole
    // megahertz are 0.
    QTest::newRow("negative lower edge")
        << qint64{-5'000} << qint64{5'000} << 2 << QStringList{"-0.005", "0.000", "0.005"};
}

void TestScopeView::axisFollowsTheSweepsEdges() {
    QFETCH(qint64, lowHz);
    QFETCH(qint64, highHz);
    QFETCH(int, most);
    QFETCH(QStringList, labels);

    QStringList got;
    for (const AxisTick& tick : FrequencyTicks(lowHz, highHz, most)) {
        QVERIFY(tick.hz >= lowHz && tick.hz <= highHz);
        got << tick.label;
    }
    QCOMPARE(got, labels);

    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    ShownView shown(600);
    shown.view().setSweep(KnownSweep(layout, ScopeMode::Fixed, lowHz, highHz, 0));
    // The upper edge maps to 600, one past the last column, 599: the scale runs over the edges of
    // the pixels, while a click takes a pixel's middle.
    QCOMPARE(shown.canvas().xForFrequency(lowHz), 0);
    QCOMPARE(shown.canvas().xForFrequency(highHz), 600);
    QCOMPARE(shown.canvas().xForFrequency((lowHz + highHz) / 2), 300);
}

void TestScopeView::settingsFollowTheRadio() {
    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    ShownView shown(500);
    shown.view().setScopeLayout(&layout);
    // The spies are in place before the first sweep, so a signal set off by the controls being
    // updated in code would be counted too.
    QSignalSpy asked(&shown.view(), &ScopeView::halfSpanRequested);
    QSignalSpy modeAsked(&shown.view(), &ScopeView::fixedModeRequested);

    // The edges lie 100 kHz apart, and the box shows half of that to each side, ±50 kHz.
    shown.view().setSweep(KnownSweep(layout, ScopeMode::Centre, 14'024'000, 14'124'000, 0));
    QCOMPARE(shown.view().spanBox()->currentText(), QStringLiteral("±50 kHz"));
    QVERIFY(shown.view().spanBox()->isEnabled());
    QVERIFY(!shown.view().fixedButton()->isChecked());

    shown.view().setSweep(KnownSweep(layout, ScopeMode::Fixed, 14'000'000, 14'350'000, 0));
    QVERIFY(shown.view().fixedButton()->isChecked());
    // A half span has a meaning only around a centre, so the box is locked in fixed mode.
    QVERIFY(!shown.view().spanBox()->isEnabled());
    // What the radio reports is shown, never asked for again.
    QCOMPARE(asked.size(), 0);
    QCOMPARE(modeAsked.size(), 0);
}

void TestScopeView::asksForSpanAndMode() {
    const ScopeLayout& layout = *ScopeLayoutForAddress(0x98);
    ShownView shown(500);
    shown.view().setScopeLayout(&layout);
    shown.view().setSweep(KnownSweep(layout, ScopeMode::Centre, 14'024'000, 14'124'000, 0));
    // The spies start after the sweep has set the controls, so they count just what the key and
    // the click below cause.
    QSignalSpy span(&shown.view(), &ScopeView::halfSpanRequested);
    QSignalSpy fixed(&shown.view(), &ScopeView::fixedModeRequested);

    shown.view().spanBox()->setFocus();
    // One key press moves from ±50 kHz to the next entry. The signal carries the half span in
    // hertz, 100000, not the whole width.
    QTest::keyClick(shown.view().spanBox(), Qt::Key_Down);
    QCOMPARE(span.size(), 1);
    QCOMPARE(span.at(0).at(0).toLongLong(), qint64{100'000});

    // The radio was last seen in centre mode, so the button is up and a click asks for fixed mode,
    // hence true.
    QTest::mouseClick(shown.view().fixedButton(), Qt::LeftButton);
    QCOMPARE(fixed.size(), 1);
    QCOMPARE(fixed.at(0).at(0).toBool(), true);
}

void TestScopeView::radioWithoutScope() {
    ShownView shown(400);
    // The layout passed here is null, as the next line confirms, and that is what makes the view
    // hide its controls.
    shown.view().setScopeLayout(ScopeLayoutForAddress(0x48));
    QVERIFY(!ScopeLayoutForAddress(0x48));
    QVERIFY(!shown.view().spanBox()->isVisible());
    QVERIFY(!shown.view().fixedButton()->isVisible());
    QSignalSpy tuned(&shown.view(), &ScopeView::tuneRequested);
    // No sweep has been set, so the canvas has no edges to turn a column into a frequency, and the
    // click must ask for nothing.
    QTest::mouseClick(&shown.canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(tuned.size(), 0);
}

// Widgets need a full application object, so this main creates one.
QTEST_MAIN(TestScopeView)
#include "test_scope_view.moc"
