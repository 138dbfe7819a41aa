#pragma once

#include "tools/civ-sim/hex.h"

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
    virtual void requestQuit() = 0;
};

} // namespace civsim
