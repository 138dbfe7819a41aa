// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_template.h"

#include "controls/template_group_box.h"
#include "controls/up_down_control.h"
#include "ui/app_icons.h"
#include "ui/right_aligned_combo_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace {

int MulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(
        std::lround(static_cast<double>(value) * numerator / static_cast<double>(denominator)));
}

QString Latin1(const char* text) {
    return text == nullptr ? QString() : QString::fromLatin1(text);
}

QWidget* CreateWidget(const DialogItem& item) {
    switch (item.kind) {
    case DialogItemKind::PushButton:
    case DialogItemKind::DefPushButton:
        return new QPushButton;
    case DialogItemKind::RadioButton:
        if ((item.styles & DialogStyle::PushLike) != 0) {
            auto* button = new QPushButton;
            button->setCheckable(true);
            return button;
        }
        return new QRadioButton;
    case DialogItemKind::CheckBox:
        return new QCheckBox;
    case DialogItemKind::GroupBox:
        return new TemplateGroupBox;
    case DialogItemKind::Label:
    case DialogItemKind::Icon:
        return new QLabel;
    case DialogItemKind::Edit:
        return new QLineEdit;
    case DialogItemKind::ListBox:
        return new QListWidget;
    case DialogItemKind::ComboBox:
        if ((item.styles & DialogStyle::RightText) != 0) {
            return new RightAlignedComboBox;
        }
        return new QComboBox;
    case DialogItemKind::UpDown:
        return new UpDownControl;
    }
    return new QWidget;
}

bool TakesFocus(DialogItemKind kind) {
    return kind != DialogItemKind::GroupBox && kind != DialogItemKind::Label &&
           kind != DialogItemKind::Icon && kind != DialogItemKind::UpDown;
}

void SetItemText(QWidget* widget, const DialogItem& item) {
    const QString text = Latin1(item.text);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if ((item.styles & DialogStyle::IconButton) != 0) {
            button->setAccessibleName(text);
        } else {
            button->setText(text);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (item.kind == DialogItemKind::Icon) {
            label->setPixmap(LoadAppIcon(text.toInt()).pixmap(32, 32));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (!text.isEmpty()) {
            combo->addItems(text.split(QLatin1Char('\n')));
        }
        if ((item.styles & DialogStyle::RightText) != 0) {
            for (int row = 0; row < combo->count(); ++row) {
                combo->setItemData(row, int(Qt::AlignRight | Qt::AlignVCenter),
                                   Qt::TextAlignmentRole);
            }
        }
    }
}

// The width a label or a drop-down list needs to show its text whole at the dialog's font, or 0
// for another kind of item: a list's longest row must fit the field beside the arrow.
int WidthForText(QWidget* widget, const DialogItem& item, int width) {
    if (item.kind == DialogItemKind::Label) {
        return widget->sizeHint().width();
    }
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo == nullptr) {
        return 0;
    }
    int longest = 0;
    for (int row = 0; row < combo->count(); ++row) {
        longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(row)));
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(0, 0, width, combo->sizeHint().height());
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // The row's text is drawn a pixel inside the field on each side.
    return longest + 2 + (width - field.width());
}

void PlaceItem(QWidget* widget, const DialogItem& item, const DialogControls& controls,
               QWidget* previous) {
    QRect rect = controls.mapDialogRect(QRect(item.x, item.y, item.cx, item.cy));
    // The template was laid out for another font: an item that would cut its text is widened to
    // it where it stands; nothing else moves.
    rect.setWidth(std::max(rect.width(), WidthForText(widget, item, rect.width())));
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The template's height is that of the open list; the closed box is one row high.
        const int closed = combo->sizeHint().height();
        const int row = std::max(1, combo->fontMetrics().height() + 2);
        combo->setMaxVisibleItems(std::max(1, (rect.height() - closed) / row));
        rect.setHeight(closed);
    }
    auto* upDown = qobject_cast<UpDownControl*>(widget);
    auto* buddy = qobject_cast<QLineEdit*>(previous);
    if (upDown != nullptr && buddy != nullptr && (item.styles & DialogStyle::BuddyRight) != 0) {
        // The arrows take the right end of the field, which gives up that width.
        const QRect field = buddy->geometry();
        rect = QRect(field.right() + 1 - rect.width(), field.top(), rect.width(), field.height());
        buddy->setGeometry(field.adjusted(0, 0, -rect.width(), 0));
    }
    if (upDown != nullptr) {
        upDown->setWrapping((item.styles & DialogStyle::Wrap) != 0);
        if (buddy != nullptr && (item.styles & DialogStyle::BuddyNumber) != 0) {
            upDown->setBuddy(buddy, true);
        }
    }
    widget->setGeometry(rect);
}

void SetItemBehaviour(QWidget* widget, const DialogItem& item) {
    if (!TakesFocus(item.kind)) {
        widget->setFocusPolicy(Qt::NoFocus);
    } else {
        widget->setFocusPolicy((item.styles & DialogStyle::TabStop) != 0 ? Qt::StrongFocus
                                                                         : Qt::ClickFocus);
    }
    if (item.kind == DialogItemKind::GroupBox || item.kind == DialogItemKind::Label ||
        item.kind == DialogItemKind::Icon) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        if (item.kind == DialogItemKind::RadioButton) {
            push->setCheckable(true);
        }
        // A push button that has the focus is the one Enter presses; elsewhere Enter presses the
        // default. A window that keeps Enter for itself turns this off.
        push->setAutoDefault(item.kind != DialogItemKind::RadioButton);
        push->setDefault(item.kind == DialogItemKind::DefPushButton);
        if ((item.styles & DialogStyle::IconButton) != 0) {
            const int side = std::max(8, std::min(widget->width(), widget->height()) - 4);
            push->setIconSize(QSize(side, side));
        }
    }
    if ((item.styles & DialogStyle::Disabled) != 0) {
        widget->setEnabled(false);
    }
}

// A frame's underlined letter takes the focus to the checked button of the radio group it frames,
// or to the first when none is checked. Qt's frame would look for a child of its own, and the
// buttons lie over the frame, not in it.
class FrameMnemonic : public QObject {
  public:
    FrameMnemonic(QGroupBox* frame, QButtonGroup* group) : QObject(frame), m_group(group) {
        frame->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) {
            return QObject::eventFilter(watched, event);
        }
        QAbstractButton* target = m_group->checkedButton();
        if (target == nullptr && !m_group->buttons().isEmpty()) {
            target = m_group->buttons().first();
        }
        if (target != nullptr) {
            target->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }

  private:
    QButtonGroup* m_group;
};

// The radio group whose buttons all lie inside the frame, if there is one.
QButtonGroup* GroupInside(const QGroupBox& frame, const QList<QButtonGroup*>& groups) {
    for (QButtonGroup* group : groups) {
        const QList<QAbstractButton*> buttons = group->buttons();
        const bool inside =
            !buttons.isEmpty() && std::all_of(buttons.begin(), buttons.end(), [&frame](auto* b) {
                return frame.geometry().contains(b->geometry());
            });
        if (inside) {
            return group;
        }
    }
    return nullptr;
}

void GiveFramesTheirMnemonics(QDialog& dialog) {
    const QList<QButtonGroup*> groups = dialog.findChildren<QButtonGroup*>();
    for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
        if (QKeySequence::mnemonic(frame->title()).isEmpty()) {
            continue;
        }
        if (QButtonGroup* group = GroupInside(*frame, groups)) {
            new FrameMnemonic(frame, group);
        }
    }
}

} // namespace

QFont DialogFont(const char* face, int pointSize) {
    const QString family = Latin1(face);
    QFont font = QFontDatabase::hasFamily(family)
                     ? QFont(family)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    return font;
}

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const QSize& baseUnits, const QRect& du) {
    const int left = MulDiv(du.x(), baseUnits.width(), 4);
    const int top = MulDiv(du.y(), baseUnits.height(), 8);
    const int right = MulDiv(du.x() + du.width(), baseUnits.width(), 4);
    const int bottom = MulDiv(du.y() + du.height(), baseUnits.height(), 8);
    return {left, top, right - left, bottom - top};
}

QRect DialogControls::mapDialogRect(const QRect& dialogUnits) const {
    return MapDialogRect(m_baseUnits, dialogUnits);
}

QAbstractButton* DialogControls::button(int id) const {
    return qobject_cast<QAbstractButton*>(item(id));
}

QButtonGroup* DialogControls::radioGroup(int id) const {
    return m_groupOf.value(id, nullptr);
}

void DialogControls::checkRadioButton(int firstId, int lastId, int checkId) const {
    for (int id = firstId; id <= lastId; ++id) {
        QAbstractButton* radio = button(id);
        if (radio == nullptr || id == checkId) {
            continue;
        }
        // An exclusive group refuses to clear its checked button; clearing goes around it.
        QButtonGroup* group = radioGroup(id);
        const bool exclusive = group != nullptr && group->exclusive();
        if (exclusive) {
            group->setExclusive(false);
        }
        radio->setChecked(false);
        if (exclusive) {
            group->setExclusive(true);
        }
    }
    if (QAbstractButton* radio = button(checkId);
        radio != nullptr && checkId >= firstId && checkId <= lastId) {
        radio->setChecked(true);
    }
}

int DialogControls::checkedRadioIndex(int firstId) const {
    QButtonGroup* group = radioGroup(firstId);
    if (group == nullptr) {
        return -1;
    }
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int index = 0; index < buttons.size(); ++index) {
        if (buttons[index]->isChecked()) {
            return index;
        }
    }
    return -1;
}

void DialogControls::setCheckedRadioIndex(int firstId, int index) const {
    QButtonGroup* group = radioGroup(firstId);
    if (group == nullptr) {
        return;
    }
    const QList<QAbstractButton*> buttons = group->buttons();
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setChecked(i == index);
    }
    group->setExclusive(exclusive);
}

DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& tmpl,
                           const QHash<int, QWidget*>& members) {
    DialogControls controls;
    dialog.setFont(DialogFont(tmpl.fontFace, tmpl.pointSize));
    controls.m_baseUnits = DialogBaseUnits(dialog.font());
    dialog.resize(controls.mapDialogRect(QRect(0, 0, tmpl.cx, tmpl.cy)).size());
    if (tmpl.caption != nullptr) {
        dialog.setWindowTitle(Latin1(tmpl.caption));
    }

    QButtonGroup* group = nullptr;
    QWidget* previous = nullptr;
    QWidget* lastTabbed = nullptr;
    for (const DialogItem& item : tmpl.items) {
        QWidget* widget = members.value(item.id, nullptr);
        if (widget == nullptr || item.id == -1) {
            widget = CreateWidget(item);
        }
        widget->setParent(&dialog);
        if (item.id >= 0) {
            widget->setObjectName(QStringLiteral("id%1").arg(item.id));
            controls.m_items.insert(item.id, widget);
        }
        SetItemText(widget, item);
        PlaceItem(widget, item, controls, previous);
        SetItemBehaviour(widget, item);

        // Radio buttons are exclusive within a group of the template, not among all siblings.
        if ((item.styles & DialogStyle::Group) != 0) {
            group = nullptr;
        }
        if (item.kind == DialogItemKind::RadioButton) {
            auto* radio = qobject_cast<QAbstractButton*>(widget);
            if (group == nullptr) {
                group = new QButtonGroup(&dialog);
                group->setExclusive(true);
            }
            radio->setAutoExclusive(false);
            group->addButton(radio, item.id);
            controls.m_groupOf.insert(item.id, group);
        }

        // The first item of the template lies on top.
        widget->lower();
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (lastTabbed != nullptr) {
                QWidget::setTabOrder(lastTabbed, widget);
            }
            lastTabbed = widget;
        }
        widget->show();
        previous = widget;
    }
    GiveFramesTheirMnemonics(dialog);
    return controls;
}
