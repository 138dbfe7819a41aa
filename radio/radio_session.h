// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/display.h"
#include "radio/operations.h"
#include "radio/radio_state.h"
#include "radio/radio_worker.h"
#include "radio/scope_sweep.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class RadioLink;

// The one object the window and the network server know of the radio. It owns the radio worker
// (the thread that alone reads and writes the port) and hands it the operations, each with the
// values given when it was asked; every call returns at once. What the worker learns comes back
// as the signals below, on the session's own thread (the window's). status() is the radio state
// the worker last published, readable at any time without waiting for the radio.
class RadioSession : public QObject, private RadioDisplay {
    Q_OBJECT
  public:
    // Called on the session's thread once the radio has answered what an operation sent (or
    // the bound for the line's speed has passed), with how it went.
    using Done = std::function<void(SetResult)>;

    explicit RadioSession(RadioLink& link, QObject* parent = nullptr);
    ~RadioSession() override;

    // The link the worker uses. Its port and address change only while the worker is stopped.
    RadioLink& link() { return m_link; }
    const RadioLink& link() const { return m_link; }
    // Where typed values start counting as kHz, from the radio's row of the model table.
    double topFrequencyMHz() const;
    // "COM5 /dev/ttyUSB0 19200", "no radio: ...": what the caption says of the link.
    std::string linkSummary() const;

    RadioState status() const { return m_worker.snapshot(); }
    // How long the radio is given to answer what one operation sent, at the line's speed.
    std::chrono::milliseconds answerBound() const { return m_worker.answerBound(); }
    // The link is open, the radio answered it and has not fallen silent.
    bool radioAnswering() const;

    // Starts the worker, which puts the radio on VFO A with split off and asks where it is.
    void start();
    // Ends the worker once the operation under way is done; those not begun are dropped. The
    // transmitter is turned off and the scope's data output with it.
    void stop();
    // Starts the worker again on the link as it is now (another port, speed or radio, chosen
    // while it was stopped) and asks the radio where it is.
    void restart();
    bool running() const { return m_worker.running(); }

    // Tests: each operation returns only once the worker has carried it out and its signals have
    // been delivered, as if the window had waited for the radio.
    void setWaitForOperations(bool wait) { m_waitForOperations = wait; }
    // Every operation handed over so far has been carried out.
    bool isIdle() const { return m_worker.waitIdle(std::chrono::milliseconds(0)); }
    // Tests set up the radio state they start from: the edit runs on the worker, in turn.
    void editState(std::function<void(RadioState&)> edit);
    // Waits for the operations handed over so far, then delivers their signals.
    bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // --- The operator's operations (operations.h says what each sends).
    void tuneTo(double mhz, int modeIndex);
    void tuneStep(double mhz, int modeIndex, bool satTrackBox);
    void sendTypedFrequency(double mhz, int modeIndex);
    void setMode(int modeIndex);
    void setModeAndFilter(int modeIndex, bool narrow);
    void toggleVfo();
    void equalizeVfos(double mhz, int modeIndex);
    void simplex(double mhz, int modeIndex);
    void setFixedOffset(int offsetKHz, double mhz, int modeIndex);
    void setOtherOffset(int offsetKHz, double mhz, int modeIndex);
    void programVfoBTo(double mhz, int modeIndex);
    void turnSplitOn();
    void turnSplitOff(double mhz, int modeIndex);
    void satTrackOn();
    void satTrackOff();
    void recallMemory(int channel);
    void sendSplitForOffset();
    void tuneStation(const StationTune& station);
    void holdBegin(bool overControl);
    void holdEnd(bool overControl);

    // --- Transmit, meters, data mode and the band scope, where the radio has them.
    const RadioCapabilities& capabilities() const;
    bool hasScope() const;
    // Key (true) or unkey the transmitter. Transmit off goes out at once, between the frames
    // of an operation under way if one runs; never behind it.
    void setTransmit(bool on, Done done = {});
    void setTransmitLimit(int seconds) { m_worker.setTransmitLimit(seconds); }
    void setMetersShown(bool shown) { m_worker.setMetersWanted(shown); }
    // Asking a quiet radio for frequency and mode every interval (zero: never), from the next
    // quiet time on; the link keeps it across a restart until the settings are read again.
    void setPollInterval(std::chrono::milliseconds interval);
    // The radio's data mode on or off, in the mode it is in.
    void setDataMode(bool on, Done done = {});
    void setScopeShown(bool shown);
    // Centre or fixed, and the half-width of the window in centre mode.
    void setScopeFixed(bool fixed);
    void setScopeHalfSpan(std::int64_t halfSpanHz);

    // --- The radio's whole memory channels (memory_transfer.h), one channel an operation, each
    // in its turn among the others. Null where the radio's layout is not known.
    const MemoryLayout* memoryLayout() const;
    void readMemory(int channel, std::function<void(const MemoryReading&)> done);
    // Nothing for content clears the channel.
    void writeMemory(int channel, std::optional<MemoryChannel> content,
                     std::function<void(const MemoryWriteOutcome&)> done);

    // --- The other controls (radio_controls.h), where the radio has them.
    // How the radio took a control's read or set.
    enum class ControlAnswer {
        Answered,    // it reported the value, or acknowledged the set (FB)
        Unavailable, // it has no such control, or refused it (FA) now or before
        Unanswered,  // nothing came in time
    };
    using ControlDone = std::function<void(ControlAnswer)>;
    // The panel shows the controls: they are read now and about once a second while it does.
    void setControlsShown(bool shown) { m_worker.setControlsShown(shown); }
    // The operator moved a control: the latest value goes when the worker comes to it, so a drag
    // that outruns the line sends only where the control ends up.
    void dragControl(Control control, int value);
    // A client's set, answered as the radio answered it.
    void setControl(Control control, int value, ControlDone done);
    // A client's read: a value heard from the radio within the last second answers at once,
    // an older one is asked of the radio first (the radios do not report a knob turned).
    void refreshControl(Control control, ControlDone done);
    // 07 B0, the radio's own swap of VFO A and VFO B, then frequency and mode read back; refused
    // on a radio without it.
    void exchangeVfos(Done done);
    // A client's A=B: the A=B button's frames, with the frequency and mode the radio reported.
    void equalizeVfosFromClient(Done done);

    // --- Morse, on a radio that keys it (capabilities().cw); the text checked already
    // (cw_text.h). answered hears how the message's first frame went.
    using CwAnswered = std::function<void(CwResult)>;
    void sendMorse(std::string text, CwAnswered answered = {});
    // 17 FF at once, between the frames of an operation under way; what waits is dropped.
    void stopMorse();
    // done hears once everything sent should have been keyed at the keyer's speed.
    void whenMorseKeyed(CwAnswered done);
    // 14 0C, then read back; the speed shown is the radio's answer.
    void setKeyerSpeed(int wpm, Done done = {});
    void readKeyerSpeed();

    // --- A network client's sets. The window shows them as the operator's own. Each is done
    // once the radio has answered it (Done's result says how). On a radio that acknowledges,
    // frequency, mode and split are one frame each with no pause in front (ClientSetsFrequency).
    // Otherwise the frequency goes as if typed, then frequency and mode are read back (the radio
    // does not report a frequency set over CI-V).
    void setFrequency(double mhz, Done done);
    // data: the radio's data mode with it (PKTUSB), where the radio has data mode.
    void setModeFromClient(int modeIndex, bool narrow, bool data, Done done);
    void selectVfo(bool vfoB, Done done);
    // Only the split frame; VFO B stays as it is, and off ends tracking.
    void setSplit(bool on, Done done);
    // VFO B's frequency in the mode it was last sent, or its mode at the frequency it was last
    // sent (the one received on before any).
    void setVfoBFrequency(double mhz, Done done);
    // data: VFO B's data mode with it, set while the radio is on VFO B.
    void setVfoBMode(int modeIndex, bool data, Done done);
    void recallMemoryFromClient(int channel, Done done);
    // VFO B's frequency and mode read without switching (25 01, 26 01), on the radios that can.
    void readVfoB(Done done);

  signals:
    void frequencyShown(const QString& text);
    void modeShown(int modeIndex);
    void narrowShown(bool narrow);
    void vfoShown(bool vfoB);
    // After a tuning step: whether VFO B follows, and where it could not be sent to when not.
    void trackingReach(bool reached, double unreachedMHz);
    void linkChanged();
    // A network client set these; the window's own controls set them themselves.
    void splitShown(bool on);
    void memoryChannelShown(int channel);
    // The radio state changed (status() has more to say): transmitter, meters, data mode.
    void statusChanged();
    void sweepShown(const ScopeSweep& sweep);

  private:
    // RadioDisplay, called on the worker's thread: each call becomes a signal on the session's.
    void ShowFrequency(const std::string& text) override;
    void ShowVfo(bool vfoB) override;
    void ShowMode(int modeIndex) override;
    void ShowNarrow(bool narrow) override;
    void ShowTrackingReach(std::optional<double> unreachedMHz) override;
    void ShowLinkState() override;
    void ShowStateChanged() override;
    void ShowSweep(const ScopeSweep& sweep) override;

    void run(std::function<void(RadioWorker&)> operation, Done done = {});
    // The answer, called on the worker's thread, delivered on the session's.
    CwAnswered onSessionThread(CwAnswered answered);
    // Hands news from the worker's thread to the session's, in order.
    void toSessionThread(std::function<void()> call);
    // On the session's thread: emits what the worker has told so far.
    void deliverNews();

    RadioLink& m_link;
    RadioWorker m_worker;
    bool m_waitForOperations = false;
    // The hand-over is ours, under this mutex, so that it is plain to see (to ThreadSanitizer
    // too); the queued call that delivers it carries no data.
    std::mutex m_newsMutex;
    std::vector<std::function<void()>> m_news;
    bool m_deliveryPosted = false;
    // One statusChanged() for any number of publications in between.
    bool m_statusNewsQueued = false;
};
