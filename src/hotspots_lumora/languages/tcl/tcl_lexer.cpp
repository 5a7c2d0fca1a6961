/*
 * One pass over decoded text yields the token list, end-of-text token last. At each position the
 * word reader is asked first; only where it gives nothing that moves forward does `rule_token`
 * pick a token by its first character. The loop in `lex_tcl` carries two things from token to
 * token: the last emitted token, which the word reader consults, and the count of open brace
 * groups, which decides how a quoted string is read. Skipped text yields no token but still
 * advances the line and column bookkeeping.
 */
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"

#include <array>
#include <iterator>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"
#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages::tcl {

namespace {

using L = generated::TclLexer;
using quoting::Text;

// Because '$' and '-' count as letters here, '$x' and '-5' are each one name, typed ID unless a
// keyword matches. `has_script` in tcl_listeners.cpp relies on this: it knows a variable by an ID
// that begins with '$'.
bool is_name_start(char32_t c) { return c == U'$' || c == U'-' || c == U'_' || quoting::is_letter(c); }
bool is_name_part(char32_t c) { return is_name_start(c) || quoting::is_digit(c); }

// The keyword a name spells, or ID.
std::size_t name_type(Text name) {
  static constexpr KeywordsByFirstLetter<std::size(WordTable::keywords), false> kKeywords(WordTable::keywords);
  const std::size_t type = kKeywords.find(name);
  return type != 0 ? type : L::ID;
}

// The signs that are a token of their own whatever follows them, and their tokens by character.
constexpr std::pair<char32_t, std::size_t> kSigns[] = {
    {U'#', L::HASH},      {U'?', L::QUESTION_MARK}, {U'.', L::METHOD_SCOPER}, {U';', L::SEMICOLON},
    {U'{', L::LeftBrace}, {U'}', L::RightBrace},   {U'[', L::T__5},          {U']', L::T__6}};
// Indexed by character; 0 marks a character that is no sign, which works because token types start
// at 1.
constexpr auto kSignTypes = [] {
  std::array<std::size_t, 128> types{};
  for (const auto& [sign, type] : kSigns) types[sign] = type;
  return types;
}();

// The generated rules at `p`: the longest match, the earlier rule on a tie.
HandMatch rule_token(const HandText& s, std::size_t p, bool in_group) {
  const char32_t c = s.at(p);
  // The size test must come first, as characters beyond the 128 entries would index past the
  // table.
  if (c < kSignTypes.size() && kSignTypes[c] != 0) return {kSignTypes[c], 1};
  switch (c) {
    case U'"':
      // A length of 0 means no reading of the string closes; the quote then stands alone and
      // lexing resumes right after it.
      if (const std::size_t n = quoted_string_length(s.text(), p, in_group ? QuotedBody::braces_escaped_or_grouped : QuotedBody::any_but_line_breaks))
        return {L::STRING, n};
      return {L::ANY_CHAR, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, L::Whitespace, L::NEWLINE, L::ANY_CHAR, false);
    case U'&':
    case U'|':
      for (const auto& [word, type] : WordTable::operators) {
        if (s.starts(p, word)) return {type, word.size()};
      }
      return {L::ANY_CHAR, 1};
    case U'%':
      if (is_name_start(s.at(p + 1))) return {L::SPECIAL_ID, 1 + s.run(p + 1, is_name_part)};
      return {L::ANY_CHAR, 1};
    case U':': {
      if (s.at(p + 1) != U':') return {L::ANY_CHAR, 1};
      // (:: name)+, the longest; '::proc' and '::oo::class' are their own rules, written first.
      std::size_t n = 0;
      // For '::a::b' n grows to 3, then 6. In '::a::' the second '::' has no name after it, so n
      // stays 3 and the rest becomes a SCOPER on the next round.
      while (s.at(p + n) == U':' && s.at(p + n + 1) == U':' && is_name_start(s.at(p + n + 2)))
        n += 2 + s.run(p + n + 2, is_name_part);
      if (n == 0) return {L::SCOPER, 2};
      const Text scoped = s.text().substr(p, n);
      // The whole run is compared, so '::proc::x' stays a SCOPED_NAME.
      if (scoped == U"::proc") return {L::PROC, n};
      if (scoped == U"::oo::class") return {L::OO_CLASS, n};
      return {L::SCOPED_NAME, n};
    }
    case U'\\':
      switch (s.at(p + 1)) {
        case U'\n':
          return {L::LINE_CONTINUATION, 2};
        case U'\r':
          // A backslash before a carriage return joins lines only when a line feed follows.
          return s.at(p + 2) == U'\n' ? HandMatch{L::LINE_CONTINUATION, 3} : HandMatch{L::ANY_CHAR, 1};
        case U'\\':
          return {L::ESCAPED_BACKSLASH, 2};
        case U'"':
          return {L::ESCAPED_QUOTE, 2};
        case U'{':
          return {L::ESCAPED_LEFT_BRACE, 2};
        case U'}':
          return {L::ESCAPED_RIGHT_BRACE, 2};
        default:
          return {L::ANY_CHAR, 1};
      }
    case U'\u0001':
      return s.at(p + 1) == U'\u0001' ? HandMatch{L::LITERAL, 2} : HandMatch{L::ANY_CHAR, 1};
    default:
      break;
  }
  if (quoting::is_digit(c)) {
    const std::size_t digits = s.run(p, quoting::is_digit);
    // '0x1F' has one leading digit but four characters as hex, so it is a HEX_VALUE. With a
    // capital 'X', or no hex digit after the 'x', the INTEGER is just '0'.
    if (c == U'0' && s.at(p + 1) == U'x' && is_ascii_hex_digit(s.at(p + 2))) {
      const std::size_t hex = 2 + s.run(p + 2, is_ascii_hex_digit);
      if (hex > digits) return {L::HEX_VALUE, hex};
    }
    return {L::INTEGER, digits};
  }
  if (!is_name_start(c)) return {L::ANY_CHAR, 1};
  const std::size_t name = s.run(p, is_name_part);
  // (name .)+ name, the longest.
  std::size_t dotted = name;
  // A dot joins only when a name start follows: 'a.b' is one token of 3, while 'a.1' stops after
  // 'a' and leaves the dot as a METHOD_SCOPER.
  while (s.at(p + dotted) == U'.' && is_name_start(s.at(p + dotted + 1)))
    dotted += 1 + s.run(p + dotted + 1, is_name_part);
  if (dotted > name) return {L::METHOD_SCOPED_NAME, dotted};
  return {name_type(s.text().substr(p, name)), name};
}

}  // namespace

std::vector<LexedToken> lex_tcl(std::u32string_view chars) {
  const Text s = chars;
  const HandText hand(chars);
  const TclWords words;
  std::vector<LexedToken> tokens;
  tokens.reserve(chars.size() / 4 + 1);
  quoting::Previous previous;
  std::size_t open_groups = 0;  // brace groups emitted and not yet closed
  HandLexPlace place(chars);
  for (std::size_t p = 0; p < s.size();) {
    std::size_t type = 0;
    std::size_t end = 0;
    bool skip = false;
    const quoting::Reading r = words.read(quoting::Position{s, p, previous, true});
    // A reading that ends where it began is passed over, since taking it would keep the loop at
    // the same position.
    if (r.kind != quoting::Reading::Kind::None && r.end > p) {
      end = r.end;
      skip = r.kind == quoting::Reading::Kind::Skipped;
      type = r.kind == quoting::Reading::Kind::Char ? L::ANY_CHAR : L::LITERAL;
    } else {
      const HandMatch m = rule_token(hand, p, open_groups != 0);
      type = m.type;
      end = p + m.length;
      skip = type == L::Whitespace;
      // Only braces that come out as brace tokens count; those inside a string or a word reading
      // do not. An unmatched '}' leaves the unsigned count at 0 instead of wrapping it round.
      if (type == L::LeftBrace) {
        ++open_groups;
      } else if (type == L::RightBrace && open_groups > 0) {
        --open_groups;
      }
    }
    if (!skip) {
      tokens.push_back(place.token(type, p, end));
      // The end is inclusive here: a token at p = 3 with end = 6 is remembered as 3 to 5.
      previous = {true, p, end - 1};
    }
    // Runs for skipped text too, and only after the token is made, so that each token gets the
    // line and column of its start.
    place.pass(p, end);
    p = end;
  }
  tokens.push_back(place.end_of_text());
  return tokens;
}

}  // namespace hotspots_lumora::languages::tcl
