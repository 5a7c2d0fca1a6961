#include "hotspots_lumora/languages/perl/perl_lexer.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "PerlLexer.h"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_words.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::PerlLexer;

// The literal tokens the scan grammar names ('%', '@', '$', ';', ',' and 'my', numbered by
// their first use in it).
constexpr std::size_t kPercent = L::T__0;
constexpr std::size_t kAt = L::T__1;
constexpr std::size_t kDollar = L::T__2;
constexpr std::size_t kSemicolon = L::T__3;
constexpr std::size_t kComma = L::T__4;
constexpr std::size_t kMy = L::T__5;

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }
bool is_blank_or_break(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }
bool is_break(char32_t c) { return c == U'\n' || c == U'\r'; }
bool is_alnum(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// The token rules of the scan lexer at one position: the longest match of any rule, the
// earlier rule on a tie. Each rule's shape is named where it is read.
class Rules {
 public:
  HandMatch operator()(std::u32string_view chars, std::size_t p) {
    const HandText s(chars);
    const char32_t c = s.at(p);
    switch (c) {
      case U'"': {
        // '"' ( '\\\\' | '\\"' | ~[\n\r] )*? '"'
        const std::size_t n = nongreedy_quoted_length(chars, p, U'"', U"\\\"");
        return n == 0 ? HandMatch{L::ANY_CHAR, 1} : HandMatch{L::LITERAL, n};
      }
      case U'\'': {
        // '\'' ( '\\\'' | '\\\\' | ~[\n\r] )*? '\'', or any one character between quotes
        // (skipped), the string on a tie.
        const std::size_t n = nongreedy_quoted_length(chars, p, U'\'', U"'\\");
        const std::size_t one = s.at(p + 2) == U'\'' ? 3 : 0;
        if (n == 0 && one == 0) return {L::ANY_CHAR, 1};
        return n >= one ? HandMatch{L::SINGLE_LITERAL, n} : HandMatch{L::LITERAL_CHAR, one, true};
      }
      case U'`': {
        // '`' ~[\n\r]*? '`': to the next backquote of the line.
        for (std::size_t i = p + 1; i < s.size() && !is_break(s.at(i)); ++i) {
          if (s.at(i) == U'`') return {L::BACK_QUOTED, i + 1 - p};
        }
        return {L::ANY_CHAR, 1};
      }
      case U'\\':
        if (s.at(p + 1) == U'{' || s.at(p + 1) == U'}') return {L::ESCAPED_CURLY, 2};
        if (s.at(p + 1) == U'#') return {L::ESCAPED_COMMENT_TOKEN, 2};
        return {L::ANY_CHAR, 1};
      case U'(':
        return {L::LeftParen, 1};
      case U')':
        return {L::RightParen, 1};
      case U'{':
        return {L::LeftBrace, 1};
      case U'}':
        return {L::RightBrace, 1};
      case U'&':
      case U'|':
        for (const auto& [word, type] : perl::Words<L>::operators) {
          if (chars.substr(p, word.size()) == word) return {type, word.size()};
        }
        return {L::ANY_CHAR, 1};
      case U'=':
        return {L::ASSIGN, 1};
      case U'%':
        return {kPercent, 1};
      case U'@':
        return s.at(p + 1) == U'_' ? HandMatch{L::ALL_ARGS_ALIAS, 2} : HandMatch{kAt, 1};
      case U'$':
        return dollar(s, p);
      case U';':
        return {kSemicolon, 1};
      case U',':
        return {kComma, 1};
      case U'?':
        return s.at(p + 1) == U'#' ? HandMatch{L::REGEX_COMMENT, 2} : HandMatch{L::ANY_CHAR, 1};
      case U':':
        if (s.at(p + 1) == U':' && is_wide_name_start(s.at(p + 2))) return {L::QUALIFIED_ID, qualified_end(s, p) - p};
        return {L::COLON, 1};
      case U' ':
      case U'\t':
      case U'\n':
      case U'\r':
      case U'#':
        return blank_break_or_comment(s, p);
      default:
        break;
    }
    // [/0-9A-Za-z] '#': longer than the word or sign it begins with.
    if ((c == U'/' || is_alnum(c)) && s.at(p + 1) == U'#') return {L::NON_COMMENT_TOKEN, 2};
    if (is_wide_name_start(c)) return word(s, p);
    return {L::ANY_CHAR, 1};
  }

 private:
  // '$#', '$_[' [0-9]+ ']', else the literal '$'.
  static HandMatch dollar(const HandText& s, std::size_t p) {
    if (s.at(p + 1) == U'#') return {L::LAST_INDEX_IN_ARRAY, 2};
    if (s.at(p + 1) == U'_' && s.at(p + 2) == U'[') {
      const std::size_t digits = s.run(p + 3, is_ascii_digit);
      if (digits > 0 && s.at(p + 3 + digits) == U']') return {L::ONE_ARG_ALIAS, digits + 4};
    }
    return {kDollar, 1};
  }

  // The end of ('::'? ID) ('::' ID)* from `p`.
  static std::size_t qualified_end(const HandText& s, std::size_t p) {
    std::size_t end = p;
    if (is_wide_name_start(s.at(end))) end += s.run(end, is_wide_name_part);
    while (s.at(end) == U':' && s.at(end + 1) == U':' && is_wide_name_start(s.at(end + 2))) end += 2 + s.run(end + 2, is_wide_name_part);
    return end;
  }

  // A keyword (where it stands as one: perl::keyword_is_name), the literal 'my', a word, or a
  // word qualified by its package (longer than the keyword it may begin with).
  static HandMatch word(const HandText& s, std::size_t p) {
    const std::size_t n = s.run(p, is_wide_name_part);
    if (const std::size_t end = qualified_end(s, p); end > p + n) return {L::QUALIFIED_ID, end - p};
    static constexpr KeywordsByFirstLetter<std::size(perl::Words<L>::keywords), false> kKeywords(
        perl::Words<L>::keywords);
    const std::u32string_view w = s.text().substr(p, n);
    if (w == U"my") return {kMy, n};
    if (const std::size_t type = kKeywords.find(w);
        type != 0 && !perl::keyword_is_name([&](std::size_t i) { return s.at(i); }, p, p + n)) {
      return {type, n};
    }
    return {L::ID, n};
  }

  // At a blank, a line break or '#': a documentation block ('\r\n' or one line break, blanks,
  // '=' and a word, to the first line that begins with blanks and '=cut'), a line comment
  // ([\t\n\r ]* '#' to the line's end), blanks, a line break ('\r'? '\n'), or a lone '\r'
  // (any character). All but the last are skipped.
  HandMatch blank_break_or_comment(const HandText& s, std::size_t p) {
    const char32_t c = s.at(p);
    std::size_t best = 0;
    std::size_t type = L::ANY_CHAR;
    if (is_break(c)) {
      if (const std::size_t n = documentation_length(s, p); n > 0) {
        best = n;
        type = L::BlockComment;
      }
    }
    const std::size_t run = blank_run_end(s, p) - p;
    if (s.at(p + run) == U'#') {
      const std::size_t n = run + 1 + s.to_line_end(p + run + 1);
      if (n > best) {
        best = n;
        type = L::LineComment;
      }
    }
    if (best > 0) return {type, best, true};
    return blank_or_line_break(s, p, L::Whitespace, L::NEWLINE, L::ANY_CHAR, true);
  }

  // The end of the run of blanks and line breaks from `p`. Each line break of a run is a token
  // of its own, and each asks where the run ends (a comment after it takes the whole run): the
  // end found is kept for the later positions of the same run, so that a run is read once
  // however many lines it holds.
  std::size_t blank_run_end(const HandText& s, std::size_t p) {
    if (p < run_from_ || p >= run_end_) {
      run_from_ = p;
      run_end_ = p + s.run(p, is_blank_or_break);
    }
    return run_end_;
  }

  // ('\r\n' | [\n\r]) [\t ]* '=' [0-9A-Za-z]+ .*? [\n\r] [\t ]* '=cut' at `p`: its length, or 0.
  std::size_t documentation_length(const HandText& s, std::size_t p) {
    std::size_t line = p + 1;
    if (s.at(p) == U'\r' && s.at(p + 1) == U'\n') line = p + 2;
    const std::size_t eq = line + s.run(line, is_blank);
    if (s.at(eq) != U'=' || !is_alnum(s.at(eq + 1))) return 0;
    // The first '=cut' after the word's first character that a line break and blanks lead to.
    const std::vector<std::size_t>& cuts = cuts_of(s);
    const auto it = std::lower_bound(cuts.begin(), cuts.end(), eq + 3);
    return it == cuts.end() ? 0 : *it + 4 - p;
  }

  // Where each '=cut' that a line break and blanks lead to stands, found on first use.
  const std::vector<std::size_t>& cuts_of(const HandText& s) {
    if (!cuts_found_) {
      cuts_found_ = true;
      const std::u32string_view text = s.text();
      for (std::size_t i = text.find(U"=cut"); i != std::u32string_view::npos; i = text.find(U"=cut", i + 1)) {
        std::size_t start = i;
        while (start > 0 && is_blank(text[start - 1])) --start;
        if (start > 0 && is_break(text[start - 1])) cuts_.push_back(i);
      }
    }
    return cuts_;
  }

  bool cuts_found_ = false;
  std::vector<std::size_t> cuts_;
  std::size_t run_from_ = 0;  // the run of blanks and line breaks last read: [run_from_, run_end_)
  std::size_t run_end_ = 0;
};

}  // namespace

std::vector<LexedToken> lex_perl_scan(std::u32string_view chars) {
  return lex_reading_literals<PerlLiterals>(chars, L::LITERAL, L::ANY_CHAR, Rules{});
}

}  // namespace hotspots_lumora::languages
