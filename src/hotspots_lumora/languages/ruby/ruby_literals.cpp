#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"

#include <string_view>

#include "hotspots_lumora/languages/ruby/ruby_keyword_label.hpp"
#include "hotspots_lumora/languages/ruby/ruby_names.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"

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

using Words = ruby::Words<generated::RubyNestedComplexityLexer>;

// The length of the line break at `i`: a line feed, a carriage return and line feed, or a
// carriage return alone (a text saved with lone carriage returns: as the lexer reads them, they
// end statements); 0 where none stands.
std::size_t line_break_length(const Text text, std::size_t i) {
  if (i >= text.size()) return 0;
  if (text[i] == '\n') return 1;
  if (text[i] == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  return 0;
}

// The index of the last character of the line break that ends the line holding `i` (so the
// next line starts after it), or the text's size.
std::size_t line_end(const Text text, std::size_t i) {
  return quoting::line_end(text, i, RubyLiterals::kLoneCarriageReturnEndsLine);
}

bool is_quote(char32_t c) { return c == '"' || c == '\'' || c == '`'; }

// Whether a name's character stands `k` characters before `at` (a byte-order mark opening the
// text is none).
bool name_char_before(const Position& at, std::size_t k = 1) {
  return k <= at.pos && is_ruby_name_char_at(at.text[at.pos - k], at.pos - k);
}

// Whether the previous token is a word: a name, a keyword.
bool previous_is_word(const Position& at, const Text previous) {
  return is_ruby_name_start_at(previous.front(), at.previous.start);
}

// A word that opens or closes a block in the grammars. As an instance or class variable's name
// (`@module`) or a key (`end: 3`), such a word opens and closes nothing.
bool is_block_word(const Text text, std::size_t start, std::size_t end) {
  return end > start && holds_type(Words::block_words, Words::type_of(text.substr(start, end - start)));
}

bool is_keyword(const Text text, std::size_t start, std::size_t end) {
  // As a symbol (`:raise`, `:or`, `:then`, `:if`) or a variable's name such a word is a value:
  // read as its keyword, it counted as a decision, a `:then` ended a modifier's condition and
  // opened a `then` block, and `send :or if x` took the modifier for a block whose value the
  // operator takes, which then swallowed the methods after it.
  return end > start && Words::type_of(text.substr(start, end - start)) != 0;
}

// A symbol read as one token (`:end`, `:raise`, `:name=`): a value, after which an operator
// follows, as after the word of a symbol read as its own token.
bool is_symbol(const Text token) { return token.size() > 1 && token.front() == ':' && token[1] != ':'; }

// `@module`, `@@class`, `@raise`: one catch-all token. Read as its keyword, `@raise` or `@or`
// counted as a decision and `@then` opened a block.
Reading variable_named_by_keyword(const Position& at) {
  const std::size_t name = at.here(1) == '@' ? at.pos + 2 : at.pos + 1;
  const std::size_t end = ruby_name_end(at.text, name);
  const char32_t after = quoting::at(at.text, end);
  if (!is_keyword(at.text, name, end) || after == '?' || after == '!') return Reading::none();
  return Reading::one_char(end);
}

// The symbol of an operator method ending in "=" (`:[]=`, `:==`, `:!=`, `:<=`), just past
// it; 0 where none stands at `at`.
std::size_t operator_symbol_end(const Position& at) {
  if (name_char_before(at)) return 0;  // `key:` of a hash
  if (at.here(1) == '[' && at.here(2) == ']' && at.here(3) == '=') return at.pos + 4;
  if (at.here(1) == '=' && at.here(2) == '=') return at.pos + (at.here(3) == '=' ? 4 : 3);
  if ((at.here(1) == '!' || at.here(1) == '<' || at.here(1) == '>') && at.here(2) == '=' && at.here(3) != '>') {
    return at.pos + 3;
  }
  return 0;
}

// A symbol spelt as a keyword, `:end`, `:class`, `:raise` (not the `::` of a namespace), and
// a setter's or operator's symbol (`:name=`, `:[]=`, whose "=" would otherwise take a block
// after it: `remove_method :x= if defined?(:x=)`): one catch-all token.
Reading symbol_named_by_keyword(const Position& at) {
  if (at.before() == ':' || at.here(1) == ':') return Reading::none();
  if (const std::size_t end = operator_symbol_end(at); end != 0) return Reading::one_char(end);
  const std::size_t end = ruby_name_end(at.text, at.pos + 1);
  const char32_t after = quoting::at(at.text, end);
  if (end > at.pos + 1 && after == '=') {
    const char32_t next = quoting::at(at.text, end + 1);
    if (next != '=' && next != '~' && next != '>') return Reading::one_char(end + 1);
  }
  // A keyword's symbol before "=>", "==" or "=~" (`:if=>:ready?`) ends at its word.
  if (!is_keyword(at.text, at.pos + 1, end) || after == ':' || after == '?' || after == '!') return Reading::none();
  return Reading::one_char(end);
}

// A key of a hash or a keyword argument spelt as a keyword (`end: 3`, `class: "x"`; not the
// `if:` the token rules read, nor `Foo::Bar`, nor the keyword ending a ternary's branch,
// `c ? begin 1 end: 2`): one catch-all token.
Reading key_named_by_keyword(const Position& at) {
  if (name_char_before(at)) return Reading::none();
  const std::size_t end = ruby_name_end(at.text, at.pos);
  if (quoting::at(at.text, end) != ':' || quoting::at(at.text, end + 1) == ':') return Reading::none();
  if (!is_block_word(at.text, at.pos, end) || at.text.substr(at.pos, end - at.pos) == U"if") return Reading::none();
  if (ruby_ternary_open([&](std::size_t i) { return quoting::at(at.text, i); }, at.pos)) return Reading::none();
  return Reading::one_char(end + 1);
}

// Whether the construct at `at` is the first argument of a call without parentheses: blanks
// before it and none after its opening (`puts %w[a b]`, `ui.info <<-EOS`; `total / 2` and
// `total /= 2` are divisions). `glued` is the offset of the character after the opening.
bool first_argument(const Position& at, std::size_t glued) {
  return at.spaced_from_previous() && !quoting::is_space(at.here(glued)) && at.here(glued) != '=';
}

// True where the text at `at` stands in the place of an operand: at the start of a line,
// after an operator, an opening bracket or a word that takes one, and as the first argument
// of a method named by a plain word or after a dot (`assert_match /x/, s`,
// `Bundler.ui.error <<-EOS`, `mod.module_eval %[ ... ]`); after a variable (`@x`, `$x`) or
// a symbol it is an operator.
bool operand_expected(const Position& at, std::size_t glued) {
  const Text previous = at.previous_text();
  if (previous.empty()) return true;
  const char32_t last = previous.back();
  if (last == '\n' || last == '\r') return true;
  if (previous_is_word(at, previous)) {
    const char32_t before = at.before_previous();
    if (before == '@' || before == ':' || before == '$') return false;
    if (before == '.') return first_argument(at, glued);
    if (quoting::is_one_of(previous, kOperandWords)) return true;
    if (quoting::is_one_of(previous, kValueWords)) return false;
    return first_argument(at, glued);
  }
  if (previous.front() == '$' || is_symbol(previous)) return false;  // a global, a symbol
  if (previous.front() == '.') {              // a method after a dot, one token (`.each`)
    return previous.size() > 1 && is_ruby_name_start(previous[1]) && first_argument(at, glued);
  }
  if (last == ')' || last == ']' || last == '}' || quoting::is_digit(last)) return false;
  if (previous.size() > 1 && is_quote(last)) return false;
  return true;
}

// True where only an operand can follow: at the start of the text or of a line, after an
// operator, an opening bracket, a comma or a word that takes one. Unlike operand_expected,
// a plain word is no call taking an argument here (`ready ?(a) : b` may be a condition).
bool operand_only(const Position& at) {
  const Text previous = at.previous_text();
  if (previous.empty()) return true;
  if (previous_is_word(at, previous)) return quoting::is_one_of(previous, kOperandWords);
  if (previous.front() == '$' || previous.front() == '.' || previous.front() == '@' || is_symbol(previous)) {
    return false;
  }
  const char32_t last = previous.back();
  if (last == ')' || last == ']' || last == '}' || quoting::is_digit(last)) return false;
  return !(previous.size() > 1 && is_quote(last));
}

// A character written with `?` (`?.`, `?#`, `?;`, `?=`), where an operand stands: one
// catch-all token, so that its character neither joins the next line's word to a method
// name nor starts a comment, a statement or a block's value. Quotes are read with strings.
Reading question_character(const Position& at) {
  const char32_t c = at.here(1);
  if (c == 0 || is_ruby_name_char(c) || quoting::is_space(c) || is_quote(c) || c == '\\') return Reading::none();
  if (!operand_only(at)) return Reading::none();
  return Reading::one_char(at.pos + 2);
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
  if (delimiter == 0 || is_ruby_name_char(delimiter) || quoting::is_space(delimiter) || delimiter == '=') {
    return Reading::none();
  }
  if (!operand_expected(at, 1) || !at.may_search) return Reading::none();
  const std::size_t end = quoting::delimited_end(at.text, open);
  if (end == npos) return Reading::none(true);
  return Reading::literal(pattern ? with_flags(at.text, end) : end);
}

Reading slash(const Position& at) {
  if (operand_expected(at, 1)) {
    const std::size_t end = quoting::delimited_end(at.text, at.pos);
    // Patterns that run over lines are read as code, as the token rules read them, except
    // one assigned or the first argument in parentheses (`HEADER = /^`, `scan(/x\s*\(`, and
    // an extended pattern's lines, quotes and brackets among them). A pattern is a literal,
    // an operand: `x = /\z/ unless y` ends with a modifier, not with a block whose value is
    // assigned.
    const Text previous = at.previous_text();
    if (end != npos && (line_end(at.text, at.pos) >= end || previous == U"=" || previous == U"(")) {
      return Reading::literal(with_flags(at.text, end));
    }
  }
  return Reading::one_char(at.pos + 1);
}

// Whether the line holding `pos` begins with `def` and a blank.
bool on_definition_line(const Text text, std::size_t pos) {
  std::size_t start = pos;
  while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') --start;
  while (start < pos && quoting::is_blank(text[start])) ++start;
  return start + 4 <= pos && text.substr(start, 3) == U"def" && quoting::is_blank(text[start + 3]);
}

// The "=" of a setter whose parameter has no parentheses (`def store= store`), glued to the
// name and followed by a blank: one catch-all token, which the grammars read as a setter's
// and no one-line method's "=" (`def store = store`).
Reading setter_equal(const Position& at) {
  if (!name_char_before(at) || !quoting::is_blank(at.here(1))) return Reading::none();
  const char32_t next = at.here(quoting::skip_spaces(at.text, at.pos + 1) - at.pos);
  if (!is_ruby_name_start(next) && next != '*' && next != '&') return Reading::none();
  if (!on_definition_line(at.text, at.pos)) return Reading::none();
  return Reading::one_char(at.pos + 1);
}

// The terminator of the opener `<<~EOS`, `<<-X` or `<<X` at `pos` put in `heredoc`; just past
// the opener, npos where none stands there.
std::size_t opener_terminator(const Text text, std::size_t pos, quoting::Heredoc& heredoc) {
  if (quoting::at(text, pos) != '<' || quoting::at(text, pos + 1) != '<') return npos;
  std::size_t i = pos + 2;
  const bool indented = quoting::at(text, i) == '~' || quoting::at(text, i) == '-';
  if (indented) ++i;
  // `<<name` without `~` or `-` is an append (`list <<item`) unless the name is a constant's.
  const char32_t c = quoting::at(text, i);
  if (!indented && is_ruby_name_start(c) && !(c >= 'A' && c <= 'Z')) return npos;
  heredoc.line = indented ? quoting::TerminatorLine::IndentedAlone : quoting::TerminatorLine::Alone;
  return quoting::read_terminator(text, i, heredoc, ruby_name_end);
}

Reading heredoc_opener(const Position& at) {
  // Once reads that ran to the end of the text cost too much, no opener looks for its body
  // either: openers left open one after another each looked to the end of the text.
  if (at.previous_text() == U"class" || !at.may_search) return Reading::none();
  quoting::Heredoc heredoc;
  const std::size_t end = opener_terminator(at.text, at.pos, heredoc);
  if (end == npos) return Reading::none();
  if (!operand_expected(at, 2)) return Reading::none();
  return Reading::opener(end, std::move(heredoc));
}

// A string on one line whose embedded code opens here-documents (`"#{<<-"begin;"}\n#{<<-"end;"}"`,
// a way of quoting code to evaluate): the string is the opener of their bodies, which follow
// one after the other from the next line; they end at the last one's terminator. Else
// nothing.
Reading heredocs_embedded(const Text text, std::size_t open, std::size_t end, std::size_t& steps) {
  // Within the string alone: searched to its line's end, every string of a long line read the
  // rest of the line.
  steps += end - open;
  if (text.substr(open, end - open).find_first_of(U"\r\n") != npos) return Reading::none();
  bool embedded = false;
  quoting::Heredoc last;
  for (std::size_t i = open + 1; i + 2 < end; ++i) {
    if (text[i] == '#' && text[i + 1] == '{') embedded = true;
    if (!embedded || text[i] != '<' || text[i + 1] != '<') continue;
    std::size_t j = i + 2;
    const bool indented = text[j] == '~' || text[j] == '-';
    if (indented) ++j;
    const char32_t c = quoting::at(text, j);
    if (!is_quote(c) && !(c >= 'A' && c <= 'Z') && !(indented && is_ruby_name_start(c))) continue;
    quoting::Heredoc heredoc;
    heredoc.line = indented ? quoting::TerminatorLine::IndentedAlone : quoting::TerminatorLine::Alone;
    const std::size_t after = quoting::read_terminator(text, j, heredoc, ruby_name_end);
    if (after == npos || after > end) continue;
    last = std::move(heredoc);
    i = after - 1;
  }
  if (last.terminator.empty()) return Reading::none();
  return Reading::opener(end, std::move(last));
}

// A string in double or single quotes, read whole: over lines, and with the strings of the
// code a double-quoted one embeds (`"#{h["k"]}"`). `$"` and `$'` are variables and `?"` a
// character: their quote is one catch-all token. After a closing bracket `?` is a condition's
// (`x(a)?"y":'z'`).
Reading quoted_string(const Position& at, std::size_t& embedding_steps, std::size_t& steps) {
  const char32_t before = at.before();
  if (before == '$' ||
      (before == '?' && !name_char_before(at, 2) && at.before(2) != ')' && at.before(2) != ']' &&
       at.before(2) != '}' && !is_ruby_name_char(at.here(1)) && at.here(1) != at.here())) {
    return Reading::one_char(at.pos + 1);
  }
  if (!at.may_search) return Reading::none();
  const auto embedded = at.here() == '"' ? quoting::Embedded::HashBrace : quoting::Embedded::Nothing;
  const std::size_t end = quoting::string_end(at.text, at.pos, embedded, &embedding_steps);
  if (end != npos && embedded == quoting::Embedded::HashBrace) {
    if (Reading r = heredocs_embedded(at.text, at.pos, end, steps); r.kind == Reading::Kind::Heredoc) return r;
  }
  return Reading::literal_or_missed(end);
}

}  // namespace

std::size_t ruby_heredoc_body_end(const Text text, std::size_t opener, std::size_t from) {
  quoting::Heredoc heredoc;
  if (opener_terminator(text, opener, heredoc) == npos) return npos;
  const std::size_t nl = line_end(text, from);
  if (nl == text.size()) return npos;
  return quoting::heredoc_end(text, nl + 1, heredoc, RubyLiterals::kLoneCarriageReturnEndsLine);
}

namespace {

// A backslash that ends its line continues the statement on the next one (`raise E, "x" \` /
// `if b`, `sql = \` / `case type`): the line break is no statement's end, and the two lines
// read as one, so the backslash and its line break are dropped as blanks are. As a token of
// its own it stood between a value taker and the block keyword after it, which then opened
// no block whose value is taken.
Reading line_continuation(const Position& at) {
  const std::size_t n = line_break_length(at.text, at.pos + 1);
  return n != 0 ? Reading::skipped(at.pos + 1 + n) : Reading::none();
}

// The line break after a `def` that ends its line: the method's name stands on the next line
// (`def` / `  area`), so the break ends no statement and is dropped like a continued line's.
Reading break_after_def(const Position& at) {
  if (at.previous_text() != U"def") return Reading::none();
  const char32_t before = at.before_previous();
  if (is_ruby_name_char(before) || before == '.' || before == ':' || before == '@' || before == '$') {
    return Reading::none();
  }
  return Reading::skipped(at.pos + line_break_length(at.text, at.pos));
}

// A line that is `__END__` alone, from its first column: what follows is data, never code.
Reading data_section(const Position& at) {
  if (at.pos > 0 && line_break_length(at.text, at.pos - 1) == 0) return Reading::none();
  if (at.text.substr(at.pos, 7) != U"__END__") return Reading::none();
  const std::size_t after = at.pos + 7;
  const bool line_ends = after == at.text.size() || line_break_length(at.text, after) != 0;
  return line_ends ? Reading::skipped(at.text.size()) : Reading::none();
}

}  // namespace

Reading RubyLiterals::read(const Position& at) {
  if (!started_) {
    started_ = true;
    embedding_budget_ = embedding_steps_ = 4 * at.text.size() + 4096;
  }
  switch (at.here()) {
    case '\\':
      return line_continuation(at);
    case '"':
    case '\'':
      return quoted_string(at, embedding_steps_, steps_);
    case '%':
      return percent_literal(at);
    case '/':
      return slash(at);
    case '<':
      return heredoc_opener(at);
    case '@':
      return variable_named_by_keyword(at);
    case '=':
      return setter_equal(at);
    case ':':
      return symbol_named_by_keyword(at);
    case '?':
      return question_character(at);
    case 'b':
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'i':
    case 'm':
    case 'u':
    case 'w':
      return key_named_by_keyword(at);
    case '_':
      return data_section(at);
    case '\n':
    case '\r':
      return break_after_def(at);
    default:
      return Reading::none();
  }
}

}  // namespace hotspots_lumora::languages
