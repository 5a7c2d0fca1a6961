// The Groovy row of the argument parser table; Groovy types are classified with Java's table.

#include "hotspots_lumora/languages/groovy/groovy_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration groovy_argument_rows({".groovy"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".groovy", fa::make_antlr_parser("groovy-method-arguments", arguments::groovy_argument_spec(),
                                      *fa::primitive_types("Groovy-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
