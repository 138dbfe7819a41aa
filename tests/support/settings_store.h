// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// The settings store of a test process, and the one way tests write to it.
//
// The store is a temporary XDG_CONFIG_HOME made at the first call of UseTemporarySettings() and
// kept for the process: QSettings fixes the store's location at its first use, and the programs
// a test starts inherit it. Call it before anything reads settings (initTestCase).

// Makes the temporary store on the first call; returns its folder.
QString UseTemporarySettings();
// The settings file inside it: <folder>/OrvexRadioCntl/orvex3.conf.
QString SettingsFilePath();
// Empties the store.
void ClearSettings();

// The connection as the Set Serial Port dialog saves it: "port" (0 to 7, COM1 to COM8), "baud"
// (the speed's index) and "radio" (the dialog's row, spaces included).
void SaveConnection(int portIndex, int baudIndex, const std::string& radioRow);
// The device a port opens: section "Ports", entry "COM1" to "COM8".
void SavePortDevice(int portIndex, const std::string& device);
// A connection to the simulator: COM5, whose "Ports" entry names the simulator's device, the
// speed index and the radio row.
void SaveConnectionToSim(const QString& device, const std::string& radioRow = "48   -   IC-706",
                         int baudIndex = 4);
// Polling as the Set Serial Port dialog saves it: "poll" (1 on, 0 off) and "pollMs".
void SavePolling(bool on, int intervalMs = 500);
