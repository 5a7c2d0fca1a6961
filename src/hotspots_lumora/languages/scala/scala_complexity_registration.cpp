// The complexity measure row of Scala. Every decision of the complexity grammar is one token
// (scala_words.hpp), so its tokens are counted in one pass instead of parsed into a tree of one
// node per token, read by the hand-written twin of the grammar's lexer; a text holding none of
// their words is not lexed.

#include "ScalaComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration scala_complexity_rows({".scala"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".scala", single_token_decision_parser("scala-complexity", lex_scala_complexity, scala::is_decision,
                                               needed_decision_words(scala::kDecisions))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
