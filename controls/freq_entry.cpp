// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/freq_entry.h"

#include "controls/entry_char_filter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QWheelEvent>

CFreqEntry::CFreqEntry(QWidget* parent) : HoldListenControl<QLineEdit>(parent) {}

// A field whose steps nobody takes (the memory field) leaves the keys and the wheel as they were.
bool CFreqEntry::stepsAreTaken() const {
    return isSignalConnected(QMetaMethod::fromSignal(&CFreqEntry::stepRequested));
}

void CFreqEntry::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && stepsAreTaken()) {
        emit stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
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

// A notch is 120 eighths of a degree; a fine-grained wheel or touchpad adds up to notches.
void CFreqEntry::wheelEvent(QWheelEvent* event) {
    if (!stepsAreTaken()) {
        HoldListenControl<QLineEdit>::wheelEvent(event);
        return;
    }
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle += event->angleDelta().y();
    while (m_wheelAngle >= kNotch) {
        m_wheelAngle -= kNotch;
        emit stepRequested(-1);
    }
    while (m_wheelAngle <= -kNotch) {
        m_wheelAngle += kNotch;
        emit stepRequested(1);
    }
    event->accept();
}
