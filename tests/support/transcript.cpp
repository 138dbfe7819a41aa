// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/transcript.h"

#include "platform/pause.h"
#include "radio/connection.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <vector>

// Records what code under test writes to a radio and feeds it the bytes it reads back. Transcript
// puts a RecordingPort into its link and sets a pause hook; both add to one TranscriptLine, so
// writes and pauses stand in the order they happened. Fed bytes go the other way, through the
// line's queue to the port's reads. One mutex guards the events, the queue and the interrupt flag,
// and one condition variable wakes the readers.
void TranscriptLine::add(const QString& event) {
    std::lock_guard lock(m_mutex);
    m_events.append(event);
}

QStringList TranscriptLine::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

// Swaps the list out under a single lock, so an event added by another thread lands either in this
// result or in the next, and none is lost between reading and clearing.
QStringList TranscriptLine::take() {
    std::lock_guard lock(m_mutex);
    QStringList events;
    events.swap(m_events);
    return events;
}

void TranscriptLine::clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

void TranscriptLine::feed(const std::uint8_t* data, int length) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.insert(m_pending.end(), data, data + length);
    }
    m_fed.notify_all();
}

int TranscriptLine::takeBytes(std::uint8_t* buf, int maxBytes, int waitMs) {
    std::unique_lock lock(m_mutex);
    // An interrupt does not end this wait, since the condition looks only at the bytes. After
    // waitMs without a feed the result is 0.
    m_fed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_pending.empty(); });
    return takeLocked(buf, maxBytes);
}

int TranscriptLine::takeBytesUnlessInterrupted(std::uint8_t* buf, int maxBytes, int waitMs) {
    std::unique_lock lock(m_mutex);
    const auto woken = [this] { return !m_pending.empty() || m_interrupted; };
    if (waitMs < 0) {
        m_fed.wait(lock, woken);
    } else {
        m_fed.wait_for(lock, std::chrono::milliseconds(waitMs), woken);
    }
    // Bytes come first; an interrupt that came with them ends the next wait.
    if (m_pending.empty()) {
        // Used up only when there are no bytes. If bytes and an interrupt are both there, this
        // call returns the bytes and the next wait on an empty queue ends at once.
        m_interrupted = false;
    }
    return takeLocked(buf, maxBytes);
}

void TranscriptLine::interrupt() {
    {
        std::lock_guard lock(m_mutex);
        // The flag stays set until a wait uses it, so an interrupt sent before the reader starts
        // waiting still counts. Several sent before then act as one.
        m_interrupted = true;
    }
    m_fed.notify_all();
}

// The caller must hold m_mutex. With five bytes queued and maxBytes 3, it returns 3 and leaves two
// for the next read.
int TranscriptLine::takeLocked(std::uint8_t* buf, int maxBytes) {
    int count = 0;
    while (count < maxBytes && !m_pending.empty()) {
        buf[count++] = m_pending.front();
        m_pending.pop_front();
    }
    return count;
}

int RecordingPort::read(std::uint8_t* buf, int maxBytes) {
    if (!m_open || buf == nullptr || maxBytes <= 0) {
        return 0;
    }
    return m_line->takeBytes(buf, maxBytes, static_cast<int>(kShortReadTimeouts.readTotalConstant));
}

int RecordingPort::readWaiting(std::uint8_t* buf, int maxBytes, int maxWaitMs) {
    if (!m_open || buf == nullptr || maxBytes <= 0) {
        return 0;
    }
    // Counted before the wait begins, so a test can see that a reader has got this far while it is
    // still blocked. Refused calls are not counted.
    ++m_waitingReads;
    // A negative wait has no time limit in the line, so a negative maxWaitMs is raised to 0 and
    // only m_holdWaits passes -1.
    return m_line->takeBytesUnlessInterrupted(buf, maxBytes,
                                              m_holdWaits ? -1 : std::max(maxWaitMs, 0));
}

int RecordingPort::write(const std::uint8_t* data, int length) {
    if (!m_open || data == nullptr || length <= 0) {
        return 0;
    }
    // One write makes one event, however many frames it holds.
    m_line->add(Transcript::HexText(data, length));
    return length;
}

// Takes only speeds found in the BaudForIndex table, and only while open; a refused speed leaves
// m_baud unchanged.
bool RecordingPort::configure(std::uint32_t baud) {
    for (int index = 0; index < kBaudCount; ++index) {
        if (m_open && BaudForIndex(index) == baud) {
            m_baud = baud;
            return true;
        }
    }
    return false;
}

Transcript::Transcript(std::uint8_t radioAddress) {
    m_link.setAddress(radioAddress);
    installPort();
    // The hook holds its own share of the line, not a pointer to this object.
    SetPauseHook([line = m_line](int ms) { line->add(QStringLiteral("P%1").arg(ms)); });
}

Transcript::~Transcript() {
    SetPauseHook({});
}

void Transcript::installPort() {
    auto port = std::make_unique<RecordingPort>(m_line);
    // The link takes ownership, so the plain pointer has to be fetched before the move. The new
    // port uses the same line, and earlier events stay in the record.
    m_port = port.get();
    m_link.setPort(std::move(port));
}

RecordingPort* Transcript::port() const {
    auto* held = dynamic_cast<RecordingPort*>(m_link.port());
    // m_port is only compared, never followed, because the link may already have destroyed that
    // port.
    return held == m_port ? held : nullptr;
}

void Transcript::feedHex(std::string_view hexText) {
    const QByteArray bytes =
        QByteArray::fromHex(QByteArray(hexText.data(), static_cast<qsizetype>(hexText.size())));
    m_line->feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 static_cast<int>(bytes.size()));
}

void Transcript::feedBytes(std::initializer_list<std::uint8_t> bytes) {
    const std::vector<std::uint8_t> data(bytes);
    m_line->feed(data.data(), static_cast<int>(data.size()));
}

QString Transcript::HexText(const std::uint8_t* data, int length) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), length);
    // toHex gives lower-case digits; upper case makes the events match the texts tests compare
    // with.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
