// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/my_list_box.h"
#include "stations/station_list.h"

// The window's station list: its list box, kept in the order of the station lines.
class StationListBox : public CMyListBox, public StationList {
  public:
    using CMyListBox::CMyListBox;

    int AddString(const std::string& line) override {
        const int index = SortedInsertPosition(*this, line);
        InsertString(index, line);
        return index;
    }
    int GetCount() const override { return CMyListBox::GetCount(); }
    std::string GetText(int index) const override { return CMyListBox::GetText(index); }
};
