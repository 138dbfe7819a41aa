// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/display_recorder.h"

#include "bench/bench_clock.h"

#include <QEvent>

namespace {

constexpr std::size_t kExpectedChanges = 4096;

} // namespace

DisplayRecorder::DisplayRecorder(QLineEdit& field) : m_field(field) {
    // Reserved up front so that recording a change never stops to grow the vector.
    m_changes.reserve(kExpectedChanges);
    m_paints.reserve(kExpectedChanges);
    // The text is stored with the time it changed, which can be earlier than the paint that shows
    // it.
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_changes.push_back({NowNanos(), text});
    });
    field.installEventFilter(this);
}

DisplayRecorder::~DisplayRecorder() {
    m_field.removeEventFilter(this);
}

void DisplayRecorder::clear() {
    // Clearing keeps the reserved capacity, so a new run starts with the same room.
    m_changes.clear();
    m_paints.clear();
}

bool DisplayRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_field && event->type() == QEvent::Paint) {
        // A filter runs before the widget's own handler, so this is when painting begins.
        m_paints.push_back(NowNanos());
    }
    return QObject::eventFilter(watched, event);
}
