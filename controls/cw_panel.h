// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The Morse panel below the strip: a line of text sent with Enter, Stop, the keyer's speed, six
// messages with texts of the operator's own, and the text still waiting to be keyed. It only
// shows what it is told and says what the operator asks for; the window checks and sends.
class CwPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMessageCount = 6;

    explicit CwPanel(QWidget* parent = nullptr);

    // The messages' texts (kMessageCount of them) and the labels of their keys ("F7").
    void setMessages(const QStringList& texts);
    QStringList messages() const;
    void setMessageKeys(const QStringList& keys);
    // The speed the radio answered; the spin box follows it without asking for a change.
    void setSpeed(int wpm);
    // What is still to be keyed, as the sender follows it.
    void setWaiting(const QString& text);
    // Why the last text was not sent ("CW: '~' cannot be sent"), empty once one is.
    void setProblem(const QString& problem);
    // Clears the text line once its text has been handed over.
    void clearText();
    // Sends message n (0 to kMessageCount - 1), as its button does.
    void sendMessage(int index);

    QLineEdit& textLine() { return *m_text; }
    QPushButton& stopButton() { return *m_stop; }
    QSpinBox& speedBox() { return *m_speed; }
    QPushButton& messageButton(int index) { return *m_messageButtons.at(std::size_t(index)); }
    QLineEdit& messageText(int index) { return *m_messageTexts.at(std::size_t(index)); }

  signals:
    // typed: the text line's (cleared once sent), else a message's.
    void sendRequested(const QString& text, bool typed);
    void stopRequested();
    void speedChosen(int wpm);
    // The operator finished editing a message's text.
    void messagesEdited();

  protected:
    // Enter in a text line is the panel's, never the window's (which would send the frequency).
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* m_text;
    QPushButton* m_stop;
    QSpinBox* m_speed;
    QLabel* m_waiting;
    QLabel* m_problem;
    std::array<QPushButton*, kMessageCount> m_messageButtons{};
    std::array<QLineEdit*, kMessageCount> m_messageTexts{};
};
