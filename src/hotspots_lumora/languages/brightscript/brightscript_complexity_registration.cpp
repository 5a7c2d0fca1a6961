// The BrightScript rows of the complexity table; each text is lexed once for this count and the
// nesting parse.

#include <cstddef>
#include <string_view>
#include <vector>

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_shared_parse.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

// A decision token; the FOR, WHILE or IF right after END is its closer's and counts nothing.
bool is_decision(std::size_t type, std::size_t before) {
  if (before == brightscript::L::END && holds_type(brightscript::kClosedByEnd, type)) return false;
  return holds_type(brightscript::kDecisions, type);
}

// The decisions grammar reads any token as `anything`, a closer (END FOR, END WHILE, END IF)
// first and a decision token next: every token sequence parses, so the decisions are counted
// from the tokens without the grammar's tree of one node per token. Runaway nesting is refused
// as the parse refuses it.
int brightscript_decisions(std::string_view text) {
  const LenientInputStream chars(text);
  const std::vector<LexedToken> tokens = BrightScriptMeasureLexer::lex(chars.text());
  check_brightscript_nesting(chars.text(), tokens);
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  int decisions = 0;
  std::size_t before = 0;
  for (const LexedToken& t : tokens) {
    decisions += is_decision(t.type, before) ? 1 : 0;
    before = t.type;
  }
  return decisions;
}

const recommendations::ComplexityParserRegistration brightscript_complexity_rows({".brs", ".bs"}, [] {
  const recommendations::ComplexityParser brightscript_complexity =
      counted_decision_parser("brightscript-cyclomatic-complexity", {}, brightscript_decisions);
  return recommendations::ComplexityParserRegistration::Rows{
    {".brs", brightscript_complexity},
    {".bs", brightscript_complexity},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
