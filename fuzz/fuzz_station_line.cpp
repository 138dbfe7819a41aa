// SPDX-License-Identifier: GPL-3.0-or-later
// The station line reader on any line, and a line built from arbitrary fields read back.
#include "fuzz/fuzz_require.h"
#include "stations/station_line.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void CheckReading(std::string_view line) {
    const StationLineFields fields = ReadStationLine(line);
    FuzzRequire(fields.modeIndex == ModeIndexForChar(fields.modeChar), "mode from column 29");
    FuzzRequire(fields.modeIndex >= -1 && fields.modeIndex <= 6, "a mode index or none");
    if (line.size() <= 29)
        FuzzRequire(fields.modeChar == '\0', "a short line has no mode");
}

bool IsPlainNumber(std::string_view text) {
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1;
}

// Input: mode index byte, narrow byte, four offset bytes, name length byte, the name, the
// typed frequency text.
void CheckBuiltLine(const std::uint8_t* data, std::size_t size) {
    if (size < 7)
        return;
    const int modeIndex = data[0] % 8; // 7: no mode chosen
    const bool narrow = (data[1] & 1) != 0;
    std::int32_t offset = 0;
    std::memcpy(&offset, data + 2, sizeof offset);
    const std::string_view rest(reinterpret_cast<const char*>(data + 7), size - 7);
    const std::string_view name = rest.substr(0, data[6] % 24);
    const std::string_view typed = rest.substr(name.size());

    const std::string line =
        BuildStationLine(name, typed, ModeText(modeIndex), NarrowText(narrow), offset);
    CheckReading(line);
    const std::string field = FormatFrequencyField(typed);
    if (field.size() != kFrequencyFieldWidth)
        return; // a longer field moves the later columns
    const StationLineFields fields = ReadStationLine(line);
    if (modeIndex == 7) {
        FuzzRequire(fields.modeIndex == -1, "no mode field reads as no mode");
        return;
    }
    FuzzRequire(fields.modeIndex == modeIndex, "the mode reads back");
    FuzzRequire(fields.narrow == narrow, "the narrow mark reads back");
    if (OffsetFitsStationLine(offset))
        FuzzRequire(fields.offsetKHz == offset, "an offset of up to seven characters reads back");
    // The last column of the field is not read; a number that leaves it blank reads back whole.
    if (IsPlainNumber(typed) && field.back() == ' ')
        FuzzRequire(fields.frequencyMHz == std::strtod(std::string(typed).c_str(), nullptr),
                    "the frequency reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckReading(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckBuiltLine(data, size);
    return 0;
}
