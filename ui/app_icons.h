// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// Icon resources by ID: IDR_MAINFRAME (128, the application), IDI_VFOA (139, cyan A) and
// IDI_VFOB (140, red B). An unknown ID gives a null icon.
QIcon LoadAppIcon(int resourceId);
