// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/memory_record.h"

#include <QString>

#include <optional>
#include <vector>

class MemoryBook;
struct MemoryLayout;
struct RadioModel;

// CHIRP's generic CSV file of memory channels, the columns as CHIRP writes them:
//   Location   the channel: 1 to 99, then 100 and 101 for the scan edges P1 and P2
//   Name, Frequency (MHz), Duplex ("", "+", "-", "split"), Offset (MHz; the transmit frequency
//   for split), Tone ("", "Tone", "TSQL"), rToneFreq, cToneFreq, Mode (LSB, USB, AM, CW, CWR,
//   RTTY, RTTYR, FM, NFM, DIG), Comment, and the columns these radios have no use for (DTCS,
//   cross mode, step, skip, power, the D-STAR calls), written with CHIRP's defaults.
// What CHIRP has no column for (the filter other than FM's narrow one, data mode, the select
// group) goes in the Comment as "FIL2 D1 SEL1", so that a file written here reads back whole.

// Every channel of the book that holds something, lowest first: with the edits, or only what
// the radio held as read (a backup).
enum class ChirpContents { Edited, AsRead };
QString WriteChirpCsv(const MemoryBook& book, ChirpContents contents = ChirpContents::Edited);

struct ChirpMisfit {
    int line = 0;     // the file's line, the header being 1
    QString location; // the Location column as it stands
    QString reason;
};

struct ChirpImport {
    // The channels the file fills, in its order; only rows that fit the radio.
    std::vector<std::pair<int, MemoryChannel>> channels;
    // The rows that do not fit (range, name, mode, tone, location) and why.
    std::vector<ChirpMisfit> misfits;
    // Why the file could not be read at all (no Location or Frequency column); empty when it was.
    QString failure;
};

ChirpImport ReadChirpCsv(const QString& text, const MemoryLayout& layout, const RadioModel& model);
