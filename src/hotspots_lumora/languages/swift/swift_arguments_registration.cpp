// The Swift row of the argument parser table: the argument grammar over the text of one
// function, with the Swift primitive types.

#include "SwiftMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// The argument grammar predicts through the shared simulator, the decisions that the next token
// settles answered from the grammar's tables, so that the body's plain tokens after the
// signature are passed over at once.
const fa::ArgumentParserRegistration swift_argument_rows({".swift"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".swift", fa::make_antlr_parser("swift-arguments",
                                     parser_spec<SwiftArgumentsLexer,
                                                 PredictingParser<generated::SwiftMethodArgumentsParser, FirstTokenPredictions>,
                                                 arguments::SwiftMethodArgumentsExtractor>(
                                         [](generated::SwiftMethodArgumentsParser& p) {
                                           return p.singlefunctionscope();
                                         }),
                                     *fa::primitive_types("Swift-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
