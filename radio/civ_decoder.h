// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class PendingAnswers;
class RadioDisplay;
struct RadioState;

// Turns the bytes the radio line carries (echo, acknowledgements, answers, reports) into
// display calls and the radio state they tell of. Fed any split of the stream, it gives the same
// calls as fed whole: it is the reader's frame rules with each read made a state to fill. Every
// frame is read from its preamble to its closing 0xFD, so after any burst of bytes that are not
// frames the next well-formed frame is read as such (the rules are set out in reader.cpp).
class CivDecoder {
  public:
    // The VFO a frequency or mode frame tells of, and whether it is also what the radio is on
    // now (not so for the answer to a read sent before the program switched VFOs).
    struct FrameVfo {
        bool vfoB = false;
        bool current = true;
    };
    // Asked for each frequency or mode frame, by its command, and whether it answers this
    // program.
    using VfoOfFrame = std::function<FrameVfo(std::uint8_t command, bool answer)>;

    // radioAddress tells the echo of the controller's read requests from the radio's answers.
    // With pending, each answer of the radio takes off the note of the command it answers, and
    // a refused set-frequency frame is told to the display.
    CivDecoder(RadioDisplay& display, RadioState& state, std::uint8_t radioAddress,
               PendingAnswers* pending = nullptr);
    void feed(const std::uint8_t* data, std::size_t length);
    // Without one, every frame is of the VFO the radio state is on.
    void setVfoOfFrame(VfoOfFrame vfoOfFrame) { m_vfoOfFrame = std::move(vfoOfFrame); }
    // Called once per pass of the reading loop: tells the display when the radio state's VFO has
    // changed since last seen.
    void followVfoFlag();
    // How many frames from the radio's address have begun so far (answers, acknowledgements,
    // reports; not the echo of the program's own).
    std::size_t framesFromRadio() const { return m_framesFromRadio; }
    // A frame has begun and not ended: its answer is paired already, its data not yet told.
    bool midFrame() const { return m_step != Step::Header || m_filled > 0; }
    // How many of them acknowledged a set frame (FB, FA).
    std::size_t acknowledgements() const { return m_acknowledgements; }

  private:
    // What the bytes that come next are read into.
    enum class Step {
        Header,        // five bytes: preamble, preamble, to, from, command
        FrequencyData, // four or five frequency bytes, up to the 0xFD
        ModeData,      // mode code and, but for the IC-735, the filter byte, up to the 0xFD
        LongData,      // an answer of the radio's later commands (transmit, meters, data
                       // mode) or a scope frame, its bytes after the command
        SkipToEnd,     // an echo, an acknowledgement or any other frame, up to its 0xFD
    };

    void take(std::uint8_t byte);
    void takeHeaderByte(std::uint8_t byte);
    void takeDataByte(std::uint8_t byte, std::size_t longest);
    void startFrame();
    void chooseRule();
    void takeAnswer(std::uint8_t command);
    void finishData();
    void showFrequency(std::size_t count);
    void showMode(std::size_t count);
    void finishLongData();
    FrameVfo vfoOfFrame() const;

    RadioDisplay& m_display;
    RadioState& m_state;
    std::uint8_t m_radioAddress;
    PendingAnswers* m_pending;
    Step m_step = Step::Header;
    std::array<std::uint8_t, 5> m_bytes{}; // the header, then the data of the frame
    std::size_t m_filled = 0;
    std::uint8_t m_previous = 0; // the byte taken before this one, whatever the step
    bool m_lastVfoB = false;
    bool m_answer = false;      // the frame being read is addressed to the controller
    std::uint8_t m_command = 0; // the command of the frame being read
    VfoOfFrame m_vfoOfFrame;

    std::size_t m_framesFromRadio = 0;
    std::size_t m_acknowledgements = 0;
    // The data of a long frame and its command (LongData).
    std::vector<std::uint8_t> m_long;
    std::uint8_t m_longCommand = 0;
};
