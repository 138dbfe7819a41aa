// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_line.h"

#include "radio/modes.h"

#include <array>
#include <charconv>
#include <system_error>

namespace {

// Builds and reads station lines, whose fields are found by fixed column and not by separators.
// BuildStationLine pads the name and the frequency to their widths and appends mode, narrow mark,
// offset and tail; ReadStationLine takes the fields back from the columns below. A change to the
// width of one field moves those after it, so both sides have to change together.
constexpr std::size_t kFrequencyColumn = 17;
constexpr std::size_t kFrequencyReadWidth = 11;
constexpr std::size_t kModeColumn = 29;
constexpr std::size_t kNarrowColumn = 33;
constexpr std::size_t kOffsetColumn = 35;
constexpr std::size_t kPointPosition = 3;
constexpr std::size_t kMinDigitsLength = 9;

std::string_view Columns(std::string_view line, std::size_t first, std::size_t width) {
    // A line that ends before the field gives an empty text; substr would throw for a start beyond
    // the end.
    if (first >= line.size())
        return {};
    return line.substr(first, width);
}

// Skips whitespace as the C conversions do, then one optional sign. False when what follows
// cannot start a number by the sign rule (a second sign).
bool TakeSign(std::string_view& text, bool& negative) {
    const auto start = text.find_first_not_of(" \t\n\v\f\r");
    text = start == std::string_view::npos ? std::string_view{} : text.substr(start);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign itself but no plus sign. The sign is therefore removed here,
    // and a second one refused, or "+-5" would be read as -5.
    return text.empty() || (text.front() != '+' && text.front() != '-');
}

// The standard text-to-double reading of the leading number, independent of the locale.
double LeadingDouble(std::string_view text) {
    // from_chars stops at the first character that is not part of the number, so blanks after it
    // do no harm. Text without a number, or a number out of range, gives 0.
    bool negative = false;
    double value = 0.0;
    if (!TakeSign(text, negative) ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{})
        return 0.0;
    return negative ? -value : value;
}

// The standard text-to-integer reading: optional sign, then decimal digits as far as they go.
int LeadingInt(std::string_view text) {
    bool negative = false;
    int value = 0;
    if (!TakeSign(text, negative) ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{})
        return 0;
    return negative ? -value : value;
}

} // namespace

// Lines up the decimal point at index 3 and fills with zeros to nine characters, then with blanks
// to the field width: "7.1" becomes "  7.10000" and "14.074" becomes " 14.07400". A whole number
// gets its point first, so "7" becomes "  7.00000".
std::string FormatFrequencyField(std::string_view typed) {
    std::string field(typed);
    if (field.find('.') == std::string::npos)
        field += '.';
    const std::size_t point = field.find('.');
    if (point < kPointPosition)
        field.insert(0, kPointPosition - point, ' ');
    if (field.size() < kMinDigitsLength)
        field.append(kMinDigitsLength - field.size(), '0');
    // Leading zeros become blanks and the width stays the same: "007.1", by now "007.10000", ends
    // as "  7.10000".
    for (char& c : field) {
        if (c != '0')
            break;
        c = ' ';
    }
    if (field.size() < kFrequencyFieldWidth)
        field.append(kFrequencyFieldWidth - field.size(), ' ');
    return field;
}

std::string ModeText(int modeIndex) {
    const ModeRow* mode = ModeAt(modeIndex);
    return mode != nullptr ? std::string(mode->stationText) : std::string();
}

std::string NarrowText(bool narrow) {
    // Both texts are two characters wide, which takes the line from the narrow column 33 to the
    // offset column 35.
    return narrow ? "N " : "  ";
}

std::string OffsetText(int offsetKHz) {
    return offsetKHz == 0 ? std::string{} : std::to_string(offsetKHz);
}

bool OffsetFitsStationLine(int offsetKHz) {
    // The minus sign counts as well: -600 needs four characters.
    return OffsetText(offsetKHz).size() <= kOffsetTextMax;
}

std::string BuildStationLine(std::string_view name, std::string_view frequencyText,
                             std::string_view modeText, std::string_view narrowText,
                             int offsetKHz) {
    // Column 17 must stay a space: the frequency is read from there.
    std::string line(name.substr(0, kStationNameMax));
    // The subtraction is unsigned, so kStationNameMax must not exceed kNameFieldWidth, or the
    // padding length would wrap to a huge number.
    line.append(kNameFieldWidth - line.size(), ' ');
    line += FormatFrequencyField(frequencyText);
    line += modeText;
    line += narrowText;
    line += OffsetText(offsetKHz);
    line += kStationLineTail;
    return line;
}

int ModeIndexForChar(char modeChar) {
    return ModeIndexForStationChar(modeChar);
}

StationLineFields ReadStationLine(std::string_view line) {
    StationLineFields fields;
    // Reads columns 17 to 27, which ends before the mode in column 29.
    fields.frequencyMHz = LeadingDouble(Columns(line, kFrequencyColumn, kFrequencyReadWidth));
    // A line too short to reach the mode column leaves modeChar at its default, and the mode index
    // is looked up from that.
    if (kModeColumn < line.size())
        fields.modeChar = line[kModeColumn];
    fields.modeIndex = ModeIndexForChar(fields.modeChar);
    fields.narrow = kNarrowColumn < line.size() && line[kNarrowColumn] == 'N';
    fields.offsetKHz = LeadingInt(Columns(line, kOffsetColumn, kOffsetTextMax));
    return fields;
}
