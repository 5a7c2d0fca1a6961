// The Objective-C rows of the nesting table: the one-pass scan of the nesting grammar's
// tokens, and the grammar's own parse where the scan declines. The complexity rows are the C
// family's; the language has no cohesion or assertion measure.

#include <cstddef>

#include "ObjectiveCNestedComplexityLexer.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_words.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::ObjectiveCNestedComplexityLexer;

// The counting for comes first, and its parts may hold the keyword in.
struct ObjectiveCNestingTokens {
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, WHILE = L::WHILE, DO = L::DO,
                               SWITCH = L::SWITCH, LEFT_PAREN = L::LEFT_PAREN, RIGHT_PAREN = L::RIGHT_PAREN,
                               OPENING_BRACE = L::OPENING_BRACE, CLOSING_BRACE = L::CLOSING_BRACE,
                               SEMICOLON = L::SEMICOLON, FOR_EACH_SEPARATOR = L::IN;
  static constexpr bool kCountingLoopFirst = true;
  static bool is_operator(std::size_t type) { return holds_type(objectivec::kConditionOperators, type); }
};

// The scan reads the tokens the grammar's parse would read: a line of openers being typed,
// closed where the parse closes them, is read in one pass rather than by the grammar, whose
// lazy blocks would take the full-context pass over it.
cx::NestedComplexityParser objectivec_nested_parser() {
  static const auto parser = scanning_nested_parser_with(
      "objectivec-nested-complexity",
      cx::nested_parser_for<L, generated::ObjectiveCNestedComplexityParser, ObjectiveCNestedComplexityCounter>(
          "objectivec-nested-complexity"),
      [](std::string_view text) {
        return scan_nesting_tokens<ObjectiveCNestingTokens>(
            parsed_twin_nesting_tokens<ObjectiveCNestingLexer>(text, lex_objectivec_nesting));
      });
  return parser;
}

const cx::NestedComplexityParserRegistration objectivec_nesting_rows({".m", ".mm"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".m", objectivec_nested_parser()},
    {".mm", objectivec_nested_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
