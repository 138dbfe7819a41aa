// SPDX-License-Identifier: GPL-3.0-or-later
// The saved "radio" text read as a CI-V address, whatever the settings store holds.
#include "fuzz/fuzz_require.h"
#include "radio/connection.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int address = ParseRadioAddress(text);
    FuzzRequire(address >= 0 && address <= 0xFF, "an address fits one byte");
    if (size >= 2 && std::isxdigit(data[0]) && std::isxdigit(data[1])) {
        FuzzRequire(address == std::stoi(std::string(text.substr(0, 2)), nullptr, 16),
                    "two hexadecimal digits read as one byte");
    }
    return 0;
}
