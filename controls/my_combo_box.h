#pragma once

#include "controls/hold_listen_control.h"

#include <QComboBox>

// The Step list with the right-button hold.
class CMyComboBox : public HoldListenControl<QComboBox> {
  public:
    using HoldListenControl<QComboBox>::HoldListenControl;
};
