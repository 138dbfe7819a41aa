// SPDX-License-Identifier: GPL-3.0-or-later
#include "scope/scope_canvas.h"

#include "scope/frequency_axis.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(8, 12, 28);
const QColor kGrid(60, 70, 100);
const QColor kTrace(255, 240, 150);
const QColor kTraceFill(60, 90, 160, 150);
const QColor kAxisText(200, 210, 230);
const QColor kTunedMarker(255, 60, 60);
const QColor kVfoBMarker(60, 220, 255);
const QColor kOutOfRange(255, 170, 0);

// The trace takes this share of what the axis leaves; the waterfall the rest.
constexpr double kSpectrumShare = 0.45;
// Pixels between axis labels, at least.
constexpr int kLabelSpacing = 90;

} // namespace

ScopeCanvas::ScopeCanvas(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setToolTip(tr("Click to tune"));
    m_waterfall.setSize(waterfallRect().size());
}

void ScopeCanvas::setSweep(const ScopeSweep& sweep) {
    if (hasSweep() && (sweep.lowHz != m_sweep.lowHz || sweep.highHz != m_sweep.highHz))
        m_waterfall.clear();
    m_sweep = sweep;
    ++m_sweepCount;
    m_waterfall.addSweep(sweep);
    update();
}

void ScopeCanvas::setTunedFrequency(std::int64_t hz) {
    if (m_tunedHz == hz)
        return;
    m_tunedHz = hz;
    update();
}

void ScopeCanvas::setVfoBFrequency(std::optional<std::int64_t> hz) {
    if (m_vfoBHz == hz)
        return;
    m_vfoBHz = hz;
    update();
}

void ScopeCanvas::setTuningStep(std::int64_t hz) {
    m_tuningStepHz = std::max<std::int64_t>(1, hz);
}

void ScopeCanvas::setIdleText(const QString& text) {
    m_idleText = text;
    update();
}

QRect ScopeCanvas::axisRect() const {
    const int axisHeight = fontMetrics().height() + 6;
    const int top = static_cast<int>((height() - axisHeight) * kSpectrumShare);
    return {0, top, width(), axisHeight};
}

QRect ScopeCanvas::spectrumRect() const {
    return {0, 0, width(), axisRect().top()};
}

QRect ScopeCanvas::waterfallRect() const {
    const int top = axisRect().bottom() + 1;
    return {0, top, width(), std::max(0, height() - top)};
}

std::int64_t ScopeCanvas::frequencyAt(int x) const {
    const double share = (x + 0.5) / std::max(1, width());
    return m_sweep.lowHz + static_cast<std::int64_t>(std::llround(
                               share * static_cast<double>(m_sweep.highHz - m_sweep.lowHz)));
}

std::int64_t ScopeCanvas::tuningFrequencyAt(int x) const {
    const std::int64_t step = m_tuningStepHz;
    const std::int64_t hz = frequencyAt(x);
    // Halves round up, negative frequencies (an offset scope's left edge) alike.
    const std::int64_t below = hz >= 0 ? hz / step * step : -((-hz + step - 1) / step * step);
    return hz - below >= step - (hz - below) ? below + step : below;
}

int ScopeCanvas::xForFrequency(std::int64_t hz) const {
    const std::int64_t span = std::max<std::int64_t>(1, m_sweep.highHz - m_sweep.lowHz);
    return static_cast<int>(
        std::floor(static_cast<double>(hz - m_sweep.lowHz) * width() / static_cast<double>(span)));
}

void ScopeCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_waterfall.setSize(waterfallRect().size());
}

void ScopeCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasSweep() || m_sweep.outOfRange) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit tuneRequested(tuningFrequencyAt(static_cast<int>(event->position().x())));
}

void ScopeCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!hasSweep()) {
        painter.setPen(kAxisText);
        painter.drawText(rect(), Qt::AlignCenter, m_idleText);
        return;
    }
    m_waterfall.draw(painter, waterfallRect().topLeft());
    drawSpectrum(painter, spectrumRect());
    drawAxis(painter, axisRect());
    if (m_vfoBHz)
        drawMarker(painter, *m_vfoBHz, kVfoBMarker, Qt::DashLine);
    if (m_tunedHz)
        drawMarker(painter, *m_tunedHz, kTunedMarker, Qt::SolidLine);
    if (m_sweep.outOfRange) {
        painter.setPen(kOutOfRange);
        painter.drawText(spectrumRect(), Qt::AlignCenter, tr("Out of range"));
    }
    painter.end();
    if (m_paintedCount != m_sweepCount) {
        m_paintedCount = m_sweepCount;
        emit sweepPainted(m_sweepCount);
    }
}

void ScopeCanvas::drawSpectrum(QPainter& painter, const QRect& area) const {
    const auto count = static_cast<int>(m_sweep.points.size());
    if (count == 0 || area.height() < 2)
        return;
    for (const AxisTick& tick :
         FrequencyTicks(m_sweep.lowHz, m_sweep.highHz, std::max(1, width() / kLabelSpacing))) {
        const int x = xForFrequency(tick.hz);
        painter.setPen(kGrid);
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    const double step = static_cast<double>(area.width()) / count;
    const double scale = (area.height() - 1.0) / std::max(1, m_sweep.pointMax);
    QPolygonF trace;
    trace.reserve(count + 2);
    for (int i = 0; i < count; ++i)
        trace << QPointF(area.left() + (i + 0.5) * step,
                         area.bottom() - m_sweep.points[static_cast<std::size_t>(i)] * scale);
    QPolygonF filled = trace;
    filled << QPointF(trace.back().x(), area.bottom()) << QPointF(trace.front().x(), area.bottom());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTraceFill);
    painter.drawPolygon(filled);
    painter.setPen(QPen(kTrace, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(trace);
}

void ScopeCanvas::drawAxis(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, kBackground.darker(130));
    painter.setPen(kAxisText);
    const auto ticks =
        FrequencyTicks(m_sweep.lowHz, m_sweep.highHz, std::max(1, width() / kLabelSpacing));
    const QFontMetrics metrics = fontMetrics();
    for (const AxisTick& tick : ticks) {
        const int x = xForFrequency(tick.hz);
        painter.drawLine(x, area.top(), x, area.top() + 3);
        const int textWidth = metrics.horizontalAdvance(tick.label);
        const int left = std::clamp(x - textWidth / 2, area.left(), area.right() - textWidth);
        painter.drawText(QRect(left, area.top() + 2, textWidth, area.height() - 2), Qt::AlignCenter,
                         tick.label);
    }
}

void ScopeCanvas::drawMarker(QPainter& painter, std::int64_t hz, const QColor& colour,
                             Qt::PenStyle style) const {
    if (hz < m_sweep.lowHz || hz > m_sweep.highHz)
        return;
    const int x = std::min(xForFrequency(hz), width() - 1);
    painter.setPen(QPen(colour, 1, style));
    painter.drawLine(x, spectrumRect().top(), x, spectrumRect().bottom());
    // Over the axis only a notch: the waterfall's rows stay as the radio sent them.
    painter.drawLine(x, axisRect().bottom() - 3, x, axisRect().bottom());
}
