// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"

#include <cstddef>
#include <string>

namespace civsim {

// The radio's end of a pseudo-terminal. The far end (the device the client opens) is left closed
// here, so the master reports a hang-up whenever no client holds it open: the line then counts
// as disconnected, and what the radio sends meanwhile is lost, as on a real unplugged port.
//
// The device can also go away altogether, as a USB radio's port does when it is switched off or
// its cable pulled: the master is closed (the client's descriptor hangs up) and the link removed.
// It comes back as a new pseudo-terminal, under another name, with the link pointing at it.
class PtyLine {
  public:
    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // linkPath: also make a symbolic link there to the device (empty for none).
    bool open(const std::string& linkPath, std::string& error);

    // Empty while the device is gone.
    const std::string& devicePath() const { return m_devicePath; }
    int fd() const { return m_master; }

    // The device goes away: the client hangs up, the link is removed.
    void vanish();
    // A new device where the old one was (the link, if any, recreated at the same path).
    bool appear(std::string& error);
    // A new device at once, the link moved over to it; then the old one goes.
    bool replace(std::string& error);

    // Some client has the device open.
    bool clientAttached() const;

    // Reads what has arrived; false when nothing can be read because no client is attached.
    bool readAvailable(Bytes& into);

    // Takes as much as the line can hold at once.
    std::size_t write(const std::uint8_t* data, std::size_t size);

  private:
    bool openPty(int& master, std::string& name, std::string& error) const;
    bool makeLink(const std::string& linkPath, std::string& error);
    bool moveLink(const std::string& target, std::string& error);
    void removeLink();
    void closeMaster();

    int m_master = -1;
    std::string m_devicePath;
    std::string m_lastDevicePath; // the device before it vanished, so that the next differs
    std::string m_linkPath;       // as asked for; the link exists while the device does
    bool m_linked = false;
};

} // namespace civsim
