#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <thread>

class PendingAnswers;
class RadioDisplay;
class RadioLink;
struct ReaderShared;

// Turns the bytes the radio line carries (echo, acknowledgements, answers, reports) into
// display calls. Fed any split of the stream, it gives the same calls as fed whole: it is the
// reader's frame rules with each read made a state to fill. Every frame is read from its
// preamble to its closing 0xFD, so after any burst of bytes that are not frames the next
// well-formed frame is read as such (the rules are set out in reader.cpp).
class CivDecoder {
  public:
    // radioAddress tells the echo of the controller's read requests from the radio's answers.
    // With pending, each answer of the radio takes off the note of the command it answers, and
    // a refused set-frequency frame is told to the display.
    CivDecoder(RadioDisplay& display, ReaderShared& shared, std::uint8_t radioAddress,
               PendingAnswers* pending = nullptr);
    void feed(const std::uint8_t* data, std::size_t length);
    // Called once per loop pass: shows the VFO icon when the VFO flag has changed since last seen.
    void followVfoFlag();
    // How many frames from the radio's address have begun so far (answers, acknowledgements,
    // reports; not the echo of the program's own).
    std::size_t framesFromRadio() const { return m_framesFromRadio; }

  private:
    // What the bytes that come next are read into.
    enum class Step {
        Header,        // five bytes: preamble, preamble, to, from, command
        FrequencyData, // four or five frequency bytes, up to the 0xFD
        ModeData,      // mode code and, but for the IC-735, the filter byte, up to the 0xFD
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

    RadioDisplay& m_display;
    ReaderShared& m_shared;
    std::uint8_t m_radioAddress;
    PendingAnswers* m_pending;
    Step m_step = Step::Header;
    std::array<std::uint8_t, 5> m_bytes{}; // the header, then the data of the frame
    std::size_t m_filled = 0;
    std::uint8_t m_previous = 0; // the byte taken before this one, whatever the step
    int m_lastVfoFlag = 0;
    std::size_t m_framesFromRadio = 0;
};

// The reader thread's procedure: reads the link's port and feeds a decoder until shared.stop is
// set. It reads with the port's short read while bytes come; once the line has been quiet for
// 100 ms it waits for them with readWaiting(), up to 50 ms at a time, so that the VFO icon still
// follows the VFO flag. A pass that brings nothing lasts at least 5 ms, also when there is no
// port or its reads fail at once. Every pass tends the link: a port that failed is reopened on
// its schedule, and the window hears of changes to the link's state, of a reopen and of a poll
// that is due. Returns 0.
unsigned ReaderThreadProc(RadioLink& link, ReaderShared& shared, RadioDisplay& window);

// Sets shared.stop and cuts short a wait in the port's read: a reader then ends within a few
// milliseconds. Safe to call when no reader runs.
void AskReaderToStop(RadioLink& link, ReaderShared& shared);
// AskReaderToStop, then joins the reader when it is joinable. Whoever stops the reader stops it
// with this, so the interrupt is never forgotten.
void StopReader(std::thread& reader, RadioLink& link, ReaderShared& shared);
