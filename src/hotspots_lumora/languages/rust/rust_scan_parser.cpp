#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"

#include <algorithm>
#include <vector>

namespace hotspots_lumora::languages {

namespace {

using P = generated::RustParser;

bool closes(std::size_t opener, std::size_t closer) {
  return (opener == P::LCURLYBRACE && closer == P::RCURLYBRACE) || (opener == P::LPAREN && closer == P::RPAREN) ||
         (opener == P::LSQUAREBRACKET && closer == P::RSQUAREBRACKET);
}

// The constructs whose prediction reads on to the end of their body.
bool reads_a_body(std::size_t type) {
  return type == P::KW_FN || type == P::KW_IMPL || type == P::KW_MOD || type == P::KW_TRAIT || type == P::POUND;
}

// Whether `function_declaration` reads the tokens from a `fn` on, as the prediction engine
// sees them (a braced group it may pass over is its '{' and then its '}'). The engine takes the
// declaration exactly where it reads to the end of its body (the other reading, the `fn` as a
// plain token, meets it only after that), so this answers its prediction without building a
// prediction state for every token of every head. Parameter lists are ambiguous (a pattern of
// any tokens up to a ':'), so a parameter is the set of places it may end; every other part
// reads one way. Where no reading found here gets to a body (a generic function, a declaration
// without one, a result type holding a bracketed type, a function pointer's result, a where
// clause with no result type before it), the answer is the engine's.
class FunctionHead {
 public:
  FunctionHead(const std::vector<std::size_t>& types, const std::vector<std::size_t>& passed,
               const antlr4::misc::IntervalSet& identifiers, std::size_t fn)
      : types_(types), passed_(passed), identifiers_(identifiers) {
    at_.push_back(fn);
  }

  bool reads() {
    // The name: a token that begins an `identifier` (the end of the text begins none).
    const std::size_t name = type(1);
    if (name == antlr4::Token::EOF || !identifiers_.contains(name)) return false;
    return std::ranges::any_of(params(2), [this](std::size_t end) { return tail(end); });
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The type of the k-th token of the view from the `fn` (EOF once the text ends).
  std::size_t type(std::size_t k) {
    while (at_.size() <= k) {
      const std::size_t p = at_.back();
      if (types_[p] == antlr4::Token::EOF) return antlr4::Token::EOF;
      at_.push_back(passed_[p] != 0 ? passed_[p] : p + 1);
    }
    return types_[at_[k]];
  }

  bool is(std::size_t k, std::size_t t) { return type(k) == t; }
  static bool is_bracket(std::size_t t) {
    return t == P::LPAREN || t == P::RPAREN || t == P::LSQUAREBRACKET || t == P::RSQUAREBRACKET ||
           t == P::LCURLYBRACE || t == P::RCURLYBRACE;
  }

  // `balanced_group` from its opener: the place after its closer, or kNone.
  std::size_t balanced_group(std::size_t k) {
    std::vector<std::size_t> open;
    for (;; ++k) {
      const std::size_t t = type(k);
      if (t == P::LPAREN || t == P::LSQUAREBRACKET || t == P::LCURLYBRACE) {
        open.push_back(t);
      } else if (t == P::RPAREN || t == P::RSQUAREBRACKET || t == P::RCURLYBRACE) {
        if (open.empty() || !closes(open.back(), t)) return kNone;
        open.pop_back();
        if (open.empty()) return k + 1;
      } else if (t == antlr4::Token::EOF) {
        return kNone;
      }
    }
  }

  // `angle_group` from its '<': the place after its '>', or kNone.
  std::size_t angle_group(std::size_t k) {
    for (++k;;) {
      const std::size_t t = type(k);
      if (t == P::GT) return k + 1;
      if (t == P::LT) {
        k = angle_group(k);
      } else if (t == P::LPAREN || t == P::LSQUAREBRACKET || t == P::LCURLYBRACE) {
        k = balanced_group(k);
      } else if (is_bracket(t) || t == antlr4::Token::EOF) {
        return kNone;
      } else {
        ++k;
      }
      if (k == kNone) return kNone;
    }
  }

  // `function_param_type` from `k`, where a ',' or ')' must follow it: the place of that
  // follower, or kNone. Its parts (angle and bracket groups, single tokens) run on to the first
  // token no part starts; a parenthesised type ends where the group of its parenthesis does.
  std::size_t param_type(std::size_t k) {
    const std::size_t from = k;
    for (;;) {
      const std::size_t t = type(k);
      if (t == P::LT) {
        k = angle_group(k);
      } else if (t == P::LPAREN || t == P::LSQUAREBRACKET || t == P::LCURLYBRACE) {
        k = balanced_group(k);
      } else if (t == P::GT || t == P::COMMA || is_bracket(t) || t == antlr4::Token::EOF) {
        break;
      } else {
        ++k;
      }
      if (k == kNone) return kNone;
    }
    return k != from && (is(k, P::COMMA) || is(k, P::RPAREN)) ? k : kNone;
  }

  // `end` into `ends` once; kNone is no place.
  static void add(std::vector<std::size_t>& ends, std::size_t end) {
    if (end != kNone && std::find(ends.begin(), ends.end(), end) == ends.end()) ends.push_back(end);
  }

  // The places of the ',' or ')' where a `function_param` from `k` may end.
  void param_ends(std::size_t k, std::vector<std::size_t>& ends) {
    // selfParam: `& mut self` or `mut self` (`mut self: T` reads as a pattern and its type; a
    // lifetime's `&'a self` is the engine's).
    {
      std::size_t j = k;
      if (is(j, P::AND)) ++j;
      if (is(j, P::KW_MUT)) ++j;
      if (is(j, P::KW_SELFVALUE) && (is(j + 1, P::COMMA) || is(j + 1, P::RPAREN))) add(ends, j + 1);
    }
    // A pattern of plain tokens up to a ':' (`&mut name` among them; a tuple pattern is the
    // engine's), then its type.
    {
      std::size_t j = k;
      for (std::size_t t = type(j); t != P::COMMA && t != P::COLON && !is_bracket(t) && t != antlr4::Token::EOF;) {
        t = type(++j);
      }
      if (j != k && is(j, P::COLON)) add(ends, param_type(j + 1));
    }
  }

  // The places after the ')' where `function_params` from its '(' at `k` may end.
  std::vector<std::size_t> params(std::size_t k) {
    std::vector<std::size_t> ends;
    if (!is(k, P::LPAREN)) return ends;
    if (is(k + 1, P::RPAREN)) add(ends, k + 2);
    std::vector<std::size_t> starts = {k + 1};
    std::vector<std::size_t> seen;
    while (!starts.empty()) {
      const std::size_t start = starts.back();
      starts.pop_back();
      std::vector<std::size_t> param;
      param_ends(start, param);
      for (const std::size_t end : param) {
        if (std::find(seen.begin(), seen.end(), end) != seen.end()) continue;
        seen.push_back(end);
        if (is(end, P::RPAREN)) {
          add(ends, end + 1);
        } else {  // a ','
          if (is(end + 1, P::RPAREN)) add(ends, end + 2);
          starts.push_back(end + 1);
        }
      }
    }
    return ends;
  }

  // The body from its '{': whether its braces close.
  bool body(std::size_t k) {
    int depth = 0;
    for (;; ++k) {
      const std::size_t t = type(k);
      if (t == P::LCURLYBRACE) ++depth;
      if (t == P::RCURLYBRACE && --depth == 0) return true;
      if (t == antlr4::Token::EOF) return false;
    }
  }

  // After the parameters: an optional result type (any tokens but ';', '{' and the square
  // brackets, so a where clause after it reads as more of it), the body.
  bool tail(std::size_t k) {
    if (is(k, P::LCURLYBRACE)) return body(k);
    if (!is(k, P::RARROW)) return false;
    const std::size_t from = ++k;
    for (;;) {
      const std::size_t t = type(k);
      if (t == P::LCURLYBRACE) return k != from && body(k);
      if (t == P::SEMI || t == P::LSQUAREBRACKET || t == P::RSQUAREBRACKET || t == antlr4::Token::EOF) return false;
      ++k;
    }
  }

  const std::vector<std::size_t>& types_;
  const std::vector<std::size_t>& passed_;
  const antlr4::misc::IntervalSet& identifiers_;
  std::vector<std::size_t> at_;  // the stream index of each token of the view
};

}  // namespace

RustScanPredictions::RustScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                         std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      expression_(decision_of(atn, P::RuleExpression)),
      function_declaration_(alt_entering_rule(atn, expression_, P::RuleFunction_declaration)),
      identifiers_(atn.nextTokens(atn.ruleToStartState[P::RuleIdentifier])) {}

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
    if (open.empty() || !closes(open.back().type, t)) {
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
  if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL ||
      !reads_a_body(types()[index])) {
    return 0;
  }
  if (types()[index] == P::KW_FN && function_declaration_ != 0 &&
      FunctionHead(types(), groups_.anywhere, identifiers_, index).reads()) {
    return function_declaration_;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
