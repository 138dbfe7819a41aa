// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_dlg.h"

#include "ui/control_ids.h"
#include "ui/dialog_template.h"

#include <QAbstractButton>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

constexpr DialogItem kAboutItems[] = {
    {IDC_STATIC, Kind::Icon, "128", 11, 17, 18, 20, 0},
    {IDC_STATIC, Kind::Label, "orvex3  Version 1.0", 40, 10, 119, 8, 0},
    {IDC_STATIC, Kind::Label, "Copyright (C) 2026 the orvex3 developers", 40, 25, 129, 8, 0},
    {IDOK, Kind::DefPushButton, "OK", 178, 7, 32, 14, Group | TabStop},
};

constexpr DialogTemplate kAboutTemplate{"About orvex3", "MS Sans Serif", 8, 217, 55, kAboutItems};

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    const DialogControls controls = BuildDialog(*this, kAboutTemplate);
    setFixedSize(size());
    connect(controls.button(IDOK), &QAbstractButton::clicked, this, &QDialog::accept);
}
