// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rigctl_parser.h"

#include <algorithm>

namespace {

// The long names and the one-character names are the protocol's own.
const std::vector<RigctlCommandInfo> kCommands = {
    {RigctlOp::SetFreq, 'F', "set_freq", 1, true},
    {RigctlOp::GetFreq, 'f', "get_freq", 0, true},
    {RigctlOp::SetMode, 'M', "set_mode", 2, true},
    {RigctlOp::GetMode, 'm', "get_mode", 0, true},
    {RigctlOp::SetVfo, 'V', "set_vfo", 1},
    {RigctlOp::GetVfo, 'v', "get_vfo", 0},
    {RigctlOp::SetSplitVfo, 'S', "set_split_vfo", 2, true},
    {RigctlOp::GetSplitVfo, 's', "get_split_vfo", 0, true},
    {RigctlOp::SetSplitFreq, 'I', "set_split_freq", 1, true},
    {RigctlOp::GetSplitFreq, 'i', "get_split_freq", 0, true},
    {RigctlOp::SetSplitMode, 'X', "set_split_mode", 2, true},
    {RigctlOp::GetSplitMode, 'x', "get_split_mode", 0, true},
    {RigctlOp::SetPtt, 'T', "set_ptt", 1, true},
    {RigctlOp::GetPtt, 't', "get_ptt", 0, true},
    {RigctlOp::SetMem, 'E', "set_mem", 1, true},
    {RigctlOp::GetMem, 'e', "get_mem", 0, true},
    {RigctlOp::GetLevel, 'l', "get_level", 1, true},
    {RigctlOp::SetLevel, 'L', "set_level", 2, true},
    {RigctlOp::GetFunc, 'u', "get_func", 1, true},
    {RigctlOp::SetFunc, 'U', "set_func", 2, true},
    {RigctlOp::GetRit, 'j', "get_rit", 0, true},
    {RigctlOp::SetRit, 'J', "set_rit", 1, true},
    {RigctlOp::GetXit, 'z', "get_xit", 0, true},
    {RigctlOp::SetXit, 'Z', "set_xit", 1, true},
    {RigctlOp::VfoOp, 'G', "vfo_op", 1, true},
    {RigctlOp::Power2mW, '2', "power2mW", 3},
    {RigctlOp::MW2Power, '4', "mW2power", 3},
    {RigctlOp::SendMorse, 'b', "send_morse", 1, false, true},
    {RigctlOp::StopMorse, '\0', "stop_morse", 0},
    {RigctlOp::WaitMorse, '\0', "wait_morse", 0},
    {RigctlOp::GetPowerStat, '\0', "get_powerstat", 0},
    {RigctlOp::GetLockMode, '\0', "get_lock_mode", 0},
    {RigctlOp::GetVfoInfo, '\0', "get_vfo_info", 1},
    {RigctlOp::ChkVfo, '\0', "chk_vfo", 0},
    {RigctlOp::DumpState, '\0', "dump_state", 0},
    {RigctlOp::DumpCaps, '1', "dump_caps", 0},
    {RigctlOp::Password, '\0', "password", 1},
    {RigctlOp::Quit, 'q', "quit", 0},
    {RigctlOp::Quit, 'Q', "quit", 0},
};

// Hamlib's numbers for the VFOs a client may name: A, B, Sub, Main and the current one.
constexpr std::string_view kVfoNames[] = {"VFOA", "VFOB", "Main",     "Sub",      "currVFO",
                                          "1",    "2",    "33554432", "67108864", "536870912"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

char SeparatorFor(char prefix) {
    switch (prefix) {
    case '+':
        return '\n';
    case ';':
    case '|':
    case ',':
        return prefix;
    default:
        return '\0';
    }
}

const RigctlCommandInfo* FindShort(char name) {
    if (name == '\0')
        return nullptr; // the mark of a command without a short name
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [name](const auto& c) { return c.shortName == name; });
    return found == kCommands.end() ? nullptr : &*found;
}

const RigctlCommandInfo* FindLong(std::string_view name) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [name](const auto& c) { return c.longName == name; });
    return found == kCommands.end() ? nullptr : &*found;
}

// Reads through one line, a command at a time.
class LineScanner {
  public:
    explicit LineScanner(std::string_view line) : m_line(line) {}

    bool atEnd() {
        skipBlanks();
        return m_pos >= m_line.size();
    }
    char peek() const { return m_line[m_pos]; }
    char take() { return m_line[m_pos++]; }
    // The next word when it names a VFO by its letters, taken; else nothing is taken. A number
    // is not taken here: it is the first argument of the command ("S 1 VFOB").
    std::string_view vfoName() {
        const std::size_t start = m_pos;
        const std::string_view next = word();
        if (!next.empty() && (next[0] < '0' || next[0] > '9') && IsRigctlVfoName(next))
            return next;
        m_pos = start;
        return {};
    }
    // A word up to the next blank or the end of the line; empty at the end.
    std::string_view word() {
        skipBlanks();
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && !IsBlank(m_line[m_pos]))
            ++m_pos;
        return m_line.substr(start, m_pos - start);
    }

    // Everything left on the line after the blanks that follow the command, without a carriage
    // return at its end.
    std::string_view rest() {
        skipBlanks();
        std::string_view left = m_line.substr(m_pos);
        m_pos = m_line.size();
        while (!left.empty() && left.back() == '\r')
            left.remove_suffix(1);
        return left;
    }

  private:
    void skipBlanks() {
        while (m_pos < m_line.size() && IsBlank(m_line[m_pos]))
            ++m_pos;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

} // namespace

std::vector<RigctlCommand> ParseRigctlLine(std::string_view line) {
    std::vector<RigctlCommand> commands;
    LineScanner scanner(line);
    while (!scanner.atEnd()) {
        RigctlCommand command;
        command.separator = SeparatorFor(scanner.peek());
        if (command.separator != '\0') {
            scanner.take();
            if (scanner.atEnd())
                break; // a prefix with no command after it asks for nothing
        }
        if (scanner.peek() == '\\') {
            scanner.take();
            command.info = FindLong(scanner.word());
        } else {
            command.info = FindShort(scanner.take());
        }
        if (!command.info) {
            commands.push_back(std::move(command));
            break;
        }
        if (command.info->targetsVfo)
            command.vfo = scanner.vfoName();
        if (command.info->restOfLine) {
            const std::string_view text = scanner.rest();
            command.argumentsMissing = text.empty();
            if (!text.empty())
                command.arguments.emplace_back(text);
            commands.push_back(std::move(command));
            break;
        }
        for (int i = 0; i < command.info->argumentCount; ++i) {
            const std::string_view argument = scanner.word();
            if (argument.empty()) {
                command.argumentsMissing = true;
                break;
            }
            command.arguments.emplace_back(argument);
        }
        const bool quits = command.info->op == RigctlOp::Quit;
        commands.push_back(std::move(command));
        if (quits)
            break;
    }
    return commands;
}

bool IsRigctlVfoName(std::string_view word) {
    return std::find(std::begin(kVfoNames), std::end(kVfoNames), word) != std::end(kVfoNames);
}

const std::vector<RigctlCommandInfo>& RigctlCommands() {
    return kCommands;
}
