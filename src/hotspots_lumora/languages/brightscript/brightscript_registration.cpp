// The table rows of BrightScript, one registration object per table.

#include <cstddef>
#include <string_view>
#include <vector>

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_measure_counters.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// The BrightScript rows of the language parser table, listed after Rust: ".bs" files are read
// exactly like ".brs" files.
ParseFunctionPtr brightscript_grammar_scan() {
  return scan_keeping_cohesion<cohesion::BrightScriptCohesionPropertiesListener>(
      "brightscript-translationunit", brightscript_translation_unit_spec<BrightScriptScanAndCohesionListener>());
}

namespace {

// The scan reads the tokens in one pass, and parses where that pass declines; either keeps
// its cohesion reading for the cohesion measure, which reads the same text next.

const ParserRegistration brightscript_rows({".brs", ".bs"}, [] {
  const ParseFunctionPtr brightscript_parser = brightscript_scanning_parser(brightscript_grammar_scan());
  return ParserRegistration::Rows{
    {".brs", "BrightScript", 38, brightscript_parser},
    {".bs", "BrighterScript", 39, brightscript_parser},
}; });

// The BrightScript rows of the argument parser table: the function-scan grammar read by the
// argument extractor, with the BrightScript primitive types.
namespace fa = recommendations::function_arguments;

fa::ArgumentParserPtr brightscript_arguments() {
  return fa::make_antlr_parser("brightscript-arguments",
                               parser_spec<BrightScriptScanLexer, BrightScriptBlockParser,
                                           arguments::BrightScriptMethodArgumentsExtractor>(
                                   [](BrightScriptBlockParser& p) { return p.translationunit(); }),
                               *fa::primitive_types("BrightScript-primitive-types"));
}

const fa::ArgumentParserRegistration brightscript_argument_rows({".brs", ".bs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".brs", brightscript_arguments()},
    {".bs", brightscript_arguments()},
}; });

// The BrightScript rows of the cohesion table, with the generic field and call matchers.
namespace coh = recommendations::cohesion;

// The reading the function scan kept for this text, else a parse of its own.
coh::CohesionParserRow brightscript_cohesion_row(const char* extension) {
  static const auto parser = cohesion_from_scan<cohesion::BrightScriptCohesionPropertiesListener>(
      coh::make_cohesion_parser("brightscript-cohesion",
                                brightscript_translation_unit_spec<cohesion::BrightScriptCohesionPropertiesListener>()));
  return {extension, parser, std::nullopt, {}};
}

const coh::CohesionParserRegistration brightscript_cohesion_rows({".brs", ".bs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    brightscript_cohesion_row(".brs"),
    brightscript_cohesion_row(".bs"),
}; });

// The BrightScript rows of the complexity table; each text is lexed once for this count and the
// nesting parse.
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

// The BrightScript rows of the nesting table: one pass over the tokens (lexed once for this
// measure and the complexity count), and the grammar's parse, its choices predicted from the
// same tables of the text, where that pass declines.
namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration brightscript_nesting_rows({".brs", ".bs"}, [] {
  const cx::NestedComplexityParser brightscript_nesting = brightscript_nesting_parser("brightscript-nested-complexity");
  return cx::NestedComplexityParserRegistration::Rows{
    {".brs", brightscript_nesting},
    {".bs", brightscript_nesting},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
