// The table rows of Perl, one registration object per table.

#include <cstddef>
#include <string>

#include "PerlComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_listeners.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "hotspots_lumora/languages/perl/perl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Perl rows of the parse table.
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

// The Perl rows of the argument table: parameters and unpacked arguments read from the Perl
// grammar's tree (the function scan hands them over for a function on lines of its own).
// Perl arguments carry no type the measure could call primitive.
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

// The Perl rows of the cohesion table: top-level subroutines and `our` package variables.
namespace coh = recommendations::cohesion;

coh::CohesionParserRow perl_row(std::string extension) {
  using Listener = cohesion::PerlCohesionPropertiesListener;
  static const auto parser = coh::make_cohesion_parser("perl-cohesion", perl_translation_unit_spec<Listener>());
  return {std::move(extension), parser, std::nullopt, {}};
}

const coh::CohesionParserRegistration perl_cohesion_rows({".pl", ".pm"}, [] {
  return coh::CohesionParserRegistration::Rows{perl_row(".pl"), perl_row(".pm")};
});

// The complexity and nesting rows of Perl: decisions counted over the tokens of the flat
// PerlComplexity grammar, nesting as the PerlNestedComplexity tree gives it (a one-pass scan where
// it gives the same), of each function and of the code outside functions.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token. Both measures read the one lexing of each text the scan or
// the other measure made (perl_measure_tokens.hpp).
namespace cx = recommendations::complexity;

using L = generated::PerlComplexityLexer;

recommendations::ComplexityParser perl_complexity() {
  static const auto parser =
      counted_decision_parser("perl-complexity", perl_decision_words(), [](std::string_view text) {
        static constexpr TypeSet<> kDecisions(perl::Words<L>::decisions);
        return single_token_decisions(*perl_measure_tokens(text, true),
                                      [](std::size_t type) { return kDecisions(perl_complexity_type(type)); });
      });
  return parser;
}

cx::NestedComplexityParser perl_nesting() {
  static const auto parser = perl_nesting_over_measure_tokens("perl-nested-complexity");
  return parser;
}

const recommendations::ComplexityParserRegistration perl_complexity_rows({".pl", ".pm"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".pl", perl_complexity()},
    {".pm", perl_complexity()},
}; });

const cx::NestedComplexityParserRegistration perl_nesting_rows({".pl", ".pm"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".pl", perl_nesting()},
    {".pm", perl_nesting()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
