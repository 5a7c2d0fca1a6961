#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::CSharpMicroParser;

// The groups a token spoils: `namespace` every one around it (statements do not take it), and
// in the scan `class` every one but the brace it stands in (statements do not take it, a
// type's or namespace's items do, and wherever both readings meet the type's wins), conditional
// directives as conditional_spoils tells of `types`. The groups are those of `counted`: `types`
// itself, or the same with braces put out of count (braces_of_last_branches).
template <class G>
auto spoiling(const std::vector<std::size_t>& types, const std::vector<std::size_t>& counted, bool class_spoils) {
  auto exposed = std::make_shared<std::vector<char>>();
  std::vector<Spoilt> spoilt =
      conditional_spoils(types, {{G::PRE_PROC_IF, G::PRE_PROC_IFDEF, G::PRE_PROC_IFNDEF}, G::PRE_PROC_ELSE,
                                 G::PRE_PROC_ENDIF, G::LeftBrace, G::RightBrace}, *exposed);
  std::vector<std::size_t> open;  // brackets open, innermost last
  for (std::size_t i = 0; i < counted.size(); ++i) {
    const std::size_t t = counted[i];
    if (t == G::LeftBrace || t == G::LeftParen) {
      open.push_back(i);
    } else if ((t == G::RightBrace || t == G::RightParen) && !open.empty()) {
      open.pop_back();
    } else if (t == G::NAMESPACE) {
      spoilt[i] = {0, kEveryGroup};
    } else if (class_spoils && t == G::CLASS) {
      const bool in_braces = !open.empty() && counted[open.back()] == G::LeftBrace;
      spoilt[i] = {0, in_braces ? open.back() : kEveryGroup};
    }
  }
  return [spoilt = std::move(spoilt), exposed](std::size_t i, std::size_t) { return spoilt[i]; };
}

// `types` with the braces of every branch but the last of each conditional whose branches do
// not each pair their braces put out of count (as `neutral`). A definition whose head differs
// by branch, each head opening the body (`#if A` / `F<T>() {` / `#else` / `F() {` / `#endif`),
// leaves the text as written with one brace more than it closes, so its brackets never nest
// and nothing of the text would be passed over; the scan reads such a definition in its last
// branch's configuration, whose brackets do. Such a conditional still spoils every group
// around it (conditional_spoils of the text as written), so only groups that no branch's
// braces can pair otherwise are passed over.
template <class G>
std::vector<std::size_t> braces_of_last_branches(const std::vector<std::size_t>& types, std::size_t neutral) {
  std::vector<std::size_t> counted = types;
  struct Open {
    std::size_t start;
    std::size_t last_branch;
    std::size_t balance = 0;  // braces the branch has opened and not closed
    bool paired = true;
  };
  std::vector<Open> open;  // conditionals open, innermost last
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == G::PRE_PROC_IF || t == G::PRE_PROC_IFDEF || t == G::PRE_PROC_IFNDEF) {
      open.push_back({i, i});
    } else if ((t == G::PRE_PROC_ELSE || t == G::PRE_PROC_ENDIF) && !open.empty()) {
      Open& o = open.back();
      o.paired = o.paired && o.balance == 0;
      o.balance = 0;
      if (t == G::PRE_PROC_ELSE) {
        o.last_branch = i;
        continue;
      }
      if (!o.paired) {
        for (std::size_t k = o.start; k < o.last_branch; ++k) {
          if (counted[k] == G::LeftBrace || counted[k] == G::RightBrace) counted[k] = neutral;
        }
      }
      open.pop_back();
    } else if (t == G::LeftBrace) {
      for (Open& o : open) ++o.balance;
    } else if (t == G::RightBrace) {
      for (Open& o : open) {
        if (o.balance == 0) o.paired = false;
        else --o.balance;
      }
    }
  }
  return counted;
}

using C = generated::CSharpCohesionParser;

// The tokens a head is read from in grammar `G`; `type_words` are the type keywords its
// signatures cannot hold.
template <class G>
CSharpMemberPredictions::HeadTokens head_tokens_of(const antlr4::dfa::Vocabulary& v,
                                                   std::vector<std::size_t> type_words) {
  CSharpMemberPredictions::HeadTokens h;
  h.id = G::ID;
  h.scoped_name = G::SCOPED_NAME;
  h.left_paren = G::LeftParen;
  h.right_paren = G::RightParen;
  h.left_brace = G::LeftBrace;
  h.right_brace = G::RightBrace;
  h.semicolon = G::SEMICOLON;
  h.arrow = G::ARROW_OPERATOR;
  h.operator_ = G::OPERATOR;
  h.modifiers = {G::PUBLIC, G::PROTECTED, G::PRIVATE, G::INTERNAL, G::ABSTRACT, G::READONLY};
  h.comma = literal_token_type(v, "','");
  h.question = literal_token_type(v, "'?'");
  h.brackets = literal_token_type(v, "'[]'");
  h.open_angle = literal_token_type(v, "'<'");
  h.close_angle = literal_token_type(v, "'>'");
  h.equals = literal_token_type(v, "'='");
  h.tilde = literal_token_type(v, "'~'");
  h.arg_modifiers = {literal_token_type(v, "'this'"), literal_token_type(v, "'ref'"), literal_token_type(v, "'out'"),
                     literal_token_type(v, "'params'"), literal_token_type(v, "'in'")};
  h.stops = std::move(type_words);
  for (const std::size_t t : {h.equals, literal_token_type(v, "'new'"), h.comma, literal_token_type(v, "'in'"),
                              static_cast<std::size_t>(G::PRE_PROC_IF), static_cast<std::size_t>(G::PRE_PROC_IFDEF),
                              static_cast<std::size_t>(G::PRE_PROC_IFNDEF), static_cast<std::size_t>(G::PRE_PROC_ELSE),
                              static_cast<std::size_t>(G::PRE_PROC_ENDIF), static_cast<std::size_t>(G::SELECT),
                              static_cast<std::size_t>(G::FROM), h.left_paren, h.right_paren, h.left_brace,
                              h.right_brace, h.semicolon, static_cast<std::size_t>(antlr4::Token::EOF)}) {
    h.stops.push_back(t);
  }
  return h;
}

}  // namespace

CSharpMemberPredictions::CSharpMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                 std::vector<antlr4::dfa::DFA>& dfa,
                                                 antlr4::atn::PredictionContextCache& cache, std::size_t decision,
                                                 std::size_t other_decision, std::size_t third_decision)
    : TokenTablePredictions(parser, atn, dfa, cache),
      decision_(decision),
      other_decision_(other_decision),
      third_decision_(third_decision) {
  answer_first_token_decisions(true);
}

std::size_t CSharpMemberPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                    antlr4::ParserRuleContext* outer_context) {
  if (answer_elses_ && decision == else_decision_ && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
    return else_exit_at(index, outer_context);
  }
  if (answer_statements_ && decision == statement_decision_ &&
      getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
    return statement_head_at(index, decision);
  }
  if (!pass_over_bodies_ || (decision != decision_ && decision != other_decision_ && decision != third_decision_) ||
      getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
    return 0;
  }
  if (answer_conditionals_ && decision == conditional_decision_) {
    if (const std::size_t alt = conditional_start_at(index); alt != 0) return alt;
  }
  if (answer_heads_ && decision == head_decision_ && lowest_of_first_two(decision, index) == method_) {
    if (method_head_at(index)) return method_;
    if (!between_.contains(types()[index]) && method_breaks_off(index)) return filler_;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

void CSharpMemberPredictions::answer_heads_at(std::size_t decision, std::size_t method, std::size_t filler,
                                              HeadTokens tokens) {
  if (decision == kNoDecision || method == 0 || filler <= method) return;
  head_decision_ = decision;
  method_ = method;
  filler_ = filler;
  head_ = std::move(tokens);
  // The tokens the alternatives between the method's and filler can begin with.
  const antlr4::atn::ATNState* state = atn.decisionToState[decision];
  for (std::size_t alt = method + 1; alt < filler; ++alt) between_.addAll(atn.nextTokens(state->transitions[alt - 1]->target));
}

void CSharpMemberPredictions::answer_conditionals_at(std::size_t decision, std::size_t heads, std::size_t open,
                                                     std::size_t start, std::size_t filler, ConditionalTokens tokens) {
  if (decision == kNoDecision || heads == 0 || open == 0 || start == 0 || filler == 0) return;
  std::vector<std::size_t> expected = {heads, open, start, filler};
  std::sort(expected.begin(), expected.end());
  const antlr4::atn::ATNState* state = atn.decisionToState[decision];
  for (const std::size_t opener : tokens.openers) {
    std::vector<std::size_t> taking;
    for (std::size_t alt = 1; alt <= state->transitions.size(); ++alt) {
      if (atn.nextTokens(state->transitions[alt - 1]->target).contains(opener)) taking.push_back(alt);
    }
    if (taking != expected) return;
  }
  conditional_decision_ = decision;
  conditional_start_ = start;
  conditional_filler_ = filler;
  conditional_ = std::move(tokens);
}

void CSharpMemberPredictions::answer_statement_heads_at(std::size_t decision, std::size_t local,
                                                        std::size_t statement, std::vector<std::size_t> openers) {
  if (decision == kNoDecision || local == 0 || statement <= local || head_decision_ == kNoDecision) return;
  statement_decision_ = decision;
  local_ = local;
  statement_ = statement;
  statement_openers_ = std::move(openers);
  const antlr4::atn::ATNState* state = atn.decisionToState[decision];
  for (std::size_t alt = local + 1; alt < statement; ++alt) {
    between_statements_.addAll(atn.nextTokens(state->transitions[alt - 1]->target));
  }
}

std::size_t CSharpMemberPredictions::statement_head_at(std::size_t index, std::size_t decision) {
  const auto& t = types();
  if (between_statements_.contains(t[index]) || lowest_of_first_two(decision, index) != local_) return 0;
  // A local function's head: a return type of one name (or `a::B`, or the `>` or `]` that ends
  // a type read as statements), then a method's head, which must hold a name and its `(`
  // before any token a signature cannot hold. A head may also begin with a conditional
  // directive right after the return type: left to the engine wherever the break is one.
  const std::size_t stop = method_break_at(index);
  if (stop == kNoBreak) return 0;
  if (std::find(statement_openers_.begin(), statement_openers_.end(), t[stop]) != statement_openers_.end()) return 0;
  return statement_;
}

void CSharpMemberPredictions::answer_else_branches_at(std::size_t decision, ElseTokens tokens) {
  if (decision == kNoDecision) return;
  const antlr4::atn::ATNState* state = atn.decisionToState[decision];
  std::size_t exit = 0;
  for (std::size_t alt = 1; alt <= state->transitions.size(); ++alt) {
    if (state->transitions[alt - 1]->target->getStateType() == antlr4::atn::ATNState::LOOP_END) exit = alt;
  }
  if (exit == 0) return;
  else_decision_ = decision;
  else_exit_ = exit;
  else_ = std::move(tokens);
}

std::size_t CSharpMemberPredictions::else_exit_at(std::size_t index, antlr4::ParserRuleContext* outer_context) const {
  const auto& t = types();
  const ElseTokens& e = else_;
  if (t[index] != e.else_ || outer_context == nullptr) return 0;
  const auto* statement = dynamic_cast<antlr4::ParserRuleContext*>(outer_context->parent);
  const auto* body = statement == nullptr ? nullptr : dynamic_cast<antlr4::ParserRuleContext*>(statement->parent);
  if (body == nullptr || body->getRuleIndex() != e.body_rule) return 0;
  const auto among = [](const std::vector<std::size_t>& set, std::size_t type) {
    return std::find(set.begin(), set.end(), type) != set.end();
  };
  std::size_t depth = 0;
  for (std::size_t p = index + 1; p < t.size(); ++p) {
    const std::size_t type = t[p];
    if (type == e.endif) return depth == 0 ? else_exit_ : 0;
    if (type == e.else_ || type == antlr4::Token::EOF || among(e.openers, type) || among(e.spoilers, type)) return 0;
    if (type == e.left_brace) ++depth;
    if (type == e.right_brace && depth-- == 0) return 0;
  }
  return 0;
}

std::size_t CSharpMemberPredictions::past_condition(std::size_t p) const {
  const auto& t = types();
  const ConditionalTokens& c = conditional_;
  if (p >= t.size()) return 0;
  const bool defined = t[p] == c.defined && p + 1 < t.size() && t[p + 1] == c.left_paren;
  if (t[p] == c.left_paren || defined) {
    const std::size_t inner = past_condition(p + (defined ? 2 : 1));
    return inner != 0 && inner < t.size() && t[inner] == c.right_paren ? inner + 1 : 0;
  }
  if (t[p] == c.bang && ++p >= t.size()) return 0;
  return t[p] == c.one || t[p] == c.zero || t[p] == c.id ? p + 1 : 0;
}

std::size_t CSharpMemberPredictions::conditional_start_at(std::size_t index) const {
  const auto& t = types();
  const ConditionalTokens& c = conditional_;
  auto opener = [&](std::size_t type) {
    return std::find(c.openers.begin(), c.openers.end(), type) != c.openers.end();
  };
  if (!opener(t[index])) return 0;
  std::size_t k = index + 1;
  while (k < t.size() && t[k] != c.else_ && t[k] != c.endif && !opener(t[k])) ++k;
  if (k < t.size() && t[k] == c.else_) return 0;
  const std::size_t end = past_condition(index + 1);
  if (end == 0) return conditional_filler_;
  if (end < t.size() && std::find(c.name_followers.begin(), c.name_followers.end(), t[end]) != c.name_followers.end()) {
    return 0;
  }
  return conditional_start_;
}

bool CSharpMemberPredictions::is_head_token(std::size_t t) const {
  return t == head_.id || t == head_.scoped_name || t == head_.comma || t == head_.question || t == head_.brackets ||
         t == head_.open_angle || t == head_.close_angle ||
         std::find(head_.modifiers.begin(), head_.modifiers.end(), t) != head_.modifiers.end();
}

std::size_t CSharpMemberPredictions::past_type_arguments(std::size_t p) const {
  const auto& t = types();
  std::size_t open = 0;
  for (; is_head_token(t[p]); ++p) {
    if (t[p] == head_.open_angle) ++open;
    if (t[p] == head_.close_angle && --open == 0) return p + 1;
  }
  return 0;
}

bool CSharpMemberPredictions::method_head_at(std::size_t index) const {
  const auto& t = types();
  const HeadTokens& h = head_;
  // The `(` of the parameters: the first token past the head tokens.
  std::size_t open = index;
  while (open < t.size() && is_head_token(t[open])) ++open;
  if (open == index || open >= t.size() || t[open] != h.left_paren) return false;
  // The name, with its own type parameters closing right before the `(`.
  std::size_t name = open - 1;
  if (t[name] == h.close_angle) {
    std::size_t depth = 0;
    for (;; --name) {
      if (t[name] == h.close_angle) ++depth;
      if (t[name] == h.open_angle && --depth == 0) break;
      if (name == index) return false;
    }
    if (name == index) return false;
    --name;
  }
  if (t[name] != h.id && t[name] != h.scoped_name) return false;
  // The signature before the name holds no `,` (its tokens take none).
  for (std::size_t i = index; i < name; ++i) {
    if (t[i] == h.comma) return false;
  }
  std::size_t p = open + 1;
  if (t[p] != h.right_paren) {
    for (;;) {
      while (std::find(h.arg_modifiers.begin(), h.arg_modifiers.end(), t[p]) != h.arg_modifiers.end()) ++p;
      if (t[p] != h.id && t[p] != h.scoped_name) return false;
      ++p;
      if (t[p] == h.open_angle && (p = past_type_arguments(p)) == 0) return false;
      while (t[p] == h.question || t[p] == h.brackets) ++p;
      if (t[p] != h.id) return false;
      ++p;
      if (t[p] != h.comma) break;
      ++p;
    }
    if (t[p] != h.right_paren) return false;
  }
  ++p;
  return t[p] == h.left_brace && groups_.anywhere[p] != 0;
}

bool CSharpMemberPredictions::method_breaks_off(std::size_t index) const { return method_break_at(index) != kNoBreak; }

std::size_t CSharpMemberPredictions::method_break_at(std::size_t index) const {
  const auto& t = types();
  const HeadTokens& h = head_;
  for (std::size_t n = index, end = std::min(t.size(), index + 64); n < end; ++n) {
    const std::size_t type = t[n];
    if (type == h.operator_ || type == h.tilde) return kNoBreak;
    if (type == h.id || type == h.scoped_name) {
      std::size_t m = n + 1;
      while (t[m] == h.question || t[m] == h.brackets) ++m;
      if (t[m] == h.left_paren) return kNoBreak;
      if (t[m] == h.open_angle) {
        // Type parameters: the `>` that pairs with the `<` by count, unless a token they cannot
        // hold comes first.
        std::size_t open = 0;
        std::size_t p = m;
        for (const std::size_t last = std::min(t.size(), m + 256);; ++p) {
          if (p == last) return kNoBreak;
          const std::size_t a = t[p];
          if (a == h.open_angle) ++open;
          if (a == h.close_angle && --open == 0) break;
          if (a == h.equals || a == h.arrow || a == h.left_brace || a == h.right_brace || a == h.semicolon ||
              a == antlr4::Token::EOF) {
            break;
          }
        }
        if (t[p] == h.close_angle && t[p + 1] == h.left_paren) return kNoBreak;
      }
    }
    if (std::find(h.stops.begin(), h.stops.end(), type) != h.stops.end()) return n;
  }
  return kNoBreak;
}

CSharpScanPredictions::CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : CSharpMemberPredictions(parser, atn, dfa, cache, decision_of(atn, P::RuleExpression)) {
  const std::size_t expression = decision_of(atn, P::RuleExpression);
  answer_heads_at(expression, alt_entering_rule(atn, expression, P::RuleFunction_declaration),
                  alt_entering_rule(atn, expression, P::RuleAnything),
                  head_tokens_of<P>(parser->getVocabulary(), {P::CLASS, P::STRUCT, P::RECORD}));
  const auto& v = parser->getVocabulary();
  ConditionalTokens c;
  const std::vector<std::size_t> directive_openers = {P::PRE_PROC_IF, P::PRE_PROC_IFDEF, P::PRE_PROC_IFNDEF};
  c.openers = directive_openers;
  c.else_ = P::PRE_PROC_ELSE;
  c.endif = P::PRE_PROC_ENDIF;
  c.bang = literal_token_type(v, "'!'");
  c.one = literal_token_type(v, "'1'");
  c.zero = literal_token_type(v, "'0'");
  c.id = P::ID;
  c.defined = literal_token_type(v, "'defined'");
  c.left_paren = P::LeftParen;
  c.right_paren = P::RightParen;
  c.name_followers = {P::LeftParen, literal_token_type(v, "'<'"), literal_token_type(v, "'?'"),
                      literal_token_type(v, "'[]'")};
  const std::size_t statement = decision_of(atn, P::RuleExpression_body_statement);
  answer_statement_heads_at(statement, alt_entering_rule(atn, statement, P::RuleLocal_function),
                            alt_entering_rule(atn, statement, P::RuleAny_statement),
                            directive_openers);
  answer_else_branches_at(decision_of(atn, P::RulePre_proc_block, antlr4::atn::ATNState::STAR_LOOP_ENTRY),
                          {.else_ = P::PRE_PROC_ELSE,
                           .endif = P::PRE_PROC_ENDIF,
                           .openers = directive_openers,
                           .spoilers = {P::CLASS, P::NAMESPACE},
                           .left_brace = P::LeftBrace,
                           .right_brace = P::RightBrace,
                           .body_rule = P::RuleFunction_body_statement});
  answer_conditionals_at(expression, alt_entering_rule(atn, expression, P::RuleFunction_declaration),
                         alt_entering_rule(atn, expression, P::RulePre_proc_open_branches),
                         alt_entering_rule(atn, expression, P::RulePre_proc_top_level_start),
                         alt_entering_rule(atn, expression, P::RuleAnything), std::move(c));
}

bool CSharpScanPredictions::prepare(const std::vector<std::size_t>& types) {
  if (mark_groups(types, types)) return true;
  const std::vector<std::size_t> counted = braces_of_last_branches<P>(types, P::ID);
  return counted != types && mark_groups(types, counted);
}

bool CSharpScanPredictions::mark_groups(const std::vector<std::size_t>& types,
                                        const std::vector<std::size_t>& counted) {
  struct Open {
    std::size_t index;
    std::size_t braces;  // braces open outside it
    std::size_t depth;   // brackets open outside it
    bool spoilt;
  };
  std::vector<Open> arrows;  // expression bodies open, innermost last
  struct Block {
    std::size_t index;
    bool in_parens;  // a parenthesis is open around it
    bool spoilt;
  };
  std::vector<Block> blocks;  // braces open, innermost last
  std::size_t parens = 0;
  const auto spoilt_by = spoiling<P>(types, counted, true);
  return mark_bodies_after_parens_spoilt_by(
      counted, {P::LeftParen, P::RightParen, P::LeftBrace, P::RightBrace}, groups_, spoilt_by,
      [&](std::size_t i, std::size_t t, std::size_t braces, std::size_t depth) {
        if (const Spoilt s = spoilt_by(i, t); s.any()) {
          // An expression body reads a conditional's first branch token by token up to its ';'.
          for (Open& g : arrows) g.spoilt = true;
          for (Block& b : blocks) b.spoilt = b.spoilt || s.of(b.index);
        } else if (t == P::LeftParen) {
          ++parens;
        } else if (t == P::RightParen) {
          --parens;
        } else if (t == P::LeftBrace) {
          blocks.push_back({i, parens > 0, false});
        } else if (t == P::RightBrace) {
          // A type's or namespace's body, a property's accessors, an initialiser: outside
          // parentheses every reading takes its inside as a block's. (Inside them a parameter's
          // default value could stand at the brace, and it stops at a ',' or ';'.)
          const Block b = blocks.back();
          blocks.pop_back();
          if (!b.spoilt && !b.in_parens && groups_.anywhere[b.index] == 0) groups_.anywhere[b.index] = i;
          // An expression body open inside the block ends with it, unread to a ';'.
          while (!arrows.empty() && arrows.back().braces > braces) arrows.pop_back();
        } else if (t == P::ARROW_OPERATOR) {
          if (i > 0 && counted[i - 1] == P::RightParen) arrows.push_back({i, braces, depth, false});
        } else if (t == P::SEMICOLON) {
          // Only a body whose brackets pair up to its ';'.
          while (!arrows.empty() && arrows.back().braces == braces) {
            if (!arrows.back().spoilt && arrows.back().depth == depth) groups_.anywhere[arrows.back().index] = i;
            arrows.pop_back();
          }
        }
      });
}

CSharpCohesionPredictions::CSharpCohesionPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : CSharpMemberPredictions(parser, atn, dfa, cache, alternatives_decision_of(atn, C::RuleExpression),
                              alternatives_decision_of(atn, C::RuleInside_class_expression),
                              decision_of(atn, C::RuleClass_declaration, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
      new_(literal_token_type(parser->getVocabulary(), "'new'")),
      get_(literal_token_type(parser->getVocabulary(), "'get'")),
      set_(literal_token_type(parser->getVocabulary(), "'set'")) {
  const std::size_t member = alternatives_decision_of(atn, C::RuleInside_class_expression);
  answer_heads_at(member, alt_entering_rule(atn, member, C::RuleFunction_declaration),
                  alt_entering_rule(atn, member, C::RuleAnything), head_tokens_of<C>(parser->getVocabulary(), {C::CLASS}));
}

bool CSharpCohesionPredictions::opens_accessors(const std::vector<std::size_t>& types, std::size_t brace) const {
  auto accessor = [&](std::size_t i) { return i < types.size() && (types[i] == get_ || types[i] == set_); };
  const std::size_t first = types[brace + 1];
  return accessor(brace + 1) ||
         ((first == C::PRIVATE || first == C::PUBLIC || first == C::INTERNAL) && accessor(brace + 2));
}

bool CSharpCohesionPredictions::prepare(const std::vector<std::size_t>& types) {
  std::vector<std::size_t> opened_at(types.size(), 0);  // at each ')', where its '(' stands
  std::vector<std::size_t> parens;
  struct Block {
    std::size_t index;
    bool spoilt;
  };
  std::vector<Block> blocks;                             // braces open, innermost last
  std::vector<std::size_t> closed_at(types.size(), 0);  // at each '{' whose inside spoils nothing, its '}'
  const auto spoilt_by = spoiling<C>(types, types, false);
  const bool nest = mark_bodies_after_parens_spoilt_by(
      types, {C::LeftParen, C::RightParen, C::LeftBrace, C::RightBrace}, groups_, spoilt_by,
      [&](std::size_t i, std::size_t t, std::size_t, std::size_t) {
        if (const Spoilt s = spoilt_by(i, t); s.any()) {
          for (Block& b : blocks) b.spoilt = b.spoilt || s.of(b.index);
        } else if (t == C::LeftParen) {
          parens.push_back(i);
        } else if (t == C::RightParen && !parens.empty()) {
          opened_at[i] = parens.back();
          parens.pop_back();
        } else if (t == C::LeftBrace) {
          blocks.push_back({i, false});
        } else if (t == C::RightBrace && !blocks.empty()) {
          if (!blocks.back().spoilt) closed_at[blocks.back().index] = i;
          blocks.pop_back();
        }
      });
  if (!nest) return false;
  bool in_type_header = false;  // a `class` or `struct` stands before, with no ';' since
  std::size_t type_body = 0;    // where the body of the type named last may open, 0 for none
  std::size_t depth = 0;        // parentheses open
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == C::LeftParen) {
      ++depth;
    } else if (t == C::RightParen) {
      --depth;
    } else if (t == C::CLASS || t == C::STRUCT) {
      in_type_header = true;
      if (i + 1 < types.size() && types[i + 1] == C::ID) type_body = i + 2;
    } else if (t == C::SEMICOLON) {
      in_type_header = false;
      type_body = 0;
    } else if (groups_.anywhere[i] != 0) {
      const std::size_t open = opened_at[i - 1];
      if (in_type_header || (open >= 2 && types[open - 2] == new_)) groups_.anywhere[i] = 0;
    }
    if (t != C::LeftBrace) continue;
    // A namespace's body and a type's (at the first '{' after its name, before any ';') are
    // read whole by their own rules and by a block alike, so a decision before them need not
    // look inside. The header's tokens reading on through the body take it otherwise only in
    // readings of the type itself, whose alternative wins over a block's wherever they meet.
    // Braces that open with an accessor a property's reading takes too, and it needs them.
    const bool namespace_body =
        i >= 2 && types[i - 2] == C::NAMESPACE && (types[i - 1] == C::ID || types[i - 1] == C::SCOPED_NAME);
    if ((namespace_body || (type_body != 0 && i >= type_body && depth == 0)) && closed_at[i] != 0 &&
        !opens_accessors(types, i)) {
      groups_.anywhere[i] = closed_at[i];
    }
    if (i >= type_body) type_body = 0;
  }
  return true;
}

}  // namespace hotspots_lumora::languages
