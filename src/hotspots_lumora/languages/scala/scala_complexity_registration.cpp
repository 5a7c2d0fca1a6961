// The complexity measure row of Scala. Every decision of the complexity grammar is one token
// (if, for, foreach, while, match, throw, '&&', '||'), so its tokens are counted in one pass
// instead of parsed into a tree of one node per token, read by the hand-written twin of the
// grammar's lexer; a text holding none of their words is not lexed.

#include "ScalaComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ScalaComplexityLexer;

bool is_scala_decision(std::size_t type) {
  switch (type) {
    case L::FOR:
    case L::FOREACH:
    case L::WHILE:
    case L::MATCH:
    case L::THROW:
    case L::IF:
    case L::OPERATORS:
      return true;
    default:
      return false;
  }
}

const recommendations::ComplexityParserRegistration scala_complexity_rows({".scala"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".scala", single_token_decision_parser("scala-complexity", lex_scala_complexity, is_scala_decision,
                                               {"if", "for", "while", "match", "throw", "&&", "||"})},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
