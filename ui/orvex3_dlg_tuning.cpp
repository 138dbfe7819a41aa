#include "ui/orvex3_dlg.h"

#include "radio/freq_codec.h"
#include "radio/radio_link.h"
#include "radio/send_ops.h"

#include <QMessageBox>

#include <algorithm>
#include <array>

// Frequency entry and tuning: the frequency spin, the Step list and the typed frequency.

namespace {

// Both increments lean upward from the nominal step, so a stepped value lies a hair above the
// exact sum of steps and its six-decimal display never falls one unit short.
struct TuningStep {
    double upMHz;
    double downMHz;
};

constexpr std::array<TuningStep, 13> kTuningSteps{{
    {0.00000100000001, 0.00000099999999},   // 1 Hz
    {0.0000100000001, 0.0000099999999},     // 10 Hz
    {0.00010000000001, 0.0000999999999},    // 100 Hz
    {0.001000000000001, 0.0009999999999},   // 1 kHz
    {0.00500000000001, 0.0049999999999},    // 5 kHz
    {0.0090000000001, 0.0089999999999},     // 9 kHz
    {0.010000000000001, 0.0099999999999},   // 10 kHz
    {0.015000000000001, 0.01499999999999},  // 15 kHz
    {0.020000000000001, 0.0199999999999},   // 20 kHz
    {0.025000000000001, 0.02499999999999},  // 25 kHz
    {0.0300000000000001, 0.02999999999999}, // 30 kHz
    {0.100000000000001, 0.09999999999999},  // 100 kHz
    {1.0, 0.99999999999999},                // 1 MHz
}};

// Longer frequency texts are cut to this many characters before they are read.
constexpr qsizetype kMaxFrequencyTextChars = 31;

const TuningStep& StepAt(int stepIndex) {
    const int index = std::clamp(stepIndex, 0, static_cast<int>(kTuningSteps.size()) - 1);
    return kTuningSteps[static_cast<std::size_t>(index)];
}

bool IsSendable(double mhz, double topMHz) {
    return mhz >= kMinFrequencyMHz && mhz <= topMHz;
}

// A stepped frequency outside the sendable range is not applied: the unstepped one goes again.
double KeepInRange(double stepped, double unstepped, double topMHz) {
    return IsSendable(stepped, topMHz) ? stepped : unstepped;
}

QString MHzText(double mhz) {
    return QString::number(mhz, 'f', 6);
}

} // namespace

// VFO B follows a tuned frequency with the offset, or else at the tracking distance. A tracked
// VFO B beyond 0.03 MHz to the radio's top (a 70 cm downlink for a 2 m uplink on a radio without
// 70 cm, whose top is 200 MHz) is left where it is: sent, a sum above the top would be read as
// kHz and the radio's VFO B setting lost. Returns the frequency VFO B could not be sent to, for
// the operator to be told.
std::optional<double> COrvex3Dlg::SendTuned(double mhz) {
    SendFrequency(m_link, mhz, *this);
    if (m_state.offsetKHz != 0) {
        ProgramVfoBAtOffset(mhz, m_nMode);
    } else if (m_state.satTrackDeltaMHz != 0.0) {
        const double vfoBMHz = mhz + m_state.satTrackDeltaMHz;
        if (!IsSendable(vfoBMHz, m_link.topFrequencyMHz())) {
            return vfoBMHz;
        }
        SetVfoBFrequency(m_link, m_reader, mhz, m_state.satTrackDeltaMHz, *this);
        RememberVfoB(vfoBMHz, -1);
    }
    return std::nullopt;
}

double COrvex3Dlg::FrequencyTextValue() const {
    return LeadingNumber(m_strFrequency.left(kMaxFrequencyTextChars).toStdString());
}

double COrvex3Dlg::ReadFrequency() {
    UpdateData(true);
    return NormaliseFrequency(FrequencyTextValue(), m_link.topFrequencyMHz());
}

void COrvex3Dlg::SendTypedFrequency() {
    const double mhz = ReadFrequency();
    SendFrequency(m_link, mhz, *this);
    if (m_state.offsetKHz != 0) {
        ProgramVfoBAtOffset(mhz, m_nMode);
    }
}

// The spin keeps its default range, upper end below lower, so the upper arrow reports -1.
void COrvex3Dlg::OnFreqSpinDelta(int delta) {
    UpdateData(true);
    m_state.memEditActive = false;
    // While VFO B is selected, an offset or tracking pair is not retuned.
    if ((m_state.offsetKHz != 0 || m_chkSatTrack.isChecked()) && m_reader.vfoB == 1) {
        return;
    }
    if (delta < 0) {
        TuneUp();
    } else if (delta > 0) {
        TuneDown();
    }
}

void COrvex3Dlg::TuneUp() {
    const double mhz = FrequencyTextValue();
    const double up = StepAt(m_state.stepIndex).upMHz;
    const double top = m_link.topFrequencyMHz();
    ShowTrackingReach(SendTuned(NormaliseFrequency(KeepInRange(mhz + up, mhz, top), top)));
}

void COrvex3Dlg::TuneDown() {
    const double mhz = FrequencyTextValue();
    const double down = StepAt(m_state.stepIndex).downMHz;
    const double top = m_link.topFrequencyMHz();
    ShowTrackingReach(SendTuned(NormaliseFrequency(KeepInRange(mhz - down, mhz, top), top)));
}

// The tooltip says it for as long as it lasts; the message comes once per tracking run, so that
// tuning on with the arrows is not interrupted at every step.
void COrvex3Dlg::ShowTrackingReach(std::optional<double> unreachedMHz) {
    if (!unreachedMHz) {
        m_chkSatTrack.setToolTip({});
        return;
    }
    const QString why =
        QStringLiteral("VFO B stays where it is: VFO A plus the tracking distance is %1 MHz, "
                       "outside the %2 to %3 MHz a frequency is sent with.")
            .arg(MHzText(*unreachedMHz), QString::number(kMinFrequencyMHz),
                 QString::number(m_link.topFrequencyMHz()));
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
