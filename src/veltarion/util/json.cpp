/*
 * Reads, prints and rewrites JSON, and formats date-times as text. Input from strings, files and
 * streams goes through one parse function, which checks the nesting depth and escapes raw control
 * characters before the library parses. Output is either the library's compact dump or a recursive
 * printer driven by the options. Key conversion cuts a name into words, joins them in the wanted
 * case and rebuilds the tree around the new names.
 */
#include "veltarion/util/json.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <istream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::util {
namespace {

// nlohmann refuses raw control characters inside strings; escape them first so such texts
// read as their characters. Returns nothing when the text needs no change (the common case).
std::optional<std::string> escape_raw_controls(std::string_view text) {
  bool in_string = false;
  bool escaped = false;
  std::optional<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        if (!out) out.emplace(text.substr(0, i));
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        out->append(buf);
        continue;
      }
    } else if (c == '"') {
      in_string = true;
    }
    if (out) out->push_back(c);
  }
  return out;
}

// An indent of -1 selects the one-line form. With the replace handler, invalid UTF-8 is printed as
// U+FFFD instead of throwing.
std::string dump_scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

void indent(std::string& out, const PrettyOptions& o, int level) {
  for (int i = 0; i < level; ++i) out += o.indentation;
}

// The caller has already placed the cursor, so a value writes no indentation before its own first
// character. The level counts indentation steps for the lines that follow inside it.
void write_pretty(std::string& out, const Json& v, const PrettyOptions& o, int level) {
  if (v.is_object()) {
    if (v.empty()) {
      out += "{ }";
      return;
    }
    out += '{';
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (!first) out += ',';
      first = false;
      if (o.indent_objects) {
        out += o.line_break;
        indent(out, o, level + 1);
      } else {
        out += ' ';
      }
      // The name is printed as a JSON string, which adds the quotes and escapes.
      out += dump_scalar(Json(key));
      out += o.object_field_value_separator;
      write_pretty(out, member, o, level + 1);
    }
    if (o.indent_objects) {
      out += o.line_break;
      indent(out, o, level);
    } else {
      out += ' ';
    }
    out += '}';
  } else if (v.is_array()) {
    if (v.empty()) {
      out += '[';
      // Only the leading blank is used here, so the defaults give "[ ]" and not two blanks.
      out += o.before_array_values;
      out += ']';
      return;
    }
    out += '[';
    if (!o.indent_arrays) out += o.before_array_values;
    bool first = true;
    for (const auto& element : v) {
      if (!first) out += o.indent_arrays ? "," : ", ";
      first = false;
      if (o.indent_arrays) {
        out += o.line_break;
        indent(out, o, level + 1);
      }
      // An array adds no object nesting: its members are indented by the enclosing level.
      write_pretty(out, element, o, o.indent_arrays ? level + 1 : level);
    }
    if (o.indent_arrays) {
      out += o.line_break;
      indent(out, o, level);
    } else {
      out += o.after_array_values;
    }
    out += ']';
  } else {
    out += dump_scalar(v);
  }
}

std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string date_part(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

enum class CharClass { Lower, Upper, Digit, Separator, Other };

// Works on single bytes and ASCII ranges, whatever the locale. The bytes of a multi-byte UTF-8
// character all fall under Other, so they stay together in a word.
CharClass classify(char c) {
  if (c >= 'a' && c <= 'z') return CharClass::Lower;
  if (c >= 'A' && c <= 'Z') return CharClass::Upper;
  if (c >= '0' && c <= '9') return CharClass::Digit;
  switch (c) {
    case '-': case '_': case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
      return CharClass::Separator;
    default:
      return CharClass::Other;
  }
}

std::string join_words(std::string_view key, char sep) {
  std::string out;
  for (const auto& w : key_words(key)) {
    if (!out.empty()) out += sep;
    out += to_lower(w);
  }
  return out;
}

}  // namespace

std::string generate_string(const Json& value, const std::optional<PrettyOptions>& pretty) {
  if (!pretty) return dump_scalar(value);
  std::string out;
  write_pretty(out, value, *pretty, 0);
  return out;
}

// A flat scan without recursion, so its own stack use does not grow with the input. Brackets
// inside strings are not counted, which is why quotes and backslashes are tracked: {"a":[1,"["]}
// has depth 2.
int nesting_depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Past the limit the exact depth no longer matters; the result is then limit + 1.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

Json parse_string(std::string_view text) {
  // This must come before the parse, so that no tree is built from a text that is too deep.
  // Exactly kMaxJsonDepth levels still pass.
  if (nesting_depth(text) > kMaxJsonDepth)
    throw Json::parse_error::create(101, 0, "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                    nullptr);
  // When a copy was needed, error positions refer to the escaped text, which is longer than the
  // input.
  if (auto escaped = escape_raw_controls(text)) return Json::parse(*escaped);
  return Json::parse(text);
}

std::optional<Json> parse_when_present(const std::optional<std::string>& text) {
  // An absent text gives nothing, while the text "null" gives a present JSON null. Malformed text
  // still throws.
  if (!text) return std::nullopt;
  return parse_string(std::string_view(*text));
}

Json parse_string(std::string_view text, const std::function<std::string(const std::string&)>& key_fn) {
  return transform_keys(parse_string(text), key_fn);
}

// The temporary holding the bytes lives until the end of the full expression, and the parsed value
// owns its strings, so the view does not dangle.
Json read(const std::filesystem::path& path) { return parse_string(std::string_view(read_bytes(path))); }

Json read(std::istream& in) {
  // The stream is drained before parsing, so anything but white space after the value is a parse
  // error.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_string(std::string_view(text));
}

std::optional<Json> read_when_exists(const std::filesystem::path& path) {
  // Only absence gives an empty result; a file that exists but is malformed throws as in read.
  if (!regular_file_exists(path)) return std::nullopt;
  return read(path);
}

std::optional<Json> read_when_exists(const std::string& dir, const std::string& file_name) {
  constexpr char sep = std::filesystem::path::preferred_separator;
  if (!dir.empty() && dir.back() == sep) return read_when_exists(std::filesystem::path(dir + file_name));
  return read_when_exists(std::filesystem::path(dir + sep + file_name));
}

void write(const Json& value, const std::filesystem::path& path, const std::optional<PrettyOptions>& pretty) {
  // The text is complete before the file is opened, because opening truncates the old content.
  const std::string text = generate_string(value, pretty);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The stream need not leave a cause in errno, so EACCES stands in when it is zero.
  if (!out) throw std::system_error(errno ? errno : EACCES, std::generic_category(), path.string());
  out << text;
  // Closing flushes the buffer, so a late write error shows up only in the test after it.
  out.close();
  if (!out) throw std::system_error(EIO, std::generic_category(), path.string());
}

std::string instant_text(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // floor rounds down for instants before 1970 too, so the time of day is never negative: one
  // millisecond before the epoch gives day -1 and 23:59:59.999, that is 1969-12-31T23:59:59.999Z.
  const auto ms = floor<milliseconds>(t);
  const auto day = floor<days>(ms);
  const year_month_day ymd{day};
  const hh_mm_ss hms{ms - day};
  char buf[32];
  std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d.%03dZ", static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()),
                static_cast<int>(hms.subseconds().count()));
  return date_part(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day()))) +
         buf;
}

std::string local_date_time_text(const LocalDateTime& t) {
  std::string out = date_part(t.year, t.month, t.day) + "T" + two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
  if (t.nanos != 0) {
    char buf[16];
    // The padding to nine digits must come before the zeros are stripped: 42000000 becomes
    // "042000000" and then ".042", whereas unpadded digits would read as ".42".
    std::snprintf(buf, sizeof buf, "%09d", t.nanos);
    std::string frac = buf;
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += "." + frac;
  }
  return out;
}

std::string zoned_date_time_text(const LocalDateTime& t, int offset_seconds) {
  std::string out = local_date_time_text(t);
  if (offset_seconds == 0) return out + "Z";
  // The sign is taken off first so that it is written once. For -19800 the parts are 5 and 330 %
  // 60 = 30, giving "-05:30".
  const int abs = offset_seconds < 0 ? -offset_seconds : offset_seconds;
  out += offset_seconds < 0 ? "-" : "+";
  out += two(abs / 3600) + ":" + two(abs / 60 % 60);
  if (abs % 60 != 0) out += ":" + two(abs % 60);
  return out;
}

std::vector<std::string> key_words(std::string_view key) {
  std::vector<std::string> words;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) words.push_back(std::move(current));
    // A moved-from string has an unspecified content, so it is cleared before the next word.
    current.clear();
  };
  for (std::size_t i = 0; i < key.size(); ++i) {
    const CharClass c = classify(key[i]);
    if (c == CharClass::Separator) {
      flush();
      continue;
    }
    // With a word already begun, the previous byte belongs to it and is no separator.
    if (i > 0 && !current.empty()) {
      const CharClass prev = classify(key[i - 1]);
      const bool next_lower = i + 1 < key.size() && classify(key[i + 1]) == CharClass::Lower;
      // In "XMLParser" the "P" follows a capital but precedes a lower-case letter, so "XML" is
      // closed there. "M" and "L" have a capital next and stay in the run.
      if (c == CharClass::Upper && (prev != CharClass::Upper || next_lower)) flush();
      else if (c == CharClass::Digit && prev != CharClass::Digit) flush();
    }
    current += key[i];
  }
  flush();
  return words;
}

std::string camel_case(std::string_view key) {
  std::string out;
  bool first = true;
  for (auto w : key_words(key)) {
    w = to_lower(w);
    // Words are never empty, so w[0] exists. The cast matters because toupper is undefined for
    // negative char values; a leading digit is left as it is.
    if (!first) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    first = false;
    out += w;
  }
  return out;
}

std::string kebab_case(std::string_view key) { return join_words(key, '-'); }
std::string snake_case(std::string_view key) { return join_words(key, '_'); }

namespace {

Json transform_keys_at(const Json& value, const std::function<std::string(const std::string&)>& key_fn, int depth) {
  // Scalars return before the depth check, so a plain value inside the deepest permitted container
  // is still accepted.
  if (!value.is_structured()) return value;
  if (depth >= kMaxJsonDepth) throw std::length_error("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  if (value.is_object()) {
    Json out = Json::object();
    // Two names that convert to the same key share one member: with snake case, "fooBar" followed
    // by "foo_bar" keeps the place of the first and the value of the second.
    for (const auto& [key, member] : value.items()) out[key_fn(key)] = transform_keys_at(member, key_fn, depth + 1);
    return out;
  }
  Json out = Json::array();
  for (const auto& element : value) out.push_back(transform_keys_at(element, key_fn, depth + 1));
  return out;
}

}  // namespace

Json transform_keys(const Json& value, const std::function<std::string(const std::string&)>& key_fn) {
  return transform_keys_at(value, key_fn, 0);
}

// The conversions do not always undo each other: "XMLParser" becomes "xml-parser" and from there
// "xmlParser".
Json to_camel(const Json& value) { return transform_keys(value, [](const std::string& k) { return camel_case(k); }); }
Json to_kebab(const Json& value) { return transform_keys(value, [](const std::string& k) { return kebab_case(k); }); }
Json to_snake(const Json& value) { return transform_keys(value, [](const std::string& k) { return snake_case(k); }); }

}  // namespace veltarion::util
