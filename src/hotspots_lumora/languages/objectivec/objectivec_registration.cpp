// The table rows of Objective-C and Objective-C++: one function scan for both, the argument
// parser, and the nesting measure: the one-pass scan of the nesting grammar's tokens, and the
// grammar's own parse where the scan declines. The complexity rows are the C family's; the
// language has no cohesion or assertion measure.

#include <cstddef>

#include "ObjectiveCMethodArgumentsParser.h"
#include "ObjectiveCMicroParser.h"
#include "ObjectiveCNestedComplexityLexer.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_measures.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_parser.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_words.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// The scan's tokens from the hand-written twin of its lexer, in the compact form: the scan of a
// whole file holds every token with its tree.
ParseFunctionPtr objectivec_micro_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "objectivec-micro",
      parser_spec<ObjectiveCScanLexer, ObjectiveCMicroScanParser, ObjectiveCMicroMethodListener>(
          [](ObjectiveCMicroScanParser& p) {
            // A body reads a conditional of one unpaired branch in place, as C and C++ do: passed
            // over, the brace it closes was left open to the end of the file.
            mark_conditionals_read_in_place<generated::ObjectiveCMicroParser>(p.getTokenStream());
            return p.translationunit();
          }));
  return parser;
}

const ParserRegistration objectivec_rows({".m", ".mm"}, [] {
  return ParserRegistration::Rows{
    {".m", "Objective-C", 10, objectivec_micro_parser()},
    {".mm", "Objective-C", 11, objectivec_micro_parser()},
}; });

// The argument grammar over the shared simulator: its closures without the engine's type casts,
// a fifth of a folder's instructions through the generated parser alone.
using ObjectiveCArgumentsParser = PredictingParser<generated::ObjectiveCMethodArgumentsParser, TypedClosureSimulator>;

const fa::ArgumentParserRegistration objectivec_argument_rows({".m", ".mm"}, [] {
  static const auto parser = fa::make_antlr_parser(
      "objectivec-method-arguments",
      parser_spec<ObjectiveCArgumentsLexer, ObjectiveCArgumentsParser,
                  arguments::ObjectiveCMethodArgumentsExtractor>(
          [](generated::ObjectiveCMethodArgumentsParser& p) {
            mark_conditionals_read_in_place<generated::ObjectiveCMethodArgumentsParser>(p.getTokenStream());
            return p.singlefunctionscope();
          }),
      *fa::primitive_types("ObjectiveC-primitive-types"));
  return fa::ArgumentParserRegistration::Rows{{".m", parser}, {".mm", parser}};
});

using L = generated::ObjectiveCNestedComplexityLexer;

// The counting for comes first, and its parts may hold the keyword in.
struct ObjectiveCNestingTokens : NamedNestingTokens<L, L::SWITCH, L::IN> {
  static constexpr bool kCountingLoopFirst = true;
  static bool is_operator(std::size_t type) { return holds_type(objectivec::kConditionOperators, type); }
};

// The scan reads the tokens the grammar's parse would read: a line of openers being typed,
// closed where the parse closes them, is read in one pass rather than by the grammar, whose
// lazy blocks would take the full-context pass over it.
const cx::NestedComplexityParserRegistration objectivec_nesting_rows({".m", ".mm"}, [] {
  static const auto parser = scanning_nested_parser_with(
      "objectivec-nested-complexity",
      cx::nested_parser_for<L, generated::ObjectiveCNestedComplexityParser, ObjectiveCNestedComplexityCounter>(
          "objectivec-nested-complexity"),
      [](std::string_view text) {
        return scan_nesting_tokens<ObjectiveCNestingTokens>(
            parsed_twin_nesting_tokens<ObjectiveCNestingLexer>(text, lex_objectivec_nesting));
      });
  return cx::NestedComplexityParserRegistration::Rows{{".m", parser}, {".mm", parser}};
});

}  // namespace

}  // namespace hotspots_lumora::languages
