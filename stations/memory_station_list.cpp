// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/memory_station_list.h"

// Keeps station lines in memory in sorted order: AddString inserts each line where
// SortedInsertPosition puts it, which moves the lines after it up one index.
int MemoryStationList::AddString(const std::string& line) {
    const int index = SortedInsertPosition(*this, line);
    m_lines.insert(m_lines.begin() + index, line);
    return index;
}

int MemoryStationList::GetCount() const {
    return static_cast<int>(m_lines.size());
}

std::string MemoryStationList::GetText(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return m_lines[static_cast<std::size_t>(index)];
}
