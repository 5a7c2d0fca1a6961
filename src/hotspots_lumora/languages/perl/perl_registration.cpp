// The Perl rows of the parse table.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "hotspots_lumora/languages/perl/perl_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan keeps its lexing's tokens for the measures that read the same text next.
ParseFunctionPtr perl_parser() {
  static const auto parser = keeping_perl_tokens(
      make_function_scan("perl-functions", perl_translation_unit_spec<PerlFunctionListener, PerlScanLexer>()));
  return parser;
}

const ParserRegistration perl_rows({".pl", ".pm"}, [] {
  return ParserRegistration::Rows{
    {".pl", "Perl", 25, perl_parser()},
    {".pm", "Perl", 26, perl_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
