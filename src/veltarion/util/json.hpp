#pragma once

// JSON texts and files with fixed defaults: compact output unless a pretty form is asked for,
// standard JSON only on input (no comments, no single quotes, no NaN), the later of two equal
// member names wins, files in UTF-8. Member names are kept as written; `to_camel`, `to_kebab`
// and `to_snake` convert the keys of nested records for peers that use another key case.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace veltarion::util {

using Json = nlohmann::ordered_json;

// Printer settings of the pretty form. The defaults give: objects one member per line,
// indented two blanks per level, `"name" : value`; arrays on one line as `[ 1, 2 ]`; the empty
// object `{ }` and the empty array `[ ]`; no line break after the last bracket.
struct PrettyOptions {
  std::string indentation = "  ";
  std::string line_break = "\n";
  bool indent_objects = true;
  bool indent_arrays = false;
  std::string object_field_value_separator = " : ";
  std::string before_array_values = " ";
  std::string after_array_values = " ";
};

std::string generate_string(const Json& value, const std::optional<PrettyOptions>& pretty = std::nullopt);

// Deepest nesting of arrays and objects JSON read from outside may have: deeper texts would
// exhaust the stack of whatever walks the tree (conversions, printing), so they are refused.
inline constexpr int kMaxJsonDepth = 1000;
// The deepest nesting of arrays and objects in `text`, counted without parsing; the count stops
// once past `limit`.
int nesting_depth(std::string_view text, int limit = kMaxJsonDepth);

// Throws Json::parse_error for malformed text, text outside standard JSON or nested deeper than
// kMaxJsonDepth. Raw control characters inside strings are accepted.
Json parse_string(std::string_view text);
std::optional<Json> parse_when_present(const std::optional<std::string>& text);
// Every member name, at any depth, is passed through `key_fn`.
Json parse_string(std::string_view text, const std::function<std::string(const std::string&)>& key_fn);

// Reads a UTF-8 JSON file (no byte-order-mark handling: use bom_aware_read first when editors
// may have written one). Throws std::system_error when the file cannot be read.
Json read(const std::filesystem::path& path);
// Reads one JSON value from an open stream (the stream stays open).
Json read(std::istream& in);
// Nothing when the path does not name an existing regular file.
std::optional<Json> read_when_exists(const std::filesystem::path& path);
// Joins with the platform separator, unless `dir` already ends with one.
std::optional<Json> read_when_exists(const std::string& dir, const std::string& file_name);
// Creates or truncates the file; throws std::system_error when it cannot be written.
void write(const Json& value, const std::filesystem::path& path,
           const std::optional<PrettyOptions>& pretty = std::nullopt);

// Text forms of date-time values.
// An instant in UTC with milliseconds: 2024-03-05T13:07:09.042Z.
std::string instant_text(std::chrono::system_clock::time_point t);
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int nanos = 0;
};
// 2024-03-05T14:07:00, or with the fraction without trailing zeros: 2024-03-05T14:07:09.5.
std::string local_date_time_text(const LocalDateTime& t);
// The local form, then "Z" for offset zero or +hh:mm (with :ss when the offset has seconds).
std::string zoned_date_time_text(const LocalDateTime& t, int offset_seconds);

// Key case. A key is cut into words at "-", "_" and white space, before an upper-case letter
// that follows a non-upper-case character, before a digit that follows a non-digit, and
// before the last capital of a run followed by a lower-case letter (XMLParser: XML, Parser).
std::vector<std::string> key_words(std::string_view key);
std::string camel_case(std::string_view key);  // xmlParser, lcom4, id
std::string kebab_case(std::string_view key);  // xml-parser, lcom-4
std::string snake_case(std::string_view key);  // xml_parser, lcom_4
// Every record key at any depth converted; values (texts included) stay unchanged. A value
// nested deeper than kMaxJsonDepth throws std::length_error rather than exhausting the stack.
Json to_camel(const Json& value);
Json to_kebab(const Json& value);
Json to_snake(const Json& value);
Json transform_keys(const Json& value, const std::function<std::string(const std::string&)>& key_fn);

}  // namespace veltarion::util
