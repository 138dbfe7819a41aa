#pragma once

#include "controls/hold_listen_control.h"

#include <QLineEdit>

// The frequency field and the memory-channel field: a line edit with the right-button hold that
// refuses, with the system beep, every typed character but digits, the period and backspace.
// Text set by the program (the reader's frequency, the memory spin's number) and text pasted by
// a key that types nothing (Shift+Insert) is not filtered. Focus changes are reported, since the
// Enter key's meaning follows the focus of the memory field.
class CFreqEntry : public HoldListenControl<QLineEdit> {
    Q_OBJECT
  public:
    explicit CFreqEntry(QWidget* parent = nullptr);

  signals:
    void focusGained();
    void focusLost();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
