/*
 * Turns line counts into CSV reports. The summary folds the inventory's rows into one row per
 * language, while the detailed report keeps one row for each known file. Combining starts instead
 * from finished summaries, whose cells are text and go back through as_int before they are added.
 * Both per-language paths sort with sort_on_max_code_size, and every report is written by
 * write_report as the last step, so an exception while counting or parsing leaves an existing
 * report as it was.
 */
#include "tidemark/complexity/loco_reports.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <system_error>

#include <spdlog/spdlog.h>

namespace tidemark::complexity {

namespace fs = std::filesystem;
using veltarion::util::CsvRow;

namespace {

const CsvRow kDetailedHeader{"language", "filename", "blank", "comment", "code"};
const CsvRow kSummaryHeader{"language", "files", "blank", "comment", "code"};

// A combined row may hold fewer than four counts; it then ranks as having no code instead of being
// read past its end.
std::int64_t code_size(const LanguageRow& row) { return row.counts.size() > 3 ? row.counts[3] : 0; }

// Being stable, the sort leaves languages with equal code lines in the order they were first seen,
// which keeps reports repeatable.
void sort_on_max_code_size(std::vector<LanguageRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const LanguageRow& a, const LanguageRow& b) {
    return code_size(a) > code_size(b);
  });
}

CsvRow to_cells(const LanguageRow& row) {
  CsvRow cells{row.language};
  for (auto c : row.counts) cells.push_back(std::to_string(c));
  return cells;
}

// Writes the report beside its final name and renames it into place, so a failed write never
// leaves a torn report and an existing one is replaced whole.
void write_report(const fs::path& out_file_name, const CsvRow& header, const std::vector<CsvRow>& rows) {
  // The process id separates concurrent processes and the counter separates calls within one, so
  // two writers of the same report do not share a temporary file. The suffix is appended to the
  // full path, which keeps the file in the target's directory, and the rename need not cross file
  // systems.
  static std::atomic<std::uint64_t> counter{0};
  fs::path tmp = out_file_name;
  tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      throw fs::filesystem_error("Cannot open for writing", out_file_name,
                                 std::make_error_code(std::errc::no_such_file_or_directory));
    }
    veltarion::util::write_csv(out, {header});
    veltarion::util::write_csv(out, rows);
    // Small reports may still sit wholly in the stream's buffer, so the state is tested only after
    // a flush has pushed them out.
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(tmp, ignored);
      throw fs::filesystem_error("Cannot write", out_file_name, std::make_error_code(std::errc::io_error));
    }
  }
  // The block above has ended, so the stream is closed before the file gets its final name.
  std::error_code ec;
  fs::rename(tmp, out_file_name, ec);
  if (ec) {
    // Cleanup uses its own error code; otherwise a successful remove would clear ec, which the
    // exception still has to report.
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw fs::filesystem_error("Cannot replace", out_file_name, ec);
  }
}

void write_language_rows(const fs::path& out_file_name, const std::vector<LanguageRow>& rows) {
  std::vector<CsvRow> cells;
  cells.reserve(rows.size());
  for (const auto& r : rows) cells.push_back(to_cells(r));
  write_report(out_file_name, kSummaryHeader, cells);
}

// The result is as long as the shorter input: {1, 2, 3, 4} and {10, 20} give {11, 22}.
std::vector<std::int64_t> sum_rows(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  std::vector<std::int64_t> out(std::min(a.size(), b.size()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] + b[i];
  return out;
}

// Language -> counts, in first-seen order; a later row of the same language wins.
using CountsByLanguage = std::vector<std::pair<std::string, std::vector<std::int64_t>>>;

CountsByLanguage rows_to_map(const std::vector<CsvRow>& rows) {
  CountsByLanguage map;
  std::map<std::string, std::size_t> index;
  for (const auto& row : rows) {
    if (row.empty()) continue;
    std::vector<std::int64_t> counts;
    for (std::size_t i = 1; i < row.size(); ++i) counts.push_back(as_int(row[i]));
    // The size is read before anything is appended, so it is the position a new language is about
    // to take. For a known language emplace changes nothing and returns the old position.
    auto [it, fresh] = index.emplace(row[0], map.size());
    if (fresh) {
      map.emplace_back(row[0], std::move(counts));
    } else {
      map[it->second].second = std::move(counts);
    }
  }
  return map;
}

}  // namespace

std::int32_t as_int(const std::string& s) {
  auto fail = [&]() -> std::int32_t { throw std::invalid_argument("For input string: \"" + s + "\""); };
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return fail();
  std::int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return fail();
    value = value * 10 + (s[i] - '0');
    // Stopping here keeps long digit strings from overflowing 64 bits. The limit is one above the
    // 32-bit maximum so that "-2147483648" gets through; the check after the sign is applied then
    // refuses a positive 2147483648.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return fail();
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
    return fail();
  }
  return static_cast<std::int32_t>(value);
}

// The index maps a language to its position in by_language, so rows add up in place. Two C files
// with 10 and 5 code lines and no blank or comment lines become {2, 0, 0, 15}.
std::vector<LanguageRow> summarize_stats(const fs::path& path, const LocoOptions& options) {
  auto rows = stats_for(path, options, file_name_extractor_from(path, options));
  std::vector<LanguageRow> by_language;
  std::map<std::string, std::size_t> index;
  for (const auto& row : rows) {
    auto [it, fresh] = index.emplace(row.language, by_language.size());
    if (fresh) by_language.push_back({row.language, {0, 0, 0, 0}});
    auto& counts = by_language[it->second].counts;
    counts[0] += 1;
    counts[1] += row.blank;
    counts[2] += row.comment;
    counts[3] += row.code;
  }
  sort_on_max_code_size(by_language);
  return by_language;
}

void summary(const fs::path& path, const LocoOptions& options, const fs::path& out_file_name) {
  write_language_rows(out_file_name, summarize_stats(path, options));
}

void detailed_stats(const fs::path& path, const LocoOptions& options, const fs::path& out_file_name) {
  Inventory inventory = filtered_stats_for(path, options);
  // The callback runs before the report is written and also receives an empty list, so it has been
  // called even if the write then fails.
  if (options.ignored_files_fn) {
    std::vector<std::string> names;
    names.reserve(inventory.ignored.size());
    for (const auto& row : inventory.ignored) names.push_back(row.file_name);
    options.ignored_files_fn(names);
  }
  std::vector<CsvRow> cells;
  cells.reserve(inventory.known.size());
  for (const auto& r : inventory.known) {
    cells.push_back({r.language, r.file_name, std::to_string(r.blank), std::to_string(r.comment),
                     std::to_string(r.code)});
  }
  write_report(out_file_name, kDetailedHeader, cells);
}

std::vector<LanguageRow> combine_summaries(const std::vector<std::vector<CsvRow>>& summaries) {
  if (summaries.empty()) {
    spdlog::warn("Cannot summarize language information: none available. Is this an empty repository?");
    return {};
  }
  std::vector<CountsByLanguage> maps;
  maps.reserve(summaries.size());
  for (const auto& s : summaries) maps.push_back(rows_to_map(s));
  // The first summary seeds the result and the others are added to it: {2, 1, 1, 50} and {1, 0, 5,
  // 20} for one language give {3, 1, 6, 70}.
  CountsByLanguage combined = maps[0];
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < combined.size(); ++i) index.emplace(combined[i].first, i);
  for (std::size_t m = 1; m < maps.size(); ++m) {
    for (const auto& [language, counts] : maps[m]) {
      auto [it, fresh] = index.emplace(language, combined.size());
      if (fresh) {
        // Adding to four zeros copies the counts of a new language and cuts off anything beyond
        // the fourth.
        combined.emplace_back(language, sum_rows({0, 0, 0, 0}, counts));
      } else {
        combined[it->second].second = sum_rows(combined[it->second].second, counts);
      }
    }
  }
  std::vector<LanguageRow> rows;
  rows.reserve(combined.size());
  for (auto& [language, counts] : combined) rows.push_back({language, std::move(counts)});
  sort_on_max_code_size(rows);
  return rows;
}

void combine_multiple_summaries(const std::vector<fs::path>& summaries, const fs::path& out_file_name) {
  std::vector<std::vector<CsvRow>> read;
  read.reserve(summaries.size());
  // Every input is read into memory before the output is touched, so the output path may also be
  // one of the inputs.
  for (const auto& file : summaries) read.push_back(veltarion::util::read_csv_sans_header_from(file));
  write_language_rows(out_file_name, combine_summaries(read));
}

}  // namespace tidemark::complexity
