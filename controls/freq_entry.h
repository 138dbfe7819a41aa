// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_control.h"

#include <QLineEdit>

// The frequency field and the memory-channel field: a line edit with the right-button hold that
// refuses, with the system beep, every typed character but digits, the period and backspace.
// Text set by the program (the reader's frequency, the memory spin's number) and text pasted by
// a key that types nothing (Shift+Insert) is not filtered. Focus changes are reported, since the
// Enter key's meaning follows the focus of the memory field. The mouse wheel and the Up and Down
// keys are reported as a spin's steps: -1 for each step up, as the upper arrow of a spin with its
// default range reports it, +1 for each step down.
class CFreqEntry : public HoldListenControl<QLineEdit> {
    Q_OBJECT
  public:
    explicit CFreqEntry(QWidget* parent = nullptr);

  signals:
    void focusGained();
    void focusLost();
    void stepRequested(int delta);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    bool stepsAreTaken() const;
    int m_wheelAngle = 0; // eighths of a degree turned and not yet a whole notch
};
