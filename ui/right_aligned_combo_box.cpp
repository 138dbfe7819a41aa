// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/right_aligned_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

void RightAlignedComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A pixel inside the field on each side, as the dialog allows for when it sizes the box.
    painter.drawItemText(field.adjusted(1, 0, -1, 0), Qt::AlignRight | Qt::AlignVCenter, palette(),
                         isEnabled(), text, QPalette::ButtonText);
}
