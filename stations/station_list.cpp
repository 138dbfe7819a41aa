// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_list.h"

#include <algorithm>

namespace {

// 0xD7 (×) lies among the capitals, but 0x20 above it is ÷, not a small form, so it stays as it
// is.
unsigned char FoldCase(unsigned char c) {
    const bool asciiCapital = c >= 'A' && c <= 'Z';
    const bool latin1Capital = c >= 0xC0 && c <= 0xDE && c != 0xD7;
    return (asciiCapital || latin1Capital) ? static_cast<unsigned char>(c + 0x20) : c;
}

} // namespace

bool StationLineLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
    });
}

// Needs a list already in StationLineLess order. Entries before low do not sort after the line,
// entries from high on do. Adding b to a, b, b, c: middle 2, then 3, returns 3.
int SortedInsertPosition(const StationList& list, std::string_view line) {
    int low = 0;
    int high = list.GetCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (StationLineLess(line, list.GetText(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}
