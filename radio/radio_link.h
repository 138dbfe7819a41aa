// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port.h"
#include "radio/civ_frame.h"
#include "radio/link_schedule.h"
#include "radio/pending_answers.h"
#include "radio/radio_models.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>

// The line to the radio: the open port, the radio's CI-V address and the line speed. Every frame
// the program sends goes through send(), which writes nothing while no port is open. One object
// for the program's lifetime; the window, the reader and whoever else talks to the radio borrow
// it. Its port and address are replaced only while the reader is not running; the reader reads
// the port from its own thread, everything else is used from the window's thread.
class RadioLink {
  public:
    RadioLink();
    // A link over a port that is already open and set up (tests and the bench).
    RadioLink(std::unique_ptr<Port> port, std::uint8_t radioAddress, std::uint32_t baud = 0);
    ~RadioLink();
    RadioLink(const RadioLink&) = delete;
    RadioLink& operator=(const RadioLink&) = delete;

    // Null while no port is held; a port whose isOpen() is false when its open failed.
    Port* port() const { return m_port.get(); }
    bool isOpen() const;
    // Takes a new port in place of the one held. portName is the operator's name for it
    // ("COM5"), empty for a port not chosen by number.
    void setPort(std::unique_ptr<Port> port, std::string portName = {});
    const std::string& portName() const { return m_portName; }
    // Destroys the port held, releasing its device lock before the same device is opened again.
    void dropPort();
    // Hands the port over to the caller (to wrap it in another), leaving none held.
    std::unique_ptr<Port> takePort();
    // Closes the port but keeps it, so the caption can still name it.
    void close();

    std::uint8_t address() const { return m_address; }
    void setAddress(std::uint8_t radioAddress) { m_address = radioAddress; }
    // The radio at the address, from the model table: its frame forms and frequency limits.
    const RadioModel& model() const { return ModelForAddress(m_address); }
    // The highest frequency sent to the radio, where typed values start counting as kHz.
    double topFrequencyMHz() const { return TopFrequencyMHz(model()); }
    // Every frame written is noted here until the radio answers it; the reader takes the notes
    // off from its own thread, to know which command a refusal (FA) is for.
    PendingAnswers& pendingAnswers() { return m_pendingAnswers; }
    // 0 while no speed has been chosen.
    std::uint32_t baud() const { return m_baud; }
    void setBaud(std::uint32_t baud) { m_baud = baud; }
    // Sets the open port to the speed (nothing happens without an open port).
    void configure();

    // "COM5 /dev/ttyUSB0", just the device for a port not chosen by number, empty without one.
    std::string portLabel() const;
    // Why the link is not good, for the caption; empty while it is.
    const std::string& problem() const { return m_problem; }
    void setProblem(std::string problem) { m_problem = std::move(problem); }

    // Builds the frame for this radio and writes it; no pause. The span form takes the longest
    // frames too (a memory channel's write).
    void send(std::initializer_list<std::uint8_t> commandAndData);
    void send(std::span<const std::uint8_t> commandAndData);
    // Pause(pauseMs), then send: a pause always comes before the frame it paces.
    void sendAfter(int pauseMs, std::initializer_list<std::uint8_t> commandAndData);
    // Writes a frame built before (nothing while no port is open).
    void write(const CivFrame& frame);
    // Told of every frame written, with the serial of its note in pendingAnswers() and whether
    // it is a read, on the writing thread before the bytes go out (the radio worker keeps what
    // each set frame sets).
    using FrameWatcher =
        std::function<void(const CivFrame& frame, std::uint64_t serial, bool read)>;
    void setFrameWatcher(FrameWatcher watcher) { m_watcher = std::move(watcher); }
    // The radio answers set frames with FB or FA: a radio of the later rows of the model table,
    // or one that has acknowledged a frame since the port opened.
    bool acknowledges() const;

    // Keeping the line up. A port that fails closes itself; the reader's thread then calls
    // tend() on every pass, which reopens the same device once a second, and tells when to
    // ask the radio (after a reopen, or when polling is on and the line has been quiet for the
    // interval) and when the radio has stopped answering. Safe from any thread.
    struct Tending {
        bool stateChanged = false; // the caption has something new to say
        bool reopened = false;     // open again: the radio is to be asked where it is
        bool pollDue = false;      // a poll was taken: the window sends it with startPoll()
        LinkSchedule::TimePoint nextChange = LinkSchedule::TimePoint::max();
    };
    Tending tend(LinkSchedule::TimePoint now = LinkSchedule::Clock::now());
    // Zero switches polling off.
    void setPollInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds pollInterval() const;
    // What the worker read: bytes, and among them frames the radio sent, and among those
    // acknowledgements of set frames (FB, FA).
    void noteBytesRead(LinkSchedule::TimePoint now = LinkSchedule::Clock::now());
    void noteRadioSpoke(LinkSchedule::TimePoint now = LinkSchedule::Clock::now());
    void noteAcknowledged(LinkSchedule::TimePoint now = LinkSchedule::Clock::now());
    // A poll asks for frequency and mode as RequestFreqAndMode does, 03 and then 04 after
    // kPollModeDelayMs, but in two steps, so that the window's thread does not sleep between
    // them: startPoll() sends the 03 for the poll tend() took, unless something went on the
    // line since (a send sequence ran meanwhile), and says whether it did; finishPoll() sends
    // the 04.
    static constexpr int kPollModeDelayMs = 100;
    bool startPoll();
    void finishPoll();
    // Why the port failed ("cable unplugged"), until it is open again; empty while it has not.
    std::string lineDown() const;
    // The failed port is being reopened (not so a port that cannot come back).
    bool retrying() const;
    // Asked and silent for a while, or silent after a set frame although it acknowledges them;
    // the next frame from the radio ends it.
    bool radioSilent() const { return m_radioSilent; }

  private:
    // The port was replaced or closed by the program: nothing to retry or poll on it yet.
    void releaseLine();
    // A frame with this command goes out now: the line is busy, and a read request is a
    // question the radio owes an answer to.
    void noteSent(std::uint8_t command);

    std::unique_ptr<Port> m_port;
    std::string m_portName;
    std::uint8_t m_address = 0;
    std::uint32_t m_baud = 0;
    std::string m_problem;
    PendingAnswers m_pendingAnswers;
    FrameWatcher m_watcher;

    // The schedule and what tend() last reported, shared by the reader's and window's threads.
    mutable std::mutex m_tendMutex;
    LinkSchedule m_schedule;
    std::string m_lineDown;
    bool m_retrying = false;
    LinkSchedule::TimePoint m_pollTakenAt{};
    std::atomic<bool> m_radioSilent{false};
};
