// SPDX-License-Identifier: GPL-3.0-or-later
// Garbage in the settings store: a "port" that is not a port number, a "radio" text of 10,000
// characters, a "baud" that is not a number, "Ports" entries naming no serial device. The
// connection fails cleanly (or works, where the garbage does not matter), the Set Serial Port
// dialog comes up when it fails, the caption says why there is no radio, the stored entries are
// left as they were, and the window opens and quits in every case.
#include "platform/pause.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "tests/faults/fault_support.h"
#include "tests/support/modal_dialogs.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"
#include "ui/serialport.h"

#include <QDir>
#include <QTest>

namespace {

// Entries as "section/entry" with their raw text; %dev stands for the simulator's device and
// %dir for the working directory.
using Entries = QMap<QString, QString>;

QString Expand(QString text, const QString& device, const QString& dir) {
    return text.replace(QStringLiteral("%dev"), device).replace(QStringLiteral("%dir"), dir);
}

void Store(const Entries& entries, const QString& device, const QString& dir) {
    ClearSettings();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QStringList key = it.key().split(QLatin1Char('/'));
        WriteProfileString(key[0].toStdString(), key[1].toStdString(),
                           Expand(it.value(), device, dir).toStdString());
    }
}

const QString kLongRadio = QStringLiteral("48") + QString(9998, QLatin1Char('x'));
const QString kLongNoAddress = QStringLiteral("Zé") + QString(9998, QChar(0x263A));

Entries Connection(const QString& port, const QString& baud, const QString& radio,
                   const QString& com5) {
    return {{"OrvexRadioCntl/port", port},
            {"OrvexRadioCntl/baud", baud},
            {"OrvexRadioCntl/radio", radio},
            {"Ports/COM5", com5}};
}

} // namespace

class TestSettingsFaults : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase() { m_sim.stop(); }
    void garbageSettings_data();
    void garbageSettings();

  private:
    SimRadio m_sim;
};

void TestSettingsFaults::initTestCase() {
    UseTemporarySettings();
    QVERIFY(m_sim.start());
}

void TestSettingsFaults::garbageSettings_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("caption");

    const QString radio = QStringLiteral("48   -   IC-706");
    QTest::newRow("first start") << Entries{} << true
                                 << QStringLiteral("orvex3 - no radio: no port chosen");
    QTest::newRow("port not a number") << Connection("COM5", "4", radio, "%dev") << true
                                       << QStringLiteral("orvex3 - no radio: no port chosen");
    QTest::newRow("port past COM8") << Connection("8", "4", radio, "%dev") << true
                                    << QStringLiteral("orvex3 - no radio: no port chosen");
    QTest::newRow("port negative") << Connection("-1", "4", radio, "%dev") << true
                                   << QStringLiteral("orvex3 - no radio: no port chosen");
    QTest::newRow("port beyond any int") << Connection("99999999999", "4", radio, "%dev") << true
                                         << QStringLiteral("orvex3 - no radio: no port chosen");
    QTest::newRow("radio of 10,000 characters") << Connection("4", "4", kLongRadio, "%dev") << false
                                                << QStringLiteral("orvex3 - COM5 %dev 19200");
    QTest::newRow("radio of 10,000 characters, no address")
        << Connection("4", "4", kLongNoAddress, "%dev") << true
        << QStringLiteral("orvex3 - no radio: COM5 %dev: the radio did not answer");
    QTest::newRow("baud not a number")
        << Connection("4", "fast", radio, "%dev") << false << QStringLiteral("orvex3 - COM5 %dev");
    QTest::newRow("Ports names a missing device")
        << Connection("4", "4", radio, "%dir/no-such-tty") << true
        << QStringLiteral("orvex3 - no radio: %dir/no-such-tty: No such file or directory");
    QTest::newRow("Ports names a plain file")
        << Connection("4", "4", radio, "%dir/freqs.txt") << true
        << QStringLiteral("orvex3 - no radio: %dir/freqs.txt: not a serial device");
    QTest::newRow("Ports names a directory") << Connection("4", "4", radio, "%dir") << true
                                             << QStringLiteral("orvex3 - no radio: %dir: Is a "
                                                               "directory");
    QTest::newRow("Ports of 10,000 characters")
        << Connection("4", "4", radio, "/dev/" + QString(9995, QLatin1Char('p'))) << true
        << QStringLiteral("File name too long");
}

void TestSettingsFaults::garbageSettings() {
    QFETCH(Entries, entries);
    QFETCH(bool, dialog);
    QFETCH(QString, caption);

    WindowFixture f;
    f.writeStationFile({"Beacon             14.25000  USB           "});
    const QString device = m_sim.device();
    Store(entries, device, f.workDir());
    SetPauseHook({});
    f.link().dropPort();

    bool serialPortDialog = false;
    ModalWatch watch([&serialPortDialog](QWidget* modal) {
        serialPortDialog = qobject_cast<CSerialport*>(modal) != nullptr;
        modal->close();
    });
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    QCOMPARE(watch.seen(), dialog ? 1 : 0);
    QCOMPARE(serialPortDialog, dialog);
    const QString expected = Expand(caption, device, f.workDir());
    if (caption.startsWith(QStringLiteral("orvex3 - COM5"))) {
        QCOMPARE(w.windowTitle(), expected);
    } else {
        QVERIFY2(w.windowTitle().contains(expected), qPrintable(w.windowTitle().left(300)));
    }

    // The cancelled dialog changed nothing that was stored.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QStringList key = it.key().split(QLatin1Char('/'));
        QCOMPARE(QString::fromStdString(
                     GetProfileString(key[0].toStdString(), key[1].toStdString(), "<absent>")),
                 Expand(it.value(), device, f.workDir()));
    }

    // With a radio or without, the window opens, and Quit saves the list.
    w.OnInitDialog();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.m_lstStations.count(), 1);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!f.link().isOpen());
    QCOMPARE(watch.seen(), dialog ? 1 : 0);
    QCOMPARE(f.readStationFile(), StationFileOf({"Beacon             14.25000  USB           "}));
}

QTEST_MAIN(TestSettingsFaults)
#include "test_settings_faults.moc"
