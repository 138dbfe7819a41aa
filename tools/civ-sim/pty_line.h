#pragma once

#include "tools/civ-sim/hex.h"

#include <cstddef>
#include <string>

namespace civsim {

// The radio's end of a pseudo-terminal. The far end (the device the client opens) is left closed
// here, so the master reports a hang-up whenever no client holds it open: the line then counts
// as disconnected, and what the radio sends meanwhile is lost, as on a real unplugged port.
class PtyLine {
  public:
    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // linkPath: also make a symbolic link there to the device (empty for none).
    bool open(const std::string& linkPath, std::string& error);

    const std::string& devicePath() const { return m_devicePath; }
    int fd() const { return m_master; }

    // Some client has the device open.
    bool clientAttached() const;

    // Reads what has arrived; false when nothing can be read because no client is attached.
    bool readAvailable(Bytes& into);

    // Takes as much as the line can hold at once.
    std::size_t write(const std::uint8_t* data, std::size_t size);

  private:
    bool makeLink(const std::string& linkPath, std::string& error);
    void removeLink();

    int m_master = -1;
    std::string m_devicePath;
    std::string m_linkPath;
};

} // namespace civsim
