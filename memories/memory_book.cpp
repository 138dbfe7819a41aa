// SPDX-License-Identifier: GPL-3.0-or-later
#include "memories/memory_book.h"

#include "radio/memory_layouts.h"

#include <algorithm>

std::optional<MemoryChannel> MemoryRow::contents() const {
    if (edit)
        return *edit;
    return radio;
}

MemoryBook::MemoryBook(const MemoryLayout& layout) : m_layout(&layout) {
    m_rows.resize(static_cast<std::size_t>(layout.lastChannel()));
    for (int n = 1; n <= layout.lastChannel(); ++n)
        m_rows[static_cast<std::size_t>(n - 1)].channel = n;
}

MemoryRow* MemoryBook::find(int channel) {
    if (channel < 1 || channel > static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(channel - 1)];
}

const MemoryRow* MemoryBook::row(int channel) const {
    return const_cast<MemoryBook*>(this)->find(channel);
}

void MemoryBook::takeReading(const MemoryReading& reading) {
    MemoryRow* row = find(reading.channel);
    if (row == nullptr)
        return;
    row->readProblem = reading.problem;
    row->radio = reading.content;
    row->read = reading.content           ? MemoryRow::Read::Filled
                : reading.problem.empty() ? MemoryRow::Read::Empty
                                          : MemoryRow::Read::Unreadable;
    if (row->edit && *row->edit == row->radio && row->read != MemoryRow::Read::Unreadable)
        row->edit.reset();
}

void MemoryBook::setEdit(int channel, std::optional<MemoryChannel> contents) {
    MemoryRow* row = find(channel);
    if (row == nullptr)
        return;
    row->writeProblem.clear();
    const bool known = row->read == MemoryRow::Read::Filled || row->read == MemoryRow::Read::Empty;
    if (known && contents == row->radio)
        row->edit.reset();
    else
        row->edit = std::move(contents);
}

void MemoryBook::dropEdit(int channel) {
    if (MemoryRow* row = find(channel)) {
        row->edit.reset();
        row->writeProblem.clear();
    }
}

void MemoryBook::takeWrite(int channel, bool accepted, const std::string& problem) {
    MemoryRow* row = find(channel);
    if (row == nullptr || !row->edit)
        return;
    if (!accepted) {
        row->writeProblem = problem;
        return;
    }
    row->radio = *row->edit;
    row->read = row->radio ? MemoryRow::Read::Filled : MemoryRow::Read::Empty;
    row->readProblem.clear();
    row->edit.reset();
    row->writeProblem.clear();
}

std::vector<int> MemoryBook::changedChannels() const {
    std::vector<int> channels;
    for (const MemoryRow& row : m_rows)
        if (row.changed())
            channels.push_back(row.channel);
    return channels;
}

bool MemoryBook::allRead() const {
    return std::ranges::none_of(
        m_rows, [](const MemoryRow& row) { return row.read == MemoryRow::Read::Not; });
}
