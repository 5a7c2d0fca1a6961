#pragma once

// The Kotlin function scan as the scan runs it: the generated parser with its choice at each
// declaration predicted by the engine over a text whose brace groups are passed over.
//
// At a declaration the engine weighs a class or function against reading its first token
// alone; both readings take the body to its closing brace, so the engine looked through
// every class and function body, and every body within them again, building prediction
// states for each token it had not seen in that place before (most of a cold review's time).
// Every rule that opens a brace takes any inside whose braces pair, but two: a one-token
// expression body ('fun f() = {'), which takes a '{' or '}' alone straight after the '=',
// and the tokens of a call's or constructor's parentheses, which take braces one by one but
// parentheses only in pairs (a '(' left open inside a body may take the body's '}'). So the
// engine reads the text from a '{' on as if its '}' came next where no brace of the group
// stands alone after an '=', in a text whose parentheses and braces all nest (in any other,
// where no parse reads the whole text, the answer rests on where each reading fails, which
// passing over would move). Such an inside changes no prediction made at a declaration. The
// other decisions, and both passes, are the engine's as they were, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "KotlinParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// What the Kotlin scan's predictions read of the grammar, the same for every parse: found once
// a process (a tiny file's parse spent a third of its time on them).
struct KotlinScanGrammar {
  explicit KotlinScanGrammar(const antlr4::atn::ATN& atn);

  std::vector<bool> passing_over_;  // by decision
};

class KotlinScanPredictions : public TokenTablePredictions, private KotlinScanGrammar {
 public:
  KotlinScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  PassableGroups groups_;
};

class KotlinScanParser : public PredictingParser<generated::KotlinParser, KotlinScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
