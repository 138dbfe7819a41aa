// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <string>

class MemoryBook;

// Before the first write of a session, the radio's channels as read go to a dated CHIRP CSV file
// beside the station file ("memories-IC-7300-20270103-011500.csv"), which --memories-import takes
// back. A file already there is never overwritten: a second one in the same second gets "-2".
QString MemoryBackupPath(const std::string& stationFile, const MemoryBook& book,
                         const QDateTime& when);

// Empty when the file was written; otherwise why not.
QString WriteMemoryBackup(const QString& path, const MemoryBook& book);
