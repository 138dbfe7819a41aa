// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

// A one-line label that gives up width before anything else on its row does: it shows as much of
// its text as fits, elided where the mode says ("COM5 /dev/serial/by…port0" in the middle), and
// keeps the whole text in its tooltip while it is cut.
class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    // Whether text() is shorter than fullText() at the present width.
    bool isElided() const { return text() != m_full; }

    // The whole text is what the label would like; a few characters are all it needs.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void elide();

    Qt::TextElideMode m_mode;
    QString m_full;
};
