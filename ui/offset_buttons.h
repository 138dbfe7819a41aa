// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/control_ids.h"
#include "ui/station_dlg.h"

#include <algorithm>
#include <iterator>

// The fixed repeater offsets and their buttons in the main window and in the Add Station dialog,
// in the order of the dialog's button group; any other offset is "Other", the group's last.
struct OffsetButton {
    int offsetKHz;
    int windowButtonId;
    int stationButtonId;
};

inline constexpr OffsetButton kOffsetButtons[] = {
    {0, IDC_SIMPLEX, IDC_STATION_SIMPLEX},      {-600, IDC_MINUS600, IDC_STATION_MINUS600},
    {-500, IDC_MINUS500, IDC_STATION_MINUS500}, {-100, IDC_MINUS100, IDC_STATION_MINUS100},
    {600, IDC_PLUS600, IDC_STATION_PLUS600},
};

// The position of an offset's button in the table; "Other" (one past the last) when it has none.
inline int OffsetButtonIndex(int offsetKHz) {
    const OffsetButton* row = std::find_if(
        std::begin(kOffsetButtons), std::end(kOffsetButtons),
        [offsetKHz](const OffsetButton& button) { return button.offsetKHz == offsetKHz; });
    return static_cast<int>(row - std::begin(kOffsetButtons));
}
