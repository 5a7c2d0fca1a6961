#include "hotspots_lumora/languages/apex/apex_measures.hpp"

#include <utility>

#include "ApexComplexityLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "ApexNestedComplexityParser.h"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ApexComplexityLexer;
using NL = generated::ApexNestedComplexityLexer;
namespace rc = recommendations::complexity;

using ApexDecisionTokens = apex::DecisionTokens<CL>;

// The enhanced for comes first and the counting loop's parts hold no ':'; a braceless body of
// an if or a loop may be a construct of its own, an else's only a plain statement whose braces
// nest; a `when` arm plays the switch. Plain tokens whose braces do not pair leave the text to
// the grammar, whose plain line may take them.
struct ApexNestingTokens : NamedNestingTokens<NL, NL::WHEN, NL::COLON> {
  static constexpr bool kBodiesMayBeConstructs = true;
  static constexpr bool kDeclinesUnpairedPlainBraces = true;
  static constexpr bool kElseBodiesArePlain = true;
  static constexpr bool kSwitchHeadRunsToBrace = true;
};

}  // namespace

recommendations::ComplexityParser apex_complexity_parser(std::string id) {
  return decision_scan_parser<ApexDecisionTokens>(
      std::move(id), word_spellings<apex::kDecisions<CL>>(),
      [](std::string_view text) { return apex_complexity_types(text); },
      WordCase::any);
}

std::optional<rc::NestingResult> scan_apex_nesting_text(std::string_view text) {
  return scan_nesting_tokens<ApexNestingTokens>(apex_nesting_tokens(text));
}

rc::NestedComplexityParser apex_nesting_grammar_parser(std::string id) {
  return rc::nested_parser_for<NL, generated::ApexNestedComplexityParser, ApexNestedComplexityCounter>(std::move(id));
}

rc::NestedComplexityParser apex_nesting_parser(std::string id) {
  auto grammar = apex_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_apex_nesting_text);
}

}  // namespace hotspots_lumora::languages
