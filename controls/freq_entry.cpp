#include "controls/freq_entry.h"

#include "controls/entry_char_filter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

CFreqEntry::CFreqEntry(QWidget* parent) : HoldListenControl<QLineEdit>(parent) {}

void CFreqEntry::keyPressEvent(QKeyEvent* event) {
    if (TypesCharacters(*event) && !IsAcceptedEntryText(event->text())) {
        BeepRefusedCharacter();
        event->accept();
        return;
    }
    HoldListenControl<QLineEdit>::keyPressEvent(event);
}

// Characters composed by an input method are typed characters too.
void CFreqEntry::inputMethodEvent(QInputMethodEvent* event) {
    if (!IsAcceptedEntryText(event->commitString())) {
        BeepRefusedCharacter();
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        HoldListenControl<QLineEdit>::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
    HoldListenControl<QLineEdit>::inputMethodEvent(event);
}

void CFreqEntry::focusInEvent(QFocusEvent* event) {
    HoldListenControl<QLineEdit>::focusInEvent(event);
    emit focusGained();
}

void CFreqEntry::focusOutEvent(QFocusEvent* event) {
    HoldListenControl<QLineEdit>::focusOutEvent(event);
    emit focusLost();
}
