#pragma once

// CSV reading and writing for analysis files: rows of text cells, "," between cells, records
// ended by LF (optionally CR LF), double-quoted cells holding separators, quotes (doubled) and
// line breaks. Cells stay texts; callers convert numbers themselves.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "veltarion/util/call_stack.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::util {

using CsvRow = std::vector<std::string>;

class CsvError : public std::runtime_error, public veltarion::util::WithCallStack {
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

struct CsvParseOptions {
  char separator = ',';
  char quote = '"';
  // Strict: a character other than a separator or record end after a closing quote, or a
  // quoted cell still open at the end, raises CsvError. Lenient: such text joins the cell.
  bool strict = true;
  bool trim = false;  // drop leading and trailing blanks and tabs of every cell
};

// Reads rows one at a time from a stream (the stream must outlive the parser).
class CsvParser {
 public:
  explicit CsvParser(std::istream& in, CsvParseOptions options = {});
  std::optional<CsvRow> next();

 private:
  int get();
  std::istream& in_;
  CsvParseOptions options_;
  std::size_t offset_ = 0;
};

std::vector<CsvRow> parse_csv(std::string_view text, CsvParseOptions options = {});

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

// ---- header-keyed reading with comment handling ----

struct CsvReadOptions {
  // Drop rows whose first cell begins with "#", and empty lines.
  bool remove_comments = true;
  char separator = ',';
  char quote = '"';
};

// All records of `dir`/`file_name` (header cells are the keys, unchanged); the empty list when
// the file does not exist. Parsing is lenient about stray quotes.
std::vector<CsvRecord> read_csv(const std::filesystem::path& dir, const std::string& file_name,
                                const CsvReadOptions& options = {});
std::vector<CsvRow> read_csv_rows(const std::filesystem::path& dir, const std::string& file_name,
                                  const CsvReadOptions& options = {});
// The (source) form: the file's folder and name.
std::vector<CsvRecord> read_csv(const std::filesystem::path& file);

// As read_csv, but comments are kept unless asked otherwise.
inline constexpr CsvReadOptions kKeepComments{false, ',', '"'};
std::vector<CsvRecord> read_csv_v2(const std::filesystem::path& file, const CsvReadOptions& options = kKeepComments);
std::vector<CsvRow> read_csv_v2_rows(const std::filesystem::path& file, const CsvReadOptions& options = kKeepComments);
// Reads the file whole; a missing file raises.
std::vector<CsvRecord> slurp_csv(const std::filesystem::path& file, const CsvReadOptions& options = kKeepComments);
std::vector<CsvRow> slurp_csv_rows(const std::filesystem::path& file, const CsvReadOptions& options = kKeepComments);

// ---- streaming ----

// A record whose fields follow one layout shared by every record of a file; a field the row
// did not reach is absent.
class CsvStructRecord {
 public:
  CsvStructRecord(std::shared_ptr<const std::vector<std::string>> layout,
                  std::vector<std::optional<std::string>> values)
      : layout_(std::move(layout)), values_(std::move(values)) {}
  // The field's value; absent for a field the row did not reach or a key not in the layout.
  std::optional<std::string> get(std::string_view key) const;
  const std::vector<std::string>& keys() const { return *layout_; }
  const std::vector<std::optional<std::string>>& values() const { return values_; }

 private:
  std::shared_ptr<const std::vector<std::string>> layout_;
  std::vector<std::optional<std::string>> values_;
};

// Turns rows, header first, into struct records: the header yields nothing, later rows a
// record each. A row longer than the header raises "Too many arguments to struct constructor".
// Holds its header: one per reduction, not shared between threads.
class Mapify {
 public:
  std::optional<CsvStructRecord> operator()(const CsvRow& row);

 private:
  std::shared_ptr<const std::vector<std::string>> layout_;
};

// Rows of a file read as they are needed: "," and '"', rows starting with "#" discarded,
// blanks and tabs around cells dropped. A background thread reads ahead, at most
// `rows_ahead` rows beyond the one handed out, and stops when the source is closed (or
// destroyed); a read error reaches `next` after the rows read before it.
class CsvSource {
 public:
  static constexpr std::size_t kReadAhead = 256;

  explicit CsvSource(const std::filesystem::path& file, std::size_t rows_ahead = kReadAhead);
  ~CsvSource();
  CsvSource(const CsvSource&) = delete;
  CsvSource& operator=(const CsvSource&) = delete;

  std::optional<CsvRow> next();
  // Stops the read-ahead and releases the file; `next` gives nothing afterwards.
  void close();

 private:
  void read_ahead();

  std::ifstream in_;
  CsvParser parser_;
  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<CsvRow> rows_;
  bool done_ = false;     // the reader has finished (end of file, error or close)
  bool closed_ = false;
  std::exception_ptr error_;
  std::thread reader_;
};

// Runs `body(source)` on an existing regular file; nullopt otherwise. The source is closed
// when the body returns or throws.
template <class Body>
auto with_csv_source(const std::filesystem::path& file, Body&& body)
    -> std::optional<decltype(body(std::declval<CsvSource&>()))> {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  CsvSource source(file);
  return body(source);
}

// Folds the file's struct records into `init` with `step(acc, record) -> acc`, holding only
// the rows read ahead; nullopt when the file does not exist. Filtering or mapping records is
// the step's business.
template <class T, class Step>
std::optional<T> reduce_csv(const std::filesystem::path& file, T init, Step&& step) {
  return with_csv_source(file, [&](CsvSource& source) {
    Mapify mapify;
    T acc = std::move(init);
    while (auto row = source.next()) {
      if (auto record = mapify(*row)) acc = step(std::move(acc), *record);
    }
    return acc;
  });
}

// ---- writing records and casting cells ----

// Writes the rows to `file`, replacing it.
void spit_csv(const std::filesystem::path& file, const std::vector<CsvRow>& rows,
              const CsvWriteOptions& options = {});
// Records as rows in the order of `header` (default: the first record's keys), header first
// unless prepend_header is false.
std::vector<CsvRow> vectorize(const std::vector<CsvRecord>& records,
                              const std::optional<CsvRow>& header = std::nullopt,
                              bool prepend_header = true);

// Cells with values of any kind, as casts make them. A row's columns are named by their
// position ("0", "1", ...), a record's by their keys.
using CsvValueRow = std::vector<Value>;
using CsvValueRecord = std::map<std::string, Value>;
std::vector<CsvValueRow> to_value_rows(const std::vector<CsvRow>& rows);
std::vector<CsvValueRecord> to_value_records(const std::vector<CsvRecord>& records);

// A cast turns one cell's value into another. One cast for every column, or one per column.
using CsvCast = std::function<Value(const Value&)>;
using CsvCasts = std::variant<CsvCast, std::map<std::string, CsvCast>>;

struct CsvCastOptions {
  bool except_first = false;  // leave the first row (a header) as it is
  // Called with the column and the value when a cast fails; its result takes the cell's place.
  // Without one the cast's error propagates.
  std::function<Value(const std::string& column, const Value& value)> exception_handler;
  std::optional<std::vector<std::string>> only;  // cast only these columns
};

std::vector<CsvValueRow> cast_with(const CsvCasts& casts, const std::vector<CsvValueRow>& rows,
                                   const CsvCastOptions& options = {});
std::vector<CsvValueRecord> cast_with(const CsvCasts& casts, const std::vector<CsvValueRecord>& records,
                                      const CsvCastOptions& options = {});

// Records as rows of values, as vectorize does for texts.
std::vector<CsvValueRow> vectorize_values(const std::vector<CsvValueRecord>& records,
                                          const std::optional<CsvRow>& header = std::nullopt,
                                          bool prepend_header = true);

// The text a value is written as: nil empty, a string as it is, anything else printed
// (12, 1.5, 3/4, true, :kw).
std::string csv_text(const Value& value);

struct SpitCsvOptions {
  std::size_t batch_size = 20;        // rows written, and flushed, at a time (0 counts as 1)
  std::optional<CsvCasts> cast_fns;   // formatters applied to the cells before writing
  CsvWriteOptions writer_opts;
  std::optional<CsvRow> header;       // records: the columns in order (default: the first record's keys)
  bool prepend_header = true;         // records: the header row first
};

// Writes rows, or records turned into rows by vectorize_values, to `file`, replacing it.
void spit_csv(const std::filesystem::path& file, const SpitCsvOptions& options, const std::vector<CsvValueRow>& rows);
void spit_csv(const std::filesystem::path& file, const SpitCsvOptions& options,
              const std::vector<CsvValueRecord>& records);

// Cell casts; an empty or absent cell gives `nil_fill`. to_int rounds a fractional text down.
// A text that is no number (or no boolean word) raises std::invalid_argument.
std::optional<std::int64_t> to_int(const std::optional<std::string>& cell,
                                   std::optional<std::int64_t> nil_fill = std::nullopt);
std::optional<double> to_double(const std::optional<std::string>& cell,
                                std::optional<double> nil_fill = std::nullopt);
std::optional<float> to_float(const std::optional<std::string>& cell,
                              std::optional<float> nil_fill = std::nullopt);
// "true", "t", "yes", "y", "1" and "false", "f", "no", "n", "0", in any letter case.
std::optional<bool> to_boolean(const std::optional<std::string>& cell,
                               std::optional<bool> nil_fill = std::nullopt);

// The same casters for cast_with, taking a text or a number (nil and the empty text give
// `nil_fill`): int rounds down, float keeps single precision, boolean also takes a boolean.
// Any other kind of value raises std::invalid_argument.
CsvCast int_cast(Value nil_fill = {});
CsvCast double_cast(Value nil_fill = {});
CsvCast float_cast(Value nil_fill = {});
CsvCast boolean_cast(Value nil_fill = {});

}  // namespace veltarion::util
