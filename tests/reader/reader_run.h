#pragma once

#include "radio/radio_link.h"
#include "radio/reader.h"
#include "tests/reader/recording_display.h"

#include <chrono>
#include <future>
#include <thread>

// Runs ReaderThreadProc on its own thread for one test, over the link and with the state the
// display holds. stop() asks it to stop as the window does and waits, generously, for the thread
// to end; the destructor stops a run still going.
class ReaderRun {
  public:
    ReaderRun(RadioLink& link, RecordingDisplay& display)
        : m_link(link), m_shared(display.shared), m_thread([this, &display] {
              ReaderThreadProc(m_link, m_shared, display);
              m_ended.set_value();
          }) {}
    ~ReaderRun() { StopReader(m_thread, m_link, m_shared); }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    // True when the thread has ended before the timeout.
    bool stop(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        AskReaderToStop(m_link, m_shared);
        if (m_endedFuture.wait_for(timeout) != std::future_status::ready)
            return false;
        m_thread.join();
        return true;
    }

  private:
    RadioLink& m_link;
    ReaderShared& m_shared;
    std::promise<void> m_ended;
    std::future<void> m_endedFuture = m_ended.get_future();
    std::thread m_thread;
};
