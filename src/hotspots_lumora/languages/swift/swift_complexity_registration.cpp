// The Swift row of the complexity table: the decisions of the grammar counted in one pass over
// the tokens of the hand-written twin of its lexer.

#include <cstddef>
#include <span>
#include <string_view>

#include "SwiftComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::SwiftComplexityLexer;

bool is_label_keyword(std::size_t type) { return holds_type(swift::kLabelKeywords, type); }

// Every decision of the grammar is one token (a loop, an exception path, a conditional or a
// short-circuit operator), taken wherever it stands but as an argument label: a '(' or ',',
// one of those keywords, an optional name and a ':' are one label and count nothing. The
// grammar tries the label first and it is one run of tokens, so a label is taken wherever its
// run starts, and a token is plain otherwise.
struct SwiftDecisionTokens {
  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    const std::size_t type = t[i];
    if (type == L::LEFT_PAREN || type == L::COMMA) {
      if (!is_label_keyword(t[i + 1])) return 0;
      const std::size_t colon = t[i + 2] == L::ID ? i + 3 : i + 2;
      return t[colon] == L::COLON ? colon - i + 1 : 0;
    }
    return holds_type(swift::kDecisions, type) ? 1 : 0;
  }
  static int decisions_in(std::span<const std::size_t> /*t*/, std::size_t /*start*/, std::size_t span) {
    return span == 1 ? 1 : 0;
  }
};

const recommendations::ComplexityParserRegistration swift_complexity_rows({".swift"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".swift", decision_scan_parser<SwiftDecisionTokens>(
                   "swift-complexity", texts_of(swift::kDecisions),
                   [](std::string_view text) { return parsed_token_types<SwiftMeasureComplexityLexer>(text); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
