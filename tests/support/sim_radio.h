// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/wire_log/wire_log.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The radio simulator (tools/civ-sim) run by a test: a CI-V radio on a pseudo-terminal whose
// device() the program under test opens like any serial port.
//
// Its wire log (tools/wire_log/wire_log.h) is read here as the frames it holds.
//
// State line (the answer to "state"), space-separated key=value pairs in this order:
//   model=IC-706 address=48 power=on line=plugged device=/dev/pts/3 transceive=on vfo=A
//   memory=off channel=1 split=off freq=14.200000 mode=USB filter=normal a.freq=14.200000
//   a.mode=USB a.filter=normal b.freq=7.050000 b.mode=LSB b.filter=normal
// freq/mode/filter are what the radio reports to 03 and 04 (the selected VFO, or the memory
// channel while memory=on); frequencies are MHz with six decimals; power on|off;
// line plugged|unplugged; device the pseudo-terminal, or "gone" after "vanish"; transceive on|off;
// vfo A|B; split on|off; filter normal|narrow; modes LSB USB AM CW RTTY FM WFM. At start (the HF
// radios): VFO A 14.200000 USB, VFO B 7.050000 LSB, both normal; the IC-910H and IC-9700 start on
// 144.300000 USB and 432.200000 LSB. Channel n (1 to 99) as "memory n" answers.
// A radio with transmit features (tools/README-sim.md) adds after b.filter what it has of:
//   tx=on|off ptt=accepts|refuses smeter=N rfpower=N swr=N alc=N data=on|off data.filter=N
//   a.data=on|off b.data=on|off
// (the meters the levels the operator set, raw 0 to 255; data and data.filter of what the radio
// works on, data.filter 0 while data is off; a.data and b.data each VFO's own).
// A radio with the other controls then adds those it has (README-sim.md):
//   af=N rf=N sql=N txpower=N mic=N att=DB preamp=N nb=N nr=N agc=N lock=N offset=HZ rit=N xit=N
// and refused=NAME,NAME when the operator made it refuse some.
//
// Every run also makes the symbolic link link() to its device, the stable path a program reopens
// after "vanish" / "appear" or "hangup" (those two answer with the new device, which device()
// then gives).
struct SimFrame {
    qint64 usec;
    bool toRadio; // received by the simulator ("rx"); false: sent by it ("tx")
    QByteArray bytes;
};

class SimRadio {
  public:
    // extraArgs go to the simulator, for example {"--model", "IC-735"} or {"--no-echo"}.
    explicit SimRadio(const QStringList& extraArgs = {});
    ~SimRadio();
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    // Launches the simulator and waits up to 5 s for the device line. False (with a warning)
    // when it does not come.
    bool start();
    QString device() const { return m_device; }
    QString link() const;
    QString logPath() const;

    // One operator command ("dial 7.05", "off", "raw FE FE ..."); waits for and returns the
    // simulator's one-line answer ("ok", "error: ..."; empty if none came within 5 s). When it
    // returns, the command has taken effect and any frame it sends is queued. After "appear" and
    // "hangup", device() is the new device.
    QString send(const QString& line);
    QString state();
    QMap<QString, QString> stateFields();
    // These fields of the state as one "key=value key=value" text, for readable failures.
    QString stateOf(const QStringList& keys);

    // The log so far, rx and tx lines only.
    QList<SimFrame> frames() const;
    // The texts of its ev lines so far ("device opened", "operator: dial 7.05").
    QStringList events() const;
    // Position of the first such frame at or after index from, or -1.
    qsizetype indexOfFrame(const QByteArray& bytes, bool toRadio = true, qsizetype from = 0) const;
    // The frames it received from index from of frames() on, in upper-case hex
    // ("FE FE 48 E0 03 FD").
    QStringList receivedHex(qsizetype from = 0) const;
    // The texts of the Morse frames (17) it received from index from of frames() on; 17 FF as
    // "stop".
    QStringList receivedMorse(qsizetype from = 0) const;
    // The keyer's answer to "cw" (the radios that key Morse): what it keyed so far and what
    // still waits; "?" in both when the answer is not that.
    struct Keyed {
        QString keyed;
        QString waiting;
    };
    Keyed keyed();
    // Polls the log until such a frame is logged (at or after index from). On the
    // application's thread the event loop runs meanwhile, as QTest's waits run it.
    bool waitForFrame(const QByteArray& bytes, int timeoutMs, bool toRadio = true,
                      qsizetype from = 0);

    // "quit", then waits; kills the simulator if it does not end.
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

  private:
    QString readLine(int timeoutMs);
    void readLog() const;

    QStringList m_extraArgs;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_device;
    mutable WireLog m_log;
    mutable QList<SimFrame> m_frames; // its rx and tx lines so far
    mutable std::size_t m_eventsSeen = 0;
};
