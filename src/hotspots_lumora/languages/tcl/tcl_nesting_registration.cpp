// The Tcl row of the nesting table: one pass over the tokens (tcl_nesting_scan.hpp), and where
// it declines the Tcl grammar from its nesting start rule, walked by the nesting counter.

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/tokens_left_out.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using tcl::TclScanLexer;
using tcl::TclNestingParser;
namespace cx = recommendations::complexity;

// The measure's parse: its counter passes over single tokens, so the token of an `anything`
// (most tokens of a text) joins no tree.
bool in_anything(const antlr4::ParserRuleContext* ctx) {
  return ctx->getRuleIndex() == generated::TclParser::RuleAnything;
}

class TclNestingMeasureParser : public TokensLeftOut<TclNestingParser> {
 public:
  explicit TclNestingMeasureParser(antlr4::TokenStream* input) : TokensLeftOut(input, &in_anything) {}
};

const cx::NestedComplexityParserRegistration tcl_nesting_rows({".tcl"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".tcl", scanning_nested_parser_with(
                 "tcl-nested-parser",
                 cx::make_nested_parser<TclScanLexer, TclNestingMeasureParser, TclNestedComplexityCounter>(
                     "tcl-nested-parser", [](TclNestingParser& p) { return p.complexity_scope(); }),
                 [](std::string_view text) { return tcl::tcl_nesting_in(text); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
