// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_control.h"
#include "controls/up_down_control.h"

// The memory-channel spin: arrows beside the memory field that show their position in it; the
// window gives it the range 1 to 99, so the upper arrow reports +1, wrapping at the ends.
class CMySpin : public HoldListenControl<UpDownControl> {
  public:
    explicit CMySpin(QWidget* parent = nullptr) : HoldListenControl<UpDownControl>(parent) {
        setWrapping(true);
    }
};
