// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/sim_options.h"

#include "tools/civ-sim/civ_frame.h"
#include "tools/civ-sim/radio_model.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace civsim {

namespace {

template <typename T> bool parseNumber(std::string_view text, T& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The controller's address, the broadcast address and the frame bytes cannot be a radio's.
bool isRadioAddress(unsigned value) {
    return value != kBroadcastAddress && value != kControllerAddress && value < 0xFC;
}

} // namespace

std::optional<SimOptions> parseOptions(int argc, char** argv, std::string& error) {
    SimOptions options;
    options.model = &defaultRadioModel();
    std::optional<std::uint8_t> address;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--list-models") {
            options.listModels = true;
        } else if (arg == "--no-echo") {
            options.echo = false;
        } else if (arg == "--refuse-ptt") {
            options.refusePtt = true;
        } else if (arg == "--quit-on-eof") {
            options.quitOnEof = true;
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg == "--model") {
            if (!value(text))
                return std::nullopt;
            options.model = findRadioModel(text);
            if (!options.model) {
                error = "unknown radio model '" + std::string(text) + "' (see --list-models)";
                return std::nullopt;
            }
        } else if (arg == "--address") {
            if (!value(text))
                return std::nullopt;
            if (text.starts_with("0x") || text.starts_with("0X"))
                text.remove_prefix(2);
            unsigned parsed = 0;
            if (text.size() > 2 || !parseNumber(text, parsed, 16) || !isRadioAddress(parsed)) {
                error = "--address takes a radio's CI-V address in hexadecimal, 01 to FB but not "
                        "E0, not '" +
                        std::string(argv[i]) + "'";
                return std::nullopt;
            }
            address = static_cast<std::uint8_t>(parsed);
        } else if (arg == "--transceive") {
            if (!value(text))
                return std::nullopt;
            if (text != "on" && text != "off") {
                error = "--transceive takes on or off, not '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.transceive = text == "on";
        } else if (arg == "--reply-ms") {
            if (!value(text))
                return std::nullopt;
            if (!parseNumber(text, options.replyMs) || options.replyMs < 0 ||
                options.replyMs > 60'000) {
                error = "--reply-ms takes a whole number of milliseconds, 0 to 60000, not '" +
                        std::string(text) + "'";
                return std::nullopt;
            }
        } else if (arg == "--baud") {
            if (!value(text))
                return std::nullopt;
            if (!parseNumber(text, options.baud) || options.baud < 50 || options.baud > 4'000'000) {
                error =
                    "--baud takes a line speed of 50 to 4000000, not '" + std::string(text) + "'";
                return std::nullopt;
            }
        } else if (arg == "--log") {
            if (!value(text))
                return std::nullopt;
            options.logPath = text;
        } else if (arg == "--link") {
            if (!value(text))
                return std::nullopt;
            options.linkPath = text;
        } else {
            error = "unknown argument '" + std::string(arg) + "' (see --help)";
            return std::nullopt;
        }
        if (!error.empty())
            return std::nullopt;
    }
    options.address = address.value_or(options.model->address);
    return options;
}

std::string usageText() {
    return "usage: civ-sim [options]\n"
           "A CI-V radio on a pseudo-terminal. Prints the device to open on its first line,\n"
           "then takes operator commands on standard input (type help); a terminal only\n"
           "while it is in the foreground.\n"
           "  --model NAME     radio model, IC-706 (default) or another of --list-models\n"
           "  --address HEX    CI-V address instead of the model's own\n"
           "  --no-echo        do not send back the bytes received (no bus echo)\n"
           "  --transceive on|off  report dial and mode changes by itself (default on)\n"
           "  --refuse-ptt     refuse to transmit when keyed over CI-V (1C 00 01 gets FA)\n"
           "  --reply-ms N     wait N ms before each answer (default 5)\n"
           "  --baud N         send at N baud, 10 bits a byte (default: as fast as possible)\n"
           "  --log FILE       write the wire log there; - is standard error (default: none)\n"
           "  --link PATH      also make a symbolic link to the device at PATH\n"
           "  --quit-on-eof    quit when standard input ends (default: keep running)\n"
           "  --console        read a terminal even from the background (it may stop it)\n"
           "  --list-models    list the radio models, their addresses and ranges\n"
           "  --help           show this text\n";
}

std::string modelListText() {
    std::string text;
    for (const RadioModel& model : radioModels()) {
        char head[32];
        std::snprintf(head, sizeof head, "%02X  %-13s ", model.address,
                      std::string(model.name).c_str());
        text += head + model.rangeText() +
                (model.frequencyBytes == 4 ? "  (4 frequency bytes, no filter byte)" : "") + "\n";
    }
    return text;
}

} // namespace civsim
