// The Ruby row of the argument table: the function-scan grammar read by the argument
// extractor. Ruby parameters carry no type the measure could call primitive.

#include "hotspots_lumora/languages/ruby/ruby_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration ruby_argument_rows({".rb"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".rb", fa::make_antlr_parser("ruby-arguments", ruby_prog_spec<arguments::RubyMethodArgumentsExtractor>(),
                                  *fa::primitive_types("empty-set-for-dynamic-languages"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
