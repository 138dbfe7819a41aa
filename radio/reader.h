#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class RadioDisplay;

// Turns the bytes the radio line carries (echo, acknowledgements, answers, reports) into
// display calls. Fed any split of the stream, it gives the same calls as fed whole: it is the
// reader's frame rules with each blocking read of 5, 6, 3 or 1 bytes made a state to fill.
class CivDecoder {
  public:
    explicit CivDecoder(RadioDisplay& display);
    void feed(const std::uint8_t* data, std::size_t length);
    // Called once per loop pass: shows the VFO icon when g_vfoB has changed since last seen.
    void followVfoFlag();

  private:
    // What the bytes that come next are read into.
    enum class Step {
        Header,        // five bytes: preamble, preamble, to, from, command
        EchoEnd,       // one byte, the 0xFD of an echoed read request
        SkipToAnswer,  // single bytes up to the radio's 0xFB or 0xFA
        AnswerEnd,     // one byte, the 0xFD of that answer
        FrequencyData, // five frequency bytes and 0xFD
        ModeData,      // mode code, filter byte, 0xFD
        SkipToEnd,     // single bytes up to 0xFD
    };

    void take(std::uint8_t byte);
    void takeSingle(std::uint8_t byte);
    void chooseRule();
    void showFrequency();
    void showMode();

    RadioDisplay& m_display;
    Step m_step = Step::Header;
    std::array<std::uint8_t, 6> m_bytes{}; // the header, then the data of the frame
    std::size_t m_filled = 0;
    std::uint8_t m_single = 0; // the last byte read one at a time
    int m_lastVfoFlag = 0;
};

// The reader thread's procedure: reads g_hComm with short reads and feeds a decoder until
// g_stopReader is set. A pass that brings nothing lasts at least 5 ms, also when there is no
// port or its reads fail at once. Returns 0.
unsigned ReaderThreadProc(RadioDisplay& window);
