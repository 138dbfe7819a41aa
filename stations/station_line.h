// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One station as a fixed-column line: the text of a station list entry and a line of
// "freqs.txt". Every character is one byte (ISO 8859-1), so columns are byte offsets.
//
//   0-17 name, space-filled   18-28 frequency   29-32 mode   33-34 narrow   35- offset, tail

inline constexpr std::size_t kStationNameMax = 17;
inline constexpr std::size_t kNameFieldWidth = 18;
inline constexpr std::size_t kFrequencyFieldWidth = 11;
inline constexpr std::size_t kOffsetTextMax = 7;
inline constexpr std::string_view kStationLineTail = "        ";

// The typed frequency text shaped into the frequency field: a point added when missing, the
// point moved to position 3 with leading spaces, zeros appended to nine characters, leading
// zeros blanked, spaces appended to eleven. "14.25" gives " 14.25000  ".
std::string FormatFrequencyField(std::string_view typed);

// The mode's four columns from the mode table ("USB ", "AM  "); the empty text for an index
// outside it, which leaves the line without a mode field.
std::string ModeText(int modeIndex);
// "N " for the narrow filter, two spaces otherwise.
std::string NarrowText(bool narrow);
// The offset in kHz as decimal text, nothing for 0.
std::string OffsetText(int offsetKHz);
// The offset field reads back seven characters; a longer offset text would be misread.
bool OffsetFitsStationLine(int offsetKHz);

// name (cut to 17 characters, space-filled to 18), the frequency field, mode text, narrow text,
// the offset text when not 0, and the eight-space tail.
std::string BuildStationLine(std::string_view name, std::string_view frequencyText,
                             std::string_view modeText, std::string_view narrowText, int offsetKHz);

struct StationLineFields {
    double frequencyMHz = 0.0; // columns 17-27, 0.0 when they hold no number
    char modeChar = '\0';      // column 29, '\0' when the line is shorter
    int modeIndex = -1;        // button order 0-6 for U L A F W C R, -1 for any other character
    bool narrow = false;       // "N" in column 33
    int offsetKHz = 0;         // columns 35-41, 0 when they hold no digits
};

// Reads the fixed columns, whatever the line holds; columns past its end count as empty.
StationLineFields ReadStationLine(std::string_view line);

// The mode whose station text begins with the character; -1 for any other character.
int ModeIndexForChar(char modeChar);
