// SPDX-License-Identifier: GPL-3.0-or-later
#include "memories/memory_backup.h"

#include "memories/chirp_csv.h"
#include "memories/memory_book.h"
#include "radio/memory_layouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString MemoryBackupPath(const std::string& stationFile, const MemoryBook& book,
                         const QDateTime& when) {
    const QFileInfo station(QFile::decodeName(stationFile.c_str()));
    const QString stem =
        QString("memories-%1-%2")
            .arg(QString::fromUtf8(book.layout().name.data(),
                                   static_cast<qsizetype>(book.layout().name.size())),
                 when.toString("yyyyMMdd-HHmmss"));
    // Two sessions in the same second get two files.
    QString path = station.absoluteDir().filePath(stem + ".csv");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = station.absoluteDir().filePath(stem + "-" + QString::number(n) + ".csv");
    return path;
}

QString WriteMemoryBackup(const QString& path, const MemoryBook& book) {
    if (QFileInfo::exists(path))
        return QString("%1 is there already").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString("cannot write %1: %2").arg(path, file.errorString());
    file.write(WriteChirpCsv(book, ChirpContents::AsRead).toUtf8());
    if (!file.commit())
        return QString("cannot write %1: %2").arg(path, file.errorString());
    return {};
}
