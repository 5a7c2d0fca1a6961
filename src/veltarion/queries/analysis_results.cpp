/*
 * Reads the CSV results of an analysis into maps from file name to revision data. A lookup goes
 * through a scoped memo keyed by the result folder; when the table has to be loaded, the path
 * function locates the CSV, the rows are parsed and one entry per entity is kept. The codecs
 * between the two halves convert the argument and the tables to and from the cache's value form.
 * They stand ahead of the memos because a specialisation must be declared before a use that would
 * instantiate it.
 */
#include "veltarion/queries/analysis_results.hpp"

#include "veltarion/analysis/paths.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "veltarion/cache/core.hpp"
#include "veltarion/util/csv.hpp"

namespace veltarion::queries {

namespace {

using util::Value;
using RevTable = std::map<std::string, std::string, std::less<>>;
using VersionTable = std::map<std::string, CurrentVersion, std::less<>>;

namespace fs = std::filesystem;

template <class Value, class Make>
std::map<std::string, Value, std::less<>> latest_version_table(const AnalysisPathFn& analysis_path_fn, Make make) {
  std::map<std::string, Value, std::less<>> table;
  const std::string path = analysis_path_fn(analysis::paths::last_commit_per_file_csv);
  // An absent CSV gives an empty table, not the exception that `read_csv_rows` would throw.
  if (!path_exists(path)) return table;
  for (const auto& row : read_csv_rows(path)) {
    const auto entity = row.find("entity");
    // If an entity occurs in several rows, the last row wins. Rows without an "entity" column
    // share the empty key.
    table.insert_or_assign(entity == row.end() ? std::string() : entity->second, make(row));
  }
  return table;
}

// An absent column reads as "", so callers cannot tell it from an empty cell.
std::string cell(const CsvRow& row, std::string_view field) {
  const auto it = row.find(field);
  return it == row.end() ? std::string() : it->second;
}

}  // namespace

std::vector<CsvRow> read_csv_rows(const std::string& path) {
  // Binary mode keeps the line ends as they are in the file, leaving them to the CSV parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + " (No such file or directory)");
  std::ostringstream text;
  text << in.rdbuf();
  util::CsvParseOptions lenient;
  lenient.strict = false;
  const auto cells = util::parse_csv(text.str(), lenient);
  std::vector<CsvRow> rows;
  if (cells.empty()) return rows;
  // The first row names the columns and is not returned as data, so a file with only a header
  // gives no rows.
  const auto& header = cells.front();
  for (std::size_t r = 1; r < cells.size(); ++r) {
    CsvRow row;
    // Stops at the shorter of the two rows: with three headers and two cells the third column is
    // absent from the row, and cells beyond the header are dropped.
    for (std::size_t i = 0; i < header.size() && i < cells[r].size(); ++i) row.emplace(header[i], cells[r][i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The error_code overload does not throw on a file system error; such a path counts as not
// existing.
bool path_exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::vector<std::string> csv_files_in(const AnalysisPathFn& analysis_path_fn, std::string_view sub_folder) {
  std::vector<std::string> found;
  const fs::path root = analysis_path_fn(sub_folder);
  std::error_code ec;
  if (!fs::exists(root, ec)) return found;
  const auto is_csv = [](const fs::path& p) {
    const std::string name = p.filename().string();
    // The size test keeps the subtraction from wrapping round for names under 4 characters. Case
    // matters, so "A.CSV" is not matched.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".csv") == 0;
  };
  // The given path may itself be a file, in which case it is the only possible result.
  if (is_csv(root)) found.push_back(root.string());
  if (!fs::is_directory(root, ec)) return found;
  // The recursive iterator visits each folder before its entries: depth first, pre-order.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (is_csv(it->path())) found.push_back(it->path().string());
  return found;
}

}  // namespace veltarion::queries

namespace veltarion::cache {

// The path function only ever reaches the memo as an argument; its key is its result folder.
template <>
struct ValueCodec<queries::AnalysisPathFn> {
  static Value to(const queries::AnalysisPathFn& analysis_path_fn) { return Value(analysis_path_fn("")); }
  static queries::AnalysisPathFn from(const Value&) {
    // The cache needs this codec only to turn the argument into a value; a folder name cannot be
    // turned back into a function.
    throw std::logic_error("an analysis path function has no value form");
  }
};

// The alias names a plain std::map, so this codec applies to that map type under any name.
template <>
struct ValueCodec<queries::RevTable> {
  static Value to(const queries::RevTable& table) {
    std::vector<std::pair<Value, Value>> entries;
    entries.reserve(table.size());
    for (const auto& [file, rev] : table) entries.emplace_back(Value(file), Value(rev));
    return Value::map(std::move(entries));
  }
  static queries::RevTable from(const Value& v) {
    queries::RevTable table;
    for (const auto& [file, rev] : v.entries()) table.emplace(file.as_string(), rev.as_string());
    return table;
  }
};

template <>
struct ValueCodec<queries::VersionTable> {
  static Value to(const queries::VersionTable& table) {
    std::vector<std::pair<Value, Value>> entries;
    entries.reserve(table.size());
    for (const auto& [file, version] : table) {
      // Position carries the meaning: the commit is item 0 and the sha item 1, and `from` reads
      // them back in that order.
      entries.emplace_back(Value(file), Value::vector({Value(version.latest_commit), Value(version.sha)}));
    }
    return Value::map(std::move(entries));
  }
  static queries::VersionTable from(const Value& v) {
    queries::VersionTable table;
    for (const auto& [file, version] : v.entries()) {
      table.emplace(file.as_string(),
                    queries::CurrentVersion{version.items().at(0).as_string(), version.items().at(1).as_string()});
    }
    return table;
  }
};

}  // namespace veltarion::cache

namespace veltarion::queries {

namespace {

// One analysis is named by its result folder: two path functions that give the same folder
// share an entry.
Value analysis_path_fn_to_key(const AnalysisPathFn& analysis_path_fn) { return Value(analysis_path_fn("")); }

// Scoped: inside a scoped-cache context the table of one analysis is read once and shared;
// outside one every call reads the file again.
auto& latest_rev_memo() {
  // The static local is built on the first call and shared by later ones. This memo and the one
  // below read the same CSV but hold separate tables, so using both in one scope loads the file
  // for each.
  static auto memo = cache::memo_scoped<RevTable, AnalysisPathFn>(
      "veltarion.queries.analysis-results/make-file->latest-rev-from",
      [](const AnalysisPathFn& analysis_path_fn) -> cache::Marked<RevTable> {
        return latest_version_table<std::string>(analysis_path_fn,
                                                 [](const CsvRow& row) { return cell(row, "rev"); });
      },
      analysis_path_fn_to_key);
  return *memo;
}

auto& current_version_memo() {
  static auto memo = cache::memo_scoped<VersionTable, AnalysisPathFn>(
      "veltarion.queries.analysis-results/make-file->current-version-from",
      [](const AnalysisPathFn& analysis_path_fn) -> cache::Marked<VersionTable> {
        // An absent "rev" or "sha" column leaves that member empty, and the entity still gets its
        // entry.
        return latest_version_table<CurrentVersion>(
            analysis_path_fn, [](const CsvRow& row) { return CurrentVersion{cell(row, "rev"), cell(row, "sha")}; });
      },
      analysis_path_fn_to_key);
  return *memo;
}

// Made at start-up so that a scoped-cache context opened before the first call reaches them.
[[maybe_unused]] const auto& kLatestRevMemoRegistered = latest_rev_memo();
// Nothing reads these references; their initialisers matter, because calling the functions is what
// creates the memos.
[[maybe_unused]] const auto& kCurrentVersionMemoRegistered = current_version_memo();

}  // namespace

// Returns the table by value, so a caller may change its copy without touching the shared one.
std::map<std::string, std::string, std::less<>> make_file_to_latest_rev_from(const AnalysisPathFn& analysis_path_fn) {
  return latest_rev_memo()(analysis_path_fn);
}

std::map<std::string, CurrentVersion, std::less<>> make_file_to_current_version_from(
    const AnalysisPathFn& analysis_path_fn) {
  return current_version_memo()(analysis_path_fn);
}

}  // namespace veltarion::queries
