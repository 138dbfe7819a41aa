#include "app/orvex3_app.h"

#include "platform/settings.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"
#include "ui/orvex3_dlg.h"

COrvex3App::COrvex3App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kSettingsApplication));
    setApplicationVersion(QStringLiteral("1.0.0.1"));
    setDesktopFileName(QStringLiteral("orvex3"));
}

bool COrvex3App::InitInstance() {
    setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    setWindowIcon(LoadAppIcon(IDR_MAINFRAME));
    COrvex3Dlg dlg;
    dlg.DoModal();
    return false;
}
