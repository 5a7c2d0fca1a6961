/*
 * Turns a glob into regular-expression text in three passes: the bytes are decoded to code points,
 * runs of stars are collapsed, and a single left-to-right scan emits the expression. The scan
 * keeps one read position and one output string, and a bracket class is handed to its own reader,
 * which continues from the same position. Malformed input ends the scan with an exception that
 * carries the collapsed glob and an index into it.
 */
#include "veltarion/util/glob.hpp"

#include <vector>

#include "veltarion/util/utf8.hpp"

namespace veltarion::util {

namespace {

// Globs are read in code points so that classes and ranges work on characters, not bytes.
// A byte that is not valid UTF-8 becomes a private marker and is written back unchanged.
constexpr char32_t kRawByte = 0x110000;
// Lies above every code point and every raw-byte marker, so no character of a glob can be mistaken
// for the end.
constexpr char32_t kEnd = 0xFFFFFFFF;

std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    Utf8Step step = utf8_step(s, i);
    if (step.length == 0) {
      out.push_back(kRawByte + static_cast<unsigned char>(s[i]));
      ++i;
    } else {
      out.push_back(step.code_point);
      i += step.length;
    }
  }
  return out;
}

void append(std::string& out, char32_t cp) {
  if (cp >= kRawByte) {
    out += static_cast<char>(cp - kRawByte);  // a malformed input byte, passed through as it was
  } else {
    append_utf8(out, cp);
  }
}

std::string encode(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) append(out, cp);
  return out;
}

bool is_one_of(char32_t c, std::string_view set) {
  // The range check comes before the narrowing cast: U+012A would otherwise shrink to 0x2A and
  // pass for "*".
  return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// Every run of two or more "*", with any directly following "/" plus two or more "*", counts
// as one "**".
std::u32string collapse_star_runs(const std::u32string& g) {
  auto stars_at = [&](std::size_t i) {
    std::size_t k = i;
    while (k < g.size() && g[k] == U'*') ++k;
    return k - i;
  };
  std::u32string out;
  out.reserve(g.size());
  std::size_t i = 0;
  while (i < g.size()) {
    std::size_t run = stars_at(i);
    if (run < 2) {
      out.push_back(g[i++]);
      continue;
    }
    i += run;
    while (i < g.size() && g[i] == U'/' && stars_at(i + 1) >= 2) i += 1 + stars_at(i + 1);
    out += U"**";
  }
  return out;
}

// Good for one glob: position, group flag and output carry over and are not reset. While a
// character is handled, i_ already points past it, hence the "i_ - 1" in error positions.
class Translator {
 public:
  explicit Translator(std::u32string glob) : g_(std::move(glob)) {}

  std::string run() {
    while (i_ < g_.size()) {
      char32_t c = g_[i_++];
      switch (c) {
        case U'*':
          if (peek() == U'*') {
            ++i_;
            if (peek() == kEnd) {
              out_ += ".*";
            } else {
              out_ += "(?:.*/|)";
              if (peek() == U'/') ++i_;
            }
          } else {
            out_ += "[^/]*";
          }
          break;
        case U'?': out_ += "[^/]"; break;
        case U'/': out_ += '/'; break;
        case U'{':
          if (in_group_) fail("Cannot nest groups", static_cast<std::ptrdiff_t>(i_) - 1);
          // Two groups are opened: the outer holds the whole choice, the inner one alternative.
          // "{c,h}" gives "(?:(?:c)|(?:h))".
          out_ += "(?:(?:";
          in_group_ = true;
          break;
        case U',': out_ += in_group_ ? ")|(?:" : ","; break;
        case U'}':
          if (in_group_) {
            out_ += "))";
            in_group_ = false;
          } else {
            out_ += '}';
          }
          break;
        case U'\\': {
          if (i_ >= g_.size()) fail("No character to escape", static_cast<std::ptrdiff_t>(i_) - 1);
          char32_t d = g_[i_++];
          if (is_one_of(d, "\\*?[{.^$+]|()")) out_ += '\\';
          append(out_, d);
          break;
        }
        case U'[': read_class(); break;
        default:
          if (is_one_of(c, ".^$+{[]|()")) out_ += '\\';
          append(out_, c);
      }
    }
    if (in_group_) fail("Missing '}", static_cast<std::ptrdiff_t>(i_) - 1);
    return out_;
  }

 private:
  char32_t peek() const { return i_ < g_.size() ? g_[i_] : kEnd; }
  // Reads the next character, advancing past the end as well so that positions taken as
  // "i - 1" after a failed read point one past the glob.
  char32_t next() { return i_ < g_.size() ? g_[i_++] : (++i_, kEnd); }

  [[noreturn]] void fail(const char* description, std::ptrdiff_t index) const {
    throw PatternSyntaxError(description, encode(g_), index);
  }

  void append_member(char32_t c) {
    // A backslash is an ordinary member inside a class, so it is escaped. The first of two "&" is
    // escaped too, or the pair would be read as an intersection.
    if (c == U'\\' || c == U'[' || (c == U'&' && peek() == U'&')) out_ += '\\';
    append(out_, c);
  }

  void read_class() {
    // Intersecting with "[^/]" keeps even a negated class from matching a slash: "[!a]" becomes
    // "[[^/]&&[^a]]".
    out_ += "[[^/]&&[";
    if (peek() == U'^') {
      // Only "!" negates, so a leading "^" is escaped to stay a plain member.
      out_ += "\\^";
      ++i_;
    } else {
      if (peek() == U'!') {
        out_ += '^';
        ++i_;
      }
      if (peek() == U'-') {
        out_ += '-';
        ++i_;
      }
    }
    bool has_range_start = false;
    char32_t range_start = 0;
    std::size_t range_start_at = 0;
    bool closed = false;
    while (i_ < g_.size()) {
      char32_t c = g_[i_++];
      if (c == U']') {
        closed = true;
        break;
      }
      if (c == U'/') fail("Explicit 'name separator' in class", static_cast<std::ptrdiff_t>(i_) - 1);
      append_member(c);
      if (c == U'-') {
        if (!has_range_start) fail("Invalid range", static_cast<std::ptrdiff_t>(i_) - 1);
        char32_t end = next();
        if (end == kEnd) break;
        // A hyphen just before the bracket is a literal member, as in "[a-]".
        if (end == U']') {
          closed = true;
          break;
        }
        if (end < range_start) fail("Invalid range", static_cast<std::ptrdiff_t>(range_start_at));
        append_member(end);
        // The end of a range cannot start another one, so "[a-c-e]" fails at its second hyphen.
        has_range_start = false;
      } else {
        has_range_start = true;
        range_start = c;
        range_start_at = i_ - 1;
      }
    }
    if (!closed) fail("Missing ']", static_cast<std::ptrdiff_t>(i_) - 1);
    out_ += "]]";
  }

  std::u32string g_;
  std::size_t i_ = 0;
  bool in_group_ = false;
  std::string out_;
};

}  // namespace

std::string glob_to_regex(std::string_view glob) {
  return Translator(collapse_star_runs(decode(glob))).run();
}

}  // namespace veltarion::util
