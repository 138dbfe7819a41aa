// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/window_rig.h"

#include "platform/serial_port.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"
#include "server/server_settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

constexpr int kExposeTimeoutMs = 3000;
constexpr int kOpeningTimeoutMs = 3000;

} // namespace

void RightButton(QWidget& target, QPoint local, QEvent::Type type) {
    const QPointF at(local);
    QMouseEvent event(type, at, at, target.mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

bool IsSentFrame(const WireEvent& event, const std::vector<std::uint8_t>& prefix) {
    return event.kind == WireEvent::Kind::Sent && event.bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), event.bytes.begin());
}

WindowRig::WindowRig(const BenchOptions& options, std::vector<std::string> stationLines)
    : m_options(options), m_stationLines(std::move(stationLines)),
      m_previousDir(QDir::currentPath()) {}

WindowRig::~WindowRig() {
    // The window joins its reader; the port goes after it, then the radio.
    m_display.reset();
    m_server.reset();
    m_window.reset();
    m_session.reset();
    m_link.reset();
    if (m_sim) {
        m_sim->stop();
    }
    QDir::setCurrent(m_previousDir);
}

bool WindowRig::open(std::string& error) {
    if (!m_dir.isValid()) {
        error = "no temporary directory";
        return false;
    }
    QFile stations(m_dir.filePath(QStringLiteral("freqs.txt")));
    if (!m_stationLines.empty() && stations.open(QIODevice::WriteOnly)) {
        for (const std::string& line : m_stationLines) {
            stations.write(QByteArray::fromStdString(line) + "\r\n");
        }
        stations.close();
    }
    QDir::setCurrent(m_dir.path());

    const std::string link = m_dir.filePath(QStringLiteral("radio")).toStdString();
    std::vector<std::string> simArgs = m_simArgs;
    if (m_throughLink) {
        simArgs.insert(simArgs.end(), {"--link", link});
    }
    m_sim = std::make_unique<SimProcess>(m_options.simPath,
                                         m_dir.filePath(QStringLiteral("wire.log")).toStdString(),
                                         m_options.baud, simArgs);
    if (!m_sim->start(error)) {
        return false;
    }
    auto serial = std::make_unique<SerialPort>();
    if (!serial->open(m_throughLink ? link : m_sim->device())) {
        error = serial->lastError();
        return false;
    }
    const auto baud = static_cast<std::uint32_t>(m_options.baud);
    serial->configure(baud);
    auto timed = std::make_unique<TimedPort>(std::move(serial));
    m_port = timed.get();
    m_link = std::make_unique<RadioLink>(std::move(timed), m_address, baud);

    m_session = std::make_unique<RadioSession>(*m_link);
    m_window = std::make_unique<COrvex3Dlg>(*m_session);
    m_display = std::make_unique<DisplayRecorder>(m_window->m_edtFrequency);
    m_window->OnInitDialog();
    m_window->show();
    for (int waited = 0; waited < kExposeTimeoutMs; waited += 10) {
        if (m_window->windowHandle() != nullptr && m_window->windowHandle()->isExposed()) {
            break;
        }
        Settle(10);
    }
    // The radio's answer to the opening's read-mode request.
    const std::vector<std::uint8_t> modeAnswer{0xFE, 0xFE, 0xE0, std::uint8_t(m_address), 0x04};
    const bool answered = waitForLog(
        [&modeAnswer](const std::vector<WireEvent>& events) {
            return std::any_of(events.begin(), events.end(), [&modeAnswer](const WireEvent& e) {
                return IsSentFrame(e, modeAnswer);
            });
        },
        kOpeningTimeoutMs);
    if (!answered) {
        error = "the radio did not answer the opening's requests";
        return false;
    }
    Settle(100);
    return true;
}

quint16 WindowRig::startServer() {
    m_server = std::make_unique<WindowServer>(*m_window, *m_session);
    ServerSettings settings;
    settings.port = 0;
    m_server->start(settings);
    return m_server->server().isListening() ? m_server->server().port() : 0;
}

void WindowRig::RunBeside(const std::function<void()>& client) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        client();
        done = true;
    });
    while (!done)
        Settle(2);
    thread.join();
    Settle(200);
}

void WindowRig::Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WindowRig::waitForLog(const std::function<bool(const std::vector<WireEvent>&)>& done,
                           int timeoutMs) {
    for (int waited = 0;; waited += 5) {
        if (done(log().refresh())) {
            return true;
        }
        if (waited >= timeoutMs) {
            return false;
        }
        Settle(5);
    }
}
