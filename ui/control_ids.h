// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Resource and control IDs of the dialog templates, icons and strings, as the radio link and
// the handlers know them.

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_ORVEX3_DIALOG = 102;
inline constexpr int IDD_SERIALPORT = 130;
inline constexpr int IDD_STATION = 131;
inline constexpr int IDD_SETOTHEROFFSET = 134;

// Icons and strings.
inline constexpr int IDR_MAINFRAME = 128; // the application's icon
inline constexpr int IDI_VFOA = 139;      // cyan letter A
inline constexpr int IDI_VFOB = 140;      // red letter B
inline constexpr int IDS_ABOUTBOX = 101;  // "&About orvex3..."
inline constexpr int IDM_ABOUTBOX = 0x0010;

// Buttons every dialog knows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// Labels and group frames have no ID of their own.
inline constexpr int IDC_STATIC = -1;

// Main window, template 102.
inline constexpr int IDC_USB = 1001;
inline constexpr int IDC_LSB = 1002;
inline constexpr int IDC_AM = 1003;
inline constexpr int IDC_FM = 1004;
inline constexpr int IDC_WFM = 1005;
inline constexpr int IDC_CW = 1006;
inline constexpr int IDC_RTTY = 1007;
inline constexpr int IDC_QUIT = 1020;
inline constexpr int IDC_AEQUALSB = 1021;
inline constexpr int IDC_FREQUENCY = 1022;
inline constexpr int IDC_MEMORY = 1028;
inline constexpr int IDC_MEMORY_SPIN = 1033;
inline constexpr int IDC_STATIONS = 1039;
inline constexpr int IDC_ADD = 1040;
inline constexpr int IDC_DELETE = 1042;
inline constexpr int IDC_FREQ_SPIN = 1045;
inline constexpr int IDC_SIMPLEX = 1047;
inline constexpr int IDC_MINUS600 = 1048;
inline constexpr int IDC_PLUS600 = 1049;
inline constexpr int IDC_OTHER = 1050;
inline constexpr int IDC_MINUS100 = 1051;
inline constexpr int IDC_MINUS500 = 1052;
inline constexpr int IDC_SPLIT = 1054;
inline constexpr int IDC_STEP = 1061;
inline constexpr int IDC_SATTRACK = 1062;
inline constexpr int IDC_NARROW = 1063;
inline constexpr int IDC_VFO = 1065;
// Not in the template: the small "?" button that opens the About box on this platform.
inline constexpr int IDC_ABOUT = 1100;

// Set Serial Port, template 130 (the port buttons reuse 1001 to 1008).
inline constexpr int IDC_COM1 = 1001;
inline constexpr int IDC_COM8 = 1008;
inline constexpr int IDC_BAUD = 1076;
inline constexpr int IDC_RADIO = 1077;
// Added on this platform: polling on a quiet line, and its interval in milliseconds.
inline constexpr int IDC_POLL = 1078;
inline constexpr int IDC_POLL_MS = 1079;
