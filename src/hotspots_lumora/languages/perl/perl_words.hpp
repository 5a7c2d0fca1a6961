#pragma once

// Perl's words and signs as every reader of Perl takes them: the keywords and operators of the
// shared token set (PerlSharedRulesLexer.g4), each with the token it lexes as in a token set
// `L` (the scan's PerlLexer, the complexity and nesting lexers, which read it renamed), the
// tokens the complexity grammar counts as decisions, and the keywords the nesting grammar's
// constructs begin with. The scan's own literal 'my' is the scan lexer's (perl_lexer.cpp). The
// hand lexer, the decision scan and its word list and the nesting scan read them here; the
// register's perl-words entry holds them to the generated lexers and the grammars' rules.

#include <cstddef>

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

}  // namespace hotspots_lumora::languages::perl
