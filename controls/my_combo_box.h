// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_control.h"

#include <QComboBox>

// The Step list with the right-button hold.
using CMyComboBox = HoldListenControl<QComboBox>;
