// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "radio/connection.h"
#include "radio/radio_models.h"
#include "stations/station_file.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include <vector>

namespace {

// Qt's own options (QGuiApplication, QApplication, X11), which QApplication takes out of the
// arguments itself; ours must let them through rather than call them unknown.
constexpr const char* kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme",
    "plugin",      "qmljsdebugger",      "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",
    "display",     "geometry",           "style",
    "stylesheet",
};
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount"};

QString SpeedList() {
    QStringList speeds;
    for (int index = 0; index < kBaudCount; ++index) {
        speeds << QString::number(BaudForIndex(index));
    }
    return speeds.join(QStringLiteral(", "));
}

QString KnownRadioNames() {
    QStringList names;
    for (const RadioModel& model : RadioModels()) {
        names << QString::fromLatin1(model.name.data(), static_cast<qsizetype>(model.name.size()));
    }
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

// One or two hexadecimal digits, with or without 0x before them.
std::optional<int> HexAddress(const QString& value) {
    QString digits = value;
    if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
    }
    bool isNumber = false;
    const int address = digits.toInt(&isNumber, 16);
    if (!isNumber || digits.isEmpty() || digits.size() > 2 || digits.startsWith(QLatin1Char('-')) ||
        digits.startsWith(QLatin1Char('+'))) {
        return std::nullopt;
    }
    return address;
}

QString RowText(const RadioModel& model) {
    return QString::fromLatin1(model.row.data(), static_cast<qsizetype>(model.row.size()));
}

// The "radio" entry's text for an address or a model name: the dialog's row for a radio it
// lists, the two address digits alone for any other address. Short hexadecimal values are
// addresses ("48"); names are "IC-706", "ic706" or "706".
std::optional<QString> RadioEntryFor(const QString& value) {
    if (const std::optional<int> address = HexAddress(value)) {
        const RadioModel& model = ModelForAddress(*address);
        if (model.name.empty()) {
            return QStringLiteral("%1").arg(*address, 2, 16, QLatin1Char('0')).toUpper();
        }
        return RowText(model);
    }
    if (const RadioModel* model = FindModelByName(value.toStdString())) {
        return RowText(*model);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> SpeedFor(const QString& value) {
    bool isNumber = false;
    const uint baud = value.toUInt(&isNumber);
    for (int index = 0; isNumber && index < kBaudCount; ++index) {
        if (BaudForIndex(index) == baud) {
            return baud;
        }
    }
    return std::nullopt;
}

// Each reads the value of one option into the run's options, or says what is wrong with it.
QString ReadDevice(const QString& value, RunOptions& run) {
    if (value.isEmpty()) {
        return QStringLiteral("--device needs a device path, e.g. /dev/ttyUSB0.");
    }
    run.connection.device = QFile::encodeName(value).toStdString();
    return {};
}

QString ReadRadio(const QString& value, RunOptions& run) {
    if (const std::optional<int> address = HexAddress(value);
        address && !IsRadioAddress(*address)) {
        return QStringLiteral("--radio '%1' is an address no radio has: 00 calls every radio, E0 "
                              "is the controller's own and FD to FF are the frame's marks.")
            .arg(value);
    }
    const std::optional<QString> entry = RadioEntryFor(value);
    if (!entry) {
        return QStringLiteral("--radio '%1' is neither a known radio (%2) nor a CI-V address in "
                              "hexadecimal (01 to FC).")
            .arg(value, KnownRadioNames());
    }
    run.connection.radio = entry->toLatin1().toStdString();
    return {};
}

QString ReadBaud(const QString& value, RunOptions& run) {
    run.connection.baud = SpeedFor(value);
    if (!run.connection.baud) {
        return QStringLiteral("--baud '%1' is not one of the line speeds %2.")
            .arg(value, SpeedList());
    }
    return {};
}

QString ReadStations(const QString& value, RunOptions& run) {
    if (value.isEmpty()) {
        return QStringLiteral("--stations needs a file name.");
    }
    run.stationFile = QFile::encodeName(value).toStdString();
    return {};
}

QString ReadRigctl(const QString& value, RunOptions& run) {
    if (value == QLatin1String("on") || value == QLatin1String("off")) {
        run.rigctlServer = value == QLatin1String("on");
        return {};
    }
    return QStringLiteral("--rigctl '%1' is neither on nor off.").arg(value);
}

QString ReadRigctlPort(const QString& value, RunOptions& run) {
    bool isNumber = false;
    const int port = value.toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535 || value.startsWith(QLatin1Char('+'))) {
        return QStringLiteral("--rigctl-port '%1' is not a port number from 1 to 65535.")
            .arg(value);
    }
    run.rigctlPort = port;
    return {};
}

QString ReadMemoriesExport(const QString& value, RunOptions& run) {
    if (value.isEmpty())
        return QStringLiteral("--memories-export needs a file name.");
    run.memoriesExport = value;
    return {};
}

QString ReadMemoriesImport(const QString& value, RunOptions& run) {
    if (value.isEmpty())
        return QStringLiteral("--memories-import needs a file name.");
    run.memoriesImport = value;
    return {};
}

struct ValueOption {
    QCommandLineOption option;
    QString (*read)(const QString& value, RunOptions& run);
};

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the program's version and exits.")};
    QCommandLineOption rigctlSecret{
        QStringLiteral("rigctl-secret"),
        QStringLiteral("Shows the secret that rigctl clients log in with (\\password), made "
                       "from the saved rigctlPassword, and exits.")};
    QCommandLineOption memoriesYes{
        QStringLiteral("yes"),
        QStringLiteral("With --memories-import: writes the changes it lists (after the backup).")};
    std::vector<ValueOption> values{
        {{QStringLiteral("device"),
          QStringLiteral("Serial device to open instead of the saved port's, e.g. /dev/ttyUSB0."),
          QStringLiteral("path")},
         ReadDevice},
        {{QStringLiteral("radio"),
          QStringLiteral("Radio: a model name such as IC-7300, or its CI-V address in "
                         "hexadecimal (94 or 0x94)."),
          QStringLiteral("radio")},
         ReadRadio},
        {{QStringLiteral("baud"), QStringLiteral("Line speed in baud: %1.").arg(SpeedList()),
          QStringLiteral("speed")},
         ReadBaud},
        {{QStringLiteral("stations"),
          QStringLiteral("Station list file (default: %1 in the working folder).")
              .arg(QLatin1String(kStationFileName)),
          QStringLiteral("file")},
         ReadStations},
        {{QStringLiteral("rigctl"),
          QStringLiteral("The network server for other programs (Hamlib's rigctld "
                         "protocol): on or off. On by default, for this computer only "
                         "(127.0.0.1); to open it to the LAN set rigctlAddress and, to "
                         "let in only your own network, rigctlAllow (e.g. 192.168.1.0/24)."),
          QStringLiteral("on|off")},
         ReadRigctl},
        {{QStringLiteral("rigctl-port"),
          QStringLiteral("The network server's TCP port (without it: the saved one, or %1).")
              .arg(kDefaultServerPort),
          QStringLiteral("port")},
         ReadRigctlPort},
        {{QStringLiteral("memories-export"),
          QStringLiteral("Reads every memory channel of the radio (IC-7300, IC-7610), writes "
                         "them to the file as CHIRP CSV and exits, without the window. Exit "
                         "status 0 when every channel was read."),
          QStringLiteral("file.csv")},
         ReadMemoriesExport},
        {{QStringLiteral("memories-import"),
          QStringLiteral("Lists what the CHIRP CSV file would change in the radio's memory "
                         "channels, and the rows that do not fit; with --yes writes the changes, "
                         "after a backup beside the station file. Exit status 0 when every row "
                         "fits and every change was written (or, without --yes, read)."),
          QStringLiteral("file.csv")},
         ReadMemoriesImport},
    };
    std::vector<QCommandLineOption> qtOptions;

    Options() {
        for (const char* name : kQtValueOptions) {
            qtOptions.emplace_back(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        }
        for (const char* name : kQtFlagOptions) {
            qtOptions.emplace_back(QString::fromLatin1(name), QString());
        }
        for (QCommandLineOption& option : qtOptions) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
    }

    void AddTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription(
            QStringLiteral("Control panel for Icom transceivers over the CI-V serial line.\n"
                           "The values given here hold for this run only; the saved settings "
                           "stay as they are.\n"
                           "Qt's own options are taken as well, e.g. -platform vnc."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, rigctlSecret, memoriesYes});
        for (const ValueOption& value : values) {
            parser.addOption(value.option);
        }
        for (const QCommandLineOption& option : qtOptions) {
            parser.addOption(option);
        }
    }
};

// A speed above what the radio named takes; empty when it is within, or either is not given.
QString SpeedAboveTheRadio(const ConnectionOverrides& connection) {
    if (!connection.radio || !connection.baud) {
        return {};
    }
    const RadioModel& model = ModelForAddress(ParseRadioAddress(*connection.radio));
    if (model.name.empty() || *connection.baud <= model.topBaud) {
        return {};
    }
    return QStringLiteral("--baud '%1' is above the %2's top line speed, %3 baud.")
        .arg(*connection.baud)
        .arg(QString::fromLatin1(model.name.data(), static_cast<qsizetype>(model.name.size())))
        .arg(model.topBaud);
}

ParsedCommandLine Failure(const QString& error) {
    ParsedCommandLine result;
    result.action = CommandLineAction::Fail;
    result.error = error;
    return result;
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    const Options options;
    QCommandLineParser parser;
    options.AddTo(parser);
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    if (parser.isSet(options.help)) {
        return {CommandLineAction::ShowHelp, {}, {}};
    }
    if (parser.isSet(options.version)) {
        return {CommandLineAction::ShowVersion, {}, {}};
    }
    if (parser.isSet(options.rigctlSecret)) {
        return {CommandLineAction::ShowRigctlSecret, {}, {}};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Failure(QStringLiteral("Unexpected argument '%1': the program takes options only.")
                           .arg(parser.positionalArguments().first()));
    }

    ParsedCommandLine result;
    for (const ValueOption& value : options.values) {
        const QStringList given = parser.values(value.option);
        // A value given twice is a mistake rather than a choice of the last one.
        if (given.size() > 1) {
            return Failure(
                QStringLiteral("--%1 is given more than once.").arg(value.option.names().first()));
        }
        if (given.size() == 1) {
            if (const QString error = value.read(given.first(), result.options); !error.isEmpty()) {
                return Failure(error);
            }
        }
    }
    if (const QString error = SpeedAboveTheRadio(result.options.connection); !error.isEmpty()) {
        return Failure(error);
    }
    result.options.memoriesYes = parser.isSet(options.memoriesYes);
    if (result.options.memoriesExport && result.options.memoriesImport) {
        return Failure(QStringLiteral("--memories-export and --memories-import are one run each."));
    }
    if (result.options.memoriesYes && !result.options.memoriesImport) {
        return Failure(QStringLiteral("--yes goes with --memories-import."));
    }
    if (result.options.memoriesExport || result.options.memoriesImport) {
        result.action = CommandLineAction::Memories;
    }
    return result;
}

QString RigctlSecretLine(QString& why) {
    const std::string secret = SecretOfSettings(ReadServerSettings(), why);
    return secret.empty() ? QString() : QString::fromStdString(secret) + QLatin1Char('\n');
}

ServerSettings WithRunOptions(ServerSettings saved, const RunOptions& options) {
    saved.enabled = options.rigctlServer.value_or(saved.enabled);
    saved.port = options.rigctlPort.value_or(saved.port);
    return saved;
}

QString CommandLineHelp() {
    const Options options;
    QCommandLineParser parser;
    options.AddTo(parser);
    // Qt names the program after the running executable, or not at all before QApplication.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: orvex3 [options]"));
    return text;
}

QString VersionLine() {
    return QStringLiteral("orvex3 " ORVEX_VERSION);
}
