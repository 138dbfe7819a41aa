#pragma once

#include <cstddef>
#include <cstdint>

class RadioDisplay;

// Turns the bytes the radio line carries (echo, acknowledgements, answers, reports) into
// display calls. Fed any split of the stream, it gives the same calls as fed whole.
class CivDecoder {
public:
    explicit CivDecoder(RadioDisplay& display);
    void feed(const std::uint8_t* data, std::size_t length);
    // Called once per loop pass: shows the VFO icon when g_vfoB has changed since last seen.
    void followVfoFlag();
    // (the decoder's state lives in the implementation)
};

// The reader thread's procedure: reads g_hComm with short reads and feeds a decoder until
// g_stopReader is set. Returns 0.
unsigned ReaderThreadProc(RadioDisplay& window);
