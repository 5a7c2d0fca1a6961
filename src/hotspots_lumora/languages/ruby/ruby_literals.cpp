#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"

#include <string_view>

namespace hotspots_lumora::languages {

namespace {

using quoting::npos;
using quoting::Position;
using quoting::Reading;
using quoting::Text;

// Words after which an operand follows.
constexpr std::u32string_view kOperandWords[] = {U"and",   U"or",     U"not",  U"if",   U"unless", U"while",
                                                 U"until", U"when",   U"in",   U"then", U"else",   U"elsif",
                                                 U"do",    U"return", U"case", U"yield"};
// Words that are values themselves, and `def`, after which `/`, `%` and `<<` name a method.
constexpr std::u32string_view kValueWords[] = {U"self",    U"nil",      U"true",     U"false",
                                               U"end",     U"__FILE__", U"__LINE__", U"def"};

bool is_quote(char32_t c) { return c == '"' || c == '\'' || c == '`'; }

// True where the text at `at` stands in the place of an operand: at the start of a line,
// after an operator, an opening bracket or a word that takes one, and after a method name
// followed by blanks when the construct itself is glued to what follows it (`puts %w[a b]`,
// `assert_match /x/, s`; `total / 2` and `total /= 2` are divisions). `glued` is the offset of the character
// after the construct's opening.
bool operand_expected(const Position& at, std::size_t glued) {
  const Text previous = at.previous_text();
  if (previous.empty()) return true;
  const char32_t last = previous.back();
  if (last == '\n') return true;
  if (quoting::is_word_start(previous.front())) {
    const char32_t before = at.before_previous();
    if (before == '@' || before == '.' || before == ':' || before == '$') return false;
    if (quoting::is_one_of(previous, kOperandWords)) return true;
    if (quoting::is_one_of(previous, kValueWords)) return false;
    return at.spaced_from_previous() && !quoting::is_space(at.here(glued)) && at.here(glued) != '=';
  }
  if (previous.front() == '$' || previous.front() == '.') return false;  // a global, a `.each`
  if (last == ')' || last == ']' || last == '}' || quoting::is_digit(last)) return false;
  if (previous.size() > 1 && is_quote(last)) return false;
  return true;
}

std::size_t with_flags(Text text, std::size_t end) {
  while (end < text.size() && quoting::is_letter(text[end])) ++end;
  return end;
}

Reading percent_literal(const Position& at) {
  const char32_t kind = at.here(1);
  std::size_t open = at.pos + 1;
  bool pattern = false;
  switch (kind) {
    case 'w':
    case 'W':
    case 'i':
    case 'I':
    case 'q':
    case 'Q':
    case 's':
    case 'x':
    case 'r':
      open = at.pos + 2;
      pattern = kind == 'r';
      break;
    case '(':
    case '[':
    case '{':
    case '<':
    case '|':
    case '!':
    case '/':
    case '^':
      break;
    default:
      return Reading::none();
  }
  const char32_t delimiter = quoting::at(at.text, open);
  if (delimiter == 0 || quoting::is_word(delimiter) || quoting::is_space(delimiter) || delimiter == '=') {
    return Reading::none();
  }
  if (!operand_expected(at, 1) || !at.may_search) return Reading::none();
  const std::size_t end = quoting::delimited_end(at.text, open);
  if (end == npos) return Reading::none(true);
  return pattern ? Reading::skipped(with_flags(at.text, end)) : Reading::literal(end);
}

Reading slash(const Position& at) {
  if (operand_expected(at, 1)) {
    const std::size_t end = quoting::delimited_end(at.text, at.pos);
    // Patterns that run over lines are read as code, as the token rules read them.
    if (end != npos && quoting::line_end(at.text, at.pos) >= end) return Reading::skipped(with_flags(at.text, end));
  }
  return Reading::one_char(at.pos + 1);
}

Reading heredoc_opener(const Position& at) {
  if (at.here(1) != '<' || at.previous_text() == U"class") return Reading::none();
  const Text text = at.text;
  std::size_t i = at.pos + 2;
  const bool indented = quoting::at(text, i) == '~' || quoting::at(text, i) == '-';
  if (indented) ++i;
  // `<<name` without `~` or `-` is an append (`list <<item`) unless the name is a constant's.
  const char32_t c = quoting::at(text, i);
  if (!indented && quoting::is_word_start(c) && !(c >= 'A' && c <= 'Z')) return Reading::none();
  quoting::Heredoc heredoc;
  heredoc.line = indented ? quoting::TerminatorLine::IndentedAlone : quoting::TerminatorLine::Alone;
  const std::size_t end = quoting::read_terminator(text, i, heredoc);
  if (end == npos) return Reading::none();
  if (!operand_expected(at, 2)) return Reading::none();
  return Reading::opener(end, std::move(heredoc));
}

// A string in double or single quotes, read whole: over lines, and with the strings of the
// code a double-quoted one embeds (`"#{h["k"]}"`). `$"` and `$'` are variables and `?"` a
// character: their quote is one catch-all token.
Reading quoted_string(const Position& at) {
  const char32_t before = at.before();
  if (before == '$' ||
      (before == '?' && !quoting::is_word(at.before(2)) && !quoting::is_word(at.here(1)) && at.here(1) != at.here())) {
    return Reading::one_char(at.pos + 1);
  }
  if (!at.may_search) return Reading::none();
  const auto embedded = at.here() == '"' ? quoting::Embedded::HashBrace : quoting::Embedded::Nothing;
  return Reading::literal_or_missed(quoting::string_end(at.text, at.pos, embedded));
}

}  // namespace

Reading RubyLiterals::read(const Position& at) const {
  switch (at.here()) {
    case '"':
    case '\'':
      return quoted_string(at);
    case '%':
      return percent_literal(at);
    case '/':
      return slash(at);
    case '<':
      return heredoc_opener(at);
    default:
      return Reading::none();
  }
}

}  // namespace hotspots_lumora::languages
