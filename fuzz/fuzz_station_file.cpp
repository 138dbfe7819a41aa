// SPDX-License-Identifier: GPL-3.0-or-later
// LoadStationFile on arbitrary file contents: every line long enough becomes an entry, in
// sorted order, each entry reads as a station line, and a save and a reload give the same list.
#include "fuzz/fuzz_require.h"
#include "stations/memory_station_list.h"
#include "stations/station_file.h"
#include "stations/station_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// One directory and one file path serve the whole process: LLVMFuzzerInitialize sets both globals
// before the first input, and each input then overwrites the same file. The list loaded from it is
// compared with a second reading made here from the raw bytes, where LinesOf cuts the lines and
// ExpectedEntries keeps and sorts them. The save goes to the same path, so the reload reads what
// SaveStationFile wrote and not the input.
std::filesystem::path g_directory;
std::string g_path;

// Runs as an exit handler, so it takes the error_code overload: a failed removal is ignored
// instead of throwing while the process ends.
void RemoveDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(g_directory, ignored);
}

void WriteFile(const std::uint8_t* data, std::size_t size) {
    // Binary keeps the input's bytes as they are, and trunc removes the tail of a longer earlier
    // input.
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FuzzRequire(out.good(), "the test file is written");
}

// The file's lines without their line breaks: LF, or CR LF.
std::vector<std::string> LinesOf(std::string_view content) {
    std::vector<std::string> lines;
    // A final LF adds no empty line, but a blank line in the middle counts: "a\n\nb\n" gives "a",
    // "" and "b".
    while (!content.empty()) {
        const auto end = content.find('\n');
        std::string line(content.substr(0, end));
        if (end == std::string_view::npos) {
            content = {};
        } else {
            content.remove_prefix(end + 1);
            // Only a CR right before an LF belongs to the line break: "ab\r\ncd\r" gives "ab" and
            // "cd\r".
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Equal lines stay in file order, as the list keeps them.
std::vector<std::string> ExpectedEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        if (line.size() >= kMinStationLineLength)
            entries.push_back(line);
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const std::string& a, const std::string& b) { return StationLineLess(a, b); });
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // tmpfs where there is one: a save flushes to disk, which a real disk makes slow.
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0)
        base = "/dev/shm";
    std::string pattern = (base / "orvex-fuzz-stations-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real directory
    // afterwards.
    FuzzRequire(::mkdtemp(pattern.data()) != nullptr, "a directory for the test file");
    g_directory = pattern;
    g_path = (g_directory / "freqs.txt").string();
    std::atexit(RemoveDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFile(data, size);
    MemoryStationList list;
    const StationFileResult loaded = LoadStationFile(list, g_path);
    if (size > kMaxStationFileBytes) {
        FuzzRequire(!loaded.ok && list.GetCount() == 0, "a file too large is refused whole");
        return 0;
    }
    FuzzRequire(loaded.ok && loaded.reason.empty() && !loaded.missing, "a small file loads");
    FuzzRequire(loaded.stations == list.GetCount(), "every station counted is in the list");

    const std::vector<std::string> lines =
        LinesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    // Blank lines count here too, since LinesOf keeps them.
    FuzzRequire(static_cast<std::size_t>(loaded.stations + loaded.dropped) == lines.size(),
                "every line is either an entry or dropped");
    FuzzRequire(list.lines() == ExpectedEntries(lines),
                "each line long enough is an entry, byte for byte, in sorted order");

    for (int i = 0; i < list.GetCount(); ++i) {
        const std::string entry = list.GetText(i);
        FuzzRequire(entry.size() >= kMinStationLineLength, "entries are long enough");
        FuzzRequire(entry.find('\n') == std::string::npos, "an entry holds one line");
        // Asks only that an entry does not sort before its predecessor, so equal neighbours pass.
        FuzzRequire(i == 0 || !StationLineLess(entry, list.GetText(i - 1)), "entries sorted");
        const StationLineFields fields = ReadStationLine(entry);
        FuzzRequire(fields.modeIndex >= -1 && fields.modeIndex <= 6, "a mode index or none");
    }

    const StationFileResult saved = SaveStationFile(list, g_path);
    FuzzRequire(saved.ok && saved.stations == list.GetCount(), "the list saves whole");
    // A fresh list, so its entries can come only from the saved file.
    MemoryStationList reloaded;
    FuzzRequire(LoadStationFile(reloaded, g_path).ok, "the saved file loads");
    FuzzRequire(reloaded.lines() == list.lines(), "a save and a reload lose nothing");
    return 0;
}
