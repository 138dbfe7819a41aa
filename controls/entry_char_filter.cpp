// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/entry_char_filter.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {
// Returns a reference to the one stored function, so the same call serves to read the hook and to
// replace it.
std::function<void()>& RefusedCharacterHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

bool TypesCharacters(const QKeyEvent& event) {
    if (event.text().isEmpty()) {
        return false;
    }
    // These keys can carry control characters as text, which the entry filter would otherwise
    // refuse with a beep.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        // Ctrl+Backspace and some keyboards' Delete arrive as DEL (0x7F): an editing key.
        return event.text() != QStringLiteral("\x7f");
    }
}

bool IsAcceptedEntryChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u'\b';
}

// Empty text passes, so an input method event that commits nothing causes no beep.
bool IsAcceptedEntryText(const QString& text) {
    return std::all_of(text.begin(), text.end(), IsAcceptedEntryChar);
}

void BeepRefusedCharacter() {
    // An empty std::function tests false, which leads on to the real beep.
    if (const auto& hook = RefusedCharacterHook()) {
        hook();
        return;
    }
    QApplication::beep();
}

void SetRefusedCharacterHook(std::function<void()> hook) {
    RefusedCharacterHook() = std::move(hook);
}
