#pragma once

// Named access to the result files of an analysis run: the CSV files of a result folder and
// the per-file last-commit table. Every cell is read as text.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veltarion::queries {

// A result file or sub-folder name -> its path inside one analysis's result folder; the
// empty name gives the folder itself.
using AnalysisPathFn = std::function<std::string(std::string_view name)>;

// One CSV row: header cell -> cell text.
using CsvRow = std::map<std::string, std::string, std::less<>>;

// Reads a whole CSV file: the first row names the fields, fields may be double-quoted.
// Throws std::runtime_error when the file cannot be read.
std::vector<CsvRow> read_csv_rows(const std::string& path);

bool path_exists(const std::string& path);

// Every entry below the sub-folder (itself included, depth first, pre-order) whose name
// ends in ".csv"; empty for a missing folder.
std::vector<std::string> csv_files_in(const AnalysisPathFn& analysis_path_fn, std::string_view sub_folder);

struct CurrentVersion {
  std::string latest_commit;
  std::string sha;
  friend bool operator==(const CurrentVersion&, const CurrentVersion&) = default;
};

// From "last-mod-commit-for-file.csv"; empty when the file is missing; a later row for the
// same file wins.
std::map<std::string, std::string, std::less<>> make_file_to_latest_rev_from(const AnalysisPathFn& analysis_path_fn);
std::map<std::string, CurrentVersion, std::less<>> make_file_to_current_version_from(
    const AnalysisPathFn& analysis_path_fn);

}  // namespace veltarion::queries
