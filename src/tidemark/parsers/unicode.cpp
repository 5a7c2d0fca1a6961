/*
 * Undoes the C-style quoting that git puts around unusual paths. Removing quotes and decoding
 * escapes are separate steps, and neither calls the other. A caller that needs both should trim
 * first, since decoding turns an escaped quote into a bare one that looks like a delimiter. Both
 * decoders share unescape(), while trim_quotes picks its result from an ordered table of patterns.
 */
#include "tidemark/parsers/unicode.hpp"

#include <optional>
#include <vector>

#include <spdlog/spdlog.h>

#include "veltarion/util/regex.hpp"
#include "veltarion/util/utf8.hpp"

namespace tidemark::parsers::unicode {

namespace {

bool octal(char c) { return c >= '0' && c <= '7'; }

// The byte a letter or quote escape stands for, or nothing.
std::optional<char> simple_escape(char c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 't': return '\t';
    case 'n': return '\n';
    case 'v': return '\v';
    case 'f': return '\f';
    case 'r': return '\r';
    case '"': return '"';
    case '\\': return '\\';
    default: return std::nullopt;
  }
}

// One left-to-right pass over the escapes; `all` decodes the simple escapes too.
std::string unescape(std::string_view text, bool all) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash at the very end has nothing to escape and is copied as it is.
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    if (i + 3 < text.size() && octal(text[i + 1]) && octal(text[i + 2]) && octal(text[i + 3])) {
      // Base eight by hand: \303 gives 3 * 64 + 0 * 8 + 3 = 195. Values above 255 lose their high
      // bit in the mask below, so \777 becomes byte 255.
      const int v = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
      out += static_cast<char>(v & 0xFF);
      i += 3;
      continue;
    }
    const auto decoded = simple_escape(text[i + 1]);
    if (!decoded) {  // not an escape git writes: the backslash stays, the next byte is read anew
      out += c;
      continue;
    }
    if (all) {
      out += *decoded;
    } else {
      // Both bytes are copied and skipped together. Otherwise the second backslash of an escaped
      // pair could start a false octal escape with the digits behind it.
      out += c;
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

struct RenameCase {
  const char* name;
  veltarion::util::Regex pattern;
  const char* groups;  // the groups of the result, in order
};

// The first match wins, so order matters: "first" and "single" would also match a rename with both
// halves quoted and leave inner quotes behind. Dotall lets a path contain line breaks.
const std::vector<RenameCase>& rename_cases() {
  using veltarion::util::Regex;
  using veltarion::util::RegexOptions;
  RegexOptions dotall;
  dotall.dotall = true;
  static const std::vector<RenameCase> cases{
      {"both", Regex(R"re(\A"(.+)"( => )"(.+)"\z)re", dotall), "123"},
      {"first", Regex(R"re(\A"(.+)"( => .*)\z)re", dotall), "12"},
      {"last", Regex(R"re(\A(.* => )"(.+)"\z)re", dotall), "12"},
      {"none", Regex(R"re(\A(.+ => .+)\z)re", dotall), "1"},
      {"single", Regex(R"re(\A"(.+)"\z)re", dotall), "1"},
  };
  return cases;
}

}  // namespace

bool quotes_present(std::string_view text) {
  return !text.empty() && (text.front() == '"' || text.back() == '"');
}

std::string trim_quotes_simple(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  // Tests again for emptiness because a lone quote has just been removed as the prefix.
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

std::string trim_quotes(std::string_view text) {
  for (const auto& c : rename_cases()) {
    const auto m = c.pattern.find(text);
    if (!m) continue;
    std::string result;
    // Each digit in groups names a capture to append, which drops the quotes between them. No
    // capture in the table is optional, so a match sets them all.
    for (const char* g = c.groups; *g; ++g) result += *m->group(text, static_cast<std::size_t>(*g - '0'));
    spdlog::trace("{}: <{}>", c.name, result);
    return result;
  }
  spdlog::trace("else: <{}>", text);
  return std::string(text);
}

std::string unescape_octals(std::string_view text) { return unescape(text, false); }

std::string compose(std::string_view text) {
  // Decoding comes before the UTF-8 check because one character can span several escapes: \303\251
  // is a single two-byte letter.
  std::string bytes = unescape(text, true);
  std::string scratch;
  return std::string(veltarion::util::as_valid_utf8(bytes, scratch));
}

}  // namespace tidemark::parsers::unicode
