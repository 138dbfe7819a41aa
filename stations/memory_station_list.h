// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/station_list.h"

#include <vector>

// A station list held in memory, sorted as the window's list box sorts.
class MemoryStationList : public StationList {
  public:
    int AddString(const std::string& line) override;
    int GetCount() const override;
    std::string GetText(int index) const override;

    const std::vector<std::string>& lines() const { return m_lines; }

  private:
    std::vector<std::string> m_lines;
};
