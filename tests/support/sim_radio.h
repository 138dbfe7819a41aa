#pragma once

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
// Wire log, one line per event, written the moment it happens:
//   <usec> rx <hex bytes>   bytes the radio received: one frame up to its FD, or a fragment
//                           (bytes outside a frame, a frame cut short by a new preamble or left
//                           unfinished for 100 ms), logged when it is complete
//   <usec> tx <hex bytes>   a frame the radio sent (answer, report, or the bytes of one "raw"),
//                           logged once its last byte is written; the bus echo is not logged
//   <usec> ev <text>        anything else: "device opened", "device closed", "operator: dial 7.05",
//                           "lost, device closed: <hex>" for a frame sent while no client listens
// usec is the monotonic clock in microseconds (std::chrono::steady_clock's and QElapsedTimer's
// clock on Linux); hex bytes are upper case, one space apart: "FE FE 48 E0 03 FD".
//
// State line (the answer to "state"), space-separated key=value pairs in this order:
//   model=IC-706 address=48 power=on line=plugged vfo=A memory=off channel=1 split=off
//   freq=14.200000 mode=USB filter=normal a.freq=14.200000 a.mode=USB a.filter=normal
//   b.freq=7.050000 b.mode=LSB b.filter=normal
// freq/mode/filter are what the radio reports to 03 and 04 (the selected VFO, or the memory
// channel while memory=on); frequencies are MHz with six decimals; power on|off;
// line plugged|unplugged; vfo A|B; split on|off; filter normal|narrow; modes LSB USB AM CW RTTY
// FM WFM. At start: VFO A 14.200000 USB, VFO B 7.050000 LSB, both normal; channel n (1 to 99) as
// "memory n" answers.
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
    QString logPath() const;

    // One operator command ("dial 7.05", "off", "raw FE FE ..."); waits for and returns the
    // simulator's one-line answer ("ok", "error: ..."; empty if none came within 5 s). When it
    // returns, the command has taken effect and any frame it sends is queued.
    QString send(const QString& line);
    QString state();
    QMap<QString, QString> stateFields();

    // The log so far, rx and tx lines only.
    QList<SimFrame> frames() const;
    // Position of the first such frame at or after index from, or -1.
    qsizetype indexOfFrame(const QByteArray& bytes, bool toRadio = true, qsizetype from = 0) const;
    // Polls the log until such a frame is logged (at or after index from).
    bool waitForFrame(const QByteArray& bytes, int timeoutMs, bool toRadio = true,
                      qsizetype from = 0);

    // "quit", then waits; kills the simulator if it does not end.
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

  private:
    QString readLine(int timeoutMs);

    QStringList m_extraArgs;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_device;
    mutable QList<SimFrame> m_frames; // the log parsed so far
    mutable qint64 m_logOffset = 0;
};
