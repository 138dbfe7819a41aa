#pragma once

#include "controls/hold_listen_control.h"
#include "stations/station_list.h"

#include <QListWidget>

#include <string>

// The station list: a list box with the right-button hold that keeps its entries in the order
// of the station lines (StationList). Entries are Latin-1 bytes shown one character per byte.
// Like the platform's list box it reports focus changes and selection changes the operator
// makes; a change made by the program (adding, deleting) is not reported.
class CMyListBox : public HoldListenControl<QListWidget>, public StationList {
    Q_OBJECT
  public:
    explicit CMyListBox(QWidget* parent = nullptr);

    int AddString(const std::string& line) override;
    int GetCount() const override;
    std::string GetText(int index) const override;

    // The selected entry's index, -1 when none is selected.
    int GetCurSel() const;
    // -1 clears the selection.
    void SetCurSel(int index);
    // Removes entry index; returns the entries left, or -1 for an index outside the list.
    int DeleteString(int index);
    void ResetContent();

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
