#pragma once

// What every reader of Groovy agrees on, each word with the token a generated Groovy lexer reads
// it as: the scan's keywords and the map key `class:`, the words that open the nesting grammar's
// constructs, the assertion word, the label of a Spock feature's data table, and the forms of
// strings, slashy strings and names. (Its complexity is Java's grammar over the measured text,
// read by Java's table.) The hand-written lexers and the measures read them here; the register's
// `groovy-words` entry holds each word to the generated lexers and each set to the grammar rules
// that name it.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/groovy/groovy_slashy_string.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::groovy {

// 'class' as a map key or named argument ('class: Foo') is a token of its own.
template <class L>
constexpr BraceKeyword kClassKey[] = {{U"class", L::CLASS_KEY}};

// The scan grammar's keywords, with the literals of its parser rules ("new") among them; return,
// before a call with a closure, makes that call no declaration.
template <class L>
constexpr BraceKeyword kScanKeywords[] = {{U"class", L::CLASS},         {U"new", L::T__1},   {U"interface", L::INTERFACE},
                                          {U"trait", L::TRAIT},         {U"enum", L::ENUM},  {U"throws", L::THROWS},
                                          {U"record", L::RECORD},       {U"return", L::RETURN}};
// The words that open the nesting grammar's constructs, and a for-each's separator.
template <class L>
constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", L::IF}, {U"else", L::ELSE}, {U"for", L::FOR},       {U"in", L::IN},
    {U"while", L::WHILE}, {U"do", L::DO}, {U"switch", L::SWITCH},
};
// The assertion grammar's word, wherever its letters stand.
template <class L>
constexpr BraceKeyword kAssertionStarts[] = {{U"assert", L::ASSERT_START}};

// The label that opens a Spock feature's data table, whose columns are data, not decisions.
inline constexpr std::string_view kDataTableLabel = "where";

inline bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// A name of the scan and argument grammars: dollar signs and wide letters besides ASCII ones.
inline bool is_name_start(char32_t c) { return is_dollar_name_start(c) || is_wide_letter(c); }
inline bool is_name_part(char32_t c) { return is_dollar_name_part(c) || is_wide_letter(c); }

// Whether a slashy string may open at `p`: the first character before it other than a blank
// is none, a line break, an opening bracket or an operator; after a name, a number or a
// closing bracket a slash divides.
inline bool slashy_may_start(std::u32string_view s, std::size_t p) {
  return slashy_may_open([&](std::size_t k) { return k <= p ? s[p - k] : kPastTheStart; });
}

struct GroovyForms : BraceForms {
  static constexpr bool text_blocks = true;
  static constexpr bool single_text_blocks = true;
  static constexpr bool escapes = true;

  // The length of `"` (`\\` | `\"` | not a line break)*? `"` at `p`, or 0.
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }

  // The length of `'` (`\` not a line break | not a quote, backslash or line break)* `'` at
  // `p`, or 0.
  static std::size_t char_literal(const HandText& text, std::size_t p) { return escaped_quote_length(text, p, U'\''); }

  // The length of the slashy string at `p` (a slash) on its line, or 0: a first character that
  // is no '*' or '/', then any characters but a slash, a backslash taking the one after it, up
  // to the closing slash.
  static std::size_t regex_literal(const HandText& text, std::size_t p) {
    const std::u32string_view s = text.text();
    if (!slashy_may_start(s, p)) return 0;
    std::size_t i = p + 1;
    const auto escape_at = [&](std::size_t j) { return j + 1 < s.size() && !is_line_break(s[j + 1]); };
    if (i >= s.size()) return 0;
    if (s[i] == U'\\') {
      if (!escape_at(i)) return 0;
      i += 2;
    } else if (s[i] == U'*' || s[i] == U'/' || is_line_break(s[i])) {
      return 0;
    } else {
      ++i;
    }
    while (i < s.size()) {
      const char32_t c = s[i];
      if (c == U'/') return i + 1 - p;
      if (is_line_break(c)) return 0;
      if (c == U'\\') {
        if (!escape_at(i)) return 0;
        i += 2;
      } else {
        ++i;
      }
    }
    return 0;
  }

  static bool name_start(char32_t c) { return is_name_start(c); }
  static bool name_part(char32_t c) { return is_name_part(c); }

  // The nesting grammar's names have no dollar signs.
  static bool nesting_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool nesting_name_part(char32_t c) { return is_wide_name_part(c); }
};

}  // namespace hotspots_lumora::languages::groovy
