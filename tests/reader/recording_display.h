#pragma once

#include "radio/display.h"
#include "radio/reader_shared.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Keeps every display call as text, in order: "freq [007.050000] 7.05" (the text asked for and
// shared.radioFreqMHz at that moment), "mode 1004", "narrow 1", "vfo 1", "refused". Safe to call
// from the reader thread while a test waits for calls. It holds what a window shares with its
// reader, so that a decoder or reader under test is handed both from one place.
class RecordingDisplay : public RadioDisplay {
  public:
    void ShowFrequency(const std::string& text) override {
        add(QStringLiteral("freq [%1] %2")
                .arg(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())))
                .arg(shared.radioFreqMHz.load()));
    }
    void ShowVfoIndicator(int flag) override { add(QStringLiteral("vfo %1").arg(flag)); }
    void SelectModeButton(int controlId) override { add(QStringLiteral("mode %1").arg(controlId)); }
    void SetNarrowBox(bool checked) override { add(QStringLiteral("narrow %1").arg(checked)); }
    void RadioRefusedFrequency() override { add(QStringLiteral("refused")); }

    ReaderShared shared;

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

  private:
    void add(const QString& call) {
        {
            std::lock_guard lock(m_mutex);
            m_calls.append(call);
        }
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_calls;
};
