// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/sample_stats.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One line of the results: either a distribution (median and p99 of many samples) or a single
// value, with the target it has to meet, if any.
struct BenchRow {
    std::string name;    // machine name, unit last: report_to_display_ms
    std::string label;   // what a reader of the table sees
    std::string subject; // what it times: the real orvex3, or a window inside the bench
    std::optional<SampleStats> stats;
    std::optional<double> value;
    std::size_t count = 0; // samples behind the value or the distribution
    std::string target;    // "median < 1, p99 < 5", empty when none is set
    std::optional<bool> met;
    std::string note;
};

// Collects the rows of a run and prints them twice: a table for people, then one
// "BENCH name=... key=value ..." line per row for scripts.
class ResultTable {
  public:
    // Rows added from now on that name no subject of their own time this one.
    void setSubject(std::string subject) { m_subject = std::move(subject); }
    void add(BenchRow row);
    // Rows whose target was missed.
    std::size_t missedCount() const;
    void print(std::ostream& out) const;
    // The same table in Markdown, notes as a list under it.
    void printMarkdown(std::ostream& out) const;
    void printMachineLines(std::ostream& out) const;

  private:
    std::vector<BenchRow> m_rows;
    std::string m_subject;
};

// Below this many samples the nearest-rank 99th percentile is the largest sample, and the table
// says so.
inline constexpr std::size_t kSamplesForP99 = 100;

// The row of a distribution.
BenchRow DistributionRow(std::string name, std::string label, const std::vector<double>& samples);
BenchRow ValueRow(std::string name, std::string label, double value, std::size_t count);
// A row for a measurement that could not run, saying why; it counts as missed.
BenchRow NotRunRow(const std::string& name, const std::string& label, const std::string& why);
