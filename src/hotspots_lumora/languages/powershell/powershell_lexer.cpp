#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"

#include <array>
#include <cstddef>

#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/powershell/powershell_class_keyword.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::PowerShellLexer;

// [A-Z_a-z] and [\-0-9?A-Z_a-z], with the letters beyond ASCII: a name's first and further
// characters.
constexpr auto kNameStart = ascii_name_chars("_", false);
constexpr auto kNamePart = ascii_name_chars("_-?", true);
__attribute__((always_inline)) inline bool is_name_start(char32_t c) { return ascii_or_wide<kNameStart>(c); }
__attribute__((always_inline)) inline bool is_name_part(char32_t c) { return ascii_or_wide<kNamePart>(c); }
bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }
// The blanks the lexer looks past for a keyword's neighbours.
bool is_spacing(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

// The keywords, in lower case: a word that spells one in any letter case is that keyword.
constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
    {U"function", L::FUNCTION},     {U"param", L::PARAM},           {U"if", L::IF},
    {U"else", L::ELSE},             {U"elseif", L::ELSEIF},         {U"switch", L::SWITCH},
    {U"for", L::FOR},               {U"foreach", L::FOREACH},       {U"do", L::DO},
    {U"while", L::WHILE},           {U"catch", L::CATCH},           {U"it", L::IT},
    {U"context", L::CONTEXT},       {U"beforeeach", L::BEFORE_EACH}, {U"aftereach", L::AFTER_EACH},
    {U"beforeall", L::BEFORE_ALL},  {U"afterall", L::AFTER_ALL},    {U"class", L::CLASS},
};

// The keyword `word` spells in any letter case, or 0.
std::size_t keyword(std::u32string_view word) {
  static constexpr KeywordsByFirstLetter kKeywords(kWords);
  return kKeywords.find(word);
}

// The keywords' types marked, for the pass that makes names of some of them.
constexpr auto kKeywordTypes = [] {
  std::array<bool, 128> marked{};
  for (const auto& word : kWords) marked[word.second] = true;
  return marked;
}();
bool is_keyword(std::size_t type) { return type < kKeywordTypes.size() && kKeywordTypes[type]; }

// A word at `p`: names joined by single ':' (SCOPED_NAME), a keyword, or a name.
HandMatch word_token(const HandText& s, std::size_t p) {
  const std::size_t word = 1 + s.run(p + 1, is_name_part);
  std::size_t end = p + word;
  bool scoped = false;
  while (s.at(end) == U':' && is_name_start(s.at(end + 1))) {
    end += 2 + s.run(end + 2, is_name_part);
    scoped = true;
  }
  if (scoped) return {L::SCOPED_NAME, end - p};
  if (const std::size_t type = keyword(s.text().substr(p, word))) return {type, word};
  return {L::ID, word};
}

// `-and` or `-or` (any letter case) at `p`, where no name character follows it.
HandMatch operator_or_hyphen(const HandText& s, std::size_t p) {
  if (s.at(p + 1) == U'=') return {L::T__8, 2};
  const auto whole_word = [&](std::size_t length) { return !is_name_part(s.at(p + length)); };
  if (ascii_lower(s.at(p + 1)) == U'a' && ascii_lower(s.at(p + 2)) == U'n' && ascii_lower(s.at(p + 3)) == U'd' && whole_word(4)) {
    return {L::LOGICAL_AND, 4};
  }
  if (ascii_lower(s.at(p + 1)) == U'o' && ascii_lower(s.at(p + 2)) == U'r' && whole_word(3)) return {L::LOGICAL_OR, 3};
  return {L::ANY_CHAR, 1};
}

// The length of a line break at `i` ('\r'? '\n'), or 0.
std::size_t line_break_at(const HandText& s, std::size_t i) {
  if (s.at(i) == U'\n') return 1;
  return s.at(i) == U'\r' && s.at(i + 1) == U'\n' ? 2 : 0;
}

// Where here-strings close: the first line at or after a line start that begins, after blanks,
// with a quote and '@'. Each search is kept, and a later search from a line start it passed
// over takes its answer, so a text of many openers that never close (one being typed) is read
// to its end once, not once an opener.
class HereStringClosers {
 public:
  // The closer's quote of the first closing line at or after the line start `i` for `quote`
  // (its index), or npos where none closes.
  std::size_t closer(const HandText& s, char32_t quote, std::size_t i) {
    Search& search = quote == U'"' ? double_ : single_;
    if (search.valid && search.from <= i && i <= search.line) return search.close;
    search = {true, i, kNone, kNone};
    while (i < s.size()) {
      ++lines_read_;
      const std::size_t j = i + s.run(i, is_blank);
      if (s.at(j) == quote && s.at(j + 1) == U'@') {
        search.line = i;
        search.close = j;
        return j;
      }
      const std::size_t k = i + s.to_line_end(i);
      const std::size_t br = line_break_at(s, k);
      if (br == 0) break;
      i = k + br;
    }
    return kNone;
  }

  // The lines the searches read so far.
  std::size_t lines_read() const { return lines_read_; }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

 private:
  // One search: from the line start `from`, the closing line's start `line` and its quote
  // `close` (npos and npos: none to the text's end).
  struct Search {
    bool valid = false;
    std::size_t from = 0;
    std::size_t line = 0;
    std::size_t close = 0;
  };
  Search double_;
  Search single_;
  std::size_t lines_read_ = 0;
};

// A here-string at `p` ('@' and a quote): blanks and a line break after the opener, then whole
// lines up to the first that begins, after blanks, with the quote and '@'. 0 where it does not
// close.
std::size_t here_string_length(const HandText& s, std::size_t p, HereStringClosers& closers) {
  const char32_t quote = s.at(p + 1);
  std::size_t i = p + 2 + s.run(p + 2, is_blank);
  const std::size_t br = line_break_at(s, i);
  if (br == 0) return 0;
  const std::size_t close = closers.closer(s, quote, i + br);
  return close == HereStringClosers::kNone ? 0 : close + 2 - p;
}

// The generated rules' token at `p`: the longest match, the earlier rule on a tie.
HandMatch rule_token(const HandText& s, std::size_t p, HereStringClosers& closers) {
  const char32_t c = s.at(p);
  switch (c) {
    case U'(':
      return {L::T__0, 1};
    case U')':
      return {L::T__1, 1};
    case U',':
      return {L::T__2, 1};
    case U'$':
      return {L::T__3, 1};
    case U'[':
      return s.at(p + 1) == U']' ? HandMatch{L::ARRAY_SPEC, 2} : HandMatch{L::T__4, 1};
    case U']':
      return {L::T__5, 1};
    case U'=':
      return {L::T__6, 1};
    case U'+':
      return s.at(p + 1) == U'=' ? HandMatch{L::T__7, 2} : HandMatch{L::ANY_CHAR, 1};
    case U'-':
      return operator_or_hyphen(s, p);
    case U'{':
      return {L::LeftBrace, 1};
    case U'}':
      return {L::RightBrace, 1};
    case U':':
      return {L::SCOPER, 1};
    case U'@':
      if (s.at(p + 1) == U'"' || s.at(p + 1) == U'\'') {
        if (const std::size_t n = here_string_length(s, p, closers)) return {L::HERE_STRING, n};
      }
      return {L::AT, 1};
    case U'"':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\"", true, U'`')) return {L::LITERAL, n};
      return {L::ANY_CHAR, 1};
    case U'\'':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, U'\'', U"'", true, U'\'')) {
        return {L::SINGLE_LITERAL, n};
      }
      return {L::ANY_CHAR, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, L::Whitespace, L::NEWLINE, L::ANY_CHAR, true);
    case U'#':
      return {L::LineComment, 1 + s.to_line_end(p + 1), true};
    case U'<':
      if (const std::size_t n = s.delimited(p, U"<#", U"#>")) return {L::BlockComment, n, true};
      return {L::ANY_CHAR, 1};
    default:
      if (is_name_start(c)) return word_token(s, p);
      if (is_ascii_digit(c)) return {L::INTEGER, s.run(p, is_ascii_digit)};
      return {L::ANY_CHAR, 1};
  }
}

// The first character other than spacing before `from` (back) or from `from` on; 0 at an end.
char32_t spacing_neighbour_before(const HandText& s, std::size_t from) {
  while (from > 0 && is_spacing(s.at(from - 1))) --from;
  return from == 0 ? 0 : s.at(from - 1);
}
char32_t spacing_neighbour_from(const HandText& s, std::size_t from) {
  while (from < s.size() && is_spacing(s.at(from))) ++from;
  return s.at(from);
}

// Whether the `class` token `t` opens a class, the token before it ending at `previous_end`.
__attribute__((noinline)) bool opens_class(const HandText& s, std::size_t previous_end, const LexedToken& t) {
  const auto at = [&s](std::size_t i) { return i < s.size() ? s.at(i) : powershell::kTextEnd; };
  return powershell::opens_class(at, previous_end, previous_end == 0 ? 0 : s.at(previous_end - 1), t.start, t.stop + 1);
}

// The tokens of `s`, the lexer's names made of keywords where they stand as names.
std::vector<LexedToken> lexed(const HandText& s, HereStringClosers& closers) {
  std::vector<LexedToken> tokens =
      lex_hand(s, [&closers](const HandText& text, std::size_t p) { return rule_token(text, p, closers); });
  // Whether the token before was the function keyword (not a variable's name).
  bool function_pending = false;
  // Where the token before ends (0 before the first).
  std::size_t previous_end = 0;
  for (LexedToken& t : tokens) {
    if (t.type == antlr4::Token::EOF) break;
    const std::size_t end = t.stop + 1;
    if (is_keyword(t.type) &&
        ((t.type == L::CLASS && !opens_class(s, previous_end, t)) || function_pending ||
         (spacing_neighbour_before(s, t.start) == U'[' &&
          (spacing_neighbour_from(s, end) == U']' || (s.at(end) == U'[' && s.at(end + 1) == U']'))))) {
      t.type = L::ID;
    }
    function_pending = t.type == L::FUNCTION && (t.start == 0 || s.at(t.start - 1) != U'$');
    previous_end = end;
  }
  return tokens;
}

}  // namespace

std::vector<LexedToken> lex_powershell(std::u32string_view chars) {
  HereStringClosers closers;
  return lexed(HandText(chars), closers);
}

std::size_t powershell_here_string_lines_read(std::u32string_view chars) {
  HereStringClosers closers;
  lexed(HandText(chars), closers);
  return closers.lines_read();
}

}  // namespace hotspots_lumora::languages
