// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <optional>

class ElidedLabel;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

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
//
// Its first row reads from what matters most: the link's trouble, then a transient status (why
// a transmission ended, what the radio refused), then the link, VFO B and the server, which give
// up width (elided, the whole text in their tooltips) before anything else does. The second row
// holds the radio's state and the meters, then the buttons (addButton puts more there); the bars
// shrink before they would reach the buttons.
class StatusStrip : public QWidget {
    Q_OBJECT
  public:
    // How long a transient status stays up when nothing replaces or clears it.
    static constexpr std::chrono::milliseconds kTransientLifetime{10'000};

    explicit StatusStrip(QWidget* parent = nullptr);

    // "IC-7300 19200 COM5 /dev/ttyUSB0", elided in the middle when it does not fit; trouble
    // ("not answering", "unplugged, retrying") comes before it in the warning style, empty while
    // the link is good. baud 0 is left out.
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
    // Why a transmission ended or did not start ("TX ended: time limit", "PTT refused"), as the
    // radio state keeps it: a new note is shown as a transient status; empty withdraws it.
    void setTransmitNote(const QString& note);
    // A word for the operator that matters for a while ("TX ended: time limit", "refused: data
    // mode in RTTY", "IC-7300 tunes 0.03-74.8 MHz"), in the warning style. It replaces the one
    // shown, and clears after kTransientLifetime or when a transmission begins; empty clears it
    // now. Anything in the window may call it.
    void showTransientStatus(const QString& text);
    QString transientStatus() const;
    // Tests shorten the lifetime; zero or less restores kTransientLifetime.
    void setTransientLifetime(std::chrono::milliseconds lifetime);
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
    // menus): "Meters", checkable, "Data mode", what addMenuEntry added, then "Settings...".
    QMenu* contextMenu() const { return m_menu; }
    // An entry of the menu, above "Settings...": the caller owns and connects it (an action of
    // the window's, with its key, shows it in the menu).
    void addMenuEntry(QAction* action);
    QAction* settingsAction() const { return m_settingsAction; }
    // A new button on the second row, left of TX and Scope: the caller connects and shows it.
    // It takes no focus, as the strip's own buttons.
    QPushButton* addButton(const QString& text, const QString& objectName);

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
    // "Settings..." from the context menu.
    void settingsRequested();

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

    QLabel* m_linkTrouble;
    ElidedLabel* m_link;
    QLabel* m_lock;
    ElidedLabel* m_server;
    QLabel* m_serverNote;
    ElidedLabel* m_vfoB;
    QLabel* m_note;
    QLabel* m_data;
    QLabel* m_transmit;
    QProgressBar* m_signal;
    QProgressBar* m_power;
    QProgressBar* m_swr;
    QProgressBar* m_alc;
    QPushButton* m_txButton;
    QPushButton* m_scopeButton;
    QHBoxLayout* m_buttons;
    QMenu* m_menu;
    QAction* m_metersAction;
    QAction* m_dataAction;
    QAction* m_settingsSeparator;
    QAction* m_settingsAction;
    QTimer* m_noteTimer;

    QString m_transmitNote; // the radio state's note last told
    bool m_transmitting = false;
    bool m_metersShown = false;
    StripMeterReadings m_readings;
};
