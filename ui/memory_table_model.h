// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/memory_record.h"

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <variant>

class MemoryBook;
struct RadioModel;

// The memory window's table over the book: one row a channel, as read and as edited. A cell
// edited in place is checked against the radio's ranges, modes and the name's length and
// characters before it becomes an edit; a value that does not fit is refused with the reason.
class MemoryTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Channel, Name, Frequency, Mode, Filter, Data, SplitDuplex, Tone, State, Count };

    MemoryTableModel(MemoryBook& book, const RadioModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int channelAt(int row) const { return row + 1; }
    // The book changed this channel (read, written, cleared).
    void refresh(int channel);
    void refreshAll();

    // The text a cell shows, and what an edit of it gives: the channel with the cell's value in
    // place, or why the value does not fit.
    static QString cellText(const MemoryChannel& channel, int column);
    std::variant<MemoryChannel, QString> withCell(MemoryChannel channel, int column,
                                                  const QString& text) const;

  signals:
    void editRefused(const QString& why);

  private:
    MemoryBook& m_book;
    const RadioModel& m_model;
};

// "14.190000 MHz USB "DX NET"", or "empty": a channel in one line, for the confirmations.
QString MemoryChannelSummary(const std::optional<MemoryChannel>& channel);
