// SPDX-License-Identifier: GPL-3.0-or-later
// F3, Set Serial Port over a window that is connected to the simulator as an IC-7300, as
// "orvex3 --device <pty> --radio IC-7300" connects it while the settings name another port,
// radio and speed. The dialog opens on the link in use; Enter with nothing changed keeps that
// link and saves nothing; a reconnection that fails keeps the dialog open with the reason and
// says it on stderr, after which Escape goes back to the link in use, or a corrected choice
// (a device typed) connects and is saved. After a first start that failed, the dialog opens on
// what that start tried instead of what was saved.
#include "platform/pause.h"
#include "platform/port_names.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/radio_link.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"
#include "ui/serialport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;
constexpr int kCom5 = 4;
const QString kIc7300 = QStringLiteral("94   -   IC-7300");
const QString kIc706 = QStringLiteral("48   -   IC-706");
const std::string kSavedRadio = "38   -    IC-728";

QComboBox* Combo(const CSerialport& d, int id) {
    return qobject_cast<QComboBox*>(d.controls().item(id));
}

// Keys go where the platform sends them: to the dialog's focus widget.
QWidget* KeyTarget(CSerialport* d) {
    return d->focusWidget() != nullptr ? d->focusWidget() : d;
}

// What file descriptor 2 received while it lived.
class StderrCapture {
  public:
    StderrCapture() {
        std::fflush(stderr);
        if (m_file.open()) {
            m_saved = ::dup(2);
            ::dup2(m_file.handle(), 2);
        }
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString text() {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

  private:
    void restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// Saved: COM5 on /dev/ttyS2, 1200 baud, the IC-728. Given for the run: the simulator's device
// and the radio, at 19200 baud. The probe's pauses are slept, as at a real start.
ConnectionOverrides SaveOneConnectionAndRunAnother(WindowFixture& f, const SimRadio& sim,
                                                   const QString& radio) {
    ClearSettings();
    SaveConnection(kCom5, 0, kSavedRadio);
    SavePortDevice(kCom5, "/dev/ttyS2");
    SetPauseHook({});
    f.link().dropPort();
    ConnectionOverrides run;
    run.device = sim.device().toStdString();
    run.radio = radio.toStdString();
    run.baud = 19200;
    return run;
}

// In use: the simulator as the IC-7300 that the run names.
bool ConnectAsTheCommandLineDoes(WindowFixture& f, const SimRadio& sim) {
    if (!ConnectRadio(f.link(), SaveOneConnectionAndRunAnother(f, sim, kIc7300))) {
        return false;
    }
    f.link().configure();
    COrvex3Dlg& w = f.open();
    return QTest::qWaitFor([&w] { return w.m_edtFrequency.text() == "14.200000"; }, kWaitMs);
}

bool SavedSettingsUnchanged() {
    return GetProfileInt(kSettingsSection, "port", -1) == kCom5 &&
           GetProfileInt(kSettingsSection, "baud", -1) == 0 &&
           GetProfileString(kSettingsSection, "radio", "-") == kSavedRadio &&
           DevicePathForPort(kCom5) == "/dev/ttyS2";
}

// The window follows the radio's dial: the link works.
bool FollowsTheDial(SimRadio& sim, COrvex3Dlg& w, const QString& mhz) {
    return sim.send(QStringLiteral("dial %1").arg(mhz)) == QStringLiteral("ok") &&
           QTest::qWaitFor([&] { return w.m_edtFrequency.text().startsWith(mhz); }, kWaitMs);
}

// Picks the radio row and presses Enter; returns once the reconnection has ended.
bool ChooseRadioAndEnter(CSerialport* d, const QString& row) {
    Combo(*d, IDC_RADIO)->setCurrentIndex(Combo(*d, IDC_RADIO)->findText(row));
    QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    return QTest::qWaitFor([d] { return !d->connecting(); }, kWaitMs);
}

// What the dialog opened on: the device field, the device chosen in the list, the radio, the
// speed, and whether COM5 is the port checked.
struct OpenedOn {
    QString device;
    QString listed;
    QString radio;
    QString baud;
    bool com5 = false;
};

OpenedOn WhatItOpenedOn(const CSerialport* d) {
    OpenedOn seen;
    seen.device = d->deviceField()->text();
    const QListWidgetItem* chosen = d->deviceList()->currentItem();
    seen.listed = chosen != nullptr ? chosen->toolTip() : QString();
    seen.radio = Combo(*d, IDC_RADIO)->currentText();
    seen.baud = Combo(*d, IDC_BAUD)->currentText();
    seen.com5 = d->controls().button(IDC_COM1 + kCom5)->isChecked();
    return seen;
}

struct Failed {
    bool ended = false;
    bool stayedOpen = false;
    bool okEnabled = false;
    bool reasonShown = false;
    QString reason;
};

Failed WrongRadioChosen(CSerialport* d) {
    Failed seen;
    seen.ended = ChooseRadioAndEnter(d, kIc706);
    seen.stayedOpen = d->isVisible() && d->result() == 0;
    seen.okEnabled = d->controls().button(IDOK)->isEnabled();
    seen.reasonShown =
        d->reasonLabel()->isVisible() && d->reasonLabel()->geometry().bottom() < d->height();
    seen.reason = d->reasonLabel()->text();
    return seen;
}

void CheckTheWrongRadioWasExplained(const Failed& seen, const QString& stderrText) {
    QVERIFY(seen.ended);
    QVERIFY2(seen.stayedOpen, "the dialog stays open after a failed reconnection");
    QVERIFY(seen.okEnabled);
    QVERIFY(seen.reasonShown);
    for (const QString& part :
         {QStringLiteral("No radio answered at address 48 (IC-706) at 19200 baud"),
          QStringLiteral("A radio at address 94 (IC-7300) did answer")}) {
        QVERIFY2(seen.reason.contains(part), qPrintable(seen.reason));
    }
    QVERIFY2(stderrText.contains(QStringLiteral("orvex3: ") + seen.reason), qPrintable(stderrText));
}

// The simulator as an IC-7300 and the window on it, connected as the command line does.
struct WindowOnTheSim {
    bool open() { return sim.start() && ConnectAsTheCommandLineDoes(f, sim); }
    // A first start with the run's connection fails, its dialog shows why, the operator
    // presses Escape, and the window opens without a radio. Returns that reason.
    QString openAfterAFailedStart(const ConnectionOverrides& run) {
        QString reason;
        WhenModal<CSerialport>([&reason](CSerialport* d) {
            reason = d->reasonLabel()->text();
            QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        ConnectToRadio(f.link(), run);
        f.open();
        return reason;
    }
    // F3 through the window, and the action on the dialog it opens.
    void pressF3(std::function<void(CSerialport*)> action) {
        WhenModal<CSerialport>(std::move(action), &f.window());
        QTest::keyClick(&f.window(), Qt::Key_F3);
    }

    SimRadio sim{QStringList{"--model", "IC-7300"}};
    WindowFixture f{0x94};
};

} // namespace

class TestPortInUse : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void opensOnTheLinkInUseAndEnterKeepsIt();
    void failedReconnectStaysOpenAndEscapeGoesBack();
    void failedReconnectThenATypedDeviceConnects();
    void afterAFailedStartOpensOnWhatWasTried();
    void afterAFailedStartWithoutAPortOpensOnTheRadioTried();
};

void TestPortInUse::opensOnTheLinkInUseAndEnterKeepsIt() {
    WindowOnTheSim on;
    QVERIFY(on.open());
    COrvex3Dlg& w = on.f.window();
    const Port* inUse = on.f.link().port();

    OpenedOn seen;
    bool reasonHidden = false;
    on.pressF3([&](CSerialport* d) {
        seen = WhatItOpenedOn(d);
        reasonHidden = !d->reasonLabel()->isVisible();
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    });
    QCOMPARE(seen.device, on.sim.device());
    QCOMPARE(seen.listed, on.sim.device());
    QCOMPARE(seen.radio, kIc7300);
    QCOMPARE(seen.baud, QStringLiteral("19200"));
    QVERIFY2(seen.com5, "the saved port, which no other port's device replaces");
    QVERIFY(reasonHidden);

    QCOMPARE(on.f.link().port(), inUse);
    QVERIFY(on.f.link().isOpen());
    QCOMPARE(on.f.link().address(), std::uint8_t{0x94});
    QCOMPARE(on.f.link().baud(), 19200u);
    QVERIFY(SavedSettingsUnchanged());
    QVERIFY(FollowsTheDial(on.sim, w, QStringLiteral("7.1")));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
}

void TestPortInUse::failedReconnectStaysOpenAndEscapeGoesBack() {
    WindowOnTheSim on;
    QVERIFY(on.open());
    COrvex3Dlg& w = on.f.window();

    StderrCapture err;
    Failed seen;
    on.pressF3([&](CSerialport* d) {
        seen = WrongRadioChosen(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    CheckTheWrongRadioWasExplained(seen, err.text());

    // Back on the link that was in use, and nothing saved.
    QVERIFY(on.f.link().isOpen());
    QCOMPARE(QString::fromStdString(on.f.link().port()->device()), on.sim.device());
    QCOMPARE(on.f.link().address(), std::uint8_t{0x94});
    QVERIFY(SavedSettingsUnchanged());
    QVERIFY(FollowsTheDial(on.sim, w, QStringLiteral("7.2")));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
}

void TestPortInUse::failedReconnectThenATypedDeviceConnects() {
    WindowOnTheSim on;
    QVERIFY(on.open());
    COrvex3Dlg& w = on.f.window();

    StderrCapture err;
    Failed seen;
    bool closed = false;
    on.pressF3([&](CSerialport* d) {
        seen = WrongRadioChosen(d);
        // The simulator's stable link, typed in place of its device.
        QLineEdit* field = d->deviceField();
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, on.sim.link());
        ChooseRadioAndEnter(d, kIc7300);
        closed = !d->isVisible() && d->result() == QDialog::Accepted;
        if (!closed) {
            qWarning("still open: %s", qPrintable(d->reasonLabel()->text()));
            d->reject();
        }
    });
    CheckTheWrongRadioWasExplained(seen, err.text());
    QVERIFY(closed);

    QVERIFY(on.f.link().isOpen());
    QCOMPARE(QString::fromStdString(on.f.link().port()->device()), on.sim.link());
    QCOMPARE(on.f.link().address(), std::uint8_t{0x94});
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), kCom5);
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 4);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), kIc7300.toStdString());
    QCOMPARE(QString::fromStdString(DevicePathForPort(kCom5)), on.sim.link());
    QVERIFY2(w.windowTitle().contains(QStringLiteral("COM5 ") + on.sim.link()),
             qPrintable(w.windowTitle()));
    QVERIFY(FollowsTheDial(on.sim, w, QStringLiteral("7.3")));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
}

// "orvex3 --device <simulator> --radio IC-706" on the simulator's IC-7300, and Escape on the
// explanation: F3 opens on what the run tried, not on what was saved, so that only the radio
// needs correcting. Enter on it unchanged tries it again and says what the first start said; the
// radio corrected, it connects, and what the dialog showed is saved, as after any reconnection.
void TestPortInUse::afterAFailedStartOpensOnWhatWasTried() {
    WindowOnTheSim on;
    QVERIFY(on.sim.start());
    StderrCapture startErr;
    const QString startReason =
        on.openAfterAFailedStart(SaveOneConnectionAndRunAnother(on.f, on.sim, kIc706));
    const QString startStderr = startErr.text();
    QVERIFY2(startReason.contains(QStringLiteral("No radio answered at address 48 (IC-706)")),
             qPrintable(startReason));
    QVERIFY(startStderr.contains(QStringLiteral("orvex3: ") + startReason));
    COrvex3Dlg& w = on.f.window();
    QVERIFY2(w.windowTitle().contains(QStringLiteral("no radio")), qPrintable(w.windowTitle()));

    OpenedOn seen;
    StderrCapture err;
    Failed again;
    bool connected = false;
    on.pressF3([&](CSerialport* d) {
        seen = WhatItOpenedOn(d);
        again = WrongRadioChosen(d);
        ChooseRadioAndEnter(d, kIc7300);
        connected = !d->isVisible() && d->result() == QDialog::Accepted;
        if (!connected) {
            qWarning("still open: %s", qPrintable(d->reasonLabel()->text()));
            d->reject();
        }
    });
    QCOMPARE(seen.device, on.sim.device());
    QCOMPARE(seen.listed, on.sim.device());
    QCOMPARE(seen.radio, kIc706);
    QCOMPARE(seen.baud, QStringLiteral("19200"));
    QVERIFY2(seen.com5, "the saved port, which the device tried now stands for");
    // The same words as at the start; the device is now tried as the port checked.
    QVERIFY(again.ended && again.stayedOpen && again.reasonShown);
    QCOMPARE(again.reason,
             QString(startReason).replace(" on " + on.sim.device(), " on COM5 " + on.sim.device()));
    QVERIFY(err.text().contains(QStringLiteral("orvex3: ") + again.reason));
    QVERIFY(connected);

    QCOMPARE(on.f.link().address(), std::uint8_t{0x94});
    QCOMPARE(GetProfileInt(kSettingsSection, "port", -1), kCom5);
    QCOMPARE(GetProfileInt(kSettingsSection, "baud", -1), 4);
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), kIc7300.toStdString());
    QCOMPARE(QString::fromStdString(DevicePathForPort(kCom5)), on.sim.device());
    QVERIFY(FollowsTheDial(on.sim, w, QStringLiteral("7.4")));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
}

// "orvex3 --radio IC-7300 --baud 115200" where no port was ever saved: the first start has no
// port to try, and F3 still opens on the run's radio and speed.
void TestPortInUse::afterAFailedStartWithoutAPortOpensOnTheRadioTried() {
    WindowOnTheSim on;
    ClearSettings();
    on.f.link().dropPort();
    ConnectionOverrides run;
    run.radio = kIc7300.toStdString();
    run.baud = 115200;
    const QString startReason = on.openAfterAFailedStart(run);
    QVERIFY2(startReason.startsWith(QStringLiteral("No serial port is chosen")),
             qPrintable(startReason));

    OpenedOn seen;
    on.pressF3([&](CSerialport* d) {
        seen = WhatItOpenedOn(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    QCOMPARE(seen.radio, kIc7300);
    QCOMPARE(seen.baud, QStringLiteral("115200"));
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "-"), std::string("-"));
    QTest::mouseClick(&on.f.window().m_btnQuit, Qt::LeftButton);
}

QTEST_MAIN(TestPortInUse)
#include "test_port_in_use.moc"
