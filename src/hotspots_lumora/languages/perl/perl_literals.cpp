#include "hotspots_lumora/languages/perl/perl_literals.hpp"

#include <algorithm>
#include <string_view>

#include "hotspots_lumora/languages/lexing/quoted_names.hpp"

namespace hotspots_lumora::languages {

namespace {

using quoting::npos;
using quoting::Position;
using quoting::Reading;
using quoting::Text;
using quoting::wide_name_end;

// Words after which a `/` begins a pattern rather than a division.
constexpr std::u32string_view kOperandWords[] = {
    U"and",  U"or",  U"not",  U"xor",  U"if",      U"elsif", U"unless", U"while", U"until", U"return", U"split", U"grep",
    U"map",  U"join", U"push", U"unshift", U"lt", U"gt",    U"le",     U"ge",    U"eq",    U"ne",     U"cmp",   U"when"};

constexpr std::u32string_view kQuoteOperators[] = {U"q", U"qq", U"qw", U"qr", U"m", U"s", U"tr", U"y"};

bool is_sigil(char32_t c) { return c == '$' || c == '@' || c == '%' || c == '&' || c == '*'; }

bool is_quote(char32_t c) { return c == '"' || c == '\'' || c == '`'; }

// True where the text at `at` stands in the place of an operand: at the start, after an
// operator or an opening bracket, after a word that takes one. After a variable, a number, a
// closing bracket or a string it is an operator's place. A bareword (a call without
// parentheses) takes an operand when `bareword_takes_operand`.
bool operand_expected(const Position& at, bool bareword_takes_operand) {
  const Text previous = at.previous_text();
  if (previous.empty()) return true;
  const char32_t last = previous.back();
  if (last == ')' || last == ']' || last == '}') return false;
  if (quoting::is_digit(last)) return false;
  if (is_wide_name_part(last)) {
    const char32_t before = at.before_previous();
    if (is_sigil(before)) return false;
    const std::size_t start = at.previous.start;
    if (start >= 2 && ((at[start - 2] == '-' && before == '>') || (at[start - 2] == ':' && before == ':'))) return false;
    if (quoting::is_one_of(previous, kOperandWords)) return true;
    return bareword_takes_operand;
  }
  // A sigil directly before names a punctuation variable (`$/`, `$<`).
  if (is_sigil(last) && previous.size() == 1 && !at.spaced_from_previous()) return false;
  if (previous.size() > 1 && is_quote(last)) return false;
  return true;
}

// `q(...)`, `s{...}{...}`, `tr/a/b/` and their kin, where such a word stands as an operator.
Reading quote_operator(const Position& at) {
  const Text text = at.text;
  const std::size_t p = at.pos;
  const std::size_t word_end = wide_name_end(text, p);
  const Text word = text.substr(p, word_end - p);
  if (!quoting::is_one_of(word, kQuoteOperators) || is_wide_name_part(at.before())) return Reading::none();
  const char32_t before = at.before();
  // A variable, a method, a package's sub, a file test (`-s $file`) or a sub's own name.
  if (is_sigil(before) || (before == '-' && word.size() == 1)) return Reading::none();
  if ((before == '>' && at.before(2) == '-') || (before == ':' && at.before(2) == ':')) return Reading::none();
  if (at.previous_text() == U"sub") return Reading::none();
  const std::size_t open = quoting::skip_spaces(text, word_end);
  const char32_t delimiter = quoting::at(text, open);
  if (delimiter == 0 || is_wide_name_part(delimiter) || quoting::is_space(delimiter)) return Reading::none();
  if (delimiter == '#' && open > word_end) return Reading::none();  // a comment after the word
  if (delimiter == '=' && quoting::at(text, open + 1) == '>') return Reading::none();  // a hash key
  // A word before a closing bracket (`$h{ s }`) or ending a statement: no quote is closed by
  // these. A comma is a delimiter (`m,<a>,`).
  if (delimiter == ';' || delimiter == ')' || delimiter == ']' || delimiter == '}' || delimiter == '>') {
    return Reading::none();
  }
  if (!at.may_search) return Reading::none();
  std::size_t end = quoting::delimited_end(text, open);
  if (end == npos) return Reading::none(true);
  if (word == U"s" || word == U"tr" || word == U"y") {
    if (quoting::closing_delimiter(delimiter) != delimiter) {
      // Bracketed: the replacement has delimiters of its own, after optional blanks.
      const std::size_t second = quoting::skip_spaces(text, end);
      if (second >= text.size()) return Reading::none(true);
      end = quoting::delimited_end(text, second);
    } else {
      end = quoting::delimited_end(text, end - 1);
    }
    if (end == npos) return Reading::none(true);
  }
  while (end < text.size() && quoting::is_letter(text[end])) ++end;  // modifiers
  return Reading::literal(end);
}

Reading pattern(const Position& at) {
  // The second slash of `//` and `//=` (defined-or) after an operand.
  if (at.previous_text() == U"/" && !at.spaced_from_previous()) return Reading::none();
  if (!operand_expected(at, false) || !at.may_search) return Reading::none();
  std::size_t end = quoting::delimited_end(at.text, at.pos);
  if (end == npos) return Reading::none(true);
  while (end < at.text.size() && quoting::is_letter(at.text[end])) ++end;
  return Reading::literal(end);
}

constexpr std::u32string_view kPrintWords[] = {U"print", U"printf", U"say"};

// True when the `}` just before `at` closes a block that names a filehandle (`print {$fh}`,
// `say {output_h()}`): what follows is the list printed, so an operand. The block is short and
// on its line; a brace of another kind (`$h{x} << 2`) has no print word before it.
bool after_filehandle_block(const Position& at) {
  if (!at.previous.any || at.previous_text() != U"}") return false;
  constexpr std::size_t kLongest = 200;
  int depth = 0;
  std::size_t i = at.previous.start + 1;
  const std::size_t stop = i > kLongest ? i - kLongest : 0;
  while (i > stop) {
    const char32_t c = at[--i];
    if (c == '\n') return false;
    if (c == '}') ++depth;
    if (c == '{' && --depth == 0) break;
  }
  if (depth != 0) return false;
  while (i > 0 && quoting::is_blank(at[i - 1])) --i;
  if (i > 0 && at[i - 1] == '(') --i;  // `print({$fh} <<EOF)`
  while (i > 0 && quoting::is_blank(at[i - 1])) --i;
  std::size_t start = i;
  while (start > 0 && is_wide_name_part(at[start - 1])) --start;
  if (start > 0 && (is_sigil(at[start - 1]) || at[start - 1] == '>' || at[start - 1] == ':')) return false;
  return quoting::is_one_of(at.text.substr(start, i - start), kPrintWords);
}

Reading heredoc_opener(const Position& at) {
  // Once reads that ran to the end of the text cost too much, no opener looks for its body
  // either: openers left open one after another each looked to the end of the text.
  if (!at.may_search) return Reading::none();
  if (at.here(1) != '<' || !(operand_expected(at, true) || after_filehandle_block(at))) return Reading::none();
  const Text text = at.text;
  std::size_t i = at.pos + 2;
  const bool indented = quoting::at(text, i) == '~';
  if (indented) ++i;
  if (!indented && quoting::is_blank(quoting::at(text, i))) {
    // `<< "EOF"`: blanks only before a quoted terminator.
    std::size_t j = i;
    while (quoting::is_blank(quoting::at(text, j))) ++j;
    if (!is_quote(quoting::at(text, j))) return Reading::none();
    i = j;
  }
  if (quoting::at(text, i) == '\\' && is_wide_name_start(quoting::at(text, i + 1))) ++i;  // `<<\EOF`
  quoting::Heredoc heredoc;
  heredoc.line = indented ? quoting::TerminatorLine::IndentedAlone : quoting::TerminatorLine::Alone;
  const std::size_t end = quoting::read_terminator(text, i, heredoc);
  if (end == npos) return Reading::none();
  return Reading::opener(end, std::move(heredoc));
}

// A string whose closing quote is on a later line (one closed on its own line is the token
// rules' business).
Reading string_over_lines(const Position& at) {
  // `$"`, `$'` and `` $` `` are variables, and `'` between two words is a package separator:
  // such a quote is one catch-all token, which opens no string with a later quote of its line
  // (`local($") = "/";`).
  if (at.before() == '$' || (at.here() == '\'' && is_wide_name_part(at.before()) && is_wide_name_part(at.here(1)))) {
    return Reading::one_char(at.pos + 1);
  }
  if (quoting::on_line_end(at.text, at.pos + 1, at.here()) != npos || !at.may_search) return Reading::none();
  return Reading::literal_or_missed(quoting::string_end(at.text, at.pos, quoting::Embedded::Nothing));
}

// `__END__` or `__DATA__` at the start of a line: what follows is data.
Reading data_section(const Position& at) {
  const std::size_t end = wide_name_end(at.text, at.pos);
  const Text word = at.text.substr(at.pos, end - at.pos);
  if (word != U"__END__" && word != U"__DATA__") return Reading::none();
  for (std::size_t i = at.pos; i > 0 && at.text[i - 1] != '\n'; --i) {
    if (!quoting::is_blank(at.text[i - 1])) return Reading::none();
  }
  return Reading::skipped(at.text.size());
}

}  // namespace

Reading PerlLiterals::read(const Position& at) {
  switch (at.here()) {
    case 'q':
    case 'm':
    case 's':
    case 't':
    case 'y':
      return quote_operator(at);
    case '/':
      return pattern(at);
    case '<':
      return heredoc_opener(at);
    case '"':
    case '\'':
    case '`':
      return string_over_lines(at);
    case '_':
      return data_section(at);
    case '\n':
    case '\r':
    case '=':
      return documentation(at);
    default:
      return Reading::none();
  }
}

// A documentation block: a line whose first non-blank characters are `=` and a letter or digit,
// to the next `=cut` that starts a line. At the start of the text it needs no line break before it; a block at
// the start of a line (`=head1`) with no `=cut` after it runs to the end of the text. A
// candidate line without either is code after its line break, which is taken here so that the
// token rules do not look for a `=cut` to the end of the text again.
Reading PerlLiterals::documentation(const Position& at) {
  const Text text = at.text;
  const std::size_t p = at.pos;
  std::size_t line = p;
  if (at.here() == '=') {
    if (p != 0) return Reading::none();
  } else {
    line = p + (at.here() == '\r' && at.here(1) == '\n' ? 2 : 1);
  }
  std::size_t eq = line;
  while (quoting::is_blank(quoting::at(text, eq))) ++eq;
  const char32_t first = quoting::at(text, eq + 1);
  if (quoting::at(text, eq) != '=' || !(quoting::is_letter(first) || quoting::is_digit(first))) return Reading::none();
  if (const std::size_t cut = cut_after(text, eq + 2); cut != npos) return Reading::skipped(cut);
  if (eq == line && quoting::is_letter(first)) return Reading::skipped(text.size());
  if (p == 0 && at.here() == '=') return Reading::none();
  if (at.here() == '\r' && line == p + 1) return Reading::one_char(p + 1);
  return Reading::skipped(line);
}

std::size_t PerlLiterals::cut_after(Text text, std::size_t from) {
  if (!cuts_found_) {
    cuts_found_ = true;
    // Only a `=cut` that starts a line ends a block: "see '=cut' below" in the text ends nothing.
    for (std::size_t i = text.find(U"=cut"); i != npos; i = text.find(U"=cut", i + 1)) {
      std::size_t start = i;
      while (start > 0 && quoting::is_blank(text[start - 1])) --start;
      if (start == 0 || text[start - 1] == '\n' || text[start - 1] == '\r') cuts_.push_back(i);
    }
  }
  const auto it = std::lower_bound(cuts_.begin(), cuts_.end(), from);
  return it == cuts_.end() ? npos : *it + 4;
}

}  // namespace hotspots_lumora::languages
