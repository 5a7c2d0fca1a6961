// The Objective-C rows of the argument parser table.

#include "ObjectiveCMethodArgumentsParser.h"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// The argument grammar over the shared simulator: its closures without the engine's type casts,
// a fifth of a folder's instructions through the generated parser alone.
using ObjectiveCArgumentsParser = PredictingParser<generated::ObjectiveCMethodArgumentsParser, TypedClosureSimulator>;

fa::ArgumentParserPtr objectivec_argument_parser() {
  static const auto parser = fa::make_antlr_parser(
      "objectivec-method-arguments",
      parser_spec<ObjectiveCArgumentsLexer, ObjectiveCArgumentsParser,
                  arguments::ObjectiveCMethodArgumentsExtractor>(
          [](generated::ObjectiveCMethodArgumentsParser& p) {
            mark_conditionals_read_in_place<generated::ObjectiveCMethodArgumentsParser>(p.getTokenStream());
            return p.singlefunctionscope();
          }),
      *fa::primitive_types("ObjectiveC-primitive-types"));
  return parser;
}

const fa::ArgumentParserRegistration objectivec_argument_rows({".m", ".mm"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".m", objectivec_argument_parser()},
    {".mm", objectivec_argument_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
