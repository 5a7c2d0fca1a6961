#include "hotspots_lumora/languages/apex/apex_nesting_scan.hpp"

#include <utility>
#include <vector>

#include "ApexNestedComplexityLexer.h"
#include "ApexNestedComplexityParser.h"
#include "hotspots_lumora/languages/apex/apex_measure_counters.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ApexNestedComplexityLexer;
namespace rc = recommendations::complexity;

// The enhanced for comes first and the counting loop's parts hold no ':'; a braceless body of
// an if or a loop may be a construct of its own, an else's only a plain statement whose braces
// nest; a `when` arm plays the switch. Plain tokens whose braces do not pair leave the text to
// the grammar, whose plain line may take them.
struct ApexNestingTokens {
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, WHILE = L::WHILE, DO = L::DO,
                               SWITCH = L::WHEN, LEFT_PAREN = L::LEFT_PAREN, RIGHT_PAREN = L::RIGHT_PAREN,
                               OPENING_BRACE = L::OPENING_BRACE, CLOSING_BRACE = L::CLOSING_BRACE,
                               SEMICOLON = L::SEMICOLON, FOR_EACH_SEPARATOR = L::COLON;
  static constexpr bool kCountingLoopFirst = false;
  static constexpr bool kBodiesMayBeConstructs = true;
  static constexpr bool kDeclinesUnpairedPlainBraces = true;
  static constexpr bool kElseBodiesArePlain = true;
  static constexpr bool kSwitchHeadRunsToBrace = true;
  static bool is_operator(std::size_t type) { return type == L::CONDITIONAL_OPERATORS; }
};

}  // namespace

std::optional<rc::NestingResult> scan_apex_nesting_text(std::string_view text) {
  return scan_nesting_tokens<ApexNestingTokens>(apex_nesting_tokens(text));
}

rc::NestedComplexityParser apex_nesting_grammar_parser(std::string id) {
  return rc::nested_parser_for<L, generated::ApexNestedComplexityParser, ApexNestedComplexityCounter>(std::move(id));
}

rc::NestedComplexityParser apex_nesting_parser(std::string id) {
  auto grammar = apex_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_apex_nesting_text);
}

}  // namespace hotspots_lumora::languages
