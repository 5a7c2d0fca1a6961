// The complexity measure row of Dart. Every decision of the `cyclomatic_complexity` island is
// one token (the table's decisions, dart_words.hpp) and every other token, a string among them,
// passes on its own, so the decisions are counted over the lexer's tokens in one pass, without
// a tree of one node per token.

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_measure_tokens.hpp"
#include "hotspots_lumora/languages/dart/dart_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::Dart2Lexer;

bool is_dart_decision(std::size_t type) { return lists_type(dart::kDecisions<L>, type); }

const recommendations::ComplexityParserRegistration dart_complexity_rows({".dart"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".dart", counted_decision_parser("dart-cyclomatic-complexity", dart::decision_words(), [](std::string_view text) {
       return single_token_decisions(dart::parsed_measure_tokens(text), is_dart_decision);
     })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
