// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/scope_layouts.h"
#include "radio/scope_sweep.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class ScopeCanvas;

// The band scope under the status strip: a row of the scope's settings (span and centre/fixed,
// where the radio has them, and the window's edges) over the canvas with trace, axis and
// waterfall. It draws every sweep it is given and asks for changes through its signals; what the
// radio actually does comes back with the next sweep (its mode and edges), which the settings row
// then shows.
class ScopeView : public QWidget {
    Q_OBJECT
  public:
    explicit ScopeView(QWidget* parent = nullptr);

    // The radio's scope: null for a radio without one (the view then says so and asks nothing).
    void setScopeLayout(const ScopeLayout* layout);
    void setSweep(const ScopeSweep& sweep);
    void setTunedFrequency(std::int64_t hz);
    // Nothing hides the VFO B marker.
    void setVfoBFrequency(std::optional<std::int64_t> hz);
    // The Step list's step: a click tunes to its nearest multiple.
    void setTuningStep(std::int64_t hz);

    ScopeCanvas* canvas() const { return m_canvas; }
    QComboBox* spanBox() const { return m_span; }
    QPushButton* fixedButton() const { return m_fixed; }

  signals:
    // The frequency under a click, on the tuning step, in Hz.
    void tuneRequested(qint64 hz);
    // A half-width of ScopeHalfSpansHz() the operator picked (27 15).
    void halfSpanRequested(qint64 hz);
    // Fixed (true) or centre mode the operator picked (27 14).
    void fixedModeRequested(bool fixed);
    void sweepPainted(quint64 sweepNumber);

  private:
    void showSettingsOf(const ScopeSweep& sweep);

    const ScopeLayout* m_layout = nullptr;
    ScopeCanvas* m_canvas;
    QComboBox* m_span;
    QPushButton* m_fixed;
    QLabel* m_edges;
};
