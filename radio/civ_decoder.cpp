// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_decoder.h"

#include "radio/civ_commands.h"
#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/modes.h"
#include "radio/pending_answers.h"
#include "radio/radio_controls.h"
#include "radio/radio_state.h"

namespace {

constexpr std::size_t kPreambleSize = 2;
constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kModeDataLongest = 2; // mode code, filter byte
// The longest data of a long frame: a scope sweep sent whole in one frame, 689 points after
// sub-command, receiver, sequence, count, mode, two frequencies and the range flag.
constexpr std::size_t kLongDataLongest = 705;

// The later commands whose answers the decoder reads (transmit, meters, settings, the other
// controls), and the scope's waveform frames.
bool IsLongCommand(std::uint8_t command) {
    return command == kCmdTransmit || command == kCmdReadMeter || command == kCmdSettings ||
           command == kCmdScope || command == kCmdVfoFrequency || command == kCmdVfoMode ||
           IsControlCommand(command);
}

} // namespace

// How the line is read. After its header a frame is taken by the first rule that fits: the echo
// of the controller's own read request (command 03 or 04 to the radio's address) and the echo of
// any other command of the controller (from E0) are skipped; a frequency frame (00 or 03) is
// shown; a mode frame (01 or 04) is shown; anything else is skipped. Before that, an answer of the
// radio to this controller (FB, FA, a read's data) is paired with the command it answers, and an
// FA that refuses a set-frequency frame is told to the display. Three things make the reader
// find its way back after bytes that are not frames (line noise, a radio switched on mid-frame,
// another controller on the bus):
// - A frame begins at a preamble, FE FE. Bytes before one are dropped, and a preamble met in
//   the middle of a frame begins a new one. No well-formed frame holds FE FE after its start
//   (addresses and commands are never FE, data is BCD), so a frame cut short never swallows the
//   one after it. A lone FE among frequency bytes is still taken as data.
// - Every rule reads up to the frame's own closing FD; none of the program's frames carries FD
//   before its end. An echo ends there too, and the radio's acknowledgement (FB, or the refusal
//   FA) is a frame of its own that falls to the last rule: a radio that is off (echo only)
//   costs nothing, and a report between an echo and its acknowledgement is shown.
// - A frequency frame carries four bytes (the IC-735) or five, a mode frame the mode code and,
//   but for the IC-735, the filter byte (none counts as normal). A frame of another length is
//   skipped, not shown: a frame cut short is not a frequency.
// Whatever a burst leaves half read, the preamble of the next well-formed frame starts a header,
// so that frame and all after it are read as they would have been without the burst.

CivDecoder::CivDecoder(RadioDisplay& display, RadioState& state, std::uint8_t radioAddress,
                       PendingAnswers* pending)
    : m_display(display), m_state(state), m_radioAddress(radioAddress), m_pending(pending) {}

void CivDecoder::feed(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        take(data[i]);
}

void CivDecoder::followVfoFlag() {
    if (m_state.vfoB != m_lastVfoB) {
        m_lastVfoB = m_state.vfoB;
        m_display.ShowVfo(m_lastVfoB);
    }
}

void CivDecoder::take(std::uint8_t byte) {
    const bool preamble = byte == kPreamble && m_previous == kPreamble;
    m_previous = byte;
    if (preamble) {
        startFrame();
        return;
    }
    switch (m_step) {
    case Step::Header:
        takeHeaderByte(byte);
        break;
    case Step::FrequencyData:
        takeDataByte(byte, kFullFrequencyBytes);
        break;
    case Step::ModeData:
        takeDataByte(byte, kModeDataLongest);
        break;
    case Step::LongData:
        if (byte == kEndOfFrame) {
            finishLongData();
        } else if (m_long.size() == kLongDataLongest) {
            m_step = Step::SkipToEnd;
        } else {
            m_long.push_back(byte);
        }
        break;
    case Step::SkipToEnd:
        if (byte == kEndOfFrame) {
            m_step = Step::Header;
            m_filled = 0;
        }
        break;
    }
}

void CivDecoder::startFrame() {
    m_step = Step::Header;
    m_bytes[0] = kPreamble;
    m_bytes[1] = kPreamble;
    m_filled = kPreambleSize;
}

void CivDecoder::takeHeaderByte(std::uint8_t byte) {
    if (m_filled < kPreambleSize) {
        // The first byte of a preamble, or a byte outside any frame (a second FE is the
        // preamble and has been taken already).
        m_bytes[0] = byte;
        m_filled = byte == kPreamble ? 1 : 0;
        return;
    }
    if (byte == kEndOfFrame) {
        m_filled = 0; // a frame cut short before its command
        return;
    }
    m_bytes[m_filled++] = byte;
    if (m_filled == kHeaderSize)
        chooseRule();
}

void CivDecoder::takeDataByte(std::uint8_t byte, std::size_t longest) {
    if (byte == kEndOfFrame) {
        finishData();
    } else if (m_filled == longest) {
        m_step = Step::SkipToEnd; // longer than any form of the frame
    } else {
        m_bytes[m_filled++] = byte;
    }
}

void CivDecoder::chooseRule() {
    const std::uint8_t to = m_bytes[2];
    const std::uint8_t from = m_bytes[3];
    const std::uint8_t command = m_bytes[4];
    const bool readRequest = command == kCmdReadFrequency || command == kCmdReadMode;
    const bool echo = (readRequest && to == m_radioAddress) || from == kControllerAddress;
    if (!echo && from == m_radioAddress)
        ++m_framesFromRadio;
    m_filled = 0;
    // Only the radio's answer to this program pairs with what it sent: on a bus shared with
    // another controller or another radio, their answers are theirs.
    m_answer = to == kControllerAddress && from == m_radioAddress && !echo;
    m_command = command;
    if (m_answer) {
        takeAnswer(command);
    }
    if (echo) {
        m_step = Step::SkipToEnd;
    } else if (command == kCmdFrequencyReport || command == kCmdReadFrequency) {
        m_step = Step::FrequencyData;
    } else if (command == kCmdModeReport || command == kCmdReadMode) {
        m_step = Step::ModeData;
    } else if (IsLongCommand(command) && from == m_radioAddress) {
        m_step = Step::LongData;
        m_longCommand = command;
        m_long.clear();
    } else {
        m_step = Step::SkipToEnd;
    }
}

// An acknowledgement, a refusal or a read's data, for the oldest command that waits for one.
void CivDecoder::takeAnswer(std::uint8_t command) {
    const bool acknowledgement = command == kAnswerOk || command == kAnswerRefused;
    const bool readReply = command == kCmdReadFrequency || command == kCmdReadMode ||
                           (IsLongCommand(command) && command != kCmdScope);
    if (acknowledgement) {
        ++m_acknowledgements;
    }
    if (m_pending == nullptr || !(acknowledgement || readReply)) {
        return;
    }
    const std::optional<std::uint8_t> answered = m_pending->takeFor(command);
    if (command == kAnswerRefused && answered == kCmdSetFrequency) {
        m_display.RadioRefusedFrequency();
    }
    if (acknowledgement && answered) {
        m_display.RadioAnswered(*answered, command == kAnswerOk);
    }
}

void CivDecoder::finishData() {
    const Step step = m_step;
    const std::size_t count = m_filled;
    m_step = Step::Header;
    m_filled = 0;
    if (step == Step::FrequencyData &&
        (count == kShortFrequencyBytes || count == kFullFrequencyBytes)) {
        showFrequency(count);
    } else if (step == Step::ModeData && count > 0) {
        showMode(count);
    }
}

void CivDecoder::finishLongData() {
    m_step = Step::Header;
    m_filled = 0;
    if (m_long.empty())
        return;
    const std::span<const std::uint8_t> data(m_long);
    m_display.ShowLongFrame(m_longCommand, data.front(), data.subspan(1));
}

CivDecoder::FrameVfo CivDecoder::vfoOfFrame() const {
    if (m_vfoOfFrame)
        return m_vfoOfFrame(m_command, m_answer);
    return {m_state.vfoB, true};
}

void CivDecoder::showFrequency(std::size_t count) {
    DecodedFrequency decoded = DecodeFrequency(m_bytes.data(), count);
    const FrameVfo vfo = vfoOfFrame();
    // Stored before the display is told: the satellite capture waits for it.
    if (vfo.current)
        m_state.radioFreqMHz = decoded.mhz;
    (vfo.vfoB ? m_state.vfoBMHz : m_state.vfoAMHz) = decoded.mhz;
    if (m_answer)
        ++m_state.frequencyAnswers;
    if (IsFeText(decoded.text))
        decoded.text.clear();
    m_display.ShowFrequency(decoded.text);
}

void CivDecoder::showMode(std::size_t count) {
    const FrameVfo vfo = vfoOfFrame();
    const int modeIndex = ModeIndexForCivCode(m_bytes[0]);
    const std::uint8_t filter = count > 1 ? m_bytes[1] : kFilterNormal;
    const bool narrow = filter == kFilterNarrow;
    if (modeIndex != kNoMode) {
        (vfo.vfoB ? m_state.vfoBModeIndex : m_state.vfoAModeIndex) = modeIndex;
        if (vfo.current)
            m_state.modeIndex = modeIndex;
        m_display.ShowMode(modeIndex);
    }
    (vfo.vfoB ? m_state.vfoBNarrow : m_state.vfoANarrow) = narrow;
    if (vfo.current)
        m_state.narrow = narrow;
    m_display.ShowNarrow(narrow);
}
