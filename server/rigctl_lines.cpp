// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rigctl_lines.h"

// Gathers bytes in m_partial across calls until a CR or LF arrives; line() gets a view into that
// buffer, good only during the call.
void RigctlLineSplitter::take(std::string_view bytes,
                              const std::function<void(std::string_view)>& line,
                              const std::function<void()>& tooLong) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            if (!m_discarding)
                m_partial.append(bytes);
            break;
        }
        if (m_discarding) {
            m_discarding = false;
        } else {
            m_partial.append(bytes.substr(0, end));
            if (m_partial.size() > m_maxLineBytes)
                tooLong();
            else if (!m_partial.empty())
                line(m_partial);
            m_partial.clear();
        }
        bytes.remove_prefix(end + 1);
    }
    // An unfinished line is measured too, so m_partial cannot keep growing between calls;
    // m_discarding stops its end from reporting it again.
    if (!m_discarding && m_partial.size() > m_maxLineBytes) {
        m_partial.clear();
        m_discarding = true;
        tooLong();
    }
}

// Ends discarding as well, so the next bytes start a new line.
void RigctlLineSplitter::dropPartial() {
    m_partial.clear();
    m_discarding = false;
}
