// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace {

struct SliderRow {
    Control control;
    const char* name;
};
constexpr std::array<SliderRow, 5> kSliders{{{Control::AfGain, "AF"},
                                             {Control::RfGain, "RF"},
                                             {Control::Squelch, "SQL"},
                                             {Control::RfPower, "PWR"},
                                             {Control::MicGain, "MIC"}}};

constexpr std::array<std::pair<int, const char*>, 3> kAgcChoices{
    {{kAgcFast, "AGC FAST"}, {kAgcMid, "AGC MID"}, {kAgcSlow, "AGC SLOW"}}};

QString Percent(int raw) {
    return QStringLiteral("%1 %").arg(qRound(raw * 100.0 / kLevelTop));
}

} // namespace

ControlsPanel::ControlsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("controlsPanel"));
    setFixedHeight(kHeight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const SliderRow& slider : kSliders) {
        const int column = (row % 3) * 3;
        auto* name = new QLabel(tr(slider.name), this);
        QSlider* control = addSlider(slider.control, QString::fromLatin1(slider.name));
        auto* value = new QLabel(this);
        value->setMinimumWidth(40);
        m_labels[ControlSlot(slider.control)] = value;
        grid->addWidget(name, row / 3, column);
        grid->addWidget(control, row / 3, column + 1);
        grid->addWidget(value, row / 3, column + 2);
        ++row;
    }

    auto* switches = new QHBoxLayout;
    switches->addWidget(addToggle(Control::Attenuator, tr("ATT")));
    switches->addWidget(addToggle(Control::Preamp, tr("P.AMP")));
    switches->addWidget(addToggle(Control::NoiseBlanker, tr("NB")));
    switches->addWidget(addToggle(Control::NoiseReduction, tr("NR")));
    m_agc = new QComboBox(this);
    m_agc->setObjectName(QStringLiteral("controlAgc"));
    m_agc->setFocusPolicy(Qt::NoFocus);
    for (const auto& [value, name] : kAgcChoices)
        m_agc->addItem(tr(name), value);
    connect(m_agc, &QComboBox::activated, this, [this](int index) {
        emit controlChanged(Control::Agc, m_agc->itemData(index).toInt());
    });
    switches->addWidget(m_agc);
    grid->addLayout(switches, 2, 0, 1, 9);

    auto* offset = new QHBoxLayout;
    offset->addWidget(addToggle(Control::Rit, tr("RIT")));
    offset->addWidget(addToggle(Control::Xit, tr("XIT")));
    m_offset = new QSpinBox(this);
    m_offset->setObjectName(QStringLiteral("controlOffset"));
    m_offset->setRange(-9999, 9999);
    m_offset->setSingleStep(10);
    m_offset->setSuffix(tr(" Hz"));
    m_offset->setKeyboardTracking(false);
    connect(m_offset, &QSpinBox::valueChanged, this, [this](int hz) {
        if (!m_showing)
            emit controlChanged(Control::RitOffset, hz);
    });
    m_offset->setMinimumWidth(96);
    offset->addWidget(m_offset);
    m_clear = new QPushButton(tr("CLEAR"), this);
    m_clear->setObjectName(QStringLiteral("controlClear"));
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_clear->setMinimumWidth(56);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_offset->setValue(0); });
    offset->addWidget(m_clear);
    grid->addLayout(offset, 3, 0, 1, 9);

    m_clock.start();
    m_frame.setSingleShot(true);
    m_frame.setInterval(kFrameMs);
    connect(&m_frame, &QTimer::timeout, this, &ControlsPanel::sendDue);
}

QSlider* ControlsPanel::addSlider(Control control, const QString& name) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("control") + name);
    slider->setRange(0, kLevelTop);
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setMinimumWidth(60);
    m_sliders[ControlSlot(control)] = slider;
    connect(slider, &QSlider::valueChanged, this, [this, control](int value) {
        if (!m_showing)
            sliderMoved(control, value);
    });
    // Let go: where it ends is asked for at once.
    connect(slider, &QSlider::sliderReleased, this, [this] {
        m_frame.stop();
        sendDue();
    });
    return slider;
}

QPushButton* ControlsPanel::addToggle(Control control, const QString& name) {
    auto* toggle = new QPushButton(name, this);
    toggle->setObjectName(QStringLiteral("control") + name.toUpper().remove(QLatin1Char('.')));
    toggle->setCheckable(true);
    toggle->setFocusPolicy(Qt::NoFocus);
    // The row fits the template's width: the buttons share it rather than ask for their own.
    toggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    toggle->setMinimumWidth(44);
    m_toggles[ControlSlot(control)] = toggle;
    connect(toggle, &QPushButton::clicked, this,
            [this, control](bool on) { toggled(control, on); });
    return toggle;
}

void ControlsPanel::toggled(Control control, bool on) {
    int value = on ? 1 : 0;
    if (control == Control::Attenuator)
        value = on ? m_controls.attenuatorDb[0] : 0;
    noteAsked(control, value);
    emit controlChanged(control, value);
}

void ControlsPanel::noteAsked(Control control, int value) {
    m_asked[ControlSlot(control)] = value;
    m_askedAt[ControlSlot(control)] = m_clock.elapsed();
}

// The first move of a frame starts it; every move after only changes what it will ask for.
void ControlsPanel::sliderMoved(Control control, int value) {
    m_due[ControlSlot(control)] = value;
    noteAsked(control, value);
    m_labels[ControlSlot(control)]->setText(Percent(value));
    if (!m_frame.isActive())
        m_frame.start();
}

void ControlsPanel::sendDue() {
    for (int slot = 0; slot < kControlCount; ++slot) {
        if (const std::optional<int> value =
                std::exchange(m_due[static_cast<std::size_t>(slot)], std::nullopt))
            emit controlChanged(static_cast<Control>(slot), *value);
    }
}

void ControlsPanel::setControls(const ControlSet& controls) {
    m_controls = controls;
    for (int slot = 0; slot < kControlCount; ++slot) {
        const bool has = controls.hasControl(static_cast<Control>(slot));
        const auto i = static_cast<std::size_t>(slot);
        if (m_sliders[i] != nullptr) {
            m_sliders[i]->setVisible(has);
            m_labels[i]->setVisible(has);
        }
        if (m_toggles[i] != nullptr)
            m_toggles[i]->setVisible(has);
    }
    m_agc->setVisible(controls.hasControl(Control::Agc));
    m_offset->setVisible(controls.hasControl(Control::RitOffset));
    m_clear->setVisible(controls.hasControl(Control::RitOffset));
    m_asked = {};
}

void ControlsPanel::showValues(const ControlValues& values,
                               const std::array<bool, kControlCount>& refused) {
    m_showing = true;
    for (int slot = 0; slot < kControlCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        const std::optional<int>& value = values[i];
        // What the operator asked for stays until the radio says so, or says otherwise later.
        if (m_asked[i] && (value == m_asked[i] || m_clock.elapsed() - m_askedAt[i] > 1000))
            m_asked[i].reset();
        const bool waiting = m_asked[i].has_value() || m_due[i].has_value();
        if (QSlider* slider = m_sliders[i]) {
            slider->setEnabled(!refused[i]);
            if (value && !slider->isSliderDown() && !waiting) {
                slider->setValue(*value);
                m_labels[i]->setText(Percent(*value));
            }
        }
        if (QPushButton* toggle = m_toggles[i]) {
            toggle->setEnabled(!refused[i]);
            if (value && !waiting)
                toggle->setChecked(*value != 0);
        }
    }
    const auto agc = values[ControlSlot(Control::Agc)];
    m_agc->setEnabled(!refused[ControlSlot(Control::Agc)]);
    if (agc) {
        const int index = m_agc->findData(*agc);
        if (index >= 0)
            m_agc->setCurrentIndex(index);
    }
    const auto offset = values[ControlSlot(Control::RitOffset)];
    m_offset->setEnabled(!refused[ControlSlot(Control::RitOffset)]);
    if (offset && !m_offset->hasFocus())
        m_offset->setValue(*offset);
    m_showing = false;
}
