#pragma once

#include "platform/port.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The port to the radio: null when none was opened; a port whose isOpen() is false when the
// open failed. Replaced only while the reader thread is not running.
extern std::unique_ptr<Port> g_hComm;
extern std::atomic<int> g_radioAddress;
extern std::uint32_t g_baudRate;
extern CommTimeouts g_commTimeouts;

// The speeds of the Set Serial Port dialog: 1200 to 19200 baud at 0 to 4 as always, then the
// USB links' 38400, 57600 and 115200 at 5 to 7.
inline constexpr int kBaudCount = 8;
// 0 for an index outside 0 to 7.
std::uint32_t BaudForIndex(int speedIndex);

int ParseRadioAddress(std::string_view text);
void OpenComPort(int portIndex);
bool IsComPortOpen();
void ConfigureComPort();
bool ProbeRadio();
bool ConnectRadio();
// Closes g_hComm and marks it as not open. Nothing happens when no port is held.
void CloseComPort();
// One line for the window's caption: "COM5 /dev/ttyUSB0 19200", or "no radio: <reason>", e.g.
// "no radio: COM5 /dev/ttyUSB0: the radio did not answer".
std::string ConnectionSummary();
// Drops the port and puts the values above back to their start values (for tests).
void ResetConnectionState();
