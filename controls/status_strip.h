// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

// The meter readings the strip shows, already on the operator's scales (radio/meter_scale.h).
// A reading left empty is one the radio does not give (or has not given yet): its bar is hidden.
struct StripMeterReadings {
    // Receiving.
    std::optional<double> sUnits; // 0 to 9
    double dbOverS9 = 0.0;        // -54 to about +67
    // Transmitting.
    std::optional<double> powerPercent;
    std::optional<double> powerWatts;  // from the radio's rated power, when it is known
    std::optional<double> swr;         // 1.0 and up
    std::optional<double> alcFraction; // 1.0 is the top of the ALC zone
};

// The status strip under the window's panel: the link, the rigctl server, VFO B while split or
// an offset is set, the transmitter, the meters, data mode, and the buttons for transmitting
// and the band scope. It only shows what it is told and says what the operator asks for: the
// window (or the radio session behind it) decides everything.
class StatusStrip : public QWidget {
    Q_OBJECT
  public:
    explicit StatusStrip(QWidget* parent = nullptr);

    // "COM5 /dev/ttyUSB0 19200 IC-7300"; trouble ("not answering", "unplugged, retrying") is
    // added after a dash in the warning style, empty while the link is good. baud 0 is left out.
    void setLink(const QString& port, std::uint32_t baud, const QString& radio,
                 const QString& trouble = {});
    // The rigctl server's line as the server states it (RigServerState::text(): "rigctl
    // 127.0.0.1:4532, 2 clients", "rigctl off", "rigctl not running: ..."), in the warning style
    // when it deserves attention (RigServerState::warning()), with a lock before it while its
    // clients log in with a password.
    void setServer(const QString& text, bool warning, bool locked = false);
    // What the server says once, in the warning style beside the transmitter ("TX from
    // 192.0.2.7 refused: ..."); empty clears it.
    void setServerNote(const QString& note);
    // "VFO B 7.050000 LSB" while shown (split on or an offset set), nothing otherwise.
    void setVfoB(bool shown, const QString& frequency = {}, const QString& mode = {});
    // The TX indicator: red while transmitting. It is also what the TX button shows.
    void setTransmitting(bool transmitting);
    // Why a transmission ended or did not start ("TX ended: time limit", "PTT refused");
    // empty clears it.
    void setTransmitNote(const QString& note);
    // A word on what the operator just asked and the program did not do ("IC-7300 tunes
    // 0.03-74.8 MHz"), in the warning style, until the next one or for kNoticeMs.
    void showNotice(const QString& text);
    QString notice() const;
    static constexpr int kNoticeMs = 10000;
    // The TX button is there only for a radio with PTT over CI-V.
    void setPttAvailable(bool available);
    // The "D" mark while the radio is in data mode; the menu's "Data mode" shows it too.
    void setDataMode(bool on);
    // The menu's "Data mode" item, for a radio that has data mode.
    void setDataModeAvailable(bool available);
    // The band scope's button, for a radio that has a scope.
    void setScopeAvailable(bool available);

    // Whether the radio has meters at all (the context menu's item is greyed out without), and
    // whether they are switched on (the setting, or the operator's last choice).
    void setMetersAvailable(bool available);
    void setMetersShown(bool shown);
    bool metersShown() const { return m_metersShown; }
    void setMeters(const StripMeterReadings& readings);

    // The context menu the strip opens on a right click (for tests and for the window's own
    // menus): "Meters", checkable.
    QMenu* contextMenu() const { return m_menu; }

    // A bar's place on its scale, 0 to 1000, and its text, for each reading.
    static int signalPosition(double dbOverS9);
    static QString signalText(double sUnits, double dbOverS9);
    static QString powerText(double percent, std::optional<double> watts);
    static int swrPosition(double swr);

  signals:
    // The operator pressed TX: true to transmit, false to stop. The strip's indicator does not
    // change until setTransmitting says the radio does.
    void transmitRequested(bool on);
    void scopeRequested();
    // The operator switched the meters on or off from the context menu.
    void metersSwitched(bool on);
    // The operator switched the radio's data mode from the context menu.
    void dataModeSwitched(bool on);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The right button over the strip opens its menu: the strip is no part of the window that
    // listens on VFO B while the button is held.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void showMeters();
    void showTransmitter();

    QLabel* m_link;
    QLabel* m_lock;
    QLabel* m_server;
    QLabel* m_serverNote;
    QLabel* m_vfoB;
    QLabel* m_note;
    QLabel* m_notice;
    QTimer m_noticeTimer;
    QLabel* m_data;
    QLabel* m_transmit;
    QProgressBar* m_signal;
    QProgressBar* m_power;
    QProgressBar* m_swr;
    QProgressBar* m_alc;
    QPushButton* m_txButton;
    QPushButton* m_scopeButton;
    QMenu* m_menu;
    QAction* m_metersAction;
    QAction* m_dataAction;

    bool m_transmitting = false;
    bool m_metersShown = false;
    StripMeterReadings m_readings;
};
