// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read before the application object exists: each row a command line an
// operator might type, with what the program makes of it or what it says is wrong.
#include "app/command_line.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLineAction)

class TestCommandLine : public QObject {
    Q_OBJECT
  private slots:
    void goodLines_data();
    void goodLines();
    void serverLines_data();
    void serverLines();
    void badLines_data();
    void badLines();
    void helpNamesEveryOption();
};

namespace {

QStringList Line(const QString& arguments) {
    QStringList line{QStringLiteral("orvex3")};
    if (!arguments.isEmpty()) {
        line += arguments.split(QLatin1Char(' '));
    }
    return line;
}

} // namespace

void TestCommandLine::goodLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineAction>("action");
    QTest::addColumn<QString>("device"); // empty: not given
    QTest::addColumn<QString>("radio");  // the "radio" entry's text; empty: not given
    QTest::addColumn<uint>("baud");      // 0: not given
    QTest::addColumn<QString>("stations");

    const auto run = CommandLineAction::Run;
    const QString freqs = QStringLiteral("freqs.txt");
    QTest::newRow("nothing: everything as saved") << Line({}) << run << ""
                                                  << "" << 0u << freqs;
    QTest::newRow("device") << Line("--device /dev/ttyUSB0") << run << "/dev/ttyUSB0"
                            << "" << 0u << freqs;
    QTest::newRow("device with =")
        << Line("--device=/dev/serial/by-id/cp2102") << run << "/dev/serial/by-id/cp2102"
        << "" << 0u << freqs;
    QTest::newRow("radio by name") << Line("--radio IC-706") << run << ""
                                   << "48   -   IC-706" << 0u << freqs;
    QTest::newRow("radio by name, any case, no dash") << Line("--radio ic735") << run << ""
                                                      << "04    -    IC-735" << 0u << freqs;
    QTest::newRow("radio by address") << Line("--radio 3A") << run << ""
                                      << "3A   -   IC-729" << 0u << freqs;
    QTest::newRow("radio by 0x address") << Line("--radio 0x1e") << run << ""
                                         << "1E    -    IC-761" << 0u << freqs;
    QTest::newRow("radio by one-digit address") << Line("--radio 4") << run << ""
                                                << "04    -    IC-735" << 0u << freqs;
    QTest::newRow("radio at an address no row lists") << Line("--radio 5a") << run << ""
                                                      << "5A" << 0u << freqs;
    QTest::newRow("later radio by name") << Line("--radio IC-7300") << run << ""
                                         << "94   -   IC-7300" << 0u << freqs;
    QTest::newRow("later radio by number") << Line("--radio 7300") << run << ""
                                           << "94   -   IC-7300" << 0u << freqs;
    QTest::newRow("later radio by address") << Line("--radio 0xA4") << run << ""
                                            << "A4   -   IC-705" << 0u << freqs;
    QTest::newRow("slowest speed") << Line("--baud 1200") << run << ""
                                   << "" << 1200u << freqs;
    QTest::newRow("the old top speed") << Line("--baud 19200") << run << ""
                                       << "" << 19200u << freqs;
    QTest::newRow("a USB radio's speed") << Line("--baud 115200") << run << ""
                                         << "" << 115200u << freqs;
    QTest::newRow("a USB radio at its top speed")
        << Line("--radio IC-705 --baud 115200") << run << ""
        << "A4   -   IC-705" << 115200u << freqs;
    QTest::newRow("an old radio at its top speed")
        << Line("--radio IC-706 --baud 19200") << run << ""
        << "48   -   IC-706" << 19200u << freqs;
    QTest::newRow("lowest and highest addresses a radio may have")
        << Line("--radio 01") << run << ""
        << "01" << 0u << freqs;
    QTest::newRow("an address no row lists takes any speed")
        << Line("--radio FC --baud 115200") << run << ""
        << "FC" << 115200u << freqs;
    QTest::newRow("station file") << Line("--stations /home/op/club.txt") << run << ""
                                  << "" << 0u << "/home/op/club.txt";
    QTest::newRow("all of them")
        << Line("--device /tmp/radio --radio IC-706 --baud 9600 --stations s.txt") << run
        << "/tmp/radio"
        << "48   -   IC-706" << 9600u << "s.txt";
    QTest::newRow("Qt's platform option") << Line("-platform vnc") << run << ""
                                          << "" << 0u << freqs;
    QTest::newRow("Qt's options among ours")
        << Line("-platform offscreen --radio 48 -style fusion -reverse") << run << ""
        << "48   -   IC-706" << 0u << freqs;
    QTest::newRow("single-dash word for ours") << Line("-device /dev/ttyS0") << run << "/dev/ttyS0"
                                               << "" << 0u << freqs;
    QTest::newRow("--help") << Line("--help") << CommandLineAction::ShowHelp << ""
                            << "" << 0u << "";
    QTest::newRow("-h among others")
        << Line("--radio IC-706 -h") << CommandLineAction::ShowHelp << ""
        << "" << 0u << "";
    QTest::newRow("--version") << Line("--version") << CommandLineAction::ShowVersion << ""
                               << "" << 0u << "";
    QTest::newRow("-v") << Line("-v") << CommandLineAction::ShowVersion << ""
                        << "" << 0u << "";
    QTest::newRow("--rigctl-secret")
        << Line("--rigctl-secret") << CommandLineAction::ShowRigctlSecret << ""
        << "" << 0u << "";
}

void TestCommandLine::goodLines() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineAction, action);
    QFETCH(QString, device);
    QFETCH(QString, radio);
    QFETCH(uint, baud);
    QFETCH(QString, stations);

    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    QCOMPARE(parsed.error, QString());
    QCOMPARE(parsed.action, action);
    if (action != CommandLineAction::Run) {
        return;
    }
    const ConnectionOverrides& connection = parsed.options.connection;
    QCOMPARE(QString::fromStdString(connection.device.value_or("")), device);
    QCOMPARE(connection.device.has_value(), !device.isEmpty());
    QCOMPARE(QString::fromStdString(connection.radio.value_or("")), radio);
    QCOMPARE(connection.radio.has_value(), !radio.isEmpty());
    QCOMPARE(connection.baud.value_or(0u), baud);
    QCOMPARE(QString::fromStdString(parsed.options.stationFile), stations);
}

void TestCommandLine::serverLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("server"); // -1 not given, 0 off, 1 on
    QTest::addColumn<int>("port");   // 0 not given

    QTest::newRow("neither: as saved") << Line({}) << -1 << 0;
    QTest::newRow("server off") << Line("--rigctl off") << 0 << 0;
    QTest::newRow("server on") << Line("--rigctl on") << 1 << 0;
    QTest::newRow("another port") << Line("--rigctl-port 4533") << -1 << 4533;
    QTest::newRow("both") << Line("--rigctl on --rigctl-port 65535") << 1 << 65535;
    QTest::newRow("lowest port") << Line("--rigctl-port=1") << -1 << 1;
}

void TestCommandLine::serverLines() {
    QFETCH(QStringList, arguments);
    QFETCH(int, server);
    QFETCH(int, port);

    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    QCOMPARE(parsed.error, QString());
    QCOMPARE(parsed.action, CommandLineAction::Run);
    QCOMPARE(parsed.options.rigctlServer.has_value() ? int(*parsed.options.rigctlServer) : -1,
             server);
    QCOMPARE(parsed.options.rigctlPort.value_or(0), port);

    // Over saved settings of a server that is off on another port, at another address.
    ServerSettings saved;
    saved.enabled = false;
    saved.port = 7001;
    saved.address = "192.168.1.5";
    const ServerSettings run = WithRunOptions(saved, parsed.options);
    QCOMPARE(run.enabled, server == -1 ? false : server == 1);
    QCOMPARE(run.port, port == 0 ? 7001 : port);
    QCOMPARE(run.address, saved.address);
}

void TestCommandLine::badLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // a part of what the operator is told

    QTest::newRow("unknown option") << Line("--radoi IC-706") << "Unknown option 'radoi'";
    QTest::newRow("unknown short option") << Line("-x") << "Unknown option 'x'";
    QTest::newRow("device without a value") << Line("--device") << "Missing value after '--device'";
    QTest::newRow("empty device") << (Line({}) << "--device"
                                               << "")
                                  << "--device needs a device";
    QTest::newRow("unknown radio name") << Line("--radio IC-7") << "--radio 'IC-7' is neither";
    QTest::newRow("the names known are listed") << Line("--radio FT-817") << "IC-735, IC-761";
    QTest::newRow("address of three digits") << Line("--radio 0x100") << "--radio '0x100'";
    QTest::newRow("address with a sign") << Line("--radio -4") << "--radio '-4'";
    QTest::newRow("address with a plus") << Line("--radio +4") << "--radio '+4'";
    QTest::newRow("address with a sign") << Line("--radio -4") << "--radio '-4'";
    QTest::newRow("address not hexadecimal") << Line("--radio 0xZZ") << "--radio '0xZZ'";
    QTest::newRow("bare 0x") << Line("--radio 0x") << "--radio '0x'";
    QTest::newRow("empty radio") << (Line({}) << "--radio"
                                              << "")
                                 << "--radio '' is neither";
    QTest::newRow("broadcast address") << Line("--radio 00") << "--radio '00' is an address no";
    QTest::newRow("the controller's address")
        << Line("--radio E0") << "--radio 'E0' is an address no radio has";
    QTest::newRow("end of frame") << Line("--radio 0xFD") << "--radio '0xFD' is an address no";
    QTest::newRow("preamble") << Line("--radio fe") << "--radio 'fe' is an address no";
    QTest::newRow("FF") << Line("--radio FF") << "--radio 'FF' is an address no";
    QTest::newRow("above the IC-706's speed")
        << Line("--radio IC-706 --baud 115200")
        << "--baud '115200' is above the IC-706's top line speed, 19200 baud.";
    QTest::newRow("above the IC-735's speed, options the other way round")
        << Line("--baud 19200 --radio 04") << "above the IC-735's top line speed, 9600 baud";
    QTest::newRow("speed the program has not")
        << Line("--baud 300") << "--baud '300' is not one of the line speeds";
    QTest::newRow("speeds known are listed") << Line("--baud 300") << "1200, 2400, 4800";
    QTest::newRow("speed not a number") << Line("--baud fast") << "--baud 'fast'";
    QTest::newRow("speed with a fraction") << Line("--baud 9600.0") << "--baud '9600.0'";
    QTest::newRow("speed negative") << Line("--baud -9600") << "--baud '-9600'";
    QTest::newRow("empty station file") << (Line({}) << "--stations"
                                                     << "")
                                        << "--stations needs a file name";
    QTest::newRow("server neither on nor off")
        << Line("--rigctl yes") << "--rigctl 'yes' is neither on nor off";
    QTest::newRow("server switch in capitals") << Line("--rigctl ON") << "--rigctl 'ON'";
    QTest::newRow("port 0") << Line("--rigctl-port 0")
                            << "--rigctl-port '0' is not a port number from 1 to 65535";
    QTest::newRow("port too high") << Line("--rigctl-port 65536") << "--rigctl-port '65536'";
    QTest::newRow("port not a number") << Line("--rigctl-port http") << "--rigctl-port 'http'";
    QTest::newRow("port with a sign") << Line("--rigctl-port +4532") << "--rigctl-port '+4532'";
    QTest::newRow("server switch twice")
        << Line("--rigctl on --rigctl off") << "--rigctl is given more than once";
    QTest::newRow("option given twice")
        << Line("--baud 9600 --baud 4800") << "--baud is given more than once";
    QTest::newRow("argument without an option")
        << Line("/dev/ttyUSB0") << "Unexpected argument '/dev/ttyUSB0'";
    QTest::newRow("bad option beside --help") << Line("--help --radoi") << "Unknown option";
}

void TestCommandLine::badLines() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    QCOMPARE(parsed.action, CommandLineAction::Fail);
    QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
}

void TestCommandLine::helpNamesEveryOption() {
    const QString help = CommandLineHelp();
    QVERIFY2(help.startsWith(QStringLiteral("Usage: orvex3 [options]\n")), qPrintable(help));
    for (const char* option :
         {"--help", "--version", "--device <path>", "--radio <radio>", "--baud <speed>",
          "--stations <file>", "--rigctl <on|off>", "--rigctl-port <port>", "-platform vnc"}) {
        QVERIFY2(help.contains(QLatin1String(option)), option);
    }
    // Qt's options are taken, not offered as ours.
    QVERIFY(!help.contains(QStringLiteral("--stylesheet")));
    QCOMPARE(VersionLine(), QStringLiteral("orvex3 " ORVEX_VERSION));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
