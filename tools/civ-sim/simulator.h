// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/command_handler.h"
#include "tools/civ-sim/frame_splitter.h"
#include "tools/civ-sim/line_control.h"
#include "tools/civ-sim/operator_console.h"
#include "tools/civ-sim/output_queue.h"
#include "tools/civ-sim/pty_line.h"
#include "tools/civ-sim/radio_state.h"
#include "tools/civ-sim/scope_stream.h"
#include "tools/civ-sim/sim_options.h"
#include "tools/civ-sim/wire_log.h"

#include <string>

namespace civsim {

// The radio on its line: one loop waits on the device, the operator's input and the next byte due
// out, so answers, echoes and reports keep their order without any thread.
class Simulator : public LineControl {
  public:
    explicit Simulator(const SimOptions& options);

    // Runs until quit, end of input (with --quit-on-eof) or a signal; gives the exit status.
    int run();

    void sendReport(Bytes frame) override;
    void sendRaw(Bytes bytes) override;
    bool plugged() const override { return m_plugged; }
    void setPlugged(bool plugged) override;
    std::string devicePath() const override { return m_line.devicePath(); }
    void removeDevice() override;
    bool restoreDevice(std::string& error) override;
    bool replaceDevice(std::string& error) override;
    void requestQuit() override { m_quit = true; }

  private:
    bool waitForWork(Nanos now, std::optional<Nanos> deadline);
    void receive(Nanos now);
    void handlePiece(const FrameSplitter::Piece& piece, Nanos now);
    void readConsole();
    void runConsoleLine(const std::string& line);
    void setAttached(bool attached, Nanos now);
    void dropClient(Nanos now);
    std::optional<Nanos> pumpOutput(Nanos now);
    void queueScopeFrame(Nanos now);
    void noteChunkSent(const OutputQueue::Chunk& chunk, Nanos at, bool delivered);
    std::string lossNote() const;
    void printLine(const std::string& line);

    SimOptions m_options;
    RadioState m_state;
    CommandHandler m_handler;
    ScopeStream m_scope;
    OperatorConsole m_console;
    PtyLine m_line;
    WireLog m_log;
    FrameSplitter m_splitter;
    OutputQueue m_output;
    std::string m_consoleBuffer;
    bool m_attached = false;
    bool m_plugged = true;
    bool m_consoleOpen = true;
    bool m_skippingLongLine = false;
    bool m_quit = false;
};

} // namespace civsim
