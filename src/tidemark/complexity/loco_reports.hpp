#pragma once

// Line-count reports: the per-language summary of a repository, the detailed report with one
// row per file, and the combined summary of several repositories' summary files. Each is a
// CSV file written only after everything it holds has been computed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tidemark/complexity/loco_inventory.hpp"
#include "veltarion/util/csv.hpp"

namespace tidemark::complexity {

// A language and its counts: files, blank, comment and code lines. Rows combined from
// summary files carry as many counts as their shortest source row.
struct LanguageRow {
  std::string language;
  std::vector<std::int64_t> counts;
  bool operator==(const LanguageRow&) const = default;
};

std::vector<LanguageRow> summarize_stats(const std::filesystem::path& path, const LocoOptions& options);
void summary(const std::filesystem::path& path, const LocoOptions& options,
             const std::filesystem::path& out_file_name);
void detailed_stats(const std::filesystem::path& path, const LocoOptions& options,
                    const std::filesystem::path& out_file_name);

// Summaries given as their rows without header. Throws std::invalid_argument for a count
// that is not a signed 32-bit decimal.
std::vector<LanguageRow> combine_summaries(const std::vector<std::vector<veltarion::util::CsvRow>>& summaries);
void combine_multiple_summaries(const std::vector<std::filesystem::path>& summaries,
                                const std::filesystem::path& out_file_name);

// "+12", "-3", "7"; anything else (empty, "12x", out of 32-bit range) throws.
std::int32_t as_int(const std::string& s);

}  // namespace tidemark::complexity
