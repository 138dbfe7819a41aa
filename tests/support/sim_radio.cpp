// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/sim_radio.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QtDebug>

namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 5000;
constexpr int kStopTimeoutMs = 3000;

} // namespace

SimRadio::SimRadio(const QStringList& extraArgs) : m_extraArgs(extraArgs) {
    // Its complaints (a bad argument, a device it cannot open) show in the test's output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SimRadio::~SimRadio() {
    stop();
}

QString SimRadio::link() const {
    // A --link among the test's own arguments comes later and wins.
    const qsizetype own = m_extraArgs.lastIndexOf(QStringLiteral("--link"));
    if (own >= 0 && own + 1 < m_extraArgs.size())
        return m_extraArgs[own + 1];
    return m_dir.filePath(QStringLiteral("radio"));
}

QString SimRadio::logPath() const {
    return m_dir.filePath(QStringLiteral("wire.log"));
}

bool SimRadio::start() {
    stop();
    if (!m_dir.isValid()) {
        qWarning("SimRadio: no temporary directory for the wire log");
        return false;
    }
    // With --quit-on-eof the simulator ends with the test even when the test crashes.
    QStringList args{QStringLiteral("--log"), logPath(), QStringLiteral("--quit-on-eof"),
                     QStringLiteral("--link"), m_dir.filePath(QStringLiteral("radio"))};
    m_log = WireLog(logPath().toStdString());
    m_frames.clear();
    m_eventsSeen = 0;
    args += m_extraArgs;
    m_process.start(QStringLiteral(CIV_SIM_PATH), args);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        qWarning("SimRadio: cannot run %s: %s", CIV_SIM_PATH, qPrintable(m_process.errorString()));
        return false;
    }
    m_device = readLine(kStartTimeoutMs);
    if (!m_device.startsWith(QLatin1Char('/'))) {
        qWarning("SimRadio: the simulator gave no device (args %s)", qPrintable(args.join(' ')));
        m_device.clear();
        stop();
        return false;
    }
    return true;
}

QString SimRadio::readLine(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

QString SimRadio::send(const QString& line) {
    if (!isRunning())
        return {};
    QString answer;
    for (const QString& command : line.split(QLatin1Char('\n'))) {
        if (command.trimmed().isEmpty())
            continue;
        m_process.write(command.toUtf8() + '\n');
        m_process.waitForBytesWritten(kAnswerTimeoutMs);
        answer = readLine(kAnswerTimeoutMs);
        const QString word = command.trimmed().section(QLatin1Char(' '), 0, 0);
        if ((word == QLatin1String("appear") || word == QLatin1String("hangup")) &&
            answer.startsWith(QLatin1Char('/')))
            m_device = answer;
    }
    return answer;
}

QString SimRadio::state() {
    return send(QStringLiteral("state"));
}

QMap<QString, QString> SimRadio::stateFields() {
    QMap<QString, QString> fields;
    for (const QString& pair : state().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0)
            fields.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return fields;
}

QString SimRadio::stateOf(const QStringList& keys) {
    const QMap<QString, QString> fields = stateFields();
    QStringList parts;
    for (const QString& key : keys)
        parts << key + QLatin1Char('=') + fields.value(key);
    return parts.join(QLatin1Char(' '));
}

// Reads on from where the last call stopped: benchmarks poll long logs.
void SimRadio::readLog() const {
    const std::vector<WireEvent>& events = m_log.refresh();
    for (; m_eventsSeen < events.size(); ++m_eventsSeen) {
        const WireEvent& event = events[m_eventsSeen];
        if (event.kind == WireEvent::Kind::Other)
            continue;
        const QByteArray bytes(reinterpret_cast<const char*>(event.bytes.data()),
                               static_cast<qsizetype>(event.bytes.size()));
        m_frames.append({event.usec, event.kind == WireEvent::Kind::Received, bytes});
    }
}

QList<SimFrame> SimRadio::frames() const {
    readLog();
    return m_frames;
}

QStringList SimRadio::events() const {
    readLog();
    QStringList texts;
    for (const WireEvent& event : m_log.events()) {
        if (event.kind == WireEvent::Kind::Other)
            texts << QString::fromStdString(event.text);
    }
    return texts;
}

qsizetype SimRadio::indexOfFrame(const QByteArray& bytes, bool toRadio, qsizetype from) const {
    const QList<SimFrame> all = frames();
    for (qsizetype i = qMax<qsizetype>(0, from); i < all.size(); ++i) {
        if (all[i].toRadio == toRadio && all[i].bytes == bytes)
            return i;
    }
    return -1;
}

bool SimRadio::waitForFrame(const QByteArray& bytes, int timeoutMs, bool toRadio, qsizetype from) {
    // What sends the frame may need this thread's event loop: a server or a window living here,
    // a queued signal, a timer. On the application's thread the wait runs it.
    const QCoreApplication* app = QCoreApplication::instance();
    const bool runEvents = app != nullptr && QThread::currentThread() == app->thread();
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (indexOfFrame(bytes, toRadio, from) >= 0)
            return true;
        if (deadline.hasExpired())
            return false;
        if (runEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::msleep(2);
    }
}

void SimRadio::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopTimeoutMs);
    }
}

QStringList SimRadio::receivedMorse(qsizetype from) const {
    QStringList texts;
    const QList<SimFrame> all = frames();
    for (qsizetype i = from; i < all.size(); ++i) {
        const QByteArray& bytes = all[i].bytes;
        if (!all[i].toRadio || bytes.size() < 6 || quint8(bytes[4]) != 0x17)
            continue;
        const QByteArray text = bytes.mid(5, bytes.size() - 6);
        texts << (text == QByteArray("\xFF") ? QStringLiteral("stop") : QString::fromLatin1(text));
    }
    return texts;
}

SimRadio::Keyed SimRadio::keyed() {
    static const QRegularExpression form(QStringLiteral("keyed \"(.*)\" waiting \"(.*)\"$"));
    const auto match = form.match(send(QStringLiteral("cw")));
    if (!match.hasMatch())
        return {QStringLiteral("?"), QStringLiteral("?")};
    return {match.captured(1), match.captured(2)};
}

QStringList SimRadio::receivedHex(qsizetype from) const {
    QStringList received;
    const QList<SimFrame> all = frames();
    for (qsizetype i = from; i < all.size(); ++i)
        if (all[i].toRadio)
            received << QString::fromLatin1(all[i].bytes.toHex(' ').toUpper());
    return received;
}
