// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_controls.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The radio's other controls, in a panel below the strip: sliders for AF, RF, squelch, power and
// mic gain; toggles for the attenuator, preamplifier, noise blanker and noise reduction; the AGC
// choice; the RIT/ΔTX offset with its switches and a clear button. It shows what it is told
// (the radio state's values) and says what the operator asks for. A slider dragged asks at most
// once a paint frame, for where it is then, and once more for where it ends when let go.
class ControlsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit ControlsPanel(QWidget* parent = nullptr);

    // Only the controls the radio has are shown; the attenuator's toggle switches its first
    // step.
    void setControls(const ControlSet& controls);
    // The values the radio reported or acknowledged; a control refused is greyed out. A slider
    // the operator holds, and one whose asked value is still on its way, is left where it is.
    void showValues(const ControlValues& values, const std::array<bool, kControlCount>& refused);

    // The panel's height under the strip.
    static constexpr int kHeight = 132;
    // How often a held slider may ask: one paint frame at 60 Hz.
    static constexpr int kFrameMs = 16;

  signals:
    // The operator set a control to a value in its own terms (radio/radio_controls.h).
    void controlChanged(Control control, int value);

  private:
    QSlider* addSlider(Control control, const QString& name);
    QPushButton* addToggle(Control control, const QString& name);
    void sliderMoved(Control control, int value);
    void sendDue();
    void toggled(Control control, bool on);

    ControlSet m_controls;
    std::array<QSlider*, kControlCount> m_sliders{};
    std::array<QPushButton*, kControlCount> m_toggles{};
    std::array<QLabel*, kControlCount> m_labels{};
    QComboBox* m_agc = nullptr;
    QSpinBox* m_offset = nullptr;
    QPushButton* m_clear = nullptr;
    // The sliders' values not yet asked for, and the frame that asks for them.
    std::array<std::optional<int>, kControlCount> m_due{};
    QTimer m_frame;
    // Where the operator last put each control, and when: the radio's report of an older value
    // does not move it back while the set is on its way (for up to a second).
    void noteAsked(Control control, int value);
    std::array<std::optional<int>, kControlCount> m_asked{};
    std::array<qint64, kControlCount> m_askedAt{};
    QElapsedTimer m_clock;
    bool m_showing = false;
};
