// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/hold_listen_window.h"
#include "radio/modes.h"
#include "stations/station_file.h"
#include "ui/dialog_template.h"
#include "ui/main_window_controls.h"
#include "ui/operating_state.h"

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class CwPanel;
class MemoryManager;
class MemoryWindow;
class QAction;
class QToolButton;
class RadioLink;
class RadioSession;
class ControlsPanel;
class ScopeView;
class StatusStrip;
class WindowServer;
struct ProgramSettings;
struct RigServerState;

// The main window: a modal dialog (template 102) that is the whole program. It works the radio
// through a radio session made before it (on a link ConnectToRadio set up) and borrowed for the
// window's life: its handlers take what the operator set in the controls and hand it to the
// session's operations, and the session's signals set the controls. Its opening loads the
// station list (from stationFile, "freqs.txt" in the working folder unless the run names
// another) and starts the session, which puts the radio on VFO A with split off. The right
// button held anywhere over it listens on VFO B. Only Quit closes it.
//
// Handlers live in files by subject: tuning, mode, vfo, offset, memory, enter, stations; the
// construction, layout, wiring, display operations, painting and Quit are in orvex3_dlg.cpp.
class COrvex3Dlg : public QDialog, public MainWindowControls, public HoldListenWindow {
    Q_OBJECT
  public:
    explicit COrvex3Dlg(RadioSession& session, QWidget* parent = nullptr,
                        std::string stationFile = kStationFileName);
    ~COrvex3Dlg() override;

    // The file the station list is loaded from and saved to.
    const std::string& stationFile() const { return m_stationFile; }

    // Opens the window (OnInitDialog, once) and runs it until Quit.
    int DoModal();
    // The opening sequence; it ends with the keyboard focus on the frequency field.
    void OnInitDialog();

    // Save direction (true): reads the controls into the members in exchange order and stops at
    // a memory channel that is not a whole number from 1 to 99, after telling the operator;
    // returns false then. Load direction (false): puts the members into the controls.
    bool UpdateData(bool saveAndValidate = true);

    // What the session tells of the radio, shown in the controls.
    void ShowFrequency(const QString& text);
    void ShowVfoIndicator(bool vfoB);
    // Checks the button of the mode (an index of the mode table) and clears the others.
    void ShowMode(int modeIndex);
    void SetNarrowBox(bool checked);

    // HoldListenWindow: the window variant of hold-to-listen (background, labels, frames) and
    // the control variant (a hold over one of the controls).
    void OnRButtonDown() override;
    void OnRButtonUp() override;
    void OnControlHoldBegan() override;
    void OnControlHoldEnded() override;

    RadioSession& session() { return m_session; }
    RadioLink& link();
    // What the operator has set up in the window.
    OperatingState& operatingState() { return m_state; }
    // Words after the link's in the caption (the network server's trouble); empty for none.
    void SetCaptionTail(const QString& tail);
    // The network server's state, on the strip.
    void ShowServerState(const RigServerState& state);
    // The network server beside the window, which the Settings dialog starts again; null while
    // there is none (WindowServer attaches and detaches itself).
    void AttachServer(WindowServer* server) { m_server = server; }

    // Below the template's panel: the status strip, and the band scope (F2, or the strip's
    // button) for a radio that sends one. The window can be made wider and, while the scope is
    // shown, taller: the panel keeps its template size and place, and what is below it takes the
    // rest; the window is never smaller than the panel and what is shown below it.
    StatusStrip& statusStrip() { return *m_strip; }
    ScopeView& scopeView() { return *m_scope; }
    void ToggleScope();
    // The radio's other controls, below the strip (F4, or "Controls panel" in the strip's menu),
    // for a radio that has them.
    ControlsPanel& controlsPanel() { return *m_controlsPanel; }
    void ToggleControls();
    // A part of its own below the strip and above the scope (a panel), hidden until shown with
    // ShowBelowPanel.
    void AddBelowPanel(QWidget* part);
    // Shows or hides a part below the panel, the window growing by height or shrinking by the
    // part's height.
    void ShowBelowPanel(QWidget* part, bool shown, int height);

    // --- Morse (orvex3_dlg_cw.cpp): the panel below the strip (F6, or the strip's CW button)
    // for a radio that keys Morse, its six messages on F7 to F12.
    CwPanel& cwPanel() { return *m_cwPanel; }
    void ToggleCwPanel();
    // Checks the text and hands it to the radio; a character the radio cannot key, or a text too
    // long, sends nothing and the panel says why. typed: the text line's, cleared once sent.
    void SendCw(const QString& text, bool typed);
    // The template's panel, in pixels: the window's least size without anything below it.
    QSize panelSize() const { return {m_panelWidth, m_panelHeight}; }
    // The radio's memory channels (F5, or the strip's menu), for a radio whose channel layout is
    // known; nothing opens for another. Null until first opened.
    void OpenMemoryWindow();
    MemoryWindow* memoryWindow() const { return m_memoryWindow; }

    // The mode buttons in the order of their index.
    std::array<QAbstractButton*, kModeCount> ModeButtons();

    // Dialog helpers over the template's controls.
    QWidget* GetDlgItem(int id) const { return m_controls.item(id); }
    void CheckRadioButton(int firstId, int lastId, int checkId);
    const DialogControls& controls() const { return m_controls; }

    // --- Tuning (orvex3_dlg_tuning.cpp)
    void OnFreqSpinDelta(int delta);
    void TuneUp();
    void TuneDown();
    void OnStepChange();
    void SendTypedFrequency();

    // --- Mode and filter (orvex3_dlg_mode.cpp)
    // A mode button: modeIndex of the mode table, the buttons' order.
    void OnMode(int modeIndex);
    void OnNarrow();

    // --- VFO, A=B, split, satellite tracking (orvex3_dlg_vfo.cpp)
    void OnVfoButton();
    void OnAEqualsB();
    void OnSplit();
    void OnSatTrack();

    // --- Transmit offset (orvex3_dlg_offset.cpp)
    void OnRepeaterSimplex();
    void OnRepeaterMinus600();
    void OnRepeaterPlus600();
    void OnRepeaterMinus100();
    void OnRepeaterMinus500();
    void OnRepeaterOther();
    // VFO B to exactly mhz (no offset added) in mode modeIndex (-1: none sent), back on VFO A.
    void ProgramVfoBTo(double mhz, int modeIndex);

    // --- Memory channels (orvex3_dlg_memory.cpp)
    void OnMemoryEditSetFocus();
    void OnMemoryEditKillFocus();
    void OnMemorySpinDelta(int delta);
    void SelectTypedMemoryChannel();

    // --- Enter key (orvex3_dlg_enter.cpp)
    void OnOK();

    // --- Station list (orvex3_dlg_stations.cpp)
    void OnAddStation();
    // A station line added to the list (and saved), as Add Station does with its dialog's.
    void AddStationLine(const std::string& line);
    void OnDeleteStation();
    // Puts back the station the last Delete took (Ctrl+Z, or the strip's menu).
    void OnUndoDelete();
    void TuneSelectedStation();
    void OnStationListSetFocus();
    void OnStationListKillFocus();
    void OnStationSelChange();

    // --- Window (orvex3_dlg.cpp)
    void OnAboutBox();
    // The Set Serial Port dialog again (F3): the worker lets go of the port, the dialog opens on
    // the link in use and connects to what the operator chose (staying open while the radio
    // does not answer), and the worker starts again on the link. Linux window managers offer
    // no window menu to hang it on.
    void OnSetSerialPort();
    // The Settings dialog (Ctrl+, or the strip's menu): what the operator changes is saved and
    // takes effect at once, the server starting again on its new address and port.
    void OnSettings();
    void OnQuit();

    // Exchanged values.
    int m_nMode;            // checked mode button (the mode table's order), -1 none
    QString m_strFrequency; // text of the frequency field
    int m_nMemoryChannel;   // 1-99
    int m_nOffset;          // checked offset button 0-5 (Simplex, -600, +600, Other, -100, -500)
    int m_nStep;            // selected row of the Step list

    QIcon m_hIcon;
    QFont m_fontFrequency;
    QFont m_fontList;

  protected:
    // Escape and the close box do nothing: only Quit ends the window.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // What is below the panel asked to be laid out again: the window's limits follow it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildLayout();
    void WireControls();
    void WireSession();
    bool DoDataExchange(bool saveAndValidate);
    bool ExchangeMemoryChannel(bool saveAndValidate);
    // "orvex3 - ", what the link says of itself, then the caption's tail.
    void ShowCaption();
    // m_strFrequency as last refreshed, read by the leading-number rule from its first 31
    // characters; not normalised.
    double FrequencyTextValue() const;
    // Refreshes the values and gives the frequency text normalised to 0.03 MHz to the radio's
    // top (200 MHz, or higher for a radio whose bands go higher).
    double ReadFrequency();
    // The field's text as it stands, read and normalised as ReadFrequency() does, without
    // refreshing the values.
    double TypedFrequency() const;
    // After a tuning step: tells the operator when tracking could not send VFO B to
    // unreachedMHz (outside 0.03 MHz to the radio's top), and takes the word back once VFO B
    // follows again.
    void ShowTrackingReach(bool reached, double unreachedMHz);
    // The step of the Step list's row, in Hz.
    static std::int64_t StepHz(int stepIndex);
    // The field's frequency one step of the Step list up or down, kept in the sendable range.
    double SteppedFrequency(bool up) const;
    // A frequency the connected radio does not tune is refused whole: the caller sends nothing
    // and changes nothing, and the strip names the radio's range. True when refused.
    bool RefuseOutOfRange(double mhz);
    // What Enter would tune to (the selected station while the list is active, else the typed
    // frequency) lies outside the radio's range, as RefuseOutOfRange says; false for a memory
    // channel.
    bool EnterTargetOutOfRange();
    // Split on with this transmit offset and VFO B programmed to it (the fixed offsets).
    void SetFixedOffset(int offsetKHz);
    // The window's side of Simplex: split and tracking boxes cleared.
    void ShowSimplex();
    // A network client set split or recalled a channel: the boxes and field say so.
    void ShowSplit(bool on);
    void ShowMemoryChannel(int channel);
    // The strip and the scope's markers from the session's status.
    void ShowRadioStatus();
    void ShowLinkOnStrip();
    void BuildStrip();
    void WireStrip();
    // The window's least and greatest sizes from the panel and what is shown below it.
    void FitWindowLimits();
    void StartRadioExtras();
    ProgramSettings SettingsInEffect() const;
    void ApplySettings(const ProgramSettings& before, const ProgramSettings& after);
    // Shows or hides the scope, the window growing or shrinking by it.
    void ShowScope(bool shown);
    void WireControlsPanel();
    void ShowControls(bool shown);
    void BuildCwPanel();
    // For the radio now on the link: the strip's button, and the panel as it was last left.
    void StartCwPanel();
    void ShowCwPanel(bool shown);
    // The speed and the text still waiting, from the session's status.
    void ShowCwStatus();
    // After a station file that could not be loaded: moves it aside (or keeps the list from
    // being saved over it) and gives the operator's warning, which says what became of it.
    QString SetAsideUnreadStationFile(const std::string& loadFailure);

    RadioSession& m_session;
    const std::string m_stationFile;
    OperatingState m_state;
    QString m_captionTail;

    DialogControls m_controls;
    QToolButton* m_btnAbout = nullptr;
    QWidget* m_below = nullptr;
    StatusStrip* m_strip = nullptr;
    ScopeView* m_scope = nullptr;
    ControlsPanel* m_controlsPanel = nullptr;
    QAction* m_controlsAction = nullptr;
    CwPanel* m_cwPanel = nullptr;
    QPushButton* m_cwButton = nullptr;
    std::array<QAction*, 6> m_cwMessageKeys{};
    WindowServer* m_server = nullptr;
    int m_panelWidth = 0;
    int m_panelHeight = 0;
    bool m_opened = false;
    // Quit may be asked for again (by a signal) while it runs.
    bool m_quitting = false;
    // A station file that could not be read nor set aside: the list is not saved over it.
    bool m_keepStationFile = false;
    // The operator has been told, in this tracking run, that VFO B could not follow.
    bool m_trackingLimitTold = false;
    // The memory field's text the operator was last warned about, until a good channel is read:
    // the same bad value is told once, not at every handler that reads the field.
    std::optional<QString> m_memoryTextWarned;
    // The station the last Delete took, until it is put back.
    std::optional<std::string> m_lastDeleted;
    QAction* m_undoDelete = nullptr;
    // The memory channels' book, reader and window, made for the radio when first opened.
    MemoryManager* m_memoryManager = nullptr;
    MemoryWindow* m_memoryWindow = nullptr;
    QAction* m_memoryAction = nullptr;
};
