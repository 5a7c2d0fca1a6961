#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"

#include <algorithm>
#include <iterator>

namespace hotspots_lumora::languages {

using P = generated::ScalaParser;

ScalaScanGrammar::ScalaScanGrammar(const antlr4::atn::ATN& atn, const antlr4::dfa::Vocabulary& vocabulary)
    : expression_(decision_of(atn, P::RuleExpression)),
      equal_(literal_token_type(vocabulary, "'='")),
      for_some_(literal_token_type(vocabulary, "'forSome'")),
      type_(literal_token_type(vocabulary, "'type'")),
      block_passing_(atn.decisionToState.size(), false),
      def_names_(atn.nextTokens(atn.ruleToStartState[P::RuleFunction_name])) {
  // Rules that only ever stand among a block's members, never inside parentheses.
  constexpr std::size_t kMemberRules[] = {P::RuleExpression, P::RuleFunction_declaration,
                                          P::RuleFunction_body_expression_block, P::RuleFunction_return_signature};
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
    const std::size_t rule = atn.decisionToState[d]->ruleIndex;
    block_passing_[d] = std::find(std::begin(kMemberRules), std::end(kMemberRules), rule) != std::end(kMemberRules);
    if (rule != P::RuleFunction_declaration) continue;
    if (const std::size_t alt = alt_entering_rule(atn, d, P::RuleFunction_args); alt != 0) {
      arguments_ = d;
      arguments_alt_ = alt;
    }
  }
  // The answers below are those of a reading that fits where the other one fits as well: the
  // engine's choice then is the first alternative, so each must be the first.
  const std::size_t def_alt = alt_entering_rule(atn, expression_, P::RuleFunction_declaration);
  if (def_alt != 0 && def_alt < alt_entering_rule(atn, expression_, P::RuleAnything) && equal_ != 0 && for_some_ != 0 &&
      type_ != 0) {
    def_decl_ = def_alt;
  }
  if (arguments_alt_ != 1 || def_decl_ == 0) arguments_ = kNoDecision;
  // Its first alternative takes the body's next token, the second ends the body.
  body_tokens_ = decision_of(atn, P::RuleFunction_body_expression_block, antlr4::atn::ATNState::PLUS_LOOP_BACK);
  if (def_decl_ == 0) body_tokens_ = kNoDecision;
  body_token_ = not_set_of_rule(atn, P::RuleFunction_body_expression_token);
}

ScalaScanPredictions::ScalaScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                           std::vector<antlr4::dfa::DFA>& dfa,
                                           antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      ScalaScanGrammar(one_per_grammar<const ScalaScanGrammar>(atn, atn, parser->getVocabulary())) {}

bool ScalaScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  // Only blocks are passed over, and only at the top level of a prediction.
  groups_ = PassableGroups{std::vector<std::size_t>(n, 0), std::vector<std::size_t>(n, 0), std::vector<signed char>(n, 0)};
  partner_.assign(n, 0);
  has_blocks_ = false;
  // The braces alone first: every block reading takes any tokens whose braces pair, so where
  // they do the readings around a block meet again after it, whatever its parentheses do.
  std::size_t depth = 0;
  braces_nest_ = true;
  for (std::size_t i = 0; i < n && braces_nest_; ++i) {
    if (types[i] == P::LeftBrace) ++depth;
    if (types[i] == P::RightBrace || types[i] == P::BLOCK_END) braces_nest_ = depth-- > 0;
  }
  braces_nest_ = braces_nest_ && depth == 0;
  if (!braces_nest_) return true;
  // Then every bracket. A parenthesis or square bracket is paired only where everything between
  // it and its closer nests, so that each rule reads the group to that closer, whichever
  // brackets it counts: a stray closer, or a '}' that closes over an open one, leaves every
  // parenthesis and square bracket open at that moment unpaired (`spoilt` counts those
  // moments). A string interpolation holding quotes of its own is lexed so, its brackets
  // spilling into the code around it.
  struct Open {
    std::size_t index;
    std::size_t spoilt;
  };
  std::vector<Open> open;  // the openers not yet closed, innermost last
  std::size_t spoilt = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftParen || t == P::LeftSquare || t == P::LeftBrace) {
      open.push_back({i, spoilt});
      groups_.bracket[i] = t == P::LeftParen ? 1 : t == P::LeftSquare ? 2 : 0;
      continue;
    }
    const std::size_t opener = t == P::RightParen                          ? P::LeftParen
                               : t == P::RightSquare                       ? P::LeftSquare
                               : t == P::RightBrace || t == P::BLOCK_END ? P::LeftBrace
                                                                           : 0;
    if (opener == 0) continue;
    groups_.bracket[i] = opener == P::LeftParen ? -1 : opener == P::LeftSquare ? -2 : 0;
    if (opener != P::LeftBrace) {
      if (open.empty() || types[open.back().index] != opener) {
        ++spoilt;
        continue;
      }
      if (open.back().spoilt == spoilt) partner_[open.back().index] = i;
      open.pop_back();
      continue;
    }
    if (types[open.back().index] != P::LeftBrace) ++spoilt;
    while (types[open.back().index] != P::LeftBrace) open.pop_back();
    partner_[open.back().index] = i;
    groups_.at_top[open.back().index] = i;
    has_blocks_ = true;
    open.pop_back();
  }
  return true;
}

std::size_t ScalaScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                 antlr4::ParserRuleContext* outer_context) {
  const bool fast = getPredictionMode() == antlr4::atn::PredictionMode::SLL;
  if (fast && braces_nest_) {
    const std::vector<std::size_t>& types = this->types();
    const std::size_t next = types[index];
    if (decision == expression_ && def_decl_ != 0 && next == P::DEF && index + 2 < types.size() &&
        def_names_.contains(types[index + 1]) && def_head_fits(index + 2, 0)) {
      return def_decl_;
    }
    if (decision == arguments_ && next == P::LeftParen && def_head_fits(index, 1)) return arguments_alt_;
    // Where a body's loop may take the next token it may also end before it: a def stands only
    // among the members of a scope or block, whose loop takes any token but a brace, so the rest
    // of a text whose braces pair parses whether the body ends before the token or after it, and
    // the engine's choice between readings that both fit is to go on. A group the token opens is
    // taken whole where it nests up to its closer.
    if (decision == body_tokens_) {
      if (next == P::LeftParen ? partner_[index] != 0 : next < body_token_.size() && body_token_[next]) return 1;
    }
  }
  if (fast && has_blocks_ && decision < block_passing_.size() && block_passing_[decision]) {
    return predict_passing_over(index, decision, outer_context, groups_);
  }
  return 0;
}

// A def's head is read as a whole when each part plainly parses: type parameters closed by their
// own ']' with no block inside (square brackets inside them nest, each pair a nested signature),
// parameter lists (any tokens whose brackets pair parse as parameters), a return type with no
// block and its brackets paired, and then '=' or a block, each of which a body can begin with
// and end after. The head's tokens then pair up, so all after it parses as the members that
// follow. `stage` is the first part still to read (0 type parameters, 1 parameter lists).
bool ScalaScanPredictions::def_head_fits(std::size_t i, int stage) {
  const std::vector<std::size_t>& types = this->types();
  const std::size_t n = types.size();
  if (stage == 0 && i < n && types[i] == P::LeftSquare) {
    const std::size_t close = partner_[i];
    if (close == 0) return false;
    for (std::size_t k = i + 1; k < close; ++k) {
      if (types[k] == P::LeftBrace) return false;
    }
    i = close + 1;
  }
  while (i < n && types[i] == P::LeftParen) {
    if (partner_[i] == 0) return false;
    i = partner_[i] + 1;
  }
  // A return type runs from its ':' to the first token no type goes on with ('=', a block,
  // 'forSome', the next member's first word, a closing brace, the end of the text); a type alias
  // ends it too, '.type' (a singleton type) being the type's. It holds a token, and its
  // parentheses and square brackets pair within it.
  if (i < n && types[i] == P::COLON) {
    const std::size_t colon = i;
    int parens = 0;
    int squares = 0;
    for (++i; i < n; ++i) {
      const std::size_t t = types[i];
      if (t == equal_ || t == P::LeftBrace || t == P::BLOCK_END || t == P::RightBrace || t == P::DEF ||
          t == P::CLASS || t == P::OBJECT || t == P::TRAIT || t == P::VAL || t == P::VAR || t == for_some_ ||
          t == antlr4::Token::EOF) {
        break;
      }
      if (t == type_ && types[i - 1] != P::ID_SPECIAL) break;
      parens += t == P::LeftParen ? 1 : t == P::RightParen ? -1 : 0;
      squares += t == P::LeftSquare ? 1 : t == P::RightSquare ? -1 : 0;
      if (parens < 0 || squares < 0) return false;
    }
    if (i == colon + 1 || parens != 0 || squares != 0) return false;
    // With the counts even, the type nests where each of its openers is paired inside it.
    for (std::size_t k = colon + 1; k < i; ++k) {
      const bool opener = types[k] == P::LeftParen || types[k] == P::LeftSquare;
      if (opener && (partner_[k] == 0 || partner_[k] >= i)) return false;
    }
  }
  return i < n && (types[i] == equal_ || types[i] == P::LeftBrace);
}

}  // namespace hotspots_lumora::languages
