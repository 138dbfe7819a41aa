// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/frame_bytes.h"
#include "bench/measurements.h"
#include "bench/window_rig.h"

#include "radio/radio_session.h"

#include "stations/station_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace {

// A frame by its command (and sub-command where it has one), and the pauses the program is
// meant to put between the frame before it and this one, summed. The first frame's pause lies
// before the sequence's first write and is not a gap.
struct ExpectedFrame {
    // Compared with the bytes right after the frame's four-byte header, so it holds neither the
    // addresses nor the data that follows. For a frame that sets a frequency it is just 05.
    std::vector<std::uint8_t> command;
    // Milliseconds before this frame. MeasurePacing sets entry i against the gap between writes
    // i-1 and i, so entry 0 reaches only the dump's design_pause_ms column.
    int pauseMs;
};

// One user action on the window and the frames it must put on the line. The list has to be
// complete and in order: MeasurePacing compares the count first, then command by command, and one
// difference drops the whole run from the gap statistics.
struct SendSequence {
    std::string name;
    // Acts on the window's controls as the user would. The frames may still be going out when it
    // returns, so the caller settles the session before counting writes.
    std::function<void(WindowRig&)> run;
    std::vector<ExpectedFrame> frames;
};

// Commands as CarriesCommand matches them: a prefix of what follows the header. 07 00 and 07 01
// need the second byte to be told apart, while 05 alone matches whatever frequency comes after it.
const std::vector<std::uint8_t> kVfoA{0x07, 0x00};
const std::vector<std::uint8_t> kVfoB{0x07, 0x01};
const std::vector<std::uint8_t> kSetFrequency{0x05};
const std::vector<std::uint8_t> kSetMode{0x06};
const std::vector<std::uint8_t> kSplitOff{0x0F, 0x00};
const std::vector<std::uint8_t> kSplitOn{0x0F, 0x01};
const std::vector<std::uint8_t> kReadFrequency{0x03};
const std::vector<std::uint8_t> kReadMode{0x04};
const std::vector<std::uint8_t> kSelectMemory{0x08};
const std::vector<std::uint8_t> kMemoryToVfo{0x0A};

constexpr const char* kTypedFrequency = "146.940000";
constexpr const char* kMemoryChannel = "5";
constexpr int kSettleMs = 250;

// A point of the window's own background, where no control lies.
QPoint BackgroundPoint(QWidget& window) {
    // Tries a grid of points three pixels apart, row by row from the top left. childAt returns
    // null where no child widget lies, and the first such point wins, so an unchanged layout gives
    // press and release the same point.
    for (int y = 2; y < window.height(); y += 3) {
        for (int x = 2; x < window.width(); x += 3) {
            if (window.childAt(x, y) == nullptr) {
                return {x, y};
            }
        }
    }
    // Reached when the grid finds no free point, as in a window less than three pixels high or
    // wide.
    return {1, 1};
}

void ShowTypedFrequency(COrvex3Dlg& w) {
    w.m_edtFrequency.setText(QString::fromLatin1(kTypedFrequency));
}

// The order of the list matters, because the window keeps its state from one sequence to the next.
// The two SatTrack entries click the same check box and expect it off before the first, and each
// hold press must come before its release. The index in this list is also what SequenceRun stores
// and what orders the result rows.
std::vector<SendSequence> WindowSequences() {
    return {
        {"-600",
         [](WindowRig& rig) {
             ShowTypedFrequency(rig.window());
             rig.window().m_rbMinus600.click();
         },
         {{kVfoB, 20},
          {kSetFrequency, 20},
          {kSetMode, 60},
          {kVfoA, 20},
          {kSplitOff, 40},
          {kSplitOn, 40},
          {kVfoB, 20},
          {kSetFrequency, 20},
          {kSetMode, 60},
          {kVfoA, 20}}},
        {"typed frequency with -600",
         [](WindowRig& rig) {
             ShowTypedFrequency(rig.window());
             // With both flags clear OnOK acts on the typed frequency; the memory recall below
             // sets memEditActive to send the same call down the other path.
             rig.window().operatingState().listActive = false;
             rig.window().operatingState().memEditActive = false;
             rig.window().OnOK();
         },
         {{kSplitOn, 0},
          {kSetFrequency, 20},
          {kVfoB, 20},
          {kSetFrequency, 20},
          {kSetMode, 60},
          {kVfoA, 20}}},
        {"SatTrack on",
         [](WindowRig& rig) { rig.window().m_chkSatTrack.click(); },
         {{kSplitOff, 20},
          {kVfoB, 20},
          {kReadFrequency, 40},
          {kReadMode, 100},
          {kVfoA, 20},
          {kReadFrequency, 40},
          {kReadMode, 100}}},
        {"SatTrack off",
         [](WindowRig& rig) { rig.window().m_chkSatTrack.click(); },
         {{kSplitOn, 20}}},
        {"memory recall (Enter)",
         [](WindowRig& rig) {
             rig.window().m_edtMemory.setText(QString::fromLatin1(kMemoryChannel));
             rig.window().operatingState().listActive = false;
             rig.window().operatingState().memEditActive = true;
             rig.window().OnOK();
             // Cleared again so that the flag does not carry over into the sequences that follow.
             rig.window().operatingState().memEditActive = false;
         },
         {{kSplitOn, 0},
          {kSelectMemory, 0},
          {kMemoryToVfo, 100},
          {kReadFrequency, 100},
          {kReadMode, 100}}},
        {"station tune (FM, -600)",
         [](WindowRig& rig) {
             // MeasurePacing gives the rig a single station line, with mode 3 and a shift of -600,
             // so row 0 is that station and the expected frames depend on it.
             rig.window().m_lstStations.setCurrentRow(0);
             rig.window().TuneSelectedStation();
         },
         {{kSetFrequency, 20},
          {kSetMode, 100},
          {kSetMode, 120},
          {kReadFrequency, 0},
          {kReadMode, 100},
          {kVfoB, 20},
          {kSetFrequency, 20},
          {kSetMode, 60},
          {kVfoA, 20},
          {kSplitOn, 40}}},
        {"hold press (window)",
         [](WindowRig& rig) {
             // Press and release are separate sequences so that the frames of each are counted on
             // their own. The button stays down between the two runs.
             RightButton(rig.window(), BackgroundPoint(rig.window()), QEvent::MouseButtonPress);
         },
         {{kVfoB, 20}, {kReadFrequency, 40}, {kReadMode, 100}}},
        {"hold release (window)",
         [](WindowRig& rig) {
             RightButton(rig.window(), BackgroundPoint(rig.window()), QEvent::MouseButtonRelease);
         },
         {{kVfoA, 20}, {kReadFrequency, 40}, {kReadMode, 100}}},
        {"hold press (control)",
         [](WindowRig& rig) {
             // The same gesture on a control instead of the background. Here the frequency and
             // mode reads are expected twice, the second pair starting with no pause after the
             // first.
             QWidget& vfo = rig.window().m_btnVfo;
             RightButton(vfo, vfo.rect().center(), QEvent::MouseButtonPress);
         },
         {{kVfoB, 20},
          {kReadFrequency, 40},
          {kReadMode, 100},
          {kReadFrequency, 0},
          {kReadMode, 100}}},
        {"hold release (control)",
         [](WindowRig& rig) {
             QWidget& vfo = rig.window().m_btnVfo;
             RightButton(vfo, vfo.rect().center(), QEvent::MouseButtonRelease);
         },
         {{kVfoA, 20},
          {kReadFrequency, 40},
          {kReadMode, 100},
          {kReadFrequency, 0},
          {kReadMode, 100}}},
    };
}

bool CarriesCommand(const std::vector<std::uint8_t>& frame,
                    const std::vector<std::uint8_t>& command) {
    // FE FE to from, then the command; the frame ends in FD.
    constexpr std::size_t kCommandAt = 4;
    // The strict comparison leaves room for at least one byte after the command, the closing FD.
    // For 07 01 the frame needs 7 bytes, as in FE FE 48 E0 07 01 FD. It is tested first, so
    // std::equal cannot read past a short frame.
    return frame.size() > kCommandAt + command.size() &&
           std::equal(command.begin(), command.end(), frame.begin() + kCommandAt);
}

// The writes of one run of a sequence: [first, last) in the port's write list.
struct SequenceRun {
    // Index into the list from WindowSequences.
    std::size_t sequence;
    std::size_t first;
    // One past the run's last write, so a run that sent nothing has first equal to last.
    std::size_t last;
};

// Turns a sequence name into part of a row key: letters and digits in lower case, any run of other
// characters as one underscore, none at either end. "typed frequency with -600" becomes
// typed_frequency_with_600 and "-600" becomes 600.
std::string Slug(const std::string& name) {
    std::string slug;
    for (char c : name) {
        // The cast is needed because isalnum and tolower are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!slug.empty() && slug.back() != '_') {
            slug += '_';
        }
    }
    while (!slug.empty() && slug.back() == '_') {
        slug.pop_back();
    }
    return slug;
}

// Writes one CSV row per write, in the order written. writes and arrivalUsec must be of equal
// length, since both are read with the same index.
void DumpFrames(const std::string& path, const std::vector<TimedPort::Write>& writes,
                const std::vector<std::int64_t>& arrivalUsec, const std::vector<SequenceRun>& runs,
                const std::vector<SendSequence>& sequences) {
    std::ofstream out(path);
    out << "write,written_ns,arrived_us,link_ms,sequence,design_pause_ms,bytes\n";
    // Writes that belong to no run keep this name and a pause of -1, both those before the first
    // run and those that fall between two runs.
    std::vector<std::string> names(writes.size(), "opening");
    std::vector<int> pauses(writes.size(), -1);
    for (const SequenceRun& run : runs) {
        for (std::size_t w = run.first; w < run.last; ++w) {
            names[w] = sequences[run.sequence].name;
            const std::size_t i = w - run.first;
            // A run may have sent more frames than its sequence lists; the extra ones keep the
            // pause of -1.
            if (i < sequences[run.sequence].frames.size()) {
                pauses[w] = sequences[run.sequence].frames[i].pauseMs;
            }
        }
    }
    for (std::size_t w = 0; w < writes.size(); ++w) {
        // Arrival in microseconds is brought to nanoseconds before the write time is taken off,
        // which needs both times to come from the same clock. An unpaired write shows -1.
        const double link =
            arrivalUsec[w] < 0
                ? -1.0
                : static_cast<double>(arrivalUsec[w] * kNanosPerMicro - writes[w].nanos) /
                      kNanosPerMilli;
        // The name is quoted because it can hold a comma, as "station tune (FM, -600)" does.
        out << w << ',' << writes[w].nanos << ',' << arrivalUsec[w] << ',' << link << ",\""
            << names[w] << "\"," << pauses[w] << ',' << HexText(writes[w].bytes) << '\n';
    }
}

} // namespace

// Plays all sequences for the given number of rounds, pairs the port's writes with the simulator's
// log, and only then evaluates the gaps. A run that sent the wrong frames clears met and is named
// in the first row's note, but the function still returns true; false means that the window could
// not be opened.
bool MeasurePacing(const BenchOptions& options, ResultTable& table) {
    const std::string station = BuildStationLine("Bench repeater", FormatFrequencyField("146.94"),
                                                 ModeText(3), NarrowText(false), -600);
    WindowRig rig(options, {station});
    std::string error;
    if (!rig.open(error)) {
        BenchRow row = ValueRow("pacing_overshoot_ms", "pacing overshoot", 0, 0);
        // ValueRow was given a placeholder 0; without this the row would show it as a measured
        // result.
        row.value.reset();
        row.note = "not run: " + error;
        row.met = false;
        table.add(row);
        return false;
    }
    const std::vector<SendSequence> sequences = WindowSequences();
    std::vector<SequenceRun> runs;
    for (int round = 0; round < options.pacingRounds; ++round) {
        for (std::size_t s = 0; s < sequences.size(); ++s) {
            // Taken before the action, so the frames from here to the count after settle() are
            // this run's.
            const std::size_t first = rig.port().writeCount();
            sequences[s].run(rig);
            // The radio's worker sends the sequence; its writes are the run's once it is done.
            rig.session().settle();
            runs.push_back({s, first, rig.port().writeCount()});
            WindowRig::Settle(kSettleMs);
        }
    }
    WindowRig::Settle(kSettleMs);

    // Every write reached the simulator as one frame: pair them in order by their bytes.
    const std::vector<TimedPort::Write> writes = rig.port().writes();
    const std::vector<WireEvent>& events = rig.log().refresh();
    std::vector<std::int64_t> arrivalUsec(writes.size(), -1);
    // First log event not yet paired. Moving it past each match lets repeated identical frames,
    // such as the two 03 reads of a SatTrack run, pair with separate arrivals.
    std::size_t e = 0;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        std::size_t look = e;
        while (look < events.size() && !(events[look].kind == WireEvent::Kind::Received &&
                                         events[look].bytes == writes[w].bytes)) {
            ++look;
        }
        // A write that is not found keeps its -1 and leaves e where it was, so the search for the
        // next write starts from the same event and one lost frame does not spoil the rest.
        if (look < events.size()) {
            arrivalUsec[w] = events[look].usec;
            e = look + 1;
        }
    }

    // Done before the runs are checked, so the dump also holds the frames of runs that did not
    // match.
    if (!options.pacingDump.empty()) {
        DumpFrames(options.pacingDump, writes, arrivalUsec, runs, sequences);
    }

    std::vector<double> overshoot;
    std::vector<double> programOvershoot;
    std::vector<double> linkDelay;
    // Keyed by sequence index, so the rows come out in the order of WindowSequences.
    std::map<std::size_t, std::vector<double>> bySequence;
    std::map<std::size_t, std::vector<double>> programBySequence;
    std::vector<std::string> mismatches;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        if (arrivalUsec[w] >= 0) {
            linkDelay.push_back(
                static_cast<double>(arrivalUsec[w] * kNanosPerMicro - writes[w].nanos) /
                kNanosPerMilli);
        }
    }
    for (const SequenceRun& run : runs) {
        const SendSequence& sequence = sequences[run.sequence];
        const std::size_t count = run.last - run.first;
        // The count is compared first, which keeps frames[i] in range in the loop below.
        bool same = count == sequence.frames.size();
        for (std::size_t i = 0; same && i < count; ++i) {
            same = CarriesCommand(writes[run.first + i].bytes, sequence.frames[i].command) &&
                   arrivalUsec[run.first + i] >= 0;
        }
        // The run's gaps cannot be set against the intended pauses, so it adds no samples and its
        // bytes go into the note instead.
        if (!same) {
            std::string sent;
            for (std::size_t i = run.first; i < run.last; ++i) {
                sent += (sent.empty() ? "" : ", ") + HexText(writes[i].bytes);
            }
            mismatches.push_back(sequence.name + ": sent " + std::to_string(count) + " frames (" +
                                 sent + "), expected " + std::to_string(sequence.frames.size()));
            continue;
        }
        // Starts at the second frame, as a gap needs one before it. "SatTrack off" sends one frame
        // and so gives no samples and no row of its own.
        for (std::size_t i = 1; i < count; ++i) {
            const std::size_t w = run.first + i;
            const double pause = sequence.frames[i].pauseMs;
            // The pty carries the program's bytes at once: the frame adds no wire time here.
            const double gap = static_cast<double>(arrivalUsec[w] - arrivalUsec[w - 1]) / 1000.0;
            const double programGap =
                static_cast<double>(writes[w].nanos - writes[w - 1].nanos) / kNanosPerMilli;
            // Arrivals 20400 microseconds apart with a pause of 20 give 0.4 ms. A negative value
            // means that the frame came before its pause was over.
            overshoot.push_back(gap - pause);
            programOvershoot.push_back(programGap - pause);
            bySequence[run.sequence].push_back(gap - pause);
            programBySequence[run.sequence].push_back(programGap - pause);
        }
    }

    BenchRow all = DistributionRow(
        "pacing_overshoot_ms", "pacing: gap overshoot at the radio (ms), all sequences", overshoot);
    all.target = "p99 < 2";
    // The empty check stands before stats is read. A mismatch fails the row even when the
    // remaining gaps meet the target.
    all.met = !overshoot.empty() && all.stats->p99 < 2.0 && mismatches.empty();
    char note[512];
    std::snprintf(note, sizeof note,
                  "%d rounds of %zu send sequences; gap = simulator's arrival of a frame minus "
                  "that of the frame before, against the intended pause between them plus the "
                  "frame's wire time on this link, which is 0 on the pty (see the link delay)",
                  options.pacingRounds, sequences.size());
    all.note = note;
    // Appended to the row's own string, not to the fixed buffer, where snprintf would cut a long
    // list short.
    for (const std::string& m : mismatches) {
        all.note += "; MISMATCH " + m;
    }
    table.add(all);

    BenchRow program =
        DistributionRow("pacing_program_overshoot_ms",
                        "pacing: overshoot of the program's writes (ms)", programOvershoot);
    program.note = "the window's writes timed at the port, against the same pauses";
    table.add(program);

    BenchRow link = DistributionRow("pacing_link_delay_ms",
                                    "pacing: write to arrival at the radio (ms)", linkDelay);
    link.note = "every frame written, the opening's included: pty transfer and the simulator's "
                "wake-up";
    table.add(link);

    for (const auto& [index, samples] : bySequence) {
        BenchRow row = DistributionRow("pacing_" + Slug(sequences[index].name) + "_overshoot_ms",
                                       "  pacing: " + sequences[index].name, samples);
        // The key is present because both maps are filled in the same step of the loop above.
        const SampleStats own = Summarise(programBySequence[index]);
        std::snprintf(note, sizeof note, "the program's own writes: median %.3f, p99 %.3f ms",
                      own.median, own.p99);
        row.note = note;
        table.add(row);
    }
    return true;
}
