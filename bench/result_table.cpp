// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/result_table.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Turns measurement rows into an aligned text table, a Markdown table and one line per row for
// scripts. The free functions at the end build rows, add() stores them in order, and the printing
// methods only read them. Both tables take their cell text from the helpers here, so they agree on
// every figure.
std::string Number(double value) {
    char text[32];
    // The sign is ignored only when choosing the precision: -250 gives -250.0 and 5.7 gives 5.700.
    const double magnitude = value < 0 ? -value : value;
    std::snprintf(text, sizeof text, magnitude >= 100 ? "%.1f" : "%.3f", value);
    return text;
}

std::string Padded(const std::string& text, std::size_t width) {
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // longer than width.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A distribution wins over a single value; a row with neither, such as one from NotRunRow, gets an
// empty cell.
std::string MedianText(const BenchRow& row) {
    if (row.stats) {
        return Number(row.stats->median);
    }
    return row.value ? Number(*row.value) : "";
}

// Over fewer samples than a 99th percentile needs, the tail shown is the largest sample.
std::string TailText(const BenchRow& row) {
    if (!row.stats) {
        return "";
    }
    return row.count < kSamplesForP99 ? Number(row.stats->max) + " (max)" : Number(row.stats->p99);
}

std::string MetText(const BenchRow& row) {
    if (!row.met) {
        return "";
    }
    return *row.met ? "met" : "MISSED";
}

} // namespace

// The default subject is copied in now, so a later setSubject() leaves stored rows as they are.
void ResultTable::add(BenchRow row) {
    if (row.subject.empty()) {
        row.subject = m_subject;
    }
    m_rows.push_back(std::move(row));
}

std::size_t ResultTable::missedCount() const {
    // An unset met compares unequal to false, so rows without a verdict are not counted.
    return static_cast<std::size_t>(std::count_if(
        m_rows.begin(), m_rows.end(), [](const BenchRow& row) { return row.met == false; }));
}

void ResultTable::print(std::ostream& out) const {
    const std::vector<std::string> head{"measurement", "of", "median", "p99", "n", "target", ""};
    // The headings go in as row 0, so they widen columns too. Each row must match their order and
    // number of cells, since widths is indexed by column.
    std::vector<std::vector<std::string>> cells{head};
    for (const BenchRow& row : m_rows) {
        cells.push_back({row.label, row.subject, MedianText(row), TailText(row),
                         std::to_string(row.count), row.target, MetText(row)});
    }
    std::vector<std::size_t> widths(head.size(), 0);
    for (const auto& line : cells) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], line[i].size());
        }
    }
    for (std::size_t r = 0; r < cells.size(); ++r) {
        std::string text;
        for (std::size_t i = 0; i < cells[r].size(); ++i) {
            text += Padded(cells[r][i], widths[i] + 2);
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        out << text << '\n';
        if (r == 0) {
            // The rule spans every column and the gaps between them, without the last gap: widths
            // 10 and 4 would give 12 + 6 - 2 = 16 dashes.
            std::size_t total = 0;
            for (std::size_t w : widths) {
                total += w + 2;
            }
            out << std::string(total - 2, '-') << '\n';
        }
    }
    bool notesHead = false;
    for (const BenchRow& row : m_rows) {
        if (row.note.empty()) {
            continue;
        }
        if (!notesHead) {
            out << "\nNotes:\n";
            notesHead = true;
        }
        out << "  " << row.label << ": " << row.note << '\n';
    }
}

void ResultTable::printMarkdown(std::ostream& out) const {
    out << "| Measurement | Of | Median | p99 | n | Target | |\n"
        << "|---|---|---:|---:|---:|---|---|\n";
    for (const BenchRow& row : m_rows) {
        std::string label = row.label;
        // A label of spaces alone yields npos here and is erased whole. The indent is put back
        // below as entities, since Markdown trims plain spaces in a cell.
        label.erase(0, label.find_first_not_of(' '));
        out << "| " << (row.label.rfind("  ", 0) == 0 ? "&nbsp;&nbsp;" : "") << label << " | "
            << row.subject << " | " << MedianText(row) << " | " << TailText(row) << " | "
            << row.count << " | " << row.target << " | " << MetText(row) << " |\n";
    }
    out << '\n';
    for (const BenchRow& row : m_rows) {
        if (!row.note.empty()) {
            std::string label = row.label;
            label.erase(0, label.find_first_not_of(' '));
            out << "- " << label << ": " << row.note << '\n';
        }
    }
}

void ResultTable::printMachineLines(std::ostream& out) const {
    for (const BenchRow& row : m_rows) {
        out << "BENCH name=" << row.name;
        if (row.stats) {
            // No p99 where it would only repeat the largest sample.
            out << " median=" << Number(row.stats->median);
            if (row.count >= kSamplesForP99) {
                out << " p99=" << Number(row.stats->p99);
            }
            out << " min=" << Number(row.stats->min) << " max=" << Number(row.stats->max);
        } else if (row.value) {
            out << " value=" << Number(*row.value);
        }
        out << " n=" << row.count << " of=\"" << row.subject << "\"";
        // Left out when no verdict was set, so a script can tell that from a miss, which prints 0.
        if (row.met) {
            out << " target_met=" << (*row.met ? 1 : 0);
        }
        out << '\n';
    }
}

BenchRow DistributionRow(std::string name, std::string label, const std::vector<double>& samples) {
    BenchRow row;
    row.name = std::move(name);
    row.label = std::move(label);
    row.stats = Summarise(samples);
    row.count = samples.size();
    return row;
}

BenchRow ValueRow(std::string name, std::string label, double value, std::size_t count) {
    BenchRow row;
    row.name = std::move(name);
    row.label = std::move(label);
    row.value = value;
    row.count = count;
    return row;
}

BenchRow NotRunRow(const std::string& name, const std::string& label, const std::string& why) {
    BenchRow row = ValueRow(name, label, 0, 0);
    // Clearing the 0 leaves the median cell blank and keeps value= out of the machine line.
    row.value.reset();
    row.met = false;
    row.note = "not run: " + why;
    return row;
}
