// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_control.h"
#include "controls/up_down_control.h"

// The frequency spin: arrows with no buddy whose position means nothing; it keeps the default
// range (100 to 0), so the upper arrow reports -1, and wraps so it never stops reporting.
class CMySpinButton : public HoldListenControl<UpDownControl> {
  public:
    explicit CMySpinButton(QWidget* parent = nullptr) : HoldListenControl<UpDownControl>(parent) {
        setWrapping(true);
    }
};
