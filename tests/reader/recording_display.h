// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/display.h"
#include "radio/radio_state.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Keeps every display call as text, in order: "freq [007.050000] 7.05" (the text asked for and
// the radio state's frequency at that moment), "mode 1004" (the mode's button, counted from
// 1001 in the mode table's order), "narrow 1", "vfo 1", "refused". Safe to call from the worker
// thread while a test waits for calls. A decoder under test is handed its state; a worker run
// points it at the worker's own (watch()), read only in the calls, on the worker's thread.
class RecordingDisplay : public RadioDisplay {
  public:
    void ShowFrequency(const std::string& text) override {
        add(QStringLiteral("freq [%1] %2")
                .arg(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())))
                .arg(m_watched->radioFreqMHz));
    }
    void ShowVfo(bool vfoB) override { add(QStringLiteral("vfo %1").arg(vfoB ? 1 : 0)); }
    void ShowMode(int modeIndex) override {
        add(QStringLiteral("mode %1").arg(kFirstModeButton + modeIndex));
    }
    void ShowNarrow(bool narrow) override { add(QStringLiteral("narrow %1").arg(narrow)); }
    void RadioRefusedFrequency() override { add(QStringLiteral("refused")); }

    // The state a decoder under test fills.
    RadioState state;
    void watch(const RadioState& watched) { m_watched = &watched; }

    QStringList calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

    // True once at least count calls are there; false when the timeout passes first.
    bool waitForCalls(qsizetype count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
    }

  protected:
    void add(const QString& call) {
        {
            std::lock_guard lock(m_mutex);
            m_calls.append(call);
        }
        m_changed.notify_all();
    }

  private:
    static constexpr int kFirstModeButton = 1001;

    const RadioState* m_watched = &state;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_calls;
};
