// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/window_fixture.h"

#include "server/server_settings.h"
#include "ui/serialport.h"

#include <QDir>
#include <QFile>
#include <QTest>

WindowFixture::WindowFixture(std::uint8_t radioAddress) : m_previousDir(QDir::currentPath()) {
    UseTemporarySettings();
    QDir::setCurrent(m_workDir.path());
    m_transcript = std::make_unique<Transcript>(radioAddress);
}

WindowFixture::~WindowFixture() {
    destroy();
    m_transcript.reset();
    QDir::setCurrent(m_previousDir);
}

COrvex3Dlg& WindowFixture::construct(Link link) {
    if (link == Link::FromSettings) {
        ConnectToRadio(m_transcript->link());
    }
    m_session = std::make_unique<RadioSession>(m_transcript->link());
    m_session->setWaitForOperations(true);
    m_window = std::make_unique<COrvex3Dlg>(*m_session);
    return *m_window;
}

COrvex3Dlg& WindowFixture::open(Link link) {
    COrvex3Dlg& w = construct(link);
    w.OnInitDialog();
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowExposed(&w)) {
        qWarning("WindowFixture: the window was not exposed");
    }
    return w;
}

quint16 WindowFixture::startServer(ServerSettings settings) {
    m_server = std::make_unique<WindowServer>(*m_window, *m_session);
    settings.port = 0;
    const QString status = m_server->start(settings);
    if (!m_server->server().isListening()) {
        qWarning("%s", qPrintable(status));
        return 0;
    }
    return m_server->server().port();
}

void WindowFixture::destroy() {
    m_server.reset();
    m_window.reset();
    m_session.reset();
}

void WindowFixture::writeStationFile(const QStringList& lines) const {
    QFile file(m_workDir.filePath(QStringLiteral("freqs.txt")));
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("WindowFixture: cannot write freqs.txt");
        return;
    }
    for (const QString& line : lines) {
        file.write(line.toLatin1() + "\r\n");
    }
}

QByteArray WindowFixture::readStationFile() const {
    QFile file(m_workDir.filePath(QStringLiteral("freqs.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ControlsFirstReadDone(const RadioSession& session) {
    const ControlSet& controls = session.capabilities().controls();
    const RadioState state = session.status();
    for (int slot = 0; slot < kControlCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (controls.hasControl(static_cast<Control>(slot)) && !state.controls[i] &&
            !state.controlRefused[i])
            return false;
    }
    return true;
}
