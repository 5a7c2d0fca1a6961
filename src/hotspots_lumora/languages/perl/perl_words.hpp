#pragma once

// Perl's words and signs as every reader of Perl takes them: the keywords and operators of the
// shared token set (PerlSharedRulesLexer.g4), each with the token it lexes as in a token set
// `L` (the scan's PerlLexer, the complexity and nesting lexers, which read it renamed), the
// tokens the complexity grammar counts as decisions, and the keywords the nesting grammar's
// constructs begin with. The scan's own literal 'my' is the scan lexer's (perl_lexer.cpp). The
// hand lexer, the decision scan and its word list and the nesting scan read them here; the
// register's perl-words entry holds them to the generated lexers and the grammars' rules.

#include <cstddef>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::perl {

template <class L>
struct Words {
  static constexpr TokenSetWord keywords[] = {
      {U"sub", L::SUB},       {U"our", L::OUR},       {U"for", L::FOR},       {U"foreach", L::FOREACH},
      {U"do", L::DO},         {U"while", L::WHILE},   {U"until", L::UNTIL},   {U"if", L::IF},
      {U"else", L::ELSE},     {U"elsif", L::ELSIF},   {U"unless", L::UNLESS}, {U"goto", L::GOTO},
      {U"switch", L::SWITCH}, {U"case", L::CASE},     {U"return", L::RETURN}, {U"and", L::OPERATORS},
      {U"or", L::OPERATORS},
  };
  static constexpr TokenSetWord operators[] = {{U"&&", L::OPERATORS}, {U"||", L::OPERATORS}};
  // PerlComplexity.g4's `complexity`: each counts where it stands.
  static constexpr std::size_t decisions[] = {L::FOR,  L::FOREACH, L::WHILE,  L::UNTIL, L::GOTO,     L::IF,
                                              L::ELSE, L::ELSIF,   L::UNLESS, L::CASE,  L::OPERATORS};
  // PerlNestedComplexity.g4's `complexity`: the keywords its constructs begin with.
  static constexpr std::size_t constructs[] = {L::FOR,  L::WHILE, L::UNTIL,   L::IF, L::ELSIF,
                                               L::UNLESS, L::SWITCH, L::ELSE, L::FOREACH, L::DO};
};

// Whether the keyword spelt from `start` to `end` stands as a name rather than as the keyword:
// a bareword before a fat comma is a string (`(if => 1)`, line ends between too), a word after
// `->` a method's name (`$o->if`), and a word alone in the braces of a subscript the key
// (`$h{if}`, `$x->{while}`, `@h{ for }`, `$a[0]{until}`). Read as keywords they counted as
// decisions. `at(i)` is the text's character at `i`, 0 past its end; each blank and name
// character is looked at from the keyword on either side of it alone, so lexing stays linear.
template <class At>
constexpr bool keyword_is_name(At at, std::size_t start, std::size_t end) {
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; };
  std::size_t after = end;
  while (blank(at(after))) ++after;
  if (at(after) == U'=' && at(after + 1) == U'>') return true;
  std::size_t before = start;
  while (before > 0 && blank(at(before - 1))) --before;
  if (before >= 2 && at(before - 1) == U'>' && at(before - 2) == U'-') return true;
  if (before < 2 || at(before - 1) != U'{' || at(after) != U'}') return false;
  // The brace opens a subscript where it is glued to a subscript's closing bracket, to an
  // arrow or to a variable's name (a block's brace follows a blank, `)` or a word).
  const std::size_t brace = before - 1;
  const char32_t glued = at(brace - 1);
  if (glued == U'}' || glued == U']') return true;
  if (glued == U'>') return brace >= 2 && at(brace - 2) == U'-';
  std::size_t name = brace;
  while (name > 0 && (is_wide_name_part(at(name - 1)) || at(name - 1) == U':')) --name;
  if (name == brace || name == 0) return false;
  const char32_t sigil = at(name - 1);
  return sigil == U'$' || sigil == U'@' || sigil == U'%';
}

// The generated lexers' test, at the end of a keyword whose token starts at `start` (`Chars`
// an ANTLR character stream): whether it stands as the keyword.
template <class Chars>
bool keyword_stands(Chars* input, std::size_t start) {
  const auto here = static_cast<std::ptrdiff_t>(input->index());
  const auto at = [&](std::size_t i) -> char32_t {
    const auto offset = static_cast<std::ptrdiff_t>(i) - here;
    const std::size_t c = input->LA(offset < 0 ? offset : offset + 1);
    return c == static_cast<std::size_t>(-1) ? 0 : static_cast<char32_t>(c);
  };
  return !keyword_is_name(at, start, input->index());
}

}  // namespace hotspots_lumora::languages::perl
