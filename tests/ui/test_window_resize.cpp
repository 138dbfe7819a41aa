// SPDX-License-Identifier: GPL-3.0-or-later
// The window made wider and taller: the panel keeps its template size and place, the strip and
// the scope take the rest, and nothing below the panel is ever squeezed out of sight or over
// another control. The scope's click tunes on the Step list's step, and its waterfall starts
// afresh when its edges move.

#include "controls/status_strip.h"
#include "platform/settings.h"
#include "radio/radio_session.h"
#include "radio/scope_layouts.h"
#include "scope/scope_canvas.h"
#include "scope/scope_view.h"
#include "tests/support/scope_frames.h"
#include "tests/support/settings_store.h"
#include "tests/ui/window_fixture.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

constexpr std::uint8_t kIc7300 = 0x94;

// Where a part below the panel lies, in the window's own coordinates.
QRect InWindow(QWidget& window, QWidget& part) {
    return {part.mapTo(&window, QPoint(0, 0)), part.size()};
}

// Every control of the template's panel, by name, with its geometry.
QMap<QString, QRect> PanelGeometry(COrvex3Dlg& w) {
    QMap<QString, QRect> places;
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().startsWith(QLatin1String("id")))
            places.insert(child->objectName(), child->geometry());
    }
    return places;
}

QStringList FramesOf(const QStringList& events, const QString& command) {
    QStringList found;
    for (const QString& event : events) {
        if (event.startsWith(QStringLiteral("FE FE ")) && event.mid(12, 2) == command)
            found << event;
    }
    return found;
}

} // namespace

class TestWindowResize : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init() {
        ClearSettings();
        WriteProfileInt(kSettingsSection, "meters", 0);
    }
    void widerAndTallerKeepThePanel();
    void neverSmallerThanThePanel();
    void transmitMetersClearOfTheButtons();
    void scopeClickTunesOnTheStep_data();
    void scopeClickTunesOnTheStep();
    void waterfallClearedWhenTheEdgesMove();
};

void TestWindowResize::widerAndTallerKeepThePanel() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    const QMap<QString, QRect> panel = PanelGeometry(w);
    QVERIFY(panel.size() > 20);
    const QSize least = w.size();
    QCOMPARE(least.width(), w.panelSize().width());
    qInfo("panel %dx%d, strip %d", w.panelSize().width(), w.panelSize().height(),
          w.statusStrip().height());

    // Without the scope there is nothing to grow into below: wider only.
    w.resize(least.width() + 400, least.height() + 300);
    QTRY_COMPARE(w.statusStrip().width(), least.width() + 400);
    QCOMPARE(w.height(), least.height());
    QCOMPARE(PanelGeometry(w), panel);

    QTest::keyClick(&w, Qt::Key_F2);
    f.session().settle();
    QVERIFY(w.scopeView().isVisible());
    w.resize(least.width() + 400, least.height() + 600);
    QTRY_COMPARE(InWindow(w, w.scopeView()).bottom(), w.height() - 1);
    QCOMPARE(w.height(), least.height() + 600);
    QCOMPARE(w.scopeView().width(), w.width());
    QCOMPARE(InWindow(w, w.statusStrip()).top(), w.panelSize().height());
    QCOMPARE(InWindow(w, w.scopeView()).top(), InWindow(w, w.statusStrip()).bottom() + 1);
    QCOMPARE(PanelGeometry(w), panel);

    // Hidden again, the window gives back the scope's height, whatever it had grown to.
    QTest::keyClick(&w, Qt::Key_F2);
    f.session().settle();
    QCOMPARE(w.height(), least.height());
    QCOMPARE(w.width(), least.width() + 400);
}

void TestWindowResize::neverSmallerThanThePanel() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    const QSize panel = w.panelSize();
    w.resize(100, 100);
    QCOMPARE(w.size(), QSize(panel.width(), panel.height() + w.statusStrip().height()));
    QCOMPARE(w.minimumSize(), w.size());

    QTest::keyClick(&w, Qt::Key_F2);
    f.session().settle();
    w.resize(100, 100);
    QApplication::processEvents();
    QCOMPARE(w.width(), panel.width());
    QVERIFY(w.scopeView().isVisible());
    QVERIFY(w.scopeView().height() >= w.scopeView().minimumSizeHint().height());
    QCOMPARE(InWindow(w, w.scopeView()).bottom(), w.height() - 1);
}

// The ALC bar beside the TX button, at the window's least width, while transmitting.
void TestWindowResize::transmitMetersClearOfTheButtons() {
    WriteProfileInt(kSettingsSection, "meters", 1);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    f.session().editState([](RadioState& radio) {
        radio.transmitting = true;
        radio.dataMode = true;
        radio.powerMeter = 200;
        radio.swrMeter = 40;
        radio.alcMeter = 100;
    });
    f.session().settle();
    StatusStrip& strip = w.statusStrip();
    auto* tx = strip.findChild<QPushButton*>(QStringLiteral("stripTxButton"));
    auto* alc = strip.findChild<QProgressBar*>(QStringLiteral("stripAlc"));
    QTRY_VERIFY(alc->isVisible());
    w.resize(100, w.height());
    QApplication::processEvents();
    QCOMPARE(w.width(), w.panelSize().width());
    QVERIFY(tx->isVisible());
    for (const char* name : {"stripPower", "stripSwr", "stripAlc"}) {
        auto* bar = strip.findChild<QProgressBar*>(QString::fromLatin1(name));
        QVERIFY(bar->isVisible());
        QVERIFY2(bar->geometry().right() < tx->geometry().left(), name);
    }
    QVERIFY(InWindow(w, *tx).right() < w.width());
}

void TestWindowResize::scopeClickTunesOnTheStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("frame");
    // 14.049 to 14.099 MHz over 500 pixels, 100 Hz each, a click taking the middle of its pixel:
    // x 250 is 14.074050, x 120 14.061050, x 100 14.059050.
    QTest::newRow("1 kHz") << "1 kHz" << 250 << "05 00 40 07 14 00";
    QTest::newRow("5 kHz, up") << "5 kHz" << 250 << "05 00 50 07 14 00";
    QTest::newRow("10 Hz, exact") << "10 Hz" << 250 << "05 50 40 07 14 00";
    QTest::newRow("5 kHz, down") << "5 kHz" << 120 << "05 00 00 06 14 00";
    QTest::newRow("100 kHz, up") << "100 kHz" << 100 << "05 00 00 10 14 00";
}

void TestWindowResize::scopeClickTunesOnTheStep() {
    QFETCH(QString, step);
    QFETCH(int, x);
    QFETCH(QString, frame);
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QTest::keyClick(&w, Qt::Key_F2);
    f.session().settle();
    ScopeCanvas& canvas = *w.scopeView().canvas();
    w.resize(w.width() - canvas.width() + 500, w.height());
    QTRY_COMPARE(canvas.width(), 500);
    const ScopeLayout& layout = *ScopeLayoutForAddress(kIc7300);
    w.scopeView().setSweep(KnownSweep(layout, ScopeMode::Centre, 14'049'000, 14'099'000, 0));

    // The Step list as the operator picks from it.
    w.m_cmbStep.setFocus();
    const int row = w.m_cmbStep.findText(step);
    QVERIFY(row >= 0);
    while (w.m_cmbStep.currentIndex() != row)
        QTest::keyClick(&w.m_cmbStep, row > w.m_cmbStep.currentIndex() ? Qt::Key_Down : Qt::Key_Up);

    f.transcript().clear();
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(x, canvas.height() / 2));
    QCOMPARE(FramesOf(f.transcript().events(), "05").value(0),
             QStringLiteral("FE FE 94 E0 %1 FD").arg(frame));
}

// New edges (a span, a centre, fixed instead of centre): the rows before show other
// frequencies and go; sweeps on the same edges pile up.
void TestWindowResize::waterfallClearedWhenTheEdgesMove() {
    WindowFixture f(kIc7300);
    COrvex3Dlg& w = f.open();
    QTest::keyClick(&w, Qt::Key_F2);
    f.session().settle();
    ScopeCanvas& canvas = *w.scopeView().canvas();
    const ScopeLayout& layout = *ScopeLayoutForAddress(kIc7300);
    const auto feed = [&](ScopeMode mode, std::int64_t low, std::int64_t high, int count) {
        for (int i = 0; i < count; ++i)
            w.scopeView().setSweep(KnownSweep(layout, mode, low, high, 100));
    };
    feed(ScopeMode::Centre, 14'049'000, 14'099'000, 5);
    QCOMPARE(canvas.waterfall().rowsFilled(), 5);
    feed(ScopeMode::Centre, 14'024'000, 14'124'000, 1); // span
    QCOMPARE(canvas.waterfall().rowsFilled(), 1);
    feed(ScopeMode::Centre, 14'034'000, 14'134'000, 2); // centre
    QCOMPARE(canvas.waterfall().rowsFilled(), 2);
    feed(ScopeMode::Fixed, 14'034'000, 14'134'000, 3); // the same edges, fixed
    QCOMPARE(canvas.waterfall().rowsFilled(), 5);
    feed(ScopeMode::Fixed, 14'000'000, 14'350'000, 1);
    QCOMPARE(canvas.waterfall().rowsFilled(), 1);
}

QTEST_MAIN(TestWindowResize)
#include "test_window_resize.moc"
