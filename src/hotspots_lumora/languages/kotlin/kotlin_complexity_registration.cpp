// The Kotlin row of the complexity table. Kotlin files are also measured as a whole. Every
// decision of the complexity grammar is one token (for, forEach, while, catch, throw,
// continue, break, if, when, '?:', '&&', '||'), so its tokens are counted in one pass instead
// of parsed into a tree of one node per token, over the tokens the nesting measure shares; a
// text holding none of their words is not lexed.

#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::KotlinNestedComplexityLexer;

bool is_kotlin_decision(std::size_t type) {
  switch (type) {
    case L::FOR:
    case L::FOREACH:
    case L::WHILE:
    case L::CATCH:
    case L::THROW:
    case L::CONTINUE:
    case L::BREAK:
    case L::IF:
    case L::WHEN:
    case L::NULL_COALESCING:
    case L::OPERATORS:
    case L::AND:
    case L::OR:
      return true;
    default:
      return false;
  }
}

const recommendations::ComplexityParserRegistration kotlin_complexity_rows({".kt"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".kt", counted_decision_parser("kotlin-complexity", kotlin::decision_words(), [](std::string_view text) {
       return single_token_decisions(kotlin::measure_tokens(text, true), is_kotlin_decision);
     })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
