// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct ScopeSweep;

// What the decoder and the send operations tell about the radio, in the radio's terms. The radio
// worker implements it (its calls become the session's signals); tests record the calls. Every
// call is made on the thread that reads and writes the port, and none of them sends anything.
class RadioDisplay {
  public:
    virtual ~RadioDisplay() = default;

    // Text for the frequency field, converted by the leading-number rule to six decimals.
    virtual void ShowFrequency(const std::string& text) = 0;
    // The radio is now on VFO B (true) or VFO A.
    virtual void ShowVfo(bool vfoB) = 0;
    // The radio reported this mode (an index of the mode table).
    virtual void ShowMode(int modeIndex) = 0;
    virtual void ShowNarrow(bool narrow) = 0;
    // The radio refused a frequency it was sent (FA), one in a gap between its bands, say. The
    // worker then asks the radio for its frequency, so that the field shows where it really is.
    virtual void RadioRefusedFrequency() {}
    // The radio acknowledged (FB) or refused (FA) a set frame with this command.
    virtual void RadioAnswered(std::uint8_t /*command*/, bool /*accepted*/) {}
    // A frame of the later commands from the radio (transmit, meters, data mode, the scope's
    // waveform): its command, sub-command and the data after.
    virtual void ShowLongFrame(std::uint8_t /*command*/, std::uint8_t /*subCommand*/,
                               std::span<const std::uint8_t> /*data*/) {}
    // After a tuning step while tracking: the frequency VFO B could not be sent to (outside what
    // is sent), or nothing once it follows again.
    virtual void ShowTrackingReach(std::optional<double> /*unreachedMHz*/) {}
    // The worker published a new copy of the radio state (RadioWorker::snapshot()).
    virtual void ShowStateChanged() {}
    // A whole sweep of the band scope.
    virtual void ShowSweep(const ScopeSweep& /*sweep*/) {}
    // The link's state changed (its port failed or came back, the radio fell silent or spoke
    // again): the caption says so.
    virtual void ShowLinkState() {}
};
