// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small helpers shared by the fault tests.

// The station file a save writes for these entries: each line followed by CR LF.
QByteArray StationFileOf(const QList<QByteArray>& lines);
QByteArray ReadWholeFile(const QString& path);
bool WriteWholeFile(const QString& path, const QByteArray& content);

// Processor time (user and system) used so far by a process, all its threads, in clock ticks;
// -1 when it cannot be read. pid 0: this process.
long long ProcessCpuTicks(long long pid = 0);
long long ClockTicksPerSecond();
