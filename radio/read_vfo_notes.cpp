// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/read_vfo_notes.h"

#include "radio/civ_commands.h"

#include <algorithm>

namespace {

// A frequency or mode read, or a command and its one sub-command byte, no data: a read.
bool IsVfoRead(std::span<const std::uint8_t> commandAndData) {
    if (commandAndData.size() == 1)
        return commandAndData[0] == kCmdReadFrequency || commandAndData[0] == kCmdReadMode;
    if (commandAndData.size() != 2)
        return false;
    const std::uint8_t command = commandAndData[0];
    const std::uint8_t sub = commandAndData[1];
    if (command == kCmdSettings)
        return sub == kSettingsDataMode || sub == kSettingsDataModeIc7200;
    return (command == kCmdVfoFrequency || command == kCmdVfoMode) &&
           (sub == kSelectedVfo || sub == kOtherVfo);
}

} // namespace

void ReadVfoNotes::sent(std::span<const std::uint8_t> commandAndData, std::uint64_t serial,
                        bool vfoB) {
    if (!IsVfoRead(commandAndData))
        return;
    if (m_notes.size() == kMostNotes)
        m_notes.pop_front();
    const std::uint8_t sub = commandAndData.size() == 2 ? commandAndData[1] : kNoSubCommand;
    m_notes.push_back({serial, commandAndData[0], sub, vfoB});
}

std::optional<bool> ReadVfoNotes::take(std::uint64_t serial, std::uint8_t command,
                                       std::uint8_t subCommand) {
    const auto note = std::ranges::find_if(m_notes, [&](const Note& n) {
        return n.serial == serial && n.command == command && n.subCommand == subCommand;
    });
    if (note == m_notes.end())
        return std::nullopt;
    const bool vfoB = note->vfoB;
    m_notes.erase(note);
    return vfoB;
}

void ReadVfoNotes::drop(std::uint64_t serial) {
    std::erase_if(m_notes, [serial](const Note& n) { return n.serial == serial; });
}
