/*
 * Turns the bytes read from the radio's port into shared frequency and filter values and display
 * calls. ReaderThreadProc feeds each chunk to a single CivDecoder whose step and partly filled
 * frame outlive the read, so a frame may be split anywhere between chunks. Five header bytes lead
 * to chooseRule, which decides whether a frequency, a mode or bytes to pass over come next, and
 * finishing that part returns the decoder to the header step.
 */
#include "radio/reader.h"

#include "radio/civ_modes.h"
#include "radio/connection.h"
#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/shared_state.h"

#include <chrono>
#include <thread>

namespace {

constexpr std::uint8_t kEndOfFrame = 0xFD;
constexpr std::uint8_t kAcknowledge = 0xFB;
constexpr std::uint8_t kRefuse = 0xFA;
constexpr std::uint8_t kControllerAddress = 0xE0;
constexpr std::uint8_t kFrequencyReport = 0x00;
constexpr std::uint8_t kModeReport = 0x01;
constexpr std::uint8_t kReadFrequency = 0x03;
constexpr std::uint8_t kReadMode = 0x04;

// The header is two preamble bytes, to, from and command. The two data sizes include the closing
// 0xFD, so a frequency is five bytes plus one and a mode is two plus one.
constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kFrequencyDataSize = 6;
constexpr std::size_t kModeDataSize = 3;

constexpr std::chrono::milliseconds kIdlePass{5};
constexpr int kReadChunk = 256;

bool EndsSkip(std::uint8_t byte) {
    return byte == kAcknowledge || byte == kRefuse;
}

} // namespace

CivDecoder::CivDecoder(RadioDisplay& display) : m_display(display) {}

void CivDecoder::feed(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        take(data[i]);
}

void CivDecoder::followVfoFlag() {
    // Loaded once, so the value compared, remembered and shown is the same even if another thread
    // changes the flag meanwhile.
    const int flag = g_vfoB.load();
    if (flag != m_lastVfoFlag) {
        m_lastVfoFlag = flag;
        m_display.ShowVfoIndicator(flag);
    }
}

void CivDecoder::take(std::uint8_t byte) {
    switch (m_step) {
    case Step::Header:
        // The counted steps fill m_bytes by number of bytes alone; the method called on the last
        // one sets m_filled back to 0 for the next step.
        m_bytes[m_filled++] = byte;
        if (m_filled == kHeaderSize)
            chooseRule();
        break;
    case Step::FrequencyData:
        m_bytes[m_filled++] = byte;
        if (m_filled == kFrequencyDataSize)
            showFrequency();
        break;
    case Step::ModeData:
        m_bytes[m_filled++] = byte;
        if (m_filled == kModeDataSize)
            showMode();
        break;
    case Step::EchoEnd:
    case Step::SkipToAnswer:
    case Step::AnswerEnd:
    case Step::SkipToEnd:
        takeSingle(byte);
        break;
    }
}

void CivDecoder::takeSingle(std::uint8_t byte) {
    m_single = byte;
    if (m_step == Step::SkipToAnswer) {
        // In an answer FE FE E0 94 FB FD the skip runs through the header up to FB, and AnswerEnd
        // then takes the FD.
        if (EndsSkip(byte))
            m_step = Step::AnswerEnd;
        return;
    }
    // SkipToEnd stays until it meets 0xFD, while EchoEnd and AnswerEnd last exactly one byte.
    if (m_step == Step::SkipToEnd && byte != kEndOfFrame)
        return;
    m_step = Step::Header;
}

void CivDecoder::chooseRule() {
    const std::uint8_t to = m_bytes[2];
    const std::uint8_t from = m_bytes[3];
    const std::uint8_t command = m_bytes[4];
    const bool toRadio = to == g_radioAddress.load();
    m_filled = 0;
    // Commands 03 and 04 stand in both the request's echo and the radio's answer, so the
    // destination tells them apart. This test must precede the controller test: a read is answered
    // with data, not an acknowledgement, and SkipToAnswer would run past that data. A request has
    // no data, so only its closing byte is left.
    if ((command == kReadFrequency || command == kReadMode) && toRadio) {
        m_step = Step::EchoEnd;
    } else if (from == kControllerAddress) {
        // The echo of any other command: skip to the radio's answer. The refusal ends the skip
        // as the acknowledgement does, or one refused command would hide every report after it.
        m_step = EndsSkip(m_single) ? Step::AnswerEnd : Step::SkipToAnswer;
    } else if (command == kFrequencyReport || command == kReadFrequency) {
        m_step = Step::FrequencyData;
    } else if (command == kModeReport || command == kReadMode) {
        m_step = Step::ModeData;
    } else {
        m_single = 0;
        m_step = Step::SkipToEnd;
    }
}

void CivDecoder::showFrequency() {
    m_step = Step::Header;
    // Only the write position goes back; the data bytes stay in m_bytes for the decoding below.
    m_filled = 0;
    DecodedFrequency decoded = DecodeFrequency(m_bytes.data());
    // Stored before the window is asked: the satellite capture reads it.
    g_radioFreqMHz = decoded.mhz;
    if (IsFeText(decoded.text))
        decoded.text.clear();
    m_display.ShowFrequency(decoded.text);
}

void CivDecoder::showMode() {
    m_step = Step::Header;
    m_filled = 0;
    const int buttonId = ModeButtonIdForCode(m_bytes[0]);
    // Zero means no button for this code: the selection stays as it was, but the filter is still
    // updated.
    if (buttonId != 0)
        m_display.SelectModeButton(buttonId);
    const bool narrow = m_bytes[1] == kFilterNarrow;
    g_narrow = narrow ? 1 : 0;
    m_display.SetNarrowBox(narrow);
}

unsigned ReaderThreadProc(RadioDisplay& window) {
    CivDecoder decoder(window);
    std::array<std::uint8_t, kReadChunk> buffer{};
    while (!g_stopReader) {
        decoder.followVfoFlag();
        const auto passStart = std::chrono::steady_clock::now();
        Port* port = g_hComm.get();
        // A null port counts as an empty read, so the loop keeps following the VFO flag and the
        // stop request.
        const int count = port != nullptr ? port->read(buffer.data(), kReadChunk) : 0;
        if (count > 0) {
            decoder.feed(buffer.data(), static_cast<std::size_t>(count));
            continue;
        }
        // A read that waited its 5 ms needs no more; one that failed at once must not spin.
        std::this_thread::sleep_until(passStart + kIdlePass);
    }
    return 0;
}
