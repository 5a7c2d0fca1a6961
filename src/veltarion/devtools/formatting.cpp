/*
 * Renders text and results for the terminal. Two process-wide flags, both on at the start, steer
 * the output: one chooses between rich markers and ASCII, the other decides whether text is
 * wrapped in ANSI sequences. They are read at each call, so a change affects later strings and not
 * those already built. print picks the format: JSON is left to the util generator, EDN is built
 * here by edn_line and edn_pretty, and other formats go to the caller's own printer.
 */
#include "veltarion/devtools/formatting.hpp"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <vector>

#include "veltarion/devtools/config.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::formatting {
namespace {

// Atomic, so one thread may switch the flags while another is formatting.
std::atomic<bool> g_rich{true};
std::atomic<bool> g_colors{true};

std::string rich_or(const char* rich, const char* plain) { return g_rich.load() ? rich : plain; }

// Decides whether a key can be written as an EDN keyword. "exit-code" can and becomes :exit-code;
// "total lines" holds a blank and "2nd" starts with a digit, so both stay quoted strings. A
// leading colon is refused because the added one would double it.
bool keyword_name(const std::string& key) {
  if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0])) || key[0] == ':') return false;
  for (unsigned char c : key) {
    if (!(std::isalnum(c) || std::string_view("-_*+!?<>=./'").find(static_cast<char>(c)) != std::string_view::npos)) {
      return false;
    }
  }
  return true;
}

// Escapes the quote, the backslash and three control characters; other bytes, UTF-8 sequences
// included, pass through unchanged.
std::string edn_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string edn_key(const std::string& key) { return keyword_name(key) ? ":" + key : edn_string(key); }

// Recursive one-line form, which edn_pretty also uses to measure whether a value fits. {"a": [1,
// null]} becomes {:a [1 nil]}.
std::string edn_line(const nlohmann::ordered_json& v) {
  if (v.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (!first) out += ", ";
      first = false;
      out += edn_key(key) + " " + edn_line(member);
    }
    return out + "}";
  }
  if (v.is_array()) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : v) {
      if (!first) out += " ";
      first = false;
      out += edn_line(element);
    }
    return out + "]";
  }
  if (v.is_null()) return "nil";
  if (v.is_string()) return edn_string(v.get<std::string>());
  // Only numbers and booleans are left here, and their JSON text is valid EDN too.
  return v.dump();
}

constexpr std::size_t kRightMargin = 72;

// `column` is where the value's first character will stand on the current line; the caller must
// have written everything before it. A value that fits, a scalar or an empty container is written
// on one line, since breaking would not help the last two.
void edn_pretty(std::string& out, const nlohmann::ordered_json& v, std::size_t column) {
  const std::string line = edn_line(v);
  if (column + line.size() <= kRightMargin || !(v.is_object() || v.is_array()) || v.empty()) {
    out += line;
    return;
  }
  // One more than the column, so that later members line up behind the opening bracket.
  const std::string pad(column + 1, ' ');
  if (v.is_object()) {
    out += "{";
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (!first) out += ",\n" + pad;
      first = false;
      const std::string k = edn_key(key) + " ";
      out += k;
      // The value starts after the bracket and its key. At column 0 the key text ":name " takes 6
      // characters, so the value begins at column 7 and its own broken lines are padded by 8.
      edn_pretty(out, member, column + 1 + k.size());
    }
    out += "}";
  } else {
    out += "[";
    bool first = true;
    for (const auto& element : v) {
      if (!first) out += "\n" + pad;
      first = false;
      edn_pretty(out, element, column + 1);
    }
    out += "]";
  }
}

}  // namespace

void enable_rich_output() { g_rich = true; }
void disable_rich_output() { g_rich = false; }
bool rich_output() { return g_rich.load(); }

// Judged from the platform alone: the system name must start with "linux" and the architecture be
// exactly "amd64", both without regard to case. A missing property gives false.
bool static_linked() {
  const auto os = config::jprop("os.name");
  const auto arch = config::jprop("os.arch");
  if (!os || !arch) return false;
  return util::starts_with(util::to_lower(*os), "linux") && util::to_lower(*arch) == "amd64";
}

// Terminals on the platforms we run on interpret ANSI sequences without preparation.
void enable_colors() { g_colors = true; }
void disable_colors() { g_colors = false; }
bool colors_enabled() { return g_colors.load(); }

std::string alert() { return rich_or("\xF0\x9F\x9A\xA9 ", "[!] "); }
std::string check() { return rich_or("\xE2\x9C\x85 ", "[X] "); }
std::string bulb() { return rich_or("\xF0\x9F\x92\xA1 ", ""); }
std::string note() { return rich_or("\xF0\x9F\x93\x84 ", "[*] "); }

// Both forms are 52 characters wide, but the rich one takes three bytes for each, so its size() is
// 156.
std::string separator() {
  std::string out;
  for (int i = 0; i < 52; ++i) out += g_rich.load() ? "\xE2\x94\x80" : "-";
  return out;
}

std::string bold(std::string_view text) {
  if (!g_colors.load()) return std::string(text);
  // The closing sequence resets every attribute, not only bold, so styled text placed inside other
  // styled text also ends the outer style.
  return "\x1B[1m" + std::string(text) + "\x1B[m";
}

std::string underline(std::string_view text) {
  if (!g_colors.load()) return std::string(text);
  return "\x1B[4m" + std::string(text) + "\x1B[m";
}

std::string italic(std::string_view text) {
  if (!g_colors.load()) return std::string(text);
  return "\x1B[3m" + std::string(text) + "\x1B[m";
}

std::string header(std::string_view text) { return bold(text); }
// The backticks remain when colours are off, so the name still stands out in plain text.
std::string command(std::string_view text) { return "`" + bold(text) + "`"; }
std::string spaces(std::size_t count) { return std::string(count, ' '); }

std::string word_wrap(std::string_view text, int columns, int indent) {
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  while (true) {
    const auto pos = text.find("\n\n", start);
    if (pos == std::string_view::npos) {
      // The last piece is added even when empty, so a text ending in "\n\n" yields an empty
      // paragraph, which is removed after the loop.
      paragraphs.emplace_back(text.substr(start));
      break;
    }
    paragraphs.emplace_back(text.substr(start, pos - start));
    start = pos + 2;
  }
  while (!paragraphs.empty() && paragraphs.back().empty()) paragraphs.pop_back();
  // All lines share this width, even the first, which gets no indent here: 20 columns with an
  // indent of 4 leave 16. An indent as large as the columns gives 0, which puts each word on its
  // own line.
  const std::size_t width = columns > indent ? static_cast<std::size_t>(columns - indent) : 0;
  const std::string line_join = "\n" + spaces(static_cast<std::size_t>(std::max(indent, 0)));
  std::vector<std::string> wrapped;
  for (const auto& paragraph : paragraphs) {
    std::vector<std::string> words;
    std::string word;
    for (char c : util::trim(paragraph)) {
      if (std::isspace(static_cast<unsigned char>(c))) {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
      } else {
        word += c;
      }
    }
    // An empty paragraph in the middle still gets one empty word, because words[0] is read below
    // without a check.
    if (!word.empty() || words.empty()) words.push_back(std::move(word));
    std::vector<std::string> lines;
    std::string current = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string candidate = current + " " + words[i];
      // Lengths are counted in UTF-16 units, not bytes. A word longer than the width is not split;
      // it simply fills a line by itself.
      if (util::utf16_length(candidate) > width) {
        lines.push_back(std::move(current));
        current = words[i];
      } else {
        current = std::move(candidate);
      }
    }
    lines.push_back(std::move(current));
    wrapped.push_back(util::join(lines, line_join));
  }
  return util::join(wrapped, "\n" + line_join);
}

std::string generate_json(const nlohmann::ordered_json& value, bool pretty) {
  if (!pretty) return util::generate_string(value);
  util::PrettyOptions o;
  o.object_field_value_separator = ": ";
  o.before_array_values = "";
  o.after_array_values = "";
  return util::generate_string(value, o);
}

std::string generate_edn(const nlohmann::ordered_json& value, bool pretty) {
  if (!pretty) return edn_line(value);
  std::string out;
  edn_pretty(out, value, 0);
  return out;
}

void print(const nlohmann::ordered_json& value, const OutputOptions& options,
           const std::function<void(const nlohmann::ordered_json&)>& print_text) {
  if (options.output_format == "json") {
    std::cout << generate_json(value, options.pretty) << std::flush;
  } else if (options.output_format == "edn") {
    std::cout << generate_edn(value, options.pretty) << "\n" << std::flush;
  } else {
    // Reached for an unset format as well as an unknown one, so print_text must hold a function;
    // calling an empty std::function throws std::bad_function_call.
    print_text(value);
  }
}

}  // namespace veltarion::devtools::formatting
