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

// Points the settings store at a radio on this device: "port" 4 (COM5), "baud" 4 (19200),
// "radio" 48 (IC-706), "Ports"/"COM5" the device. The store is emptied first.
void SaveConnectionTo(const QString& device);
