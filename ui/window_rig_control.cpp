/*
 * Carries out requests by filling in the main window's controls and calling the operations behind
 * them, and answers status from those controls and the state shared with the reader. Each setter
 * hands its work to run(), which checks for the radio first and reports the result afterwards.
 * Frequencies are whole hertz to the caller and megahertz in the window, and are converted here.
 * While the radio is on VFO A, status() also keeps what A shows, and gives it back once the radio
 * is on B.
 */
#include "ui/window_rig_control.h"

#include "radio/civ_commands.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "radio/send_ops.h"
#include "ui/orvex3_dlg.h"

#include <cmath>

namespace {

// Rounds to the nearest hertz: a decimal megahertz value is seldom exact in binary, and a plain
// cast could turn 14074000 into 14073999.
std::int64_t Hz(double mhz) {
    return std::llround(mhz * 1e6);
}

double Mhz(std::int64_t hz) {
    return static_cast<double>(hz) / 1e6;
}

} // namespace

// The position of the checked button doubles as the RigMode value, so the buttons must stand in
// the order of that enum; -1 means none is checked.
int WindowRigControl::checkedModeIndex() const {
    const auto buttons = m_window.ModeButtons();
    for (std::size_t index = 0; index < buttons.size(); ++index)
        if (buttons[index]->isChecked())
            return static_cast<int>(index);
    return -1;
}

bool WindowRigControl::radioOn() const {
    RadioLink& link = m_window.link();
    return link.isOpen() && link.problem().empty() && !link.radioSilent();
}

// Calls done once on either path. Ok means that the set has returned, not that the radio has
// confirmed it.
void WindowRigControl::run(const RigDone& done, const std::function<void()>& set) {
    if (!radioOn()) {
        done(RigResult::NoRadio);
        return;
    }
    set();
    done(RigResult::Ok);
}

RigStatus WindowRigControl::status() const {
    RigStatus status;
    const ReaderShared& reader = m_window.readerShared();
    const OperatingState& state = m_window.operatingState();
    RigVfoState shown;
    shown.frequencyHz = Hz(reader.radioFreqMHz);
    const int mode = checkedModeIndex();
    // With no mode button checked, the mode keeps its default instead of casting -1 to a RigMode.
    if (mode >= 0)
        shown.mode = RigModeSetting{static_cast<RigMode>(mode), m_window.m_chkNarrow.isChecked()};
    status.vfo = reader.vfoB == 1 ? RigVfo::B : RigVfo::A;
    status.split = m_window.m_chkSplit.isChecked();
    if (status.vfo == RigVfo::B) {
        // The radio reports the VFO it is on.
        status.vfoB = shown;
        status.vfoA = m_lastVfoA;
    } else {
        status.vfoA = shown;
        // Refreshed only here, so while the radio is on B, VFO A is as the last status() call on A
        // saw it.
        m_lastVfoA = shown;
        status.vfoB.frequencyHz = Hz(state.vfoBMHz);
        if (state.vfoBModeIndex >= 0)
            status.vfoB.mode = RigModeSetting{static_cast<RigMode>(state.vfoBModeIndex), false};
    }
    // The field as it shows now; while it holds no channel, the last good one.
    bool isNumber = false;
    const int typed = m_window.m_edtMemory.text().toInt(&isNumber);
    const RigLimits range = limits();
    status.memoryChannel =
        isNumber && typed >= range.minMemoryChannel && typed <= range.maxMemoryChannel
            ? typed
            : m_window.m_nMemoryChannel;
    status.radioOn = radioOn();
    return status;
}

RigLimits WindowRigControl::limits() const {
    RigLimits limits;
    limits.ranges.clear();
    for (const FrequencyBand& band : ModelForAddress(m_window.link().address()).bands)
        limits.ranges.push_back({Hz(band.lowMHz), Hz(band.highMHz)});
    // The model table holds no transmit limits: the bands received stand for them.
    limits.txRanges = limits.ranges;
    return limits;
}

void WindowRigControl::setFrequency(std::int64_t hz, RigDone done) {
    run(done, [this, hz] {
        // Six decimals of a megahertz are single hertz: 14074000 becomes 14.074000. The field must
        // be filled before the typed frequency is sent.
        m_window.m_edtFrequency.setText(QString::number(Mhz(hz), 'f', 6));
        m_window.SendTypedFrequency();
        RequestFreqAndMode(m_window.link());
    });
}

void WindowRigControl::setMode(RigModeSetting mode, RigDone done) {
    run(done, [this, mode] {
        m_window.ModeButtons()[static_cast<std::size_t>(mode.mode)]->setChecked(true);
        m_window.m_chkNarrow.setChecked(mode.narrow);
        m_window.OnNarrow();
    });
}

void WindowRigControl::selectVfo(RigVfo vfo, RigDone done) {
    run(done, [this, vfo] {
        // Both sides are true for B, so they differ only when the other VFO is wanted.
        if ((vfo == RigVfo::B) != (m_window.readerShared().vfoB == 1))
            m_window.OnVfoButton();
    });
}

void WindowRigControl::setSplit(bool on, RigDone done) {
    run(done, [this, on] {
        // Leaves only the set; run() still answers Ok.
        if (m_window.m_chkSplit.isChecked() == on)
            return;
        m_window.m_chkSplit.setChecked(on);
        if (on) {
            m_window.OnSplit();
            return;
        }
        // The Split box's own handler also runs Simplex, which rewrites VFO B.
        m_window.link().sendAfter(20, {kCmdSplit, kSplitOff});
        // Tracking ends with split: its box is cleared, its offset zeroed, and the box disabled.
        m_window.m_chkSatTrack.setChecked(false);
        m_window.operatingState().satTrackDeltaMHz = 0.0;
        m_window.m_chkSatTrack.setEnabled(false);
    });
}

void WindowRigControl::setSplitFrequency(std::int64_t hz, RigDone done) {
    run(done, [this, hz] {
        m_window.ProgramVfoBTo(Mhz(hz), m_window.operatingState().vfoBModeIndex);
    });
}

void WindowRigControl::setSplitMode(RigModeSetting mode, RigDone done) {
    run(done, [this, mode] {
        const OperatingState& state = m_window.operatingState();
        // VFO B not yet given a frequency starts from the one received on.
        const double mhz =
            state.vfoBMHz > 0.0 ? state.vfoBMHz : m_window.readerShared().radioFreqMHz.load();
        m_window.ProgramVfoBTo(mhz, static_cast<int>(mode.mode));
    });
}

void WindowRigControl::recallMemory(int channel, RigDone done) {
    run(done, [this, channel] {
        m_window.m_edtMemory.setText(QString::number(channel));
        m_window.SelectTypedMemoryChannel();
    });
}
