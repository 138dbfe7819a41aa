// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/scope_sweep.h"
#include "scope/waterfall.h"

#include <QWidget>

#include <cstdint>
#include <optional>

// The drawing of the band scope: the newest sweep as a trace on top, the frequency axis under it
// and the waterfall of the sweeps before it below, across the sweep's own edges (a sweep with
// other edges starts the waterfall afresh). A click anywhere asks to tune to the frequency under
// it, on the tuning step nearest to it.
class ScopeCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit ScopeCanvas(QWidget* parent = nullptr);

    void setSweep(const ScopeSweep& sweep);
    void setTunedFrequency(std::int64_t hz);
    void setVfoBFrequency(std::optional<std::int64_t> hz);
    // The text shown until the first sweep comes.
    void setIdleText(const QString& text);
    // A click tunes to the nearest multiple of this (1 Hz until told).
    void setTuningStep(std::int64_t hz);
    std::int64_t tuningStep() const { return m_tuningStepHz; }
    const Waterfall& waterfall() const { return m_waterfall; }

    bool hasSweep() const { return m_sweepCount > 0; }
    const ScopeSweep& sweep() const { return m_sweep; }
    // Where each part lies in the canvas.
    QRect spectrumRect() const;
    QRect axisRect() const;
    QRect waterfallRect() const;
    // The frequency under the middle of pixel column x, and the column of a frequency (the low
    // edge is column 0 of the spectrum, the high edge one past its last).
    std::int64_t frequencyAt(int x) const;
    // The frequency a click at column x tunes to: frequencyAt(x) on the nearest step.
    std::int64_t tuningFrequencyAt(int x) const;
    int xForFrequency(std::int64_t hz) const;

    std::uint64_t sweepsReceived() const { return m_sweepCount; }
    // Sweeps that reached the screen: the trace shows the newest, the waterfall every one.
    std::uint64_t sweepsPainted() const { return m_paintedCount; }

    QSize sizeHint() const override { return {640, 320}; }
    QSize minimumSizeHint() const override { return {200, 120}; }

  signals:
    void tuneRequested(qint64 hz);
    // After a paint that brought sweeps up to this one to the screen.
    void sweepPainted(quint64 sweepNumber);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void drawSpectrum(QPainter& painter, const QRect& area) const;
    void drawAxis(QPainter& painter, const QRect& area) const;
    void drawMarker(QPainter& painter, std::int64_t hz, const QColor& colour,
                    Qt::PenStyle style) const;

    ScopeSweep m_sweep;
    Waterfall m_waterfall;
    std::optional<std::int64_t> m_tunedHz;
    std::optional<std::int64_t> m_vfoBHz;
    QString m_idleText;
    std::int64_t m_tuningStepHz = 1;
    std::uint64_t m_sweepCount = 0;
    std::uint64_t m_paintedCount = 0;
};
