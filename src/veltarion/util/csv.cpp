#include "veltarion/util/csv.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace veltarion::util {

namespace {

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::filesystem::filesystem_error("Cannot read file", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

CsvRecord to_record(const CsvRow& header, const CsvRow& row) {
  CsvRecord record;
  for (std::size_t i = 0; i < header.size() && i < row.size(); ++i) record[header[i]] = row[i];
  return record;
}

std::vector<CsvRecord> data_to_maps(const std::vector<CsvRow>& rows) {
  std::vector<CsvRecord> records;
  for (std::size_t i = 1; i < rows.size(); ++i) records.push_back(to_record(rows[0], rows[i]));
  return records;
}

}  // namespace

void write_csv(std::ostream& out, const std::vector<CsvRow>& rows, const CsvWriteOptions& options) {
  const char* end = options.newline == CsvWriteOptions::Newline::cr_lf ? "\r\n" : "\n";
  auto needs_quotes = [&](std::string_view cell) {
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

std::vector<CsvRow> parse_csv(std::string_view text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto end_record = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    rows.push_back(std::move(row));
    row.clear();
  };
  while (i < n) {
    // At the start of a cell.
    if (text[i] == '"') {
      std::size_t open_at = i++;
      while (true) {
        if (i >= n) throw CsvError("CSV error: quoted cell opened at offset " + std::to_string(open_at) + " is never closed");
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += text[i++];
      }
      if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
        throw CsvError("CSV error: unexpected character after a closing quote at offset " + std::to_string(i));
      }
    } else {
      while (i < n && text[i] != ',' && text[i] != '\n' &&
             !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
        cell += text[i++];
      }
    }
    if (i >= n) {
      end_record();
      break;
    }
    if (text[i] == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      ++i;
      if (i == n) end_record();  // "a," ends with an empty last cell
      continue;
    }
    i += text[i] == '\r' ? 2 : 1;
    end_record();
  }
  return rows;
}

std::vector<CsvRow> read_csv_from(const std::filesystem::path& file) { return parse_csv(slurp(file)); }

std::vector<CsvRow> read_csv_sans_header_from(const std::filesystem::path& file) {
  auto rows = read_csv_from(file);
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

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
    if (keep(to_record(rows[0], rows[i]))) out.push_back(rows[i]);
  }
  return write_csv_string(out);
}

}  // namespace veltarion::util
