// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QWidget;

// Dialog layouts are data: one table of items per dialog template, turned into widgets by
// BuildDialog. Positions and sizes are in dialog units of the dialog's font: a horizontal unit
// is a quarter of the font's average character width, a vertical unit an eighth of its height,
// so a layout keeps its proportions on any font.

enum class DialogItemKind {
    PushButton,
    DefPushButton, // the button Enter presses
    RadioButton,
    CheckBox,
    GroupBox,
    Label,
    Edit,
    ListBox,
    ComboBox, // a drop-down list; its text holds the rows, separated by '\n'
    UpDown,   // arrows; the text is the control's name only
    Icon,     // the text is the icon's resource ID, as in "128"
};

namespace DialogStyle {
enum : unsigned {
    Group = 1u << 0,       // starts a group: radio buttons up to the next group are exclusive
    TabStop = 1u << 1,     // Tab reaches the control
    Disabled = 1u << 2,    // created disabled
    PushLike = 1u << 3,    // a radio button drawn as a push button
    RightText = 1u << 4,   // a combo box whose rows are right-aligned
    IconButton = 1u << 5,  // a push button that shows an icon instead of its text
    BuddyRight = 1u << 6,  // an up-down placed inside the right edge of the item before it
    BuddyNumber = 1u << 7, // an up-down that shows its position in that item
    Wrap = 1u << 8,        // an up-down that wraps at the ends of its range
};
} // namespace DialogStyle

struct DialogItem {
    int id;
    DialogItemKind kind;
    const char* text; // Latin-1
    int x;
    int y;
    int cx;
    int cy;
    unsigned styles;
};

struct DialogTemplate {
    const char* caption; // null keeps the dialog's own title
    const char* fontFace;
    int pointSize;
    int cx;
    int cy;
    std::span<const DialogItem> items;
};

// The font a template names, or the platform's sans font of that size where the face is missing
// ("MS Sans Serif" and "MS Serif" are not found on Linux).
QFont DialogFont(const char* face, int pointSize);
// Average character width and character height of the font, in pixels, as the dialog units'
// base: the width is the rounded mean advance of the 52 letters A-Z, a-z.
QSize DialogBaseUnits(const QFont& font);
// A rectangle in dialog units to pixels, rounding to the nearest pixel.
QRect MapDialogRect(const QSize& baseUnits, const QRect& dialogUnits);

// The widgets of one built dialog, found by control ID.
class DialogControls {
  public:
    QWidget* item(int id) const { return m_items.value(id, nullptr); }
    QAbstractButton* button(int id) const;
    // The exclusive group a radio button belongs to, null for another control.
    QButtonGroup* radioGroup(int id) const;

    // Checks checkId and clears every other radio button from firstId to lastId.
    void checkRadioButton(int firstId, int lastId, int checkId) const;
    // The index of the checked button of the group that starts at firstId, -1 for none.
    int checkedRadioIndex(int firstId) const;
    // Checks the index-th button of that group; -1 clears them all.
    void setCheckedRadioIndex(int firstId, int index) const;

    QSize baseUnits() const { return m_baseUnits; }
    QRect mapDialogRect(const QRect& dialogUnits) const;

  private:
    friend DialogControls BuildDialog(QDialog&, const DialogTemplate&, const QHash<int, QWidget*>&);
    QHash<int, QWidget*> m_items;
    QHash<int, QButtonGroup*> m_groupOf;
    QSize m_baseUnits;
};

// Gives the dialog the template's font, size and caption and lays out its items: an item whose
// ID is in `members` uses that widget (the dialog's member bound to it), every other item gets a
// new widget of its kind. Items are stacked and tabbed in template order, the first on top;
// labels and group frames let the mouse through to what lies under them.
DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& tmpl,
                           const QHash<int, QWidget*>& members = {});
