// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QKeyEvent;

// The keystroke filter of the number fields. A key event types characters when it carries text
// and is not one of the keys that act as keys (Enter, Escape and Tab belong to the window,
// Delete edits): only those go through the filter; arrows, Home, End and the like never do.
bool TypesCharacters(const QKeyEvent& event);

// Digits 0-9, the period and backspace. Everything else typed, letters, signs, the comma, the
// space and the control characters of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z among them, is refused.
bool IsAcceptedEntryChar(QChar c);
bool IsAcceptedEntryText(const QString& text);

// The system beep for a refused character. Tests count beeps with a hook; an empty function
// restores the beep.
void BeepRefusedCharacter();
void SetRefusedCharacterHook(std::function<void()> hook);
