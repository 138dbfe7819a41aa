// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/bench_options.h"
#include "bench/result_table.h"

// Each measurement adds its rows to the table; one that cannot run adds a row saying why and
// returns false.

// The radio's dial reports at random intervals: from the report's last byte on the wire to the
// frequency field's new text (and its paint).
bool MeasureReportToDisplay(const BenchOptions& options, ResultTable& table);
// Reports back to back at full line speed: none lost, the last one shown, the CPU it costs.
bool MeasureFloodInWindow(const BenchOptions& options, ResultTable& table);
// The gaps between the frames of the window's send sequences against the pauses they carry.
bool MeasurePacing(const BenchOptions& options, ResultTable& table);
// The real program: exec to its first frame and to the end of its opening, and a bench child
// that starts the same way to its first paint; resident memory after start-up.
bool MeasureStartup(const BenchOptions& options, ResultTable& table);
// The real program open, connected and silent: CPU share and wake-ups; then a flood: its CPU
// share and resident memory after it.
bool MeasureIdleAndFlood(const BenchOptions& options, ResultTable& table);

// The longest time the window's event loop does not run while each of the window's and a
// network client's operations is under way.
bool MeasureWindowStalls(const BenchOptions& options, ResultTable& table);

// A client of the window's rigctld-protocol server: the get-frequency round trip, a
// set-frequency from the request to its frame on the line, at the radio and to its answer, a
// second client's get while the set runs, and gets beside another client's sets every 200 ms.
bool MeasureRigctlServer(const BenchOptions& options, ResultTable& table);
// The simulator's device vanishes and comes back while the window runs on its link: from the
// device's return to the frequency field showing where the radio is.
bool MeasureReplug(const BenchOptions& options, ResultTable& table);
// The real program idle on a radio whose transceive reports are off, polling off and on: bytes
// on the bus and CPU.
bool MeasureIdleBusLoad(const BenchOptions& options, ResultTable& table);

// The band scope view fed IC-7300 sweeps in process at a 115200-baud line's rate: sweeps drawn
// against sweeps fed, sweep to screen, CPU share and memory over the feed.
bool MeasureScopeView(const BenchOptions& options, ResultTable& table);

// An IC-7300 at 115200 baud: a rigctl client's T 1 and T 0 to their frames at the radio through
// the window's server; the real program idle with its meters read and with them off.
bool MeasureTransmitAndMeters(const BenchOptions& options, ResultTable& table);
// A rigctl client's Morse line to the first 17 frame at an IC-7300 in CW.
bool MeasureMorse(const BenchOptions& options, ResultTable& table);
// The IC-7300 streaming sweeps to the window with the scope shown: sweeps drawn against sent and
// sweep to screen in the bench's window, CPU share and memory growth of the real program.
bool MeasureScopeStream(const BenchOptions& options, ResultTable& table);

// An IC-7300's 101 memory channels read through the memory window at 19200 and 115200 baud: the
// read's length and the window's longest stall during it.
bool MeasureMemoryRead(const BenchOptions& options, ResultTable& table);

// The controls panel's AF slider dragged for a second on an IC-7300: the sets at the radio, the
// last one against where the slider ended, and the window's longest stall meanwhile.
bool MeasureControlsDrag(const BenchOptions& options, ResultTable& table);

// The start-up child (orvex3-bench --startup-child): orvex3's own start-up, printing
// "shown <nanoseconds>" when its window first paints.
int RunStartupChild(int argc, char** argv);
