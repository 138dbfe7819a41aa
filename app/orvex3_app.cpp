// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvex3_app.h"

#include "platform/quit_signals.h"
#include "platform/settings.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"
#include "server/server_settings.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"
#include "ui/orvex3_dlg.h"
#include "ui/serialport.h"
#include "ui/window_server.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

namespace {

QAbstractButton* GivingUpButton(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

COrvex3App::COrvex3App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kSettingsApplication));
    setApplicationVersion(QStringLiteral(ORVEX_VERSION));
    setDesktopFileName(QStringLiteral("orvex3"));
}

void COrvex3App::InitInstance(const RunOptions& options) {
    setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    setWindowIcon(LoadAppIcon(IDR_MAINFRAME));
    QuitSignals quitSignals;
    connect(&quitSignals, &QuitSignals::received, this, &COrvex3App::OnQuitSignal);

    RadioLink link;
    ConnectToRadio(link, options.connection);
    RadioSession session(link);
    COrvex3Dlg dlg(session, nullptr, options.stationFile);
    if (m_quitSignalled) {
        // Ended while the Set Serial Port dialog was up: the station list has not been loaded
        // yet, so there is nothing to save, and saving would empty the file.
        link.close();
        return;
    }
    WindowServer server(dlg, session);
    server.start(WithRunOptions(ReadServerSettings(), options));
    m_window = &dlg;
    dlg.DoModal();
    m_window = nullptr;
}

void COrvex3App::OnQuitSignal() {
    m_quitSignalled = true;
    CancelDialogsThenQuit();
}

// The dialogs over the window are cancelled one by one, then the window quits. The question
// Quit asks after a failed save is answered with its giving-up choice, "Quit Anyway". A handler
// whose dialog ends may open another before the window's turn comes, hence a fresh look each
// time.
void COrvex3App::CancelDialogsThenQuit() {
    QWidget* top = activeModalWidget();
    if (top != nullptr && top != m_window) {
        if (QAbstractButton* giveUp = GivingUpButton(top)) {
            giveUp->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(top)) {
            dialog->done(QDialog::Rejected);
        } else {
            top->hide();
        }
        QTimer::singleShot(0, this, &COrvex3App::CancelDialogsThenQuit);
        return;
    }
    if (m_window != nullptr) {
        m_window->OnQuit();
    }
}
