// The Perl rows of the parse table.

#include "PerlParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr perl_parser() {
  static const auto parser =
      make_function_scan("perl-functions", parser_spec<PerlTextLexer, PerlScanParser, PerlFunctionListener>(
                                               [](generated::PerlParser& p) { return p.translationunit(); }));
  return parser;
}

const ParserRegistration perl_rows({
    {".pl", "Perl", 25, perl_parser()},
    {".pm", "Perl", 26, perl_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
