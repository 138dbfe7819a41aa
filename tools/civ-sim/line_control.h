// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"

#include <string>

namespace civsim {

// What the operator at the radio can do to the line, beyond the radio's own state.
class LineControl {
  public:
    virtual ~LineControl() = default;

    // A frame the radio sends by itself (a report), or raw bytes, going out at once.
    virtual void sendReport(Bytes frame) = 0;
    virtual void sendRaw(Bytes bytes) = 0;

    virtual bool plugged() const = 0;
    virtual void setPlugged(bool plugged) = 0;

    // The device the client opens; empty while it is gone. Removing it hangs the client up and
    // takes the link away; restoring makes a new device (another node) and points the link at it;
    // replacing does both at once, so the link never dangles.
    virtual std::string devicePath() const = 0;
    virtual void removeDevice() = 0;
    virtual bool restoreDevice(std::string& error) = 0;
    virtual bool replaceDevice(std::string& error) = 0;

    virtual void requestQuit() = 0;
};

} // namespace civsim
