// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_link.h"
#include "radio/radio_worker.h"
#include "tests/reader/recording_display.h"

#include <chrono>
#include <future>

// A radio worker reading the link for one test, telling the display what it reads. stop() ends
// it as the window does and waits, generously, for the thread to end; the destructor stops a run
// still going.
class ReaderRun {
  public:
    ReaderRun(RadioLink& link, RecordingDisplay& display) : m_worker(link, display) {
        display.watch(m_worker.state());
        m_worker.start();
    }
    ~ReaderRun() { m_worker.stop(); }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    RadioWorker& worker() { return m_worker; }
    // The radio moves to the other VFO, as an operation would put it there.
    void setVfoB(bool vfoB) {
        m_worker.post([this, vfoB] { m_worker.state().vfoB = vfoB; });
    }

    // True when the thread has ended before the timeout.
    bool stop(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        auto stopped = std::async(std::launch::async, [this] { m_worker.stop(); });
        return stopped.wait_for(timeout) == std::future_status::ready;
    }

  private:
    RadioWorker m_worker;
};
