/*
 * Configures the generic decision scan for Apex: the decision tokens, the spellings of the
 * deciding words and the function that lexes a text into token types.
 */
#include "hotspots_lumora/languages/apex/apex_complexity_scan.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ApexComplexityLexer.h"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ApexComplexityLexer;

using ApexDecisionTokens = apex::DecisionTokens<L>;

}  // namespace

recommendations::ComplexityParser apex_complexity_parser(std::string id) {
  // Spellings and token types come from the same generated lexer, so they agree. Apex ignores the
  // case of keywords, hence WordCase::any: `IF` decides as `if` does.
  return decision_scan_parser<ApexDecisionTokens>(
      std::move(id), word_spellings<apex::kDecisions<L>>(),
      [](std::string_view text) { return apex_complexity_types(text); },
      WordCase::any);
}

}  // namespace hotspots_lumora::languages
