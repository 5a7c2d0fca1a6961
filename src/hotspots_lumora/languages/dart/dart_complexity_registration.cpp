// The complexity measure row of Dart. Every decision of the `cyclomatic_complexity` island is
// one token (for, while, continue, catch, throw, rethrow, if, case, '&&', '||') and every other
// token, a string among them, passes on its own, so the decisions are counted over the
// lexer's tokens in one pass, without a tree of one node per token.

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_measure_tokens.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::Dart2Lexer;

bool is_dart_decision(std::size_t type) {
  switch (type) {
    case L::FOR:
    case L::WHILE:
    case L::CONTINUE:
    case L::CATCH:
    case L::THROW:
    case L::RETHROW:
    case L::IF:
    case L::CASE:
    case L::LOGICAL_AND:
    case L::LOGICAL_OR:
      return true;
    default:
      return false;
  }
}

const recommendations::ComplexityParserRegistration dart_complexity_rows({".dart"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".dart", counted_decision_parser("dart-cyclomatic-complexity", dart::decision_words(), [](std::string_view text) {
       return single_token_decisions(dart::parsed_measure_tokens(text), is_dart_decision);
     })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
