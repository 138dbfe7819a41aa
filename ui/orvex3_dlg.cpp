// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "controls/cw_panel.h"
#include "controls/hold_listen_control.h"
#include "controls/status_strip.h"
#include "platform/settings.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"
#include "radio/scope_layouts.h"
#include "radio/transmit_settings.h"
#include "scope/scope_view.h"
#include "server/rig_server_state.h"
#include "stations/station_file.h"
#include "stations/station_file_aside.h"
#include "ui/about_dlg.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"
#include "ui/controls_panel.h"
#include "ui/program_settings.h"
#include "ui/serialport.h"
#include "ui/settings_dlg.h"
#include "ui/strip_meter_readings.h"
#include "ui/window_server.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

// Template 102.
constexpr DialogItem kMainWindowItems[] = {
    {IDC_FREQ_SPIN, Kind::UpDown, "Spin1", 161, 6, 7, 21, Wrap},
    {IDC_FREQUENCY, Kind::Edit, "", 57, 6, 106, 19, TabStop},
    {IDC_STATIC, Kind::GroupBox, "&Mode", 7, 11, 37, 120, 0},
    {IDC_USB, Kind::RadioButton, "USB", 13, 21, 26, 12, PushLike | Group},
    {IDC_LSB, Kind::RadioButton, "LSB", 13, 37, 26, 12, PushLike},
    {IDC_AM, Kind::RadioButton, "AM", 13, 52, 26, 12, PushLike},
    {IDC_FM, Kind::RadioButton, "FM", 13, 67, 26, 12, PushLike},
    {IDC_WFM, Kind::RadioButton, "WFM", 13, 82, 26, 12, PushLike},
    {IDC_CW, Kind::RadioButton, "CW", 13, 97, 26, 12, PushLike},
    {IDC_RTTY, Kind::RadioButton, "RTTY", 13, 112, 26, 12, PushLike},
    {IDC_MEMORY, Kind::Edit, "", 245, 11, 22, 12, TabStop},
    {IDC_MEMORY_SPIN, Kind::UpDown, "Spin3", 265, 13, 7, 13, Wrap | BuddyRight | BuddyNumber},
    {IDC_STATIC, Kind::Label, "Memory Ch", 241, 2, 38, 11, Group},
    {IDC_STATIONS, Kind::ListBox, "", 49, 70, 230, 83, TabStop},
    {IDC_ADD, Kind::PushButton, "&Add", 116, 164, 27, 10, TabStop},
    {IDC_DELETE, Kind::PushButton, "&Delete", 181, 164, 27, 10, TabStop},
    {IDC_SIMPLEX, Kind::RadioButton, "Simplex", 72, 43, 36, 9, Group},
    {IDC_MINUS600, Kind::RadioButton, "-600", 111, 43, 27, 9, 0},
    {IDC_PLUS600, Kind::RadioButton, "+600", 143, 43, 31, 9, 0},
    {IDC_OTHER, Kind::RadioButton, "Other", 72, 52, 37, 9, 0},
    {IDC_MINUS100, Kind::RadioButton, "-100", 111, 52, 27, 9, 0},
    {IDC_MINUS500, Kind::RadioButton, "-500", 143, 51, 34, 9, 0},
    {IDC_STATIC, Kind::GroupBox, "&Repeater Offset", 64, 35, 116, 29, 0},
    {IDC_SPLIT, Kind::CheckBox, "Split", 187, 39, 27, 10, TabStop},
    {IDC_STEP, Kind::ComboBox,
     "1 Hz\n10 Hz\n100 Hz\n1 kHz\n5 kHz\n9 kHz\n10 kHz\n15 kHz\n20 kHz\n25 kHz\n30 kHz\n"
     "100 kHz\n1 MHz",
     183, 11, 40, 125, TabStop},
    {IDC_STATIC, Kind::Label, "Step:", 194, 2, 32, 8, Group},
    {IDC_QUIT, Kind::PushButton, "&Quit", 11, 162, 29, 12, TabStop},
    {IDC_SATTRACK, Kind::CheckBox, "SatTrack", 187, 53, 46, 9, TabStop | Disabled},
    {IDC_NARROW, Kind::CheckBox, "Narrow ", 10, 137, 37, 9, TabStop},
    {IDC_AEQUALSB, Kind::PushButton, "A=B", 250, 55, 18, 10, TabStop},
    {IDC_VFO, Kind::PushButton, "VFO", 250, 34, 18, 16, TabStop | IconButton},
};

constexpr DialogTemplate kMainWindowTemplate{nullptr, "MS Serif", 8, 283, 178, kMainWindowItems};

// Where the About button sits: the free corner right of the memory spin.
constexpr QRect kAboutButtonRect{270, 12, 10, 10};

constexpr const char* kAboutText = "&About orvex3...";
// The scope's height below the strip, and whether it was shown when the program last ran.
constexpr int kScopeHeight = 260;
constexpr const char* kScopeShownEntry = "scope";
// Whether the controls panel was shown when the program last ran (hidden at first start).
constexpr const char* kControlsShownEntry = "controls";
constexpr const char* kTitle = "orvex3";

// Columns line up only when every character is as wide as every other.
bool HasEvenAdvances(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QStringLiteral("iiii.")) ==
           metrics.horizontalAdvance(QStringLiteral("WWWW0"));
}

QFont FamilyOrFallback(const char* face, QFontDatabase::SystemFont fallback) {
    const QString family = QString::fromLatin1(face);
    if (QFontDatabase::hasFamily(family)) {
        return QFont(family);
    }
    QFont font = QFontDatabase::systemFont(fallback);
    if (fallback != QFontDatabase::FixedFont || HasEvenAdvances(font)) {
        return font;
    }
    // Some systems' monospace choice reports itself as not quite fixed; take one that is.
    for (const QString& candidate : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(candidate) && HasEvenAdvances(QFont(candidate))) {
            return QFont(candidate);
        }
    }
    return font;
}

// A font whose cell (ascent plus descent) is cellHeight pixels, weight 600, as the window's
// fonts are given; a missing face falls back to the platform's font of the same kind.
QFont CellFont(const char* face, QFontDatabase::SystemFont fallback, int cellHeight) {
    QFont font = FamilyOrFallback(face, fallback);
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(cellHeight);
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != cellHeight) {
        font.setPixelSize(std::max(1, (cellHeight * cellHeight + cell / 2) / cell));
    }
    return font;
}

} // namespace

COrvex3Dlg::COrvex3Dlg(RadioSession& session, QWidget* parent, std::string stationFile)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_session(session), m_stationFile(std::move(stationFile)) {
    m_nMode = 0;
    m_strFrequency.clear();
    m_nMemoryChannel = 1;
    m_nOffset = 0;
    m_nStep = kStepIndexAtStart;
    m_hIcon = LoadAppIcon(IDR_MAINFRAME);

    BuildLayout();
    WireControls();
    WireSession();
    ShowCaption();
}

RadioLink& COrvex3Dlg::link() {
    return m_session.link();
}

void COrvex3Dlg::ShowCaption() {
    // The caption names the connection, so an operator whose port failed can see why.
    QString caption = QStringLiteral("%1 - %2").arg(
        QLatin1String(kTitle), QString::fromStdString(m_session.linkSummary()));
    if (!m_captionTail.isEmpty())
        caption += QStringLiteral(" - ") + m_captionTail;
    setWindowTitle(caption);
}

void COrvex3Dlg::SetCaptionTail(const QString& tail) {
    m_captionTail = tail;
    ShowCaption();
}

// A window that ends without Quit (a test, an exception) must not leave the worker telling a
// destroyed window what the radio does.
COrvex3Dlg::~COrvex3Dlg() {
    if (!m_quitting) {
        m_session.stop();
    }
}

void COrvex3Dlg::BuildLayout() {
    const QHash<int, QWidget*> members{
        {IDC_VFO, &m_btnVfo},
        {IDC_AEQUALSB, &m_btnAEqualsB},
        {IDC_NARROW, &m_chkNarrow},
        {IDC_MEMORY_SPIN, &m_spinMemory},
        {IDC_STATIONS, &m_lstStations},
        {IDC_SIMPLEX, &m_rbSimplex},
        {IDC_SATTRACK, &m_chkSatTrack},
        {IDC_SPLIT, &m_chkSplit},
        {IDC_MINUS500, &m_rbMinus500},
        {IDC_MINUS100, &m_rbMinus100},
        {IDC_OTHER, &m_rbOther},
        {IDC_PLUS600, &m_rbPlus600},
        {IDC_MINUS600, &m_rbMinus600},
        {IDC_DELETE, &m_btnDelete},
        {IDC_QUIT, &m_btnQuit},
        {IDC_ADD, &m_btnAdd},
        {IDC_RTTY, &m_rbRtty},
        {IDC_CW, &m_rbCw},
        {IDC_WFM, &m_rbWfm},
        {IDC_FM, &m_rbFm},
        {IDC_AM, &m_rbAm},
        {IDC_LSB, &m_rbLsb},
        {IDC_USB, &m_rbUsb},
        {IDC_STEP, &m_cmbStep},
        {IDC_MEMORY, &m_edtMemory},
        {IDC_FREQUENCY, &m_edtFrequency},
        {IDC_FREQ_SPIN, &m_spinFrequency},
    };
    m_controls = BuildDialog(*this, kMainWindowTemplate, members);
    // Enter is the window's own (OnOK), whichever button has the focus.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }

    // Linux window managers have no hook into the window menu, and the right button belongs to
    // hold-to-listen: the About box is on F1 and on a small button in the top-right corner.
    const QString aboutText = QString::fromLatin1(kAboutText);
    auto* about = new QAction(aboutText, this);
    about->setShortcut(QKeySequence(Qt::Key_F1));
    about->setShortcutContext(Qt::WindowShortcut);
    addAction(about);
    connect(about, &QAction::triggered, this, &COrvex3Dlg::OnAboutBox);
    m_btnAbout = new QToolButton(this);
    m_btnAbout->setObjectName(QStringLiteral("id%1").arg(IDC_ABOUT));
    m_btnAbout->setText(QStringLiteral("?"));
    m_btnAbout->setToolTip(QString(aboutText).remove(QLatin1Char('&')) + QStringLiteral(" (F1)"));
    m_btnAbout->setFocusPolicy(Qt::NoFocus);
    m_btnAbout->setAutoRaise(true);
    m_btnAbout->setGeometry(m_controls.mapDialogRect(kAboutButtonRect));
    connect(m_btnAbout, &QToolButton::clicked, this, &COrvex3Dlg::OnAboutBox);

    // The right button is hold-to-listen only: it leaves the focus where the operator put it.
    new RightButtonPastFocus(this);
    // No context menu anywhere in the window: the right button is hold-to-listen.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    BuildStrip();
}

// The template's panel keeps its size; the window grows by the strip, and by the scope while it
// is shown. The strip's right button opens its menu, not hold-to-listen.
void COrvex3Dlg::BuildStrip() {
    m_panelWidth = width();
    m_panelHeight = height();
    m_below = new QWidget(this);
    m_below->setObjectName(QStringLiteral("belowPanel"));
    auto* column = new QVBoxLayout(m_below);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = new StatusStrip(m_below);
    m_strip->setObjectName(QStringLiteral("statusStrip"));
    column->addWidget(m_strip);
    m_scope = new ScopeView(m_below);
    m_scope->setObjectName(QStringLiteral("scopeView"));
    m_scope->hide();
    column->addWidget(m_scope, 1);
    m_below->installEventFilter(this);
    FitWindowLimits();
    resize(m_panelWidth, minimumHeight());
    WireStrip();
}

void COrvex3Dlg::WireStrip() {
    // F3, and in the strip's menu for whoever looks there for the connection.
    auto* portKey = new QAction(QStringLiteral("Set &Serial Port..."), this);
    portKey->setObjectName(QStringLiteral("setSerialPort"));
    portKey->setShortcut(QKeySequence(Qt::Key_F3));
    portKey->setShortcutContext(Qt::WindowShortcut);
    addAction(portKey);
    m_strip->addMenuEntry(portKey);
    connect(portKey, &QAction::triggered, this, &COrvex3Dlg::OnSetSerialPort);
    // Every key of the window. F2 and F4 to F6 do nothing on a radio without their part, F7 to
    // F12 nothing while the CW panel is hidden.
    m_strip->setToolTip(
        QStringLiteral("F1: About; F2: band scope; F3: Set Serial Port; F4: controls; "
                       "F5: memory channels; F6: CW; F7-F12: CW messages\n"
                       "Ctrl+Z: Undo Delete; Ctrl+,: settings; right button: menu"));

    // Also in the strip's menu; in a typing field Ctrl+Z stays the field's own key.
    m_undoDelete = new QAction(QStringLiteral("&Undo Delete"), this);
    m_undoDelete->setObjectName(QStringLiteral("undoDelete"));
    m_undoDelete->setShortcut(QKeySequence::Undo);
    m_undoDelete->setShortcutContext(Qt::WindowShortcut);
    m_undoDelete->setEnabled(false);
    addAction(m_undoDelete);
    m_strip->addMenuEntry(m_undoDelete);
    connect(m_undoDelete, &QAction::triggered, this, &COrvex3Dlg::OnUndoDelete);

    // F4 and F6 on are other panels' keys.
    m_memoryAction = new QAction(QStringLiteral("&Memory Channels..."), this);
    m_memoryAction->setObjectName(QStringLiteral("memoryChannels"));
    m_memoryAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_memoryAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_memoryAction);
    m_strip->addMenuEntry(m_memoryAction);
    connect(m_strip->contextMenu(), &QMenu::aboutToShow, this,
            [this] { m_memoryAction->setVisible(m_session.memoryLayout() != nullptr); });
    connect(m_memoryAction, &QAction::triggered, this, &COrvex3Dlg::OpenMemoryWindow);

    auto* scopeKey = new QAction(this);
    scopeKey->setShortcut(QKeySequence(Qt::Key_F2));
    scopeKey->setShortcutContext(Qt::WindowShortcut);
    addAction(scopeKey);
    connect(scopeKey, &QAction::triggered, this, &COrvex3Dlg::ToggleScope);
    WireControlsPanel();
    // Ctrl+, is where desktop programs keep their settings. The menu's own entry holds the key,
    // so that the menu shows it.
    QAction* settings = m_strip->settingsAction();
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setShortcutContext(Qt::WindowShortcut);
    addAction(settings);
    connect(m_strip, &StatusStrip::settingsRequested, this, &COrvex3Dlg::OnSettings);

    connect(m_strip, &StatusStrip::scopeRequested, this, &COrvex3Dlg::ToggleScope);
    connect(m_strip, &StatusStrip::transmitRequested, this,
            [this](bool on) { m_session.setTransmit(on); });
    connect(m_strip, &StatusStrip::metersSwitched, this, [this](bool on) {
        SaveMeterSetting(on);
        m_session.setMetersShown(on);
    });
    connect(m_strip, &StatusStrip::dataModeSwitched, this,
            [this](bool on) { m_session.setDataMode(on); });
    connect(m_scope, &ScopeView::tuneRequested, this, [this](qint64 hz) {
        const double mhz = static_cast<double>(hz) / 1e6;
        if (!RefuseOutOfRange(mhz)) {
            m_session.sendTypedFrequency(mhz, m_nMode);
        }
    });
    connect(m_scope, &ScopeView::halfSpanRequested, this,
            [this](qint64 hz) { m_session.setScopeHalfSpan(hz); });
    connect(m_scope, &ScopeView::fixedModeRequested, this,
            [this](bool fixed) { m_session.setScopeFixed(fixed); });
    connect(&m_cmbStep, &QComboBox::currentIndexChanged, m_scope,
            [this](int index) { m_scope->setTuningStep(StepHz(index)); });
    m_scope->setTuningStep(StepHz(m_cmbStep.currentIndex()));
    BuildCwPanel();
}

// The radio's other controls: a panel below the strip, on F4 and the strip's menu.
void COrvex3Dlg::WireControlsPanel() {
    m_controlsPanel = new ControlsPanel(this);
    AddBelowPanel(m_controlsPanel);
    // F4, and in the strip's menu: its row of buttons has no room left at the panel's width.
    // Hidden, and so without its key, on a radio without the controls.
    m_controlsAction = new QAction(QStringLiteral("&Controls Panel"), this);
    m_controlsAction->setObjectName(QStringLiteral("controlsPanelAction"));
    m_controlsAction->setShortcut(QKeySequence(Qt::Key_F4));
    m_controlsAction->setShortcutContext(Qt::WindowShortcut);
    m_controlsAction->setCheckable(true);
    m_controlsAction->setVisible(false);
    addAction(m_controlsAction);
    m_strip->addMenuEntry(m_controlsAction);
    connect(m_controlsAction, &QAction::triggered, this, &COrvex3Dlg::ToggleControls);
    connect(m_controlsPanel, &ControlsPanel::controlChanged, this,
            [this](Control control, int value) { m_session.dragControl(control, value); });
}

void COrvex3Dlg::ToggleControls() {
    if (!m_session.capabilities().controls().any()) {
        return;
    }
    const bool shown = !m_controlsPanel->isVisibleTo(m_below);
    WriteProfileInt(kSettingsSection, kControlsShownEntry, shown ? 1 : 0);
    ShowControls(shown);
}

void COrvex3Dlg::ShowControls(bool shown) {
    ShowBelowPanel(m_controlsPanel, shown, ControlsPanel::kHeight);
    m_controlsAction->setChecked(shown);
    m_session.setControlsShown(shown);
}

void COrvex3Dlg::AddBelowPanel(QWidget* part) {
    auto* column = static_cast<QVBoxLayout*>(m_below->layout());
    part->setParent(m_below);
    part->hide();
    column->insertWidget(column->indexOf(m_scope), part);
}

void COrvex3Dlg::ShowBelowPanel(QWidget* part, bool shown, int height) {
    if (part->isVisibleTo(m_below) == shown)
        return;
    const int change = shown ? height : -part->height();
    part->setVisible(shown);
    m_below->layout()->invalidate();
    FitWindowLimits();
    resize(width(), std::clamp(this->height() + change, minimumHeight(), maximumHeight()));
    m_below->layout()->activate();
}

void COrvex3Dlg::FitWindowLimits() {
    // Never invalidates: that would ask for another layout request, and so on for ever.
    QLayout* column = m_below->layout();
    const QSize least = column->minimumSize();
    const QSize most = column->maximumSize();
    setMinimumSize(std::max(m_panelWidth, least.width()), m_panelHeight + least.height());
    setMaximumHeight(std::min(QWIDGETSIZE_MAX, m_panelHeight + most.height()));
}

void COrvex3Dlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_below != nullptr)
        m_below->setGeometry(0, m_panelHeight, width(), height() - m_panelHeight);
}

bool COrvex3Dlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_below && event->type() == QEvent::LayoutRequest) {
        const QSize least = minimumSize();
        FitWindowLimits();
        if (minimumSize() != least)
            resize(size().expandedTo(minimumSize()));
    }
    return QDialog::eventFilter(watched, event);
}

void COrvex3Dlg::ToggleScope() {
    if (!m_session.hasScope()) {
        return;
    }
    const bool shown = !m_scope->isVisibleTo(m_below);
    WriteProfileInt(kSettingsSection, kScopeShownEntry, shown ? 1 : 0);
    ShowScope(shown);
}

void COrvex3Dlg::ShowScope(bool shown) {
    ShowBelowPanel(m_scope, shown, kScopeHeight);
    m_session.setScopeShown(shown);
}

// What the radio has beyond the template's controls: PTT, meters, the scope, each as set last.
void COrvex3Dlg::StartRadioExtras() {
    const RadioCapabilities& caps = m_session.capabilities();
    m_strip->setPttAvailable(caps.pttSet);
    m_strip->setDataModeAvailable(caps.hasDataMode());
    m_strip->setMetersAvailable(caps.hasMeters());
    const bool meters = caps.hasMeters() && LoadMeterSetting().on(caps);
    m_strip->setMetersShown(meters);
    m_session.setMetersShown(meters);
    m_session.setTransmitLimit(static_cast<int>(LoadTransmitLimit().count()));
    m_strip->setScopeAvailable(m_session.hasScope());
    StartCwPanel();
    m_scope->setScopeLayout(ScopeLayoutForAddress(m_session.link().address()));
    ShowLinkOnStrip();
    if (m_session.hasScope() && GetProfileInt(kSettingsSection, kScopeShownEntry, 0) == 1) {
        ShowScope(true);
    }
    const ControlSet& controls = caps.controls();
    m_controlsAction->setVisible(controls.any());
    m_controlsPanel->setControls(controls);
    if (controls.any() && GetProfileInt(kSettingsSection, kControlsShownEntry, 0) == 1) {
        ShowControls(true);
    }
}

void COrvex3Dlg::ShowServerState(const RigServerState& state) {
    m_strip->setServer(state.text(), state.warning(), state.listening && state.password);
    m_strip->setServerNote(state.note);
}

void COrvex3Dlg::ShowLinkOnStrip() {
    RadioLink& radioLink = m_session.link();
    const bool answering = m_session.radioAnswering();
    QString trouble;
    if (!radioLink.lineDown().empty()) {
        trouble = radioLink.retrying() ? QStringLiteral("unplugged, retrying")
                                       : QString::fromStdString(radioLink.lineDown());
    } else if (!answering) {
        trouble = radioLink.isOpen() ? QStringLiteral("not answering") : QStringLiteral("no radio");
    }
    m_strip->setLink(QString::fromStdString(radioLink.portLabel()), radioLink.baud(),
                     QString::fromLatin1(radioLink.model().name.data(),
                                         static_cast<qsizetype>(radioLink.model().name.size())),
                     trouble);
}

void COrvex3Dlg::ShowRadioStatus() {
    const RadioState radio = m_session.status();
    ShowCwStatus();
    m_strip->setTransmitting(radio.transmitting);
    // What the radio refused, beside why a transmission ended.
    std::string note = radio.transmitNote;
    if (!radio.refusal.empty())
        note = note.empty() ? radio.refusal : note + " \u00b7 " + radio.refusal;
    // And why a Morse message stopped short.
    if (!radio.cwNote.empty())
        note = note.empty() ? radio.cwNote : note + " \u00b7 " + radio.cwNote;
    m_strip->setTransmitNote(QString::fromStdString(note));
    m_strip->setDataMode(radio.dataMode);
    const bool vfoBShown = radio.split || radio.offsetKHz != 0;
    const ModeRow* vfoBMode = ModeAt(radio.vfoBModeIndex);
    m_strip->setVfoB(vfoBShown && radio.vfoBMHz > 0.0, QString::number(radio.vfoBMHz, 'f', 6),
                     vfoBMode != nullptr
                         ? QString::fromLatin1(vfoBMode->name.data(),
                                               static_cast<qsizetype>(vfoBMode->name.size()))
                         : QString());
    RawMeterReadings raw;
    raw.signal = radio.signalMeter;
    raw.power = radio.powerMeter;
    raw.swr = radio.swrMeter;
    raw.alc = radio.alcMeter;
    m_strip->setMeters(StripReadingsFromRaw(raw, m_session.capabilities().ratedWatts));
    if (m_controlsPanel->isVisibleTo(m_below)) {
        m_controlsPanel->showValues(radio.controls, radio.controlRefused);
    }
    m_scope->setTunedFrequency(std::llround(radio.radioFreqMHz * 1e6));
    m_scope->setVfoBFrequency(
        vfoBShown ? std::optional<std::int64_t>(std::llround(radio.vfoBMHz * 1e6)) : std::nullopt);
}

void COrvex3Dlg::WireControls() {
    connect(&m_spinFrequency, &UpDownControl::deltaPos, this, &COrvex3Dlg::OnFreqSpinDelta);
    connect(&m_edtFrequency, &CFreqEntry::stepRequested, this, &COrvex3Dlg::OnFreqSpinDelta);
    connect(&m_cmbStep, &QComboBox::activated, this, &COrvex3Dlg::OnStepChange);

    const std::array<QAbstractButton*, kModeCount> modeButtons = ModeButtons();
    for (int index = 0; index < kModeCount; ++index) {
        connect(modeButtons[static_cast<std::size_t>(index)], &QAbstractButton::clicked, this,
                [this, index] { OnMode(index); });
    }
    connect(&m_chkNarrow, &QAbstractButton::clicked, this, &COrvex3Dlg::OnNarrow);

    connect(&m_btnVfo, &QAbstractButton::clicked, this, &COrvex3Dlg::OnVfoButton);
    connect(&m_btnAEqualsB, &QAbstractButton::clicked, this, &COrvex3Dlg::OnAEqualsB);
    connect(&m_chkSplit, &QAbstractButton::clicked, this, &COrvex3Dlg::OnSplit);
    connect(&m_chkSatTrack, &QAbstractButton::clicked, this, &COrvex3Dlg::OnSatTrack);
    // However tracking starts or ends (the box, Split, Simplex, a station tune), what was said
    // about VFO B's reach belongs to the run before.
    connect(&m_chkSatTrack, &QAbstractButton::toggled, this, [this] {
        m_trackingLimitTold = false;
        m_chkSatTrack.setToolTip({});
    });

    connect(&m_rbSimplex, &QAbstractButton::clicked, this, &COrvex3Dlg::OnRepeaterSimplex);
    connect(&m_rbMinus600, &QAbstractButton::clicked, this, &COrvex3Dlg::OnRepeaterMinus600);
    connect(&m_rbPlus600, &QAbstractButton::clicked, this, &COrvex3Dlg::OnRepeaterPlus600);
    connect(&m_rbMinus100, &QAbstractButton::clicked, this, &COrvex3Dlg::OnRepeaterMinus100);
    connect(&m_rbMinus500, &QAbstractButton::clicked, this, &COrvex3Dlg::OnRepeaterMinus500);
    connect(&m_rbOther, &QAbstractButton::clicked, this, &COrvex3Dlg::OnRepeaterOther);

    connect(&m_edtMemory, &CFreqEntry::focusGained, this, &COrvex3Dlg::OnMemoryEditSetFocus);
    connect(&m_edtMemory, &CFreqEntry::focusLost, this, &COrvex3Dlg::OnMemoryEditKillFocus);
    connect(&m_spinMemory, &UpDownControl::deltaPos, this, &COrvex3Dlg::OnMemorySpinDelta);

    connect(&m_btnAdd, &QAbstractButton::clicked, this, &COrvex3Dlg::OnAddStation);
    connect(&m_btnDelete, &QAbstractButton::clicked, this, &COrvex3Dlg::OnDeleteStation);
    connect(&m_lstStations, &QListWidget::itemDoubleClicked, this,
            &COrvex3Dlg::TuneSelectedStation);
    connect(&m_lstStations, &CMyListBox::focusGained, this, &COrvex3Dlg::OnStationListSetFocus);
    connect(&m_lstStations, &CMyListBox::focusLost, this, &COrvex3Dlg::OnStationListKillFocus);
    connect(&m_lstStations, &CMyListBox::selectionChangedByUser, this,
            &COrvex3Dlg::OnStationSelChange);

    connect(&m_btnQuit, &QAbstractButton::clicked, this, &COrvex3Dlg::OnQuit);
}

int COrvex3Dlg::DoModal() {
    if (!m_opened) {
        OnInitDialog();
    }
    return exec();
}

void COrvex3Dlg::OnInitDialog() {
    m_opened = true;
    UpdateData(false);
    setWindowIcon(m_hIcon);

    const StationFileResult loaded = LoadStationFile(m_lstStations, m_stationFile);
    m_session.start();
    StartRadioExtras();

    m_fontFrequency = CellFont("Arial", QFontDatabase::GeneralFont, 25);
    m_edtFrequency.setFont(m_fontFrequency);
    m_fontList = CellFont("Courier New", QFontDatabase::FixedFont, logicalDpiY() == 120 ? 18 : 14);
    m_lstStations.setFont(m_fontList);

    // No mode button is checked until the radio reports its mode.
    m_controls.setCheckedRadioIndex(IDC_USB, -1);
    m_spinMemory.setRange(1, 99);
    m_cmbStep.setCurrentIndex(kStepIndexAtStart);
    ShowVfoIndicator(false);

    if (!loaded.ok) {
        // Said once the window is up; the list then starts empty.
        const QString why = SetAsideUnreadStationFile(loaded.reason);
        QTimer::singleShot(0, this,
                           [this, why] { QMessageBox::warning(this, QLatin1String(kTitle), why); });
    }
    m_edtFrequency.setFocus();
}

bool COrvex3Dlg::UpdateData(bool saveAndValidate) {
    return DoDataExchange(saveAndValidate);
}

bool COrvex3Dlg::DoDataExchange(bool save) {
    if (save) {
        m_nMode = m_controls.checkedRadioIndex(IDC_USB);
        m_strFrequency = m_edtFrequency.text();
        if (!ExchangeMemoryChannel(true)) {
            return false;
        }
        m_nOffset = m_controls.checkedRadioIndex(IDC_SIMPLEX);
        m_nStep = m_cmbStep.currentIndex();
        return true;
    }
    m_controls.setCheckedRadioIndex(IDC_USB, m_nMode);
    m_edtFrequency.setText(m_strFrequency);
    ExchangeMemoryChannel(false);
    m_controls.setCheckedRadioIndex(IDC_SIMPLEX, m_nOffset);
    m_cmbStep.setCurrentIndex(m_nStep);
    return true;
}

bool COrvex3Dlg::ExchangeMemoryChannel(bool save) {
    if (!save) {
        m_edtMemory.setText(QString::number(m_nMemoryChannel));
        return true;
    }
    bool ok = false;
    const int channel = m_edtMemory.text().trimmed().toInt(&ok);
    if (ok && channel >= 1 && channel <= 99) {
        m_nMemoryChannel = channel;
        m_memoryTextWarned.reset();
        return true;
    }
    // m_nMemoryChannel keeps the last good channel. The operator hears of a bad value once: every
    // handler reads the field, and a warning at each would keep pulling the focus back to it.
    if (m_memoryTextWarned == m_edtMemory.text()) {
        return false;
    }
    m_memoryTextWarned = m_edtMemory.text();
    QMessageBox::warning(this, QLatin1String(kTitle),
                         QStringLiteral("The memory channel must be a whole number from 1 to 99."));
    m_edtMemory.setFocus();
    m_edtMemory.selectAll();
    return false;
}

void COrvex3Dlg::CheckRadioButton(int firstId, int lastId, int checkId) {
    m_controls.checkRadioButton(firstId, lastId, checkId);
}

void COrvex3Dlg::WireSession() {
    connect(&m_session, &RadioSession::frequencyShown, this, &COrvex3Dlg::ShowFrequency);
    connect(&m_session, &RadioSession::vfoShown, this, &COrvex3Dlg::ShowVfoIndicator);
    connect(&m_session, &RadioSession::modeShown, this, &COrvex3Dlg::ShowMode);
    connect(&m_session, &RadioSession::narrowShown, this, &COrvex3Dlg::SetNarrowBox);
    connect(&m_session, &RadioSession::trackingReach, this, &COrvex3Dlg::ShowTrackingReach);
    connect(&m_session, &RadioSession::linkChanged, this, &COrvex3Dlg::ShowCaption);
    connect(&m_session, &RadioSession::splitShown, this, &COrvex3Dlg::ShowSplit);
    connect(&m_session, &RadioSession::memoryChannelShown, this, &COrvex3Dlg::ShowMemoryChannel);
    connect(&m_session, &RadioSession::statusChanged, this, &COrvex3Dlg::ShowRadioStatus);
    connect(&m_session, &RadioSession::linkChanged, this, &COrvex3Dlg::ShowLinkOnStrip);
    connect(&m_session, &RadioSession::sweepShown, m_scope, &ScopeView::setSweep);
}

void COrvex3Dlg::ShowFrequency(const QString& text) {
    m_edtFrequency.setText(text);
}

void COrvex3Dlg::ShowVfoIndicator(bool vfoB) {
    m_btnVfo.setIcon(LoadAppIcon(vfoB ? IDI_VFOB : IDI_VFOA));
}

void COrvex3Dlg::ShowMode(int modeIndex) {
    if (ModeAt(modeIndex) == nullptr) {
        return;
    }
    CheckRadioButton(IDC_USB, IDC_RTTY, IDC_USB + modeIndex);
}

void COrvex3Dlg::SetNarrowBox(bool checked) {
    m_chkNarrow.setChecked(checked);
}

void COrvex3Dlg::OnRButtonDown() {
    m_session.holdBegin(false);
}

void COrvex3Dlg::OnRButtonUp() {
    m_session.holdEnd(false);
}

void COrvex3Dlg::OnControlHoldBegan() {
    m_session.holdBegin(true);
}

void COrvex3Dlg::OnControlHoldEnded() {
    m_session.holdEnd(true);
}

void COrvex3Dlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        OnRButtonDown();
        return;
    }
    QDialog::mousePressEvent(event);
}

void COrvex3Dlg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        OnRButtonDown();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void COrvex3Dlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        DispatchHoldRelease(this, event->globalPosition());
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void COrvex3Dlg::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        held == Qt::NoModifier) {
        event->accept();
        OnOK();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void COrvex3Dlg::reject() {}

void COrvex3Dlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void COrvex3Dlg::paintEvent(QPaintEvent* event) {
    if (!isMinimized()) {
        QDialog::paintEvent(event);
        return;
    }
    // Where a minimised window is drawn at all, it shows the icon, centred.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    constexpr int iconSide = 32;
    const int x = (width() - iconSide + 1) / 2;
    const int y = (height() - iconSide + 1) / 2;
    m_hIcon.paint(&painter, QRect(x, y, iconSide, iconSide));
}

void COrvex3Dlg::OnSetSerialPort() {
    const bool scopeShown = m_scope->isVisible();
    if (scopeShown) {
        ShowScope(false);
    }
    if (m_controlsPanel->isVisibleTo(m_below)) {
        ShowControls(false);
    }
    m_session.stop();
    CSerialport dialog(m_session.link(), {}, this);
    dialog.setReconnecting(true);
    dialog.exec();
    m_session.link().configure();
    m_session.restart();
    StartRadioExtras();
    ShowCaption();
}

ProgramSettings COrvex3Dlg::SettingsInEffect() const {
    ProgramSettings now;
    now.server = m_server != nullptr ? m_server->settings() : ReadServerSettings();
    now.meters = LoadMeterSetting().on(m_session.capabilities());
    now.transmitLimit = LoadTransmitLimit();
    now.poll = LoadPollSetting();
    return now;
}

void COrvex3Dlg::OnSettings() {
    const ProgramSettings before = SettingsInEffect();
    CSettingsDlg dialog(before, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplySettings(before, dialog.settings());
}

void COrvex3Dlg::ApplySettings(const ProgramSettings& before, const ProgramSettings& after) {
    SaveChangedSettings(before, after);
    if (after.meters != before.meters) {
        const bool shown = after.meters && m_session.capabilities().hasMeters();
        m_strip->setMetersShown(shown);
        m_session.setMetersShown(shown);
    }
    if (after.transmitLimit != before.transmitLimit)
        m_session.setTransmitLimit(static_cast<int>(after.transmitLimit.count()));
    if (after.poll != before.poll)
        m_session.setPollInterval(after.poll.interval());
    if (after.server != before.server && m_server != nullptr)
        m_server->start(after.server);
}

void COrvex3Dlg::OnAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

QString COrvex3Dlg::SetAsideUnreadStationFile(const std::string& loadFailure) {
    // The list the window opens with is empty: saved over the file, it would replace the
    // operator's stations. The file goes to a name of its own before anything can be saved.
    QString message = QStringLiteral("The station list starts empty: %1.")
                          .arg(QString::fromStdString(loadFailure));
    const StationFileAsideResult aside = SetAsideStationFile(m_stationFile);
    if (aside.ok) {
        return message + QStringLiteral("\n\nThe file has been renamed to %1, so that saving the "
                                        "list cannot overwrite it.")
                             .arg(QString::fromStdString(aside.newPath));
    }
    if (aside.directory) {
        return message + QStringLiteral("\n\nThe list cannot be saved until the directory has "
                                        "been moved away.");
    }
    m_keepStationFile = true;
    m_btnAdd.setEnabled(false);
    m_btnDelete.setEnabled(false);
    return message + QStringLiteral("\n\nThe file could not be set aside (%1), so the list will "
                                    "not be saved and the file stays as it is.")
                         .arg(QString::fromStdString(aside.reason));
}

void COrvex3Dlg::OnQuit() {
    if (m_quitting) {
        return;
    }
    m_quitting = true;
    m_session.stop();
    m_session.link().close();
    // A failed save asks before the list is given up; the operator may fix the cause and retry.
    while (!m_keepStationFile) {
        const StationFileResult saved = SaveStationFile(m_lstStations, m_stationFile);
        if (saved.ok) {
            break;
        }
        QMessageBox ask(QMessageBox::Warning, QLatin1String(kTitle),
                        QStringLiteral("The station list could not be saved: %1.\n\nTry again, "
                                       "or quit and lose the changes since the last save?")
                            .arg(QString::fromStdString(saved.reason)),
                        QMessageBox::NoButton, this);
        QPushButton* retry = ask.addButton(QStringLiteral("&Try Again"), QMessageBox::AcceptRole);
        ask.addButton(QStringLiteral("&Quit Anyway"), QMessageBox::DestructiveRole);
        ask.setDefaultButton(retry);
        ask.setEscapeButton(retry);
        ask.exec();
        if (ask.clickedButton() != retry) {
            break;
        }
    }
    done(QDialog::Rejected);
}
