// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/fault_support.h"

#include <QFile>
#include <QStringList>

#include <unistd.h>

QByteArray StationFileOf(const QList<QByteArray>& lines) {
    QByteArray content;
    for (const QByteArray& line : lines) {
        content += line + "\r\n";
    }
    return content;
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteWholeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

long long ProcessCpuTicks(long long pid) {
    const QString path =
        pid == 0 ? QStringLiteral("/proc/self/stat") : QStringLiteral("/proc/%1/stat").arg(pid);
    const QByteArray stat = ReadWholeFile(path);
    // The name in parentheses may hold spaces; the fields after it are fixed: state is the
    // first, utime the twelfth and stime the thirteenth.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) {
        return -1;
    }
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 13) {
        return -1;
    }
    return fields[11].toLongLong() + fields[12].toLongLong();
}

long long ClockTicksPerSecond() {
    return ::sysconf(_SC_CLK_TCK);
}
