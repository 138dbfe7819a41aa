// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_control.h"

// The window's buttons with the right-button hold: push buttons (CMyButton<QPushButton>), radio
// buttons (CMyButton<QRadioButton>) and check boxes (CMyButton<QCheckBox>). The mode buttons
// look like push buttons, so they are checkable CMyButton<QPushButton> in a button group.
template <class Button> using CMyButton = HoldListenControl<Button>;
