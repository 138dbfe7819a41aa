#pragma once

#include "radio/reader.h"
#include "radio/shared_state.h"

#include <chrono>
#include <future>
#include <thread>

// Runs ReaderThreadProc on its own thread for one test. stop() asks it to stop as the window
// does and waits, generously, for the thread to end; the destructor stops a run still going.
class ReaderRun {
  public:
    explicit ReaderRun(RadioDisplay& display)
        : m_thread([this, &display] {
              ReaderThreadProc(display);
              m_ended.set_value();
          }) {}
    ~ReaderRun() { StopReader(m_thread); }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    // True when the thread has ended before the timeout.
    bool stop(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        AskReaderToStop();
        if (m_endedFuture.wait_for(timeout) != std::future_status::ready)
            return false;
        m_thread.join();
        return true;
    }

  private:
    std::promise<void> m_ended;
    std::future<void> m_endedFuture = m_ended.get_future();
    std::thread m_thread;
};
