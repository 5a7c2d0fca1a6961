#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"

namespace hotspots_lumora::languages {

using P = generated::RustParser;

bool RustScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  // A block in a generic argument or default comes after one of these.
  const auto passable = [&types](std::size_t brace) {
    if (brace == 0) return true;
    const std::size_t before = types[brace - 1];
    return before != P::EQ && before != P::COMMA && before != P::LT;
  };
  // A closer that meets an opener of another kind, or none, spoils every group open around it:
  // only groups whose every bracket pairs are passed over.
  struct Open {
    std::size_t index;
    std::size_t type;
    bool spoilt;
  };
  std::vector<Open> open;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LPAREN || t == P::LSQUAREBRACKET) groups_.bracket[i] = t == P::LPAREN ? 1 : 2;
    if (t == P::RPAREN || t == P::RSQUAREBRACKET) groups_.bracket[i] = t == P::RPAREN ? -1 : -2;
    if (t == P::LCURLYBRACE || t == P::LPAREN || t == P::LSQUAREBRACKET) {
      open.push_back({i, t, false});
      continue;
    }
    if (t != P::RCURLYBRACE && t != P::RPAREN && t != P::RSQUAREBRACKET) continue;
    const std::size_t opener = t == P::RCURLYBRACE ? P::LCURLYBRACE : t == P::RPAREN ? P::LPAREN : P::LSQUAREBRACKET;
    if (open.empty() || open.back().type != opener) {
      for (Open& g : open) g.spoilt = true;
      continue;
    }
    const Open g = open.back();
    open.pop_back();
    if (g.type == P::LCURLYBRACE && !g.spoilt && passable(g.index)) groups_.anywhere[g.index] = i;
  }
  return true;
}

std::size_t RustScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                antlr4::ParserRuleContext* outer_context) {
  // The constructs whose prediction reads on to the end of their body.
  const std::size_t t = types()[index];
  if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL ||
      (t != P::KW_FN && t != P::KW_IMPL && t != P::KW_MOD && t != P::KW_TRAIT && t != P::POUND)) {
    return 0;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
