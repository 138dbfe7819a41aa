// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/memory_record.h"

#include <optional>
#include <string>
#include <vector>

struct MemoryLayout;

// One channel of the book: what the radio holds as last read (or written), and the operator's
// edit of it waiting to be written.
struct MemoryRow {
    enum class Read { Not, Empty, Filled, Unreadable };

    int channel = 0;
    Read read = Read::Not;
    std::optional<MemoryChannel> radio; // the contents read, when Filled
    std::string readProblem;            // why it is unreadable (or its read failed)
    // An edit not written yet: new contents, or nothing for clearing the channel.
    std::optional<std::optional<MemoryChannel>> edit;
    // Why the last write of the edit did not take ("refused by the radio (FA)"); it stays
    // waiting until written again by the operator's asking.
    std::string writeProblem;

    bool changed() const { return edit.has_value(); }
    // What the channel will hold once written: the edit, else what was read.
    std::optional<MemoryChannel> contents() const;
};

// The radio's channels on the computer: each as read, and as edited. It stays as it is when the
// line to the radio goes, so that nothing read or edited is lost, and what is changed is written
// once the radio is back.
class MemoryBook {
  public:
    explicit MemoryBook(const MemoryLayout& layout);

    const MemoryLayout& layout() const { return *m_layout; }
    const std::vector<MemoryRow>& rows() const { return m_rows; }
    // Null for a channel the layout has not.
    const MemoryRow* row(int channel) const;

    void takeReading(const MemoryReading& reading);
    // Nothing clears the channel. An edit equal to what was read is no edit.
    void setEdit(int channel, std::optional<MemoryChannel> contents);
    void dropEdit(int channel);
    void takeWrite(int channel, bool accepted, const std::string& problem);

    // The channels whose edits wait to be written, lowest first.
    std::vector<int> changedChannels() const;
    // Every channel read (empty, filled or unreadable): true once a whole read has gone through.
    bool allRead() const;

  private:
    MemoryRow* find(int channel);

    const MemoryLayout* m_layout;
    std::vector<MemoryRow> m_rows;
};
