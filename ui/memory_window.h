// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class MemoryManager;
class MemoryTableModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class RadioSession;

// The radio's memory channels (F5, or the strip's menu), for a radio whose channel layout is
// known: a table of channel, name, frequency, mode, filter, data, split/duplex and tone, read
// one channel at a time with a progress bar and Cancel, and edited in place. Write sends only
// the changed channels, after a confirmation that lists what they overwrite; Clear empties the
// selected channels and Store puts the VFO into the selected one, each after its confirmation;
// Recall tunes the selected channel. Import takes a CHIRP CSV file into the table (the rows that
// do not fit are listed first), Export writes the table to one. To Stations adds the selected
// channels to the station list; From Station puts the station selected there into the selected
// channel, as an edit.
class MemoryWindow : public QDialog {
    Q_OBJECT
  public:
    MemoryWindow(MemoryManager& manager, RadioSession& session, QWidget* parent = nullptr);

    QTableView& table() { return *m_table; }
    MemoryTableModel& model() { return *m_model; }
    QPushButton& writeButton() { return *m_write; }
    QPushButton& readButton() { return *m_read; }
    QPushButton& cancelButton() { return *m_cancel; }
    QPushButton& clearButton() { return *m_clear; }
    QPushButton& storeButton() { return *m_store; }
    QPushButton& recallButton() { return *m_recall; }
    QProgressBar& progress() { return *m_progress; }
    QString stateText() const;

    // The main window's station list, for To Stations and From Station.
    struct Stations {
        std::function<void(const std::string& line)> add;
        std::function<std::optional<std::string>()> selected;
    };
    void setStations(Stations stations) { m_stations = std::move(stations); }
    QPushButton& toStationsButton() { return *m_toStations; }
    QPushButton& fromStationButton() { return *m_fromStation; }

    // Reads the channels when none have been read yet.
    void readIfUnread();
    // Takes a CHIRP CSV file's rows into the table (not written); false when it is not one.
    bool importFile(const QString& path);
    bool exportFile(const QString& path);

  private:
    void OnRead();
    void OnWrite();
    void OnClear();
    void OnStore();
    void OnRecall();
    void OnImport();
    void OnExport();
    void OnToStations();
    void OnFromStation();
    // Asks, listing what the channels' writes overwrite; then writes them.
    bool confirmAndWrite(const std::vector<int>& channels, const QString& question);
    // Clear and Store: their edits, undone when the confirmation is cancelled.
    void editThenWrite(const std::vector<int>& channels, const QString& question,
                       const std::function<bool(int)>& edit);
    std::vector<int> selectedChannels() const;
    void showState(const QString& text);
    void updateButtons();

    MemoryManager& m_manager;
    RadioSession& m_session;
    MemoryTableModel* m_model;
    QTableView* m_table;
    QProgressBar* m_progress;
    QLabel* m_state;
    QPushButton* m_read;
    QPushButton* m_cancel;
    QPushButton* m_write;
    QPushButton* m_clear;
    QPushButton* m_store;
    QPushButton* m_recall;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_toStations;
    QPushButton* m_fromStation;
    Stations m_stations;
};
