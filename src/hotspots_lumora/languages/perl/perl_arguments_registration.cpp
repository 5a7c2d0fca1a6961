// The Perl rows of the argument table: parameters and unpacked arguments read from the Perl
// grammar's tree (the function scan hands them over for a function on lines of its own).
// Perl arguments carry no type the measure could call primitive.

#include "hotspots_lumora/languages/perl/perl_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/perl/perl_shared_parse.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

fa::ArgumentParserPtr perl_arguments() {
  static const auto parser = fa::make_antlr_parser(
      "perl-method-arguments",
      perl_translation_unit_spec<arguments::PerlMethodArgumentsExtractor>(),
      *fa::primitive_types("Perl-primitive-types"));
  return parser;
}

const fa::ArgumentParserRegistration perl_argument_rows({".pl", ".pm"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".pl", perl_arguments()},
    {".pm", perl_arguments()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
