// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "controls/status_strip.h"
#include "radio/freq_codec.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "radio/radio_session.h"

#include <QMessageBox>

#include <algorithm>
#include <array>
#include <cstdint>

// Frequency entry and tuning: the frequency spin, the Step list and the typed frequency.

namespace {

// Both increments lean upward from the nominal step, so a stepped value lies a hair above the
// exact sum of steps and its six-decimal display never falls one unit short.
struct TuningStep {
    std::int64_t hz;
    double upMHz;
    double downMHz;
};

constexpr std::array<TuningStep, 13> kTuningSteps{{
    {1, 0.00000100000001, 0.00000099999999},
    {10, 0.0000100000001, 0.0000099999999},
    {100, 0.00010000000001, 0.0000999999999},
    {1'000, 0.001000000000001, 0.0009999999999},
    {5'000, 0.00500000000001, 0.0049999999999},
    {9'000, 0.0090000000001, 0.0089999999999},
    {10'000, 0.010000000000001, 0.0099999999999},
    {15'000, 0.015000000000001, 0.01499999999999},
    {20'000, 0.020000000000001, 0.0199999999999},
    {25'000, 0.025000000000001, 0.02499999999999},
    {30'000, 0.0300000000000001, 0.02999999999999},
    {100'000, 0.100000000000001, 0.09999999999999},
    {1'000'000, 1.0, 0.99999999999999},
}};

// Longer frequency texts are cut to this many characters before they are read.
constexpr qsizetype kMaxFrequencyTextChars = 31;

const TuningStep& StepAt(int stepIndex) {
    const int index = std::clamp(stepIndex, 0, static_cast<int>(kTuningSteps.size()) - 1);
    return kTuningSteps[static_cast<std::size_t>(index)];
}

// A stepped frequency outside the sendable range is not applied: the unstepped one goes again.
double KeepInRange(double stepped, double unstepped, double topMHz) {
    return stepped >= kMinFrequencyMHz && stepped <= topMHz ? stepped : unstepped;
}

QString MHzText(double mhz) {
    return QString::number(mhz, 'f', 6);
}

} // namespace

std::int64_t COrvex3Dlg::StepHz(int stepIndex) {
    return StepAt(stepIndex).hz;
}

double COrvex3Dlg::FrequencyTextValue() const {
    return LeadingNumber(m_strFrequency.left(kMaxFrequencyTextChars).toStdString());
}

double COrvex3Dlg::TypedFrequency() const {
    const QString text = m_edtFrequency.text().left(kMaxFrequencyTextChars);
    return NormaliseFrequency(LeadingNumber(text.toStdString()), m_session.topFrequencyMHz());
}

double COrvex3Dlg::ReadFrequency() {
    UpdateData(true);
    return NormaliseFrequency(FrequencyTextValue(), m_session.topFrequencyMHz());
}

void COrvex3Dlg::SendTypedFrequency() {
    const double mhz = ReadFrequency();
    if (RefuseOutOfRange(mhz)) {
        return;
    }
    m_session.sendTypedFrequency(mhz, m_nMode);
}

// The thirteen first radios tune the whole sendable range, so nothing they are sent changes.
bool COrvex3Dlg::RefuseOutOfRange(double mhz) {
    const RadioModel& model = m_session.link().model();
    if (ModelTunes(model, mhz)) {
        return false;
    }
    m_strip->showTransientStatus(QString::fromStdString(TuningRangeText(model)));
    return true;
}

// The spin keeps its default range, upper end below lower, so the upper arrow reports -1. While
// the radio is on VFO B, the session leaves an offset or tracking pair untuned.
void COrvex3Dlg::OnFreqSpinDelta(int delta) {
    UpdateData(true);
    m_state.memEditActive = false;
    if (delta == 0) {
        return;
    }
    const double mhz = SteppedFrequency(delta < 0);
    if (RefuseOutOfRange(mhz)) {
        return;
    }
    m_session.tuneStep(mhz, m_nMode, m_chkSatTrack.isChecked());
}

double COrvex3Dlg::SteppedFrequency(bool up) const {
    const double mhz = FrequencyTextValue();
    const TuningStep& step = StepAt(m_state.stepIndex);
    const double top = m_session.topFrequencyMHz();
    const double stepped = up ? mhz + step.upMHz : mhz - step.downMHz;
    return NormaliseFrequency(KeepInRange(stepped, mhz, top), top);
}

void COrvex3Dlg::TuneUp() {
    if (const double mhz = SteppedFrequency(true); !RefuseOutOfRange(mhz)) {
        m_session.tuneTo(mhz, m_nMode);
    }
}

void COrvex3Dlg::TuneDown() {
    if (const double mhz = SteppedFrequency(false); !RefuseOutOfRange(mhz)) {
        m_session.tuneTo(mhz, m_nMode);
    }
}

// The tooltip says it for as long as it lasts; the message comes once per tracking run, so that
// tuning on with the arrows is not interrupted at every step.
void COrvex3Dlg::ShowTrackingReach(bool reached, double unreachedMHz) {
    if (reached) {
        m_chkSatTrack.setToolTip({});
        return;
    }
    const QString why =
        QStringLiteral("VFO B stays where it is: VFO A plus the tracking distance is %1 MHz, "
                       "outside the %2 to %3 MHz a frequency is sent with.")
            .arg(MHzText(unreachedMHz), QString::number(kMinFrequencyMHz),
                 QString::number(m_session.topFrequencyMHz()));
    m_chkSatTrack.setToolTip(why);
    if (m_trackingLimitTold) {
        return;
    }
    m_trackingLimitTold = true;
    // Not waited for: the tuning is done, and the reader's updates go on behind the message.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("orvex3"),
                                why + QStringLiteral("\n\nTracking stays on: VFO B follows again "
                                                     "once VFO A is tuned back within reach."),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void COrvex3Dlg::OnStepChange() {
    m_state.stepIndex = m_cmbStep.currentIndex();
    UpdateData(true);
}
