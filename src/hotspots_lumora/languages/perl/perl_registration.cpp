// The Perl rows of the parse table.

#include "PerlLexer.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr perl_parser() {
  static const auto parser =
      make_function_scan("perl-functions", parser_spec<generated::PerlLexer, generated::PerlParser, PerlFunctionListener>(
                                               [](generated::PerlParser& p) { return p.translationunit(); }));
  return parser;
}

const ParserRegistration perl_rows({
    {".pl", "Perl", 25, perl_parser()},
    {".pm", "Perl", 26, perl_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
