// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/hamlib_client.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

QString HamlibClient::program() {
    return QStandardPaths::findExecutable(QStringLiteral("rigctl"));
}

QString HamlibClient::run(quint16 port, const QStringList& commands, int pauseMs) {
    return runAt(QStringLiteral("127.0.0.1"), port, commands, pauseMs);
}

QString HamlibClient::runAt(const QString& host, quint16 port, const QStringList& commands,
                            int pauseMs) {
    QProcess rigctl;
    rigctl.setProcessChannelMode(QProcess::MergedChannels);
    rigctl.start(program(), {"-m", "2", "-r", QStringLiteral("%1:%2").arg(host).arg(port)});
    QDeadlineTimer started(5000);
    while (rigctl.state() == QProcess::Starting && !started.hasExpired())
        QTest::qWait(5);
    QString output;
    const auto gather = [&] { output += QString::fromUtf8(rigctl.readAll()); };
    const QStringList typed = QStringList{"\\set_cache 0"} + commands + QStringList{"q"};
    for (const QString& command : typed) {
        rigctl.write(command.toUtf8() + '\n');
        QTest::qWait(pauseMs);
        gather();
    }
    rigctl.closeWriteChannel();
    QDeadlineTimer finished(10000);
    while (rigctl.state() != QProcess::NotRunning && !finished.hasExpired())
        QTest::qWait(5);
    gather();
    if (rigctl.state() != QProcess::NotRunning) {
        qWarning("rigctl did not end; what it printed:\n%s", qPrintable(output));
        rigctl.kill();
        rigctl.waitForFinished(2000);
        return {};
    }
    return output;
}

QStringList HamlibClient::values(const QString& output, const QString& key) {
    QStringList found;
    // Each value starts a line, or follows the prompt.
    const QRegularExpression pattern(QStringLiteral("(?:^|Rig command: )") +
                                         QRegularExpression::escape(key) +
                                         QStringLiteral(": (\\S+)"),
                                     QRegularExpression::MultilineOption);
    for (const auto& match : pattern.globalMatch(output))
        found << match.captured(1);
    return found;
}
