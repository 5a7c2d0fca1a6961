#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ECMAScriptParser;

// The alternative of `expression` and of `block_expression` that is a class block, in the
// grammar's order.
constexpr std::size_t kClassBlock = 3;

}  // namespace

EcmaScriptScanPredictions::EcmaScriptScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      expression_(decision_of(atn, P::RuleExpression)),
      block_expression_(decision_of(atn, P::RuleBlock_expression)) {}

bool EcmaScriptScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  head_end_.assign(n, n - 1);
  closer_.assign(n, 0);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    if (types[i] == P::LeftBrace) {
      open.push_back(i);
    } else if (types[i] == P::RightBrace && !open.empty()) {
      closer_[open.back()] = i;
      open.pop_back();
    }
  }
  for (std::size_t i = n - 1; i-- > 0;) {
    const std::size_t t = types[i];
    head_end_[i] = t == P::LeftBrace || t == P::RightBrace || t == P::OBVIOUS_HTML_CLOSE_TAG ? i : head_end_[i + 1];
  }
  return true;
}

std::size_t EcmaScriptScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                      antlr4::ParserRuleContext* /*outer_context*/) {
  if (decision != expression_ && decision != block_expression_) return 0;
  const auto& t = types();
  if (index + 2 >= t.size() || t[index] != P::CLASS || t[index + 1] != P::ID) return 0;
  const std::size_t brace = head_end_[index + 2];
  return t[brace] == P::LeftBrace && closer_[brace] != 0 ? kClassBlock : 0;
}

}  // namespace hotspots_lumora::languages
