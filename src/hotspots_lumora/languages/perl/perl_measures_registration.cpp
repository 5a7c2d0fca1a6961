// The complexity and nesting rows of Perl: decisions counted over the tokens of the flat
// PerlComplexity grammar, nesting over the PerlNestedComplexity tree, of each function and of
// the code outside functions.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token.

#include <cstddef>

#include "PerlNestedComplexityParser.h"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

using L = generated::PerlComplexityLexer;

bool is_perl_decision(std::size_t type) {
  switch (type) {
    case L::FOR:
    case L::FOREACH:
    case L::WHILE:
    case L::UNTIL:
    case L::GOTO:
    case L::IF:
    case L::ELSE:
    case L::ELSIF:
    case L::UNLESS:
    case L::CASE:
    case L::OPERATORS:
      return true;
    default:
      return false;
  }
}

recommendations::ComplexityParser perl_complexity() {
  // "foreach" holds "for", "elsif" holds "if".
  static const auto parser = single_token_decision_parser<PerlComplexityTextLexer>(
      "perl-complexity", is_perl_decision,
      {"for", "while", "until", "goto", "if", "else", "unless", "case", "and", "&&", "or", "||"});
  return parser;
}

cx::NestedComplexityParser perl_nesting() {
  static const auto parser =
      cx::nested_parser_for<PerlNestedComplexityTextLexer, PerlNestingParser,
                            PerlNestedComplexityCounter>("perl-nested-complexity");
  return parser;
}

const recommendations::ComplexityParserRegistration perl_complexity_rows({
    {".pl", perl_complexity()},
    {".pm", perl_complexity()},
});

const cx::NestedComplexityParserRegistration perl_nesting_rows({
    {".pl", perl_nesting()},
    {".pm", perl_nesting()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
