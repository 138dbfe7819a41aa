// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_control.h"

#include <QListWidget>

#include <string>

// The station list's box: a list box with the right-button hold whose entries are Latin-1 bytes
// shown one character per byte (the window keeps them in the station lines' order).
// Like the platform's list box it reports focus changes and selection changes the operator
// makes; a change made by the program (adding, deleting) is not reported.
class CMyListBox : public HoldListenControl<QListWidget> {
    Q_OBJECT
  public:
    explicit CMyListBox(QWidget* parent = nullptr);

    // Puts the line in at index (past the end: at the end).
    void InsertString(int index, const std::string& line);
    int GetCount() const;
    // The text of entry index; the empty text for an index outside the list.
    std::string GetText(int index) const;

    // The selected entry's index, -1 when none is selected.
    int GetCurSel() const;
    // -1 clears the selection.
    void SetCurSel(int index);
    // Removes entry index; returns the entries left, or -1 for an index outside the list.
    int DeleteString(int index);

  signals:
    void focusGained();
    void focusLost();
    void selectionChangedByUser();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void reportSelectionChange();
    bool m_operatorInput = false;
};
