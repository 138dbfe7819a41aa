// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app_icons.h"

#include "ui/control_ids.h"

// The icons are compiled into this static library; naming the resource's initialiser here keeps
// the linker from dropping it.
static void InitIconResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(orvex3);
        return true;
    }();
    (void)done;
}

QIcon LoadAppIcon(int resourceId) {
    InitIconResources();
    switch (resourceId) {
    case IDR_MAINFRAME:
        return QIcon(QStringLiteral(":/icons/orvex3.png"));
    case IDI_VFOA:
        return QIcon(QStringLiteral(":/icons/vfo_a.png"));
    case IDI_VFOB:
        return QIcon(QStringLiteral(":/icons/vfo_b.png"));
    default:
        return {};
    }
}
