// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Cuts a client's bytes into lines. A CR, an LF or both end a line (an empty line asks for
// nothing). A line longer than the limit is reported once and thrown away through its end.
class RigctlLineSplitter {
  public:
    explicit RigctlLineSplitter(std::size_t maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // Calls line() for each whole line, without its end, and tooLong() for a line past the
    // limit, in the order they came.
    void take(std::string_view bytes, const std::function<void(std::string_view)>& line,
              const std::function<void()>& tooLong);
    // Part of a line waits for its end.
    bool hasPartial() const { return !m_partial.empty() || m_discarding; }
    void dropPartial();

  private:
    std::size_t m_maxLineBytes;
    std::string m_partial;
    // The rest of a line that was too long is being thrown away.
    bool m_discarding = false;
};
