// The complexity and nesting rows of Perl: decisions counted over the tokens of the flat
// PerlComplexity grammar, nesting as the PerlNestedComplexity tree gives it (a one-pass scan where
// it gives the same), of each function and of the code outside functions.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token. Both measures read the one lexing of each text the scan or
// the other measure made (perl_measure_tokens.hpp).

#include <cstddef>

#include "PerlComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "hotspots_lumora/languages/perl/perl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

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
