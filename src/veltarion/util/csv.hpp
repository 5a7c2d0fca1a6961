#pragma once

// CSV reading and writing for analysis files: rows of text cells, "," between cells, records
// ended by LF (optionally CR LF), double-quoted cells holding separators, quotes (doubled) and
// line breaks. Cells stay texts; callers convert numbers themselves.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltarion::util {

using CsvRow = std::vector<std::string>;

class CsvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CsvWriteOptions {
  char separator = ',';
  char quote = '"';
  // Decides whether a cell is quoted; by default when it holds the separator, the quote
  // character, a carriage return or a line feed.
  std::function<bool(std::string_view)> quote_when;
  enum class Newline { lf, cr_lf } newline = Newline::lf;
};

// Writes every row, each ended by the record end; does not close or flush the stream.
void write_csv(std::ostream& out, const std::vector<CsvRow>& rows, const CsvWriteOptions& options = {});
std::string write_csv_string(const std::vector<CsvRow>& rows, const CsvWriteOptions& options = {});

// Parses CSV text strictly: a character other than a separator or record end after a closing
// quote, or a quoted cell still open at the end, raises CsvError.
std::vector<CsvRow> parse_csv(std::string_view text);

// Whole files, read as UTF-8. A missing file raises std::filesystem::filesystem_error.
std::vector<CsvRow> read_csv_from(const std::filesystem::path& file);
std::vector<CsvRow> read_csv_sans_header_from(const std::filesystem::path& file);

// A two-column file as one record: first cell -> second cell (absent for one-cell rows);
// every row is data and a later key wins.
using CsvKeyValues = std::map<std::string, std::optional<std::string>>;
CsvKeyValues csv_to_map(const std::filesystem::path& file);
CsvKeyValues optional_csv_to_map(const std::filesystem::path& file);  // empty when missing

// Header-keyed records of every row after the header; short rows lack the missing keys.
using CsvRecord = std::map<std::string, std::string>;
std::vector<CsvRecord> csv_to_maps(const std::filesystem::path& file);
std::vector<CsvRecord> optional_csv_to_maps(const std::filesystem::path& file);

// The file's header row and the rows whose record satisfies `keep`, as CSV text.
std::string csv_filtered_csv_string(const std::filesystem::path& file,
                                    const std::function<bool(const CsvRecord&)>& keep);

}  // namespace veltarion::util
