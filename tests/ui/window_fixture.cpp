#include "tests/ui/window_fixture.h"

#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/shared_state.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

QString WindowFixture::UseTemporaryConfig() {
    static QTemporaryDir config;
    static const bool set = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        return true;
    }();
    (void)set;
    return config.path();
}

QString WindowFixture::SettingsFilePath() {
    return UseTemporaryConfig() + QStringLiteral("/OrvexRadioCntl/orvex3.conf");
}

WindowFixture::WindowFixture() : m_previousDir(QDir::currentPath()) {
    UseTemporaryConfig();
    QDir::setCurrent(m_workDir.path());
    ResetSharedState();
    g_radioAddress = 0x48;
    g_civFrame[2] = 0x48;
    m_transcript = std::make_unique<Transcript>();
}

WindowFixture::~WindowFixture() {
    destroy();
    m_transcript.reset();
    QDir::setCurrent(m_previousDir);
}

void WindowFixture::ClearSettings() {
    UseTemporaryConfig();
    QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication))
        .clear();
}

COrvex3Dlg& WindowFixture::construct(COrvex3Dlg::Connection connection) {
    m_window = std::make_unique<COrvex3Dlg>(nullptr, connection);
    return *m_window;
}

COrvex3Dlg& WindowFixture::open() {
    COrvex3Dlg& w = construct();
    w.OnInitDialog();
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowExposed(&w)) {
        qWarning("WindowFixture: the window was not exposed");
    }
    return w;
}

void WindowFixture::destroy() {
    m_window.reset();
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
