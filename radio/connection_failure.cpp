// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/connection_failure.h"

#include "platform/port_diagnosis.h"
#include "radio/civ_commands.h"
#include "radio/civ_frame.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// After the requests have gone out: long enough for a slow radio to turn round and answer.
constexpr std::chrono::milliseconds kAnswerWait{400};

std::string Hex(int address) {
    std::array<char, 3> text{};
    std::snprintf(text.data(), text.size(), "%02X", address & 0xFF);
    return text.data();
}

// "48 (IC-706)", or "5A" for an address the model table has no radio at.
std::string AddressText(int address) {
    const RadioModel& model = ModelForAddress(address);
    return Hex(address) + (model.name.empty() ? "" : " (" + std::string(model.name) + ")");
}

// Asks the radio at each address of the model table (but the link's own) for its mode, all at
// once, and reads what comes back: the first to answer is the radio on the line. A broadcast
// (to 00) would be one frame, but not every radio answers one.
std::optional<int> AskWhoAnswers(RadioLink& link) {
    Port& port = *link.port();
    std::size_t sent = 0;
    for (const RadioModel& model : RadioModels()) {
        if (model.address != link.address()) {
            const CivFrame request =
                BuildCivFrame(static_cast<std::uint8_t>(model.address), {kCmdReadMode});
            link.write(request);
            sent += static_cast<std::size_t>(request.length);
        }
    }
    // The requests take their time on a slow line (and come back as the echo), ten bits a byte.
    const auto onTheLine = std::chrono::milliseconds(
        link.baud() == 0 ? 0 : static_cast<long long>(sent) * 10 * 1000 / link.baud());
    std::vector<unsigned char> bytes(2 * sent + 64);
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + onTheLine + kAnswerWait;
    while (got < bytes.size() && std::chrono::steady_clock::now() < deadline) {
        const int n = port.read(bytes.data() + got, static_cast<int>(bytes.size() - got));
        got += static_cast<std::size_t>(std::max(n, 0));
        if (const auto address = AnsweringAddress(std::span(bytes.data(), got))) {
            return address;
        }
    }
    return std::nullopt;
}

std::string NoAnswer(RadioLink& link) {
    std::string text = "No radio answered at address " + AddressText(link.address()) + " at " +
                       std::to_string(link.baud()) + " baud on " + link.portLabel() + ".";
    const std::optional<int> other = AskWhoAnswers(link);
    if (other && *other != link.address()) {
        return text + " A radio at address " + AddressText(*other) +
               " did answer: choose that radio (or set the radio's CI-V address to " +
               Hex(link.address()) + ").";
    }
    return text + " Check that the radio is on, that its CI-V address and baud rate (in its "
                  "menu) are these, and that the cable is in the radio's CI-V or USB socket.";
}

} // namespace

std::optional<int> AnsweringAddress(std::span<const unsigned char> bytes) {
    for (std::size_t at = 0; at + 5 <= bytes.size(); ++at) {
        if (bytes[at] == kPreamble && bytes[at + 1] == kPreamble &&
            bytes[at + 2] == kControllerAddress && bytes[at + 3] != kControllerAddress &&
            bytes[at + 3] != kPreamble && bytes[at + 4] == kCmdReadMode) {
            return bytes[at + 3];
        }
    }
    return std::nullopt;
}

std::string ExplainConnectionFailure(RadioLink& link) {
    Port* port = link.port();
    if (port == nullptr) {
        return "No serial port is chosen yet: choose the one the radio's cable is on.";
    }
    if (!port->isOpen()) {
        const int error = port->lastErrorCode();
        if (error == 0) {
            return link.problem();
        }
        return ExplainOpenFailure(port->device(), error, GatherPortFacts(port->device(), error));
    }
    return NoAnswer(link);
}
