// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The sorted list that holds the stations: the window's list box implements it, tests use
// MemoryStationList. Entries are station lines (bytes, ISO 8859-1), kept in the order of
// StationLineLess; identical lines are all kept.
class StationList {
  public:
    virtual ~StationList() = default;

    // Inserts the line at its sorted place (SortedInsertPosition) and returns its index.
    virtual int AddString(const std::string& line) = 0;
    virtual int GetCount() const = 0;
    // The text of entry index; the empty text for an index outside the list.
    virtual std::string GetText(int index) const = 0;
};

// Case-insensitive order of the whole line: bytes compared after folding the capital letters of
// ISO 8859-1 (A-Z, and À-Þ without ×) to small ones, unsigned, so in effect by name, then by
// frequency text.
bool StationLineLess(std::string_view a, std::string_view b);

// Where AddString puts a line: after every entry that does not sort after it, so lines equal
// in that order keep the order they were added in.
int SortedInsertPosition(const StationList& list, std::string_view line);
