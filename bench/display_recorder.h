// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

// Watches the frequency field: every change of its text and every paint, with the time, taken
// on the window's thread as they happen.
class DisplayRecorder : public QObject {
  public:
    struct Change {
        std::int64_t nanos = 0;
        QString text;
    };

    explicit DisplayRecorder(QLineEdit& field);
    ~DisplayRecorder() override;

    const std::vector<Change>& changes() const { return m_changes; }
    const std::vector<std::int64_t>& paints() const { return m_paints; }
    QString text() const { return m_field.text(); }
    void clear();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit& m_field;
    std::vector<Change> m_changes;
    std::vector<std::int64_t> m_paints;
};
