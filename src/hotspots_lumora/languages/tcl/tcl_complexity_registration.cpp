// The Tcl row of the complexity table: decisions counted over the decision scan of a
// function's text (and, for Tcl, of the code outside functions), with comments predicted from
// the whole text.
//
// The tokens are lexed once for this measure and the nesting measure (tcl_nesting_scan.hpp).
//
// Every decision of the scan is one token ('if', 'elseif', 'switch', 'for', 'foreach',
// 'while', '&&', '||'), counted wherever it stands outside a comment, and whether a '#' begins
// a comment is what the comment table of the whole text answers. So where the table can be
// built, one pass over the tokens counts what the parse would, without its prediction or its
// tree; a text the scan cannot parse whole (or too large for the table) goes to the parse.

#include <optional>
#include <string_view>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using tcl::TclScanLexer;
using generated::TclParser;
namespace cx = recommendations::complexity;

// The decisions of the decision scan over `tokens` (EOF last), or nothing where the comment
// table cannot answer every '#'. Observes cancellation as the parse would.
std::optional<int> decisions_outside_comments(const std::vector<NestingToken>& tokens) {
  static constexpr TypeSet<> kDecisions(tcl::WordTable::decisions);
  constexpr std::size_t kCheckEvery = 4096;
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  std::vector<std::size_t> types;
  types.reserve(tokens.size());
  for (const NestingToken& token : tokens) types.push_back(token.type);
  const tcl::TclCommentViability table(types);
  if (!table.usable()) return std::nullopt;
  int decisions = 0;
  std::size_t depth = 0;
  std::size_t until_check = kCheckEvery;
  for (std::size_t i = 0; types[i] != antlr4::Token::EOF;) {
    if (--until_check == 0) {
      until_check = kCheckEvery;
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    }
    const std::size_t type = types[i];
    if (type == TclParser::HASH && table.comment_from(i, depth)) {
      // The comment takes every token up to and with the line end.
      while (types[i] != TclParser::NEWLINE) ++i;
      ++i;
      continue;
    }
    // Along a parse the table admits, a '}' never stands at depth 0.
    if (type == TclParser::LeftBrace) ++depth;
    if (type == TclParser::RightBrace) --depth;
    decisions += kDecisions(type) ? 1 : 0;
    ++i;
  }
  return decisions;
}

recommendations::ComplexityParser tcl_complexity_parser() {
  // The grammar reads a text the comment table cannot answer (nor then help its predictions at).
  using GrammarParser = PredictingParser<TclParser, TypedClosureSimulator>;
  const recommendations::ComplexityParser by_parse =
      recommendations::make_cc_parser<TclScanLexer, GrammarParser, TclComplexityCounter>(
          "tcl-parser", [](TclParser& p) { return p.cyclomatic_complexity_scope(); });
  return std::make_shared<const cx::MeasureParser<int>>(
      cx::MeasureParser<int>{by_parse->id, [by_parse](std::string_view path, std::string_view text) {
                               if (decision_scan_detail::answered_without_lexing(tcl::tcl_decision_words(), text)) {
                                 return 0;
                               }
                               // The nesting measure lexes every text with a structure keyword.
                               const std::optional<int> counted = decisions_outside_comments(tcl::tcl_measure_tokens(
                                   text, tcl::holds_any(tcl::tcl_structure_words(), text)));
                               return counted.has_value() ? *counted : by_parse->parse(path, text);
                             }});
}

const recommendations::ComplexityParserRegistration tcl_complexity_rows({".tcl"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".tcl", tcl_complexity_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
