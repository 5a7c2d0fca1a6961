#include "veltarion/queries/analysis_results.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "veltarion/util/csv.hpp"

namespace veltarion::queries {

namespace {

namespace fs = std::filesystem;

template <class Value, class Make>
std::map<std::string, Value, std::less<>> latest_version_table(const AnalysisPathFn& analysis_path_fn, Make make) {
  std::map<std::string, Value, std::less<>> table;
  const std::string path = analysis_path_fn(kLastCommitPerFileCsv);
  if (!path_exists(path)) return table;
  for (const auto& row : read_csv_rows(path)) {
    const auto entity = row.find("entity");
    table.insert_or_assign(entity == row.end() ? std::string() : entity->second, make(row));
  }
  return table;
}

std::string cell(const CsvRow& row, std::string_view field) {
  const auto it = row.find(field);
  return it == row.end() ? std::string() : it->second;
}

}  // namespace

std::vector<CsvRow> read_csv_rows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + " (No such file or directory)");
  std::ostringstream text;
  text << in.rdbuf();
  util::CsvParseOptions lenient;
  lenient.strict = false;
  const auto cells = util::parse_csv(text.str(), lenient);
  std::vector<CsvRow> rows;
  if (cells.empty()) return rows;
  const auto& header = cells.front();
  for (std::size_t r = 1; r < cells.size(); ++r) {
    CsvRow row;
    for (std::size_t i = 0; i < header.size() && i < cells[r].size(); ++i) row.emplace(header[i], cells[r][i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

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
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".csv") == 0;
  };
  if (is_csv(root)) found.push_back(root.string());
  if (!fs::is_directory(root, ec)) return found;
  // The recursive iterator visits each folder before its entries: depth first, pre-order.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (is_csv(it->path())) found.push_back(it->path().string());
  return found;
}

std::map<std::string, std::string, std::less<>> make_file_to_latest_rev_from(const AnalysisPathFn& analysis_path_fn) {
  return latest_version_table<std::string>(analysis_path_fn, [](const CsvRow& row) { return cell(row, "rev"); });
}

std::map<std::string, CurrentVersion, std::less<>> make_file_to_current_version_from(
    const AnalysisPathFn& analysis_path_fn) {
  return latest_version_table<CurrentVersion>(
      analysis_path_fn, [](const CsvRow& row) { return CurrentVersion{cell(row, "rev"), cell(row, "sha")}; });
}

}  // namespace veltarion::queries
