/*
 * Reads, writes and converts CSV text. CsvParser turns a stream into rows one at a time; the
 * whole-file readers load the text first and collect its rows, while CsvSource parses on a thread
 * of its own and hands rows over through a bounded queue. Records are made by taking the first row
 * as column names, and vectorize turns records back into rows. For output, cells held as Value can
 * be cast, are turned into text by csv_text and reach the stream through write_csv, which settles
 * the quoting. Malformed text raises CsvError, file trouble filesystem_error, and a cell that will
 * not convert std::invalid_argument.
 */
#include "veltarion/util/csv.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::util {

namespace {

std::string slurp(const std::filesystem::path& file) {
  std::error_code ec;
  // Checked before opening, because some platforms let a directory be opened as a stream and fail
  // only on reading. A missing path makes this test false without throwing and is reported by the
  // open below.
  if (std::filesystem::is_directory(file, ec)) {
    throw std::filesystem::filesystem_error("Cannot read file", file,
                                            std::make_error_code(std::errc::is_a_directory));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::filesystem::filesystem_error("Cannot read file", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  }
  std::ostringstream buffer;
  // Copying from an empty file sets the fail bit on `buffer`, not on the result: str() still gives
  // an empty string, so an empty file is not an error.
  buffer << in.rdbuf();
  return buffer.str();
}

CsvRecord to_record(const CsvRow& header, const CsvRow& row) {
  CsvRecord record;
  // Stops at the shorter of the two: header a,b,c with row 1,2 gives {a:1, b:2} and no entry for
  // c, and cells beyond the header are dropped. When the header repeats a name, the last cell
  // under it wins.
  for (std::size_t i = 0; i < header.size() && i < row.size(); ++i) record[header[i]] = row[i];
  return record;
}

std::vector<CsvRecord> data_to_maps(const std::vector<CsvRow>& rows) {
  std::vector<CsvRecord> records;
  // Row 0 is the header, so data starts at 1; with no rows at all the loop is not entered and
  // rows[0] is not touched.
  for (std::size_t i = 1; i < rows.size(); ++i) records.push_back(to_record(rows[0], rows[i]));
  return records;
}

}  // namespace

// Every row, the last included, is followed by the chosen line end, and a row without cells
// becomes a bare line end. The stream's state is not examined here; the functions that write files
// check it afterwards.
void write_csv(std::ostream& out, const std::vector<CsvRow>& rows, const CsvWriteOptions& options) {
  const char* end = options.newline == CsvWriteOptions::Newline::cr_lf ? "\r\n" : "\n";
  auto needs_quotes = [&](std::string_view cell) {
    // A caller's predicate replaces the default test rather than adding to it, so it must itself
    // ask for quotes around cells holding separators, quotes or line breaks.
    if (options.quote_when) return options.quote_when(cell);
    for (char c : cell) {
      if (c == options.separator || c == options.quote || c == '\r' || c == '\n') return true;
    }
    return false;
  };
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) out << options.separator;
      const std::string& cell = row[i];
      if (!needs_quotes(cell)) {
        out << cell;
        continue;
      }
      out << options.quote;
      for (char c : cell) {
        // A quote inside a quoted cell is doubled, which CsvParser undoes: with " as the quote,
        // a"b is written as "a""b".
        if (c == options.quote) out << options.quote;
        out << c;
      }
      out << options.quote;
    }
    out << end;
  }
}

std::string write_csv_string(const std::vector<CsvRow>& rows, const CsvWriteOptions& options) {
  std::ostringstream out;
  write_csv(out, rows, options);
  return out.str();
}

CsvParser::CsvParser(std::istream& in, CsvParseOptions options) : in_(in), options_(options) {}

int CsvParser::get() {
  int c = in_.get();
  // offset_ counts the characters consumed through this method and serves the positions in error
  // messages; reaching the end consumes nothing and is not counted.
  if (c != std::char_traits<char>::eof()) ++offset_;
  return c;
}

std::optional<CsvRow> CsvParser::next() {
  constexpr int kEof = std::char_traits<char>::eof();
  // Input that stops right after a line end has no further row, so "a\n" yields one row. An empty
  // line does yield a row, holding a single empty cell.
  if (in_.peek() == kEof) return std::nullopt;
  CsvRow row;
  std::string cell;
  auto finish_cell = [&] {
    // Trimming works on the finished cell, when quoted and unquoted text can no longer be told
    // apart, so blanks inside quotes at either end go too. A cell of blanks only becomes empty.
    if (options_.trim) {
      std::size_t b = cell.find_first_not_of(" \t");
      std::size_t e = cell.find_last_not_of(" \t");
      cell = b == std::string::npos ? std::string() : cell.substr(b, e - b + 1);
    }
    row.push_back(std::move(cell));
    // A moved-from string has unspecified content, so it is emptied before the next cell is
    // collected.
    cell.clear();
  };
  // Consumes a record end at the current position; true when one was there.
  auto record_end = [&] {
    int c = in_.peek();
    if (c == '\n') {
      get();
      return true;
    }
    if (c == '\r') {
      get();
      if (in_.peek() == '\n') {
        get();
        return true;
      }
      cell += '\r';  // a lone carriage return is data
    }
    return false;
  };
  while (true) {
    // A quote opens a quoted cell only as the cell's first character; further on in an unquoted
    // cell it is ordinary data, as in a"b.
    if (in_.peek() == options_.quote) {
      std::size_t open_at = offset_;
      get();
      while (true) {
        int c = get();
        if (c == kEof) {
          if (options_.strict) {
            throw CsvError("CSV error: quoted cell opened at offset " + std::to_string(open_at) +
                           " is never closed");
          }
          // When lenient, an unclosed quote takes everything up to the end of the input,
          // separators and line breaks included, as the cell's text.
          break;
        }
        if (c == options_.quote) {
          // Two quotes in a row stand for one quote character and the cell goes on; a single one
          // closes it.
          if (in_.peek() == options_.quote) {
            get();
            cell += options_.quote;
            continue;
          }
          break;
        }
        cell += static_cast<char>(c);
      }
      int c = in_.peek();
      bool at_end = c == kEof || c == options_.separator || c == '\n';
      // A carriage return ends the record only if a line feed follows, which takes a look two
      // characters ahead. It is read, the next character peeked at, and then put back with offset_
      // corrected, so that record_end below meets the "\r\n" whole.
      if (!at_end && c == '\r') {
        get();
        at_end = in_.peek() == '\n';
        in_.unget();
        --offset_;
      }
      if (!at_end && options_.strict) {
        throw CsvError("CSV error: unexpected character after a closing quote at offset " +
                       std::to_string(offset_));
      }
    }
    // The rest of the cell (all of it when unquoted; trailing text after a quote when lenient).
    while (true) {
      int c = in_.peek();
      if (c == kEof || c == options_.separator) break;
      if (c == '\n' || c == '\r') {
        // False means that a lone carriage return was consumed and added to the cell, so reading
        // of the same cell continues.
        if (record_end()) {
          finish_cell();
          return row;
        }
        continue;
      }
      cell += static_cast<char>(get());
    }
    // The last record needs no line end: "a,b" without one still gives both cells.
    if (in_.peek() == kEof) {
      finish_cell();
      return row;
    }
    get();  // the separator
    finish_cell();
    if (in_.peek() == kEof) {
      finish_cell();  // "a," ends with an empty last cell
      return row;
    }
  }
}

std::vector<CsvRow> parse_csv(std::string_view text, CsvParseOptions options) {
  std::istringstream in{std::string(text)};
  CsvParser parser(in, options);
  std::vector<CsvRow> rows;
  while (auto row = parser.next()) rows.push_back(std::move(*row));
  return rows;
}

std::vector<CsvRow> read_csv_from(const std::filesystem::path& file) { return parse_csv(slurp(file)); }

std::vector<CsvRow> read_csv_sans_header_from(const std::filesystem::path& file) {
  auto rows = read_csv_from(file);
  // An empty file has no header to drop, and erasing from an empty vector would be undefined.
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// The first cell is the key and the second the value; further cells are ignored. No row is treated
// as a header, and a repeated key keeps its last value: rows "a,1", "b" and "a,2" give a the value
// 2 and b no value.
CsvKeyValues csv_to_map(const std::filesystem::path& file) {
  CsvKeyValues map;
  for (auto& row : read_csv_from(file)) {
    std::optional<std::string> value;
    if (row.size() > 1) value = std::move(row[1]);
    map[row.empty() ? std::string() : row[0]] = std::move(value);
  }
  return map;
}

CsvKeyValues optional_csv_to_map(const std::filesystem::path& file) {
  return std::filesystem::exists(file) ? csv_to_map(file) : CsvKeyValues{};
}

std::vector<CsvRecord> csv_to_maps(const std::filesystem::path& file) {
  return data_to_maps(read_csv_from(file));
}

std::vector<CsvRecord> optional_csv_to_maps(const std::filesystem::path& file) {
  return std::filesystem::exists(file) ? csv_to_maps(file) : std::vector<CsvRecord>{};
}

std::string csv_filtered_csv_string(const std::filesystem::path& file,
                                    const std::function<bool(const CsvRecord&)>& keep) {
  auto rows = read_csv_from(file);
  std::vector<CsvRow> out;
  if (!rows.empty()) out.push_back(rows[0]);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The predicate sees a record, but the row itself is copied out, so cells beyond the header,
    // which the record lacks, survive in the result. The header is kept without being tested.
    if (keep(to_record(rows[0], rows[i]))) out.push_back(rows[i]);
  }
  return write_csv_string(out);
}

namespace {

// Only the separator and the quote come from the caller; strictness is switched off, so an
// unclosed quote or text after a closing quote does not raise here.
CsvParseOptions facility_parse(const CsvReadOptions& o) {
  CsvParseOptions p;
  p.separator = o.separator;
  p.quote = o.quote;
  p.strict = false;
  return p;
}

std::vector<CsvRow> facility_rows(const std::filesystem::path& file, const CsvReadOptions& options) {
  auto rows = parse_csv(slurp(file), facility_parse(options));
  if (options.remove_comments) {
    // Drops blank lines and rows whose first cell starts with '#'. This happens before row 0 is
    // taken as the header, so comment lines above the header do not turn into column names.
    std::erase_if(rows, [](const CsvRow& r) {
      return r.empty() || (r.size() == 1 && r[0].empty()) || (!r[0].empty() && r[0][0] == '#');
    });
  }
  return rows;
}

std::vector<CsvRow> optional_rows(const std::filesystem::path& file, const CsvReadOptions& options) {
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined counts as missing and gives no
  // rows. An existing file that cannot be opened still raises in slurp.
  if (!std::filesystem::exists(file, ec)) return {};
  return facility_rows(file, options);
}

double parse_double(const std::string& s) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (const std::logic_error&) {
    throw std::invalid_argument("Not a number: \"" + s + "\"");
  }
  // std::stod stops at the first character it cannot use, so the whole text must have been
  // consumed: "1.5x" uses 3 of 4 characters and is refused.
  if (used != s.size()) throw std::invalid_argument("Not a number: \"" + s + "\"");
  return v;
}

bool absent(const std::optional<std::string>& cell) { return !cell || cell->empty(); }

}  // namespace

std::vector<CsvRecord> read_csv(const std::filesystem::path& dir, const std::string& file_name,
                                const CsvReadOptions& options) {
  return data_to_maps(read_csv_rows(dir, file_name, options));
}

std::vector<CsvRow> read_csv_rows(const std::filesystem::path& dir, const std::string& file_name,
                                  const CsvReadOptions& options) {
  return optional_rows(dir / file_name, options);
}

std::vector<CsvRecord> read_csv(const std::filesystem::path& file) {
  return read_csv(file.parent_path(), file.filename().string());
}

std::vector<CsvRecord> read_csv_v2(const std::filesystem::path& file, const CsvReadOptions& options) {
  return data_to_maps(optional_rows(file, options));
}

std::vector<CsvRow> read_csv_v2_rows(const std::filesystem::path& file, const CsvReadOptions& options) {
  return optional_rows(file, options);
}

// Unlike read_csv_v2, which gives no records for a missing file, this raises filesystem_error.
std::vector<CsvRecord> slurp_csv(const std::filesystem::path& file, const CsvReadOptions& options) {
  return data_to_maps(facility_rows(file, options));
}

std::vector<CsvRow> slurp_csv_rows(const std::filesystem::path& file, const CsvReadOptions& options) {
  return facility_rows(file, options);
}

// An empty result means either that the column does not exist or that the row was too short to
// reach it. If a column name is repeated, the first one is found.
std::optional<std::string> CsvStructRecord::get(std::string_view key) const {
  for (std::size_t i = 0; i < layout_->size(); ++i) {
    if ((*layout_)[i] == key) return values_[i];
  }
  return std::nullopt;
}

// Stateful: the first row passed in becomes the layout and returns nothing, and later rows become
// records sharing that one layout, so each table needs its own Mapify. With layout a,b,c the row
// 1,2 leaves c without a value, while a row of four cells throws.
std::optional<CsvStructRecord> Mapify::operator()(const CsvRow& row) {
  if (!layout_) {
    layout_ = std::make_shared<const std::vector<std::string>>(row);
    return std::nullopt;
  }
  if (row.size() > layout_->size()) throw CsvError("Too many arguments to struct constructor");
  std::vector<std::optional<std::string>> values(layout_->size());
  for (std::size_t i = 0; i < row.size(); ++i) values[i] = row[i];
  return CsvStructRecord(layout_, std::move(values));
}

namespace {

CsvParseOptions source_parse() {
  CsvParseOptions p;
  p.strict = false;
  p.trim = true;
  return p;
}

}  // namespace

// The limit is at least 1, since with 0 the reader would wait for room that could not appear. The
// thread starts last, once the members it uses exist and the file is known to be open; a
// constructor that throws thus leaves no thread behind.
CsvSource::CsvSource(const std::filesystem::path& file, std::size_t rows_ahead)
    : in_(file, std::ios::binary), parser_(in_, source_parse()), limit_(rows_ahead > 0 ? rows_ahead : 1) {
  if (!in_) {
    throw std::filesystem::filesystem_error("Cannot read file", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  }
  reader_ = std::thread([this] { read_ahead(); });
}

CsvSource::~CsvSource() { close(); }

void CsvSource::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    rows_.clear();
  }
  changed_.notify_all();
  // Joined after the mutex is released, because the reader needs it to see closed_ and to set
  // done_. The join may last until the row being parsed is finished; a second close finds nothing
  // to join.
  if (reader_.joinable()) reader_.join();
}

// Body of the reader thread, which alone uses in_ and parser_ once it runs. Parsing therefore
// happens without the mutex, and next() can take rows meanwhile; the mutex guards the queue and
// the flags.
void CsvSource::read_ahead() {
  try {
    while (true) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || rows_.size() < limit_; });
        if (closed_) break;
      }
      // Comment rows are skipped before they are parsed, so a quote inside one does no harm.
      while (in_.peek() == '#') {
        std::string ignored;
        std::getline(in_, ignored);
      }
      auto row = parser_.next();
      if (!row) break;
      std::lock_guard lock(mutex_);
      // The source may have been closed while the row was being parsed; the row is then dropped
      // instead of refilling the queue that close() emptied.
      if (closed_) break;
      rows_.push_back(std::move(*row));
      changed_.notify_all();
    }
  } catch (...) {
    std::lock_guard lock(mutex_);
    // An exception must not leave the thread function, which would terminate the program, so it is
    // kept for next() to rethrow on the consumer's thread.
    error_ = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

// Blocks until there is a row, the end, an error or a close. Rows queued before an error are
// handed out first; after them each call rethrows it, as error_ is not cleared.
std::optional<CsvRow> CsvSource::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return closed_ || !rows_.empty() || done_; });
  if (closed_) return std::nullopt;
  if (!rows_.empty()) {
    CsvRow row = std::move(rows_.front());
    rows_.pop_front();
    // Wakes the reader, which may be waiting for room in a full queue.
    changed_.notify_all();
    return row;
  }
  if (error_) std::rethrow_exception(error_);
  return std::nullopt;
}

void spit_csv(const std::filesystem::path& file, const std::vector<CsvRow>& rows,
              const CsvWriteOptions& options) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw std::filesystem::filesystem_error("Cannot open for writing", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  }
  write_csv(out, rows, options);
  // Output is buffered, so a full disk may show only on flushing; testing the stream earlier could
  // miss it.
  out.flush();
  if (!out) throw std::filesystem::filesystem_error("Cannot write", file, std::make_error_code(std::errc::io_error));
}

// The header selects and orders the columns. Without one the first record's keys are used, so keys
// found only in later records are left out. A record lacking a column gets an empty cell; with
// neither records nor header, a requested header row is an empty row.
std::vector<CsvRow> vectorize(const std::vector<CsvRecord>& records, const std::optional<CsvRow>& header,
                              bool prepend_header) {
  CsvRow keys;
  if (header) {
    keys = *header;
  } else if (!records.empty()) {
    for (const auto& [k, v] : records[0]) keys.push_back(k);
  }
  std::vector<CsvRow> rows;
  if (prepend_header) rows.push_back(keys);
  for (const auto& r : records) {
    CsvRow row;
    for (const auto& k : keys) {
      auto it = r.find(k);
      row.push_back(it == r.end() ? std::string() : it->second);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Whole integers are read exactly; other numbers are rounded down: "3.7" uses only one character
// in std::stoll, falls through to parse_double and gives 3, and "-2.5" gives -3. An empty or
// missing cell gives nil_fill.
std::optional<std::int64_t> to_int(const std::optional<std::string>& cell, std::optional<std::int64_t> nil_fill) {
  if (absent(cell)) return nil_fill;
  const std::string& s = *cell;
  std::size_t used = 0;
  try {
    long long v = std::stoll(s, &used);
    if (used == s.size()) return v;
  } catch (const std::out_of_range&) {
    throw std::invalid_argument("Not an integer: \"" + s + "\"");
  } catch (const std::invalid_argument&) {
  }
  double d = std::floor(parse_double(s));
  // Written as a negated range test so that NaN, which fails every comparison, is refused too. The
  // bound lies just under 2^63 (about 9.223e18), keeping the conversion below defined.
  if (!(d >= -9.2e18 && d <= 9.2e18)) throw std::invalid_argument("Not an integer: \"" + s + "\"");
  return static_cast<std::int64_t>(d);
}

std::optional<double> to_double(const std::optional<std::string>& cell, std::optional<double> nil_fill) {
  if (absent(cell)) return nil_fill;
  return parse_double(*cell);
}

std::optional<float> to_float(const std::optional<std::string>& cell, std::optional<float> nil_fill) {
  if (absent(cell)) return nil_fill;
  return static_cast<float>(parse_double(*cell));
}

std::optional<bool> to_boolean(const std::optional<std::string>& cell, std::optional<bool> nil_fill) {
  if (absent(cell)) return nil_fill;
  std::string v = *cell;
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char. "TRUE" and "Yes" are accepted this way, and the message below still quotes the original
  // text.
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "true" || v == "t" || v == "yes" || v == "y" || v == "1") return true;
  if (v == "false" || v == "f" || v == "no" || v == "n" || v == "0") return false;
  throw std::invalid_argument("Not a boolean: \"" + *cell + "\"");
}

namespace {

// The casts are either one function for all columns or a map by column name. An empty function
// counts as no cast. The result points into `casts` and is valid only as long as that is.
const CsvCast* cast_for(const CsvCasts& casts, const std::string& column) {
  if (const auto* every = std::get_if<CsvCast>(&casts)) return *every ? every : nullptr;
  const auto& by_column = std::get<std::map<std::string, CsvCast>>(casts);
  const auto it = by_column.find(column);
  return it == by_column.end() || !it->second ? nullptr : &it->second;
}

Value cast_cell(const CsvCasts& casts, const CsvCastOptions& options, const std::string& column, const Value& value) {
  if (options.only && std::find(options.only->begin(), options.only->end(), column) == options.only->end()) {
    return value;
  }
  const CsvCast* cast = cast_for(casts, column);
  if (!cast) return value;
  if (!options.exception_handler) return (*cast)(value);
  try {
    return (*cast)(value);
  } catch (const Interrupted&) {
    throw;
  } catch (const std::exception&) {
    return options.exception_handler(column, value);
  }
}

}  // namespace

std::vector<CsvValueRow> to_value_rows(const std::vector<CsvRow>& rows) {
  std::vector<CsvValueRow> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.emplace_back(row.begin(), row.end());
  return out;
}

std::vector<CsvValueRecord> to_value_records(const std::vector<CsvRecord>& records) {
  std::vector<CsvValueRecord> out;
  out.reserve(records.size());
  for (const auto& record : records) out.emplace_back(record.begin(), record.end());
  return out;
}

namespace {

// Every item cast by `cast_item`, the first one left alone when asked.
template <class Item, class CastItem>
std::vector<Item> cast_each(const std::vector<Item>& items, const CsvCastOptions& options, CastItem&& cast_item) {
  std::vector<Item> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    out.push_back(i == 0 && options.except_first ? items[i] : cast_item(items[i]));
  }
  return out;
}

}  // namespace

std::vector<CsvValueRow> cast_with(const CsvCasts& casts, const std::vector<CsvValueRow>& rows,
                                   const CsvCastOptions& options) {
  return cast_each(rows, options, [&](const CsvValueRow& row) {
    CsvValueRow out;
    out.reserve(row.size());
    // Plain rows have no column names, so casts, `only` and the handler see the zero-based
    // position as text: the second cell is column "1".
    for (std::size_t i = 0; i < row.size(); ++i) out.push_back(cast_cell(casts, options, std::to_string(i), row[i]));
    return out;
  });
}

std::vector<CsvValueRecord> cast_with(const CsvCasts& casts, const std::vector<CsvValueRecord>& records,
                                      const CsvCastOptions& options) {
  return cast_each(records, options, [&](const CsvValueRecord& record) {
    CsvValueRecord out;
    for (const auto& [column, value] : record) out.emplace(column, cast_cell(casts, options, column, value));
    return out;
  });
}

std::vector<CsvValueRow> vectorize_values(const std::vector<CsvValueRecord>& records,
                                          const std::optional<CsvRow>& header, bool prepend_header) {
  CsvRow keys;
  if (header) {
    keys = *header;
  } else if (!records.empty()) {
    for (const auto& [k, v] : records[0]) keys.push_back(k);
  }
  std::vector<CsvValueRow> rows;
  if (prepend_header) rows.emplace_back(keys.begin(), keys.end());
  for (const auto& r : records) {
    CsvValueRow row;
    row.reserve(keys.size());
    for (const auto& k : keys) {
      auto it = r.find(k);
      // A missing column becomes nil here, where vectorize uses empty text; csv_text later writes
      // it as an empty cell.
      row.push_back(it == r.end() ? Value() : it->second);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Strings go out as they are; to_edn is left for the other kinds, as EDN would put quotation marks
// around a string.
std::string csv_text(const Value& value) {
  if (value.is_nil()) return "";
  if (value.kind() == Value::Kind::string) return value.as_string();
  return to_edn(value);
}

void spit_csv(const std::filesystem::path& file, const SpitCsvOptions& options, const std::vector<CsvValueRow>& rows) {
  // Casting finishes before the file is opened, so a cast that throws leaves an existing file as
  // it was. All rows are cast, a header row among them included.
  const std::vector<CsvValueRow> cast = options.cast_fns ? cast_with(*options.cast_fns, rows) : rows;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw std::filesystem::filesystem_error("Cannot open for writing", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  }
  // At least 1, because a step of 0 would keep the loop below from advancing. Five rows with a
  // batch of 2 are written as 2, 2 and 1, each batch flushed and checked before the next is turned
  // into text.
  const std::size_t batch = options.batch_size > 0 ? options.batch_size : 1;
  std::vector<CsvRow> texts;
  texts.reserve(std::min(batch, cast.size()));
  for (std::size_t start = 0; start < cast.size(); start += batch) {
    texts.clear();
    for (std::size_t r = start; r < cast.size() && r < start + batch; ++r) {
      CsvRow row;
      row.reserve(cast[r].size());
      for (const auto& cell : cast[r]) row.push_back(csv_text(cell));
      texts.push_back(std::move(row));
    }
    write_csv(out, texts, options.writer_opts);
    out.flush();
    if (!out) throw std::filesystem::filesystem_error("Cannot write", file, std::make_error_code(std::errc::io_error));
  }
}

void spit_csv(const std::filesystem::path& file, const SpitCsvOptions& options,
              const std::vector<CsvValueRecord>& records) {
  // Casting comes first, so the header row is never cast.
  const std::vector<CsvValueRecord> cast = options.cast_fns ? cast_with(*options.cast_fns, records) : records;
  SpitCsvOptions rows_options = options;
  // Without this the row overload would cast a second time, now with positions instead of column
  // names, and would reach the header row.
  rows_options.cast_fns.reset();
  spit_csv(file, rows_options, vectorize_values(cast, options.header, options.prepend_header));
}

namespace {

bool empty_cell(const Value& v) { return v.is_nil() || (v.kind() == Value::Kind::string && v.as_string().empty()); }

[[noreturn]] void cannot_cast(const char* what, const Value& v) {
  throw std::invalid_argument(std::string("Cannot cast to ") + what + ": " + to_edn(v));
}

}  // namespace

CsvCast int_cast(Value nil_fill) {
  return [nil_fill](const Value& v) -> Value {
    if (empty_cell(v)) return nil_fill;
    switch (v.kind()) {
      // to_int gives an empty result only for empty text, which was answered above, so there is a
      // value to dereference.
      case Value::Kind::string: return Value(static_cast<long long>(*to_int(v.as_string())));
      case Value::Kind::integer: return v;
      case Value::Kind::real: {
        const double d = std::floor(v.as_double());
        if (!(d >= -9.2e18 && d <= 9.2e18)) cannot_cast("an integer", v);
        return Value(static_cast<long long>(d));
      }
      case Value::Kind::ratio: {
        const auto& q = v.as_ratio();
        // Floor division: the denominator is positive.
        const std::int64_t div = q.numerator / q.denominator;
        // Integer division truncates towards zero, so a negative remainder calls for one less:
        // -7/2 has quotient -3 and remainder -1 and gives -4, while 7/2 gives 3.
        return Value(static_cast<long long>(q.numerator % q.denominator < 0 ? div - 1 : div));
      }
      default: cannot_cast("an integer", v);
    }
  };
}

CsvCast double_cast(Value nil_fill) {
  return [nil_fill](const Value& v) -> Value {
    if (empty_cell(v)) return nil_fill;
    switch (v.kind()) {
      case Value::Kind::string: return Value(*to_double(v.as_string()));
      case Value::Kind::integer: return Value(static_cast<double>(v.as_int()));
      case Value::Kind::real: return v;
      case Value::Kind::ratio:
        return Value(static_cast<double>(v.as_ratio().numerator) / static_cast<double>(v.as_ratio().denominator));
      default: cannot_cast("a double", v);
    }
  };
}

CsvCast float_cast(Value nil_fill) {
  return [nil_fill, as_double = double_cast()](const Value& v) -> Value {
    // Tested here as well, since the inner cast was built without this nil_fill; the fill is
    // returned without being rounded to float.
    if (empty_cell(v)) return nil_fill;
    // Rounds to float precision and widens again, because the result is held as a double: 0.1
    // becomes roughly 0.100000001.
    return Value(static_cast<double>(static_cast<float>(as_double(v).as_double())));
  };
}

CsvCast boolean_cast(Value nil_fill) {
  return [nil_fill](const Value& v) -> Value {
    if (empty_cell(v)) return nil_fill;
    switch (v.kind()) {
      case Value::Kind::string: return Value(*to_boolean(v.as_string()));
      case Value::Kind::boolean: return v;
      // Any non-zero integer is true, whereas text must be one of the words to_boolean knows: the
      // integer 2 gives true, the string "2" throws.
      case Value::Kind::integer: return Value(v.as_int() != 0);
      default: cannot_cast("a boolean", v);
    }
  };
}

}  // namespace veltarion::util
