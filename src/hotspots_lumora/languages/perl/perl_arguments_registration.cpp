// The Perl rows of the argument table: parameters and unpacked arguments read from the Perl
// grammar's tree. Perl arguments carry no type the measure could call primitive.

#include "PerlParser.h"
#include "hotspots_lumora/languages/perl/perl_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

fa::ArgumentParserPtr perl_arguments() {
  static const auto parser = fa::make_antlr_parser(
      "perl-method-arguments",
      parser_spec<PerlTextLexer, PerlScanParser, arguments::PerlMethodArgumentsExtractor>(
          [](generated::PerlParser& p) { return p.translationunit(); }),
      *fa::primitive_types("Perl-primitive-types"));
  return parser;
}

const fa::ArgumentParserRegistration perl_argument_rows({
    {".pl", perl_arguments()},
    {".pm", perl_arguments()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
