#pragma once

// The PowerShell function scan and the cohesion measure read the same grammar from the same
// start rule, over the hand-written twin of its lexer: the scan's one tree also gives the
// cohesion reading of the file.

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

// The scan's choice at each expression (a function, a class, a test, a script block or a block
// against its tokens read one by one), predicted by the engine over a text whose brace groups
// are passed over. A function's reading and its words read as tokens followed by a block both
// took the body to its closing brace before they met, so the engine read every body through,
// built anew for every shape of body. Every reading that can stand at a `{` takes any inside
// whose parentheses, square brackets and braces nest: a function's, test's or block's
// statements, the expressions of a global block, a default value's or a test argument's group,
// an attribute's tokens, a class's members. One reading takes what follows a `$` otherwise (a
// braced variable name), so no group opened right after a `$` is passed over; and where the
// brackets of the text do not all nest, nothing is. Every other decision, and the full-context
// stage, stay the engine's.
class PowerShellScanPredictions : public TokenTablePredictions {
 public:
  PowerShellScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                            antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  PassableGroups groups_;
  std::size_t expression_;
  std::size_t dollar_;
};

using PowerShellScanParser = PredictingParser<generated::PowerShellParser, PowerShellScanPredictions>;

using PowerShellScanAndCohesionListener =
    PairedListener<PowerShellFunctionListener, cohesion::PowerShellCohesionPropertiesListener>;

// Where a text's braces alone fail to pair, the grammar's recovery reads them poorly: at a
// statement or function whose body nothing closes it may take the keyword as a plain token,
// so the code of the body leaves the statement's nesting and the function is lost, and its
// full-context stage reads on to the end of the text at each decision. Such a text is read
// with its braces paired in turn instead (a closer that closes nothing dropped, a brace left
// open closed after the last token, on its line), as the token pass of the nesting row reads
// it; a text whose openers the parse closed where they stand, or which that pairing does not
// mend, keeps the recovery, and a text being typed has its blocks closed at the end.
// Called at the start of the start rule, on the tokens `parser` reads.
void pair_powershell_braces_in_turn(generated::PowerShellParser& parser);

// The scan's parse, its braces paired so, with `Listener` walked over its tree; over the tokens
// of `Lexer` (the whole text's, or a piece's where they stand).
template <class Listener, class Lexer = PowerShellScanLexer>
auto powershell_translation_unit_spec() {
  return parser_spec<Lexer, PowerShellScanParser, Listener>([](generated::PowerShellParser& p) {
    pair_powershell_braces_in_turn(p);
    return p.translationunit();
  });
}

}  // namespace hotspots_lumora::languages
