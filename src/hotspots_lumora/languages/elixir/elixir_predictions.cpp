#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"

#include "hotspots_lumora/languages/elixir/elixir_words.hpp"
#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

#include <algorithm>

namespace hotspots_lumora::languages {

namespace {

using P = generated::ElixirParser;

using elixir::kFn;
constexpr std::size_t kLeftParen = P::LeftParen;
constexpr std::size_t kRightParen = P::RightParen;
constexpr std::size_t kLeftBrace = P::T__4;
constexpr std::size_t kRightBrace = P::T__5;
constexpr std::size_t kComma = P::T__2;
constexpr std::size_t kLeftBracket = P::T__15;
constexpr std::size_t kRightBracket = P::T__16;
// The alternative of a top-level element that reads a documentation block.
constexpr std::size_t kExpressionDoc = 1;

// What no head's guard takes as a plain token: a definition's word, "do", "end", "fn" (which
// opens an anonymous function), and the end of input.
bool no_guard_token(std::size_t type) {
  switch (type) {
    case P::DEF:
    case P::DEFP:
    case P::DO:
    case P::END:
    case kFn:
    case antlr4::Token::EOF:
      return true;
    default:
      return false;
  }
}

// A "test" begins a test only before its name, or before a parenthesis and its name (the test
// written as a call): elsewhere (context.test) no reading takes what follows it as a test's
// parameters.
bool names_test(std::size_t next) { return next == P::LITERAL || next == P::SYMBOL; }
bool begins_test(const std::vector<std::size_t>& types, std::size_t test) {
  const std::size_t n = types.size();
  if (test + 1 < n && names_test(types[test + 1])) return true;
  return test + 2 < n && types[test + 1] == kLeftParen && names_test(types[test + 2]);
}

// A definition's word before its name or the parenthesis of one written as a call, or a test's
// word: a keyword (except: [def: 1]) begins nothing.
bool begins_definition(const std::vector<std::size_t>& types, std::size_t word) {
  if (types[word] == P::TEST) return begins_test(types, word);
  if (types[word] != P::DEF && types[word] != P::DEFP) return false;
  switch (word + 1 < types.size() ? types[word + 1] : antlr4::Token::EOF) {
    case P::SYMBOL:
    case P::ASSERT:
    case P::TEST:
    case kLeftParen:
      return true;
    default:
      return false;
  }
}

// Where a clause's guard in a body stops: it takes no "->", "fn", "end", "do" or definition.
bool ends_clause_guard(std::size_t type) {
  switch (type) {
    case P::T__0:  // ->
    case P::END:
    case kFn:
    case P::DEF:
    case P::DEFP:
      return true;
    default:
      return false;
  }
}

// Which tokens of a text keep a body that holds them from being read whole: a triple-quoted
// string, a sigil or a template (their rules read what follows as they do, not as a body's
// tokens), and the head of an if, a case or a comprehension whose reading could take an "end"
// or an "fn" as a plain token. Such a head reads every token up to its "do" or "do:" as its own:
// where an "end" that closes no "fn" of the head, or the end of the text, comes first, or an
// "fn" of the head is still open at its "do", the grammar may pair the "end"s after it
// otherwise than their count does. One pass: the heads not settled yet wait on a stack with the
// count of "fn"s open before them, which grows from the bottom of the stack to its top.
std::vector<unsigned char> tokens_holding_body_reading(const std::vector<std::size_t>& types) {
  std::vector<unsigned char> held(types.size(), 0);
  struct Head {
    std::size_t at;
    std::size_t fns_before;
  };
  std::vector<Head> heads;
  std::size_t fns = 0;  // "fn"s open, less the "end"s after them, to the bottom head's start
  for (std::size_t i = 0; i < types.size(); ++i) {
    switch (types[i]) {
      case P::MULTI_LINE_DOC_TAG:
      case P::STRING_SIGIL:
      case P::HEEx_TEAMPLATE_SIGIL:
        held[i] = 1;
        break;
      case P::DO:
      case P::DO_COLON:
        for (const Head& h : heads) held[h.at] = fns != h.fns_before ? 1 : 0;
        heads.clear();
        break;
      case kFn:
        ++fns;
        break;
      case P::END:
        // The heads that have no "fn" of their own open take this "end" as a plain one.
        while (!heads.empty() && heads.back().fns_before == fns) {
          held[heads.back().at] = 1;
          heads.pop_back();
        }
        if (fns > 0) --fns;
        break;
      default:
        if (elixir::is_conditioned(types[i])) heads.push_back({i, fns});
        break;
    }
  }
  for (const Head& h : heads) held[h.at] = 1;
  return held;
}

}  // namespace

std::size_t ElixirPredictions::whole_body_end(const antlr4::TokenStream* input, std::size_t index) const {
  const std::vector<std::size_t>& t = types();
  if (input != this->input() || t.empty() || t.back() != antlr4::Token::EOF || index >= t.size() || t[index] != P::DO ||
      !passes_over(index)) {
    return 0;
  }
  const std::size_t end = groups_.anywhere[index];
  if (end == 0) return 0;
  if (held_before_.size() != t.size() + 1) {
    const std::vector<unsigned char> held = tokens_holding_body_reading(t);
    held_before_.assign(t.size() + 1, 0);
    for (std::size_t i = 0; i < t.size(); ++i) held_before_[i + 1] = held_before_[i] + held[i];
  }
  return held_before_[end] == held_before_[index + 1] ? end : 0;
}

ElixirPredictions::Decisions::Decisions(const antlr4::atn::ATN& atn)
    : body_element(decision_of(atn, P::RuleFunction_body_token)),
      expression(decision_of(atn, P::RuleExpression)),
      body_construct(alt_entering_rule(atn, body_element, P::RuleComplexity)),
      expression_function(alt_entering_rule(atn, expression, P::RuleFunction)),
      expression_test(alt_entering_rule(atn, expression, P::RuleUnit_test)),
      guard_loop(decision_of(atn, P::RuleGuard_clause, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
      guard_loop_exit(loop_exit_alt(atn, guard_loop)),
      string_loop_exit(atn.decisionToState.size(), 0) {
  for (const std::size_t rule : {P::RuleOne_line_token, P::RuleOne_line_group_token}) {
    const std::size_t d = decision_of(atn, rule, antlr4::atn::ATNState::BLOCK_START);
    const std::size_t group = alt_entering_rule(atn, d, P::RuleOne_line_group);
    if (group != 0) bracket_elements.push_back({d, group});
  }
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
    antlr4::atn::ATNState* state = atn.decisionToState[d];
    switch (state->ruleIndex) {
      case P::RuleOne_line_group:
        if (state->getStateType() != antlr4::atn::ATNState::STAR_LOOP_ENTRY) break;
        if (const std::size_t exit = loop_exit_alt(atn, d)) bracket_loops.push_back({d, exit});
        break;
      case P::RuleMulti_line_string:
      case P::RuleMulti_line_doc:
        string_loop_exit[d] = loop_exit_alt(atn, d);
        break;
      default:
        break;
    }
  }
}

// Every Elixir parser shares its grammar's one network; another network (none today) gets
// tables of its own, kept as long as the process.
const ElixirPredictions::Decisions& ElixirPredictions::decisions_of(const antlr4::atn::ATN& atn) {
  return one_per_grammar<const Decisions>(atn, atn);
}

ElixirPredictions::ElixirPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                     std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache), d_(decisions_of(atn)) {
  answer_first_token_decisions();
}

// Always true, so that every decision comes to own_prediction, which keeps the fast stage's
// prediction mode; `passable_` tells whether the groups may be passed over.
bool ElixirPredictions::prepare(const std::vector<std::size_t>& types) {
  held_before_.clear();
  passable_ = pair_groups(types);
  pair_brackets(types);
  return true;
}

// A bracket of a one-line body is paired with its closer where everything between is a token
// its group reads as a plain one: nested brackets that pair too, line breaks, an "fn" with the
// "end" that closes it (the group reads it as one anonymous function, whose body ends at that
// "end" read token by token), any other token but a definition's word, "do" and an "end" of
// nothing paired. Those need the engine (a block inside may take the "end"), and so does a
// closer of the wrong kind (read as a plain token, it lets the group run on to some later
// closer), a closer inside an "fn" of a bracket outside it, an "fn" whose "end" comes with a
// bracket inside it still open, and a bracket inside one that pairs with nothing: its group
// would take the closer the outer one needs.
void ElixirPredictions::pair_brackets(const std::vector<std::size_t>& types) {
  bracket_closer_.assign(types.size(), 0);
  std::vector<std::size_t> parent(types.size(), 0);  // the opener around an opener, plus one
  std::vector<std::size_t> open;                     // brackets and "fn"s not closed yet
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == kLeftParen || t == kLeftBracket || t == kLeftBrace) {
      parent[i] = open.empty() ? 0 : open.back() + 1;
      open.push_back(i);
      continue;
    }
    if (t == kFn) {
      open.push_back(i);
      continue;
    }
    if (t == P::END && !open.empty() && types[open.back()] == kFn) {
      open.pop_back();
      continue;
    }
    if (t == P::DEF || t == P::DEFP || t == P::DO || t == P::END) {
      open.clear();
      continue;
    }
    const std::size_t opener = t == kRightParen     ? kLeftParen
                               : t == kRightBracket ? kLeftBracket
                               : t == kRightBrace   ? kLeftBrace
                                                    : 0;
    if (opener == 0) continue;
    if (open.empty() || types[open.back()] != opener) {
      open.clear();
      continue;
    }
    bracket_closer_[open.back()] = i;
    open.pop_back();
  }
  // Openers come before the brackets they hold.
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (bracket_closer_[i] != 0 && parent[i] != 0 && bracket_closer_[parent[i] - 1] == 0) bracket_closer_[i] = 0;
  }
}

// At a bracket in a one-line body the group and the plain token both go on; the group, first
// of the two, is the engine's answer wherever it can be completed. Inside the group, at the
// closer paired with its opener, leaving the group comes first and can always go on.
// Only inside groups that can close after `index` too: a group the engine opened at a bracket
// that pairs with nothing may still need the closer a group inside it would take.
std::size_t ElixirPredictions::bracket_prediction(std::size_t index, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) const {
  const auto groups_close = [&](antlr4::tree::ParseTree* from) {
    for (antlr4::tree::ParseTree* node = from; node != nullptr; node = node->parent) {
      auto* context = static_cast<antlr4::ParserRuleContext*>(node);
      if (context->getRuleIndex() != P::RuleOne_line_group) continue;
      const antlr4::Token* opening = context->getStart();
      if (opening == nullptr || opening->getTokenIndex() >= bracket_closer_.size()) return false;
      if (bracket_closer_[opening->getTokenIndex()] <= index) return false;
    }
    return true;
  };
  for (const Decisions::BracketElement& e : d_.bracket_elements) {
    if (e.decision != decision) continue;
    if (index >= bracket_closer_.size() || bracket_closer_[index] == 0) return 0;
    return groups_close(outer_context) ? e.group : 0;
  }
  for (const Decisions::BracketLoop& l : d_.bracket_loops) {
    if (l.decision != decision) continue;
    const antlr4::Token* opening = outer_context != nullptr ? outer_context->getStart() : nullptr;
    if (opening == nullptr || opening->getTokenIndex() >= bracket_closer_.size()) return 0;
    if (bracket_closer_[opening->getTokenIndex()] != index) return 0;
    return groups_close(outer_context->parent) ? l.exit : 0;
  }
  return 0;
}

namespace {

// Whether the triple-quoted string from `open` to `close` holds only tokens that the heads
// around it read as plain ones, so that a head reading it token by token reads it as one that
// passes it over: no word that begins a body or a definition, no sigil, its parentheses paired,
// each "end" closing an "fn" of its own (a definition's guard takes an anonymous function
// whole) and no construct's word inside such a function. A clause's guard stops at an "fn", an
// "end" or an arrow: with `guard_reading` none may stand there.
bool plain_string(const std::vector<std::size_t>& types, std::size_t open, std::size_t close, bool guard_reading) {
  std::size_t depth = 0;
  std::size_t fns = 0;
  for (std::size_t k = open + 1; k < close; ++k) {
    switch (types[k]) {
      case P::DO:
      case P::DO_COLON:
      case P::DEF:
      case P::DEFP:
      case P::STRING_SIGIL:
      case P::HEEx_TEAMPLATE_SIGIL:
        return false;
      case P::TEST:
      case P::FOR:
      case elixir::kIf:
      case elixir::kCase:
      case elixir::kCond:
      case elixir::kReceive:
      case elixir::kTry:
        // Plain words to a guard or a condition; in an anonymous function's body, a construct
        // whose condition may read on past the string.
        if (fns != 0) return false;
        break;
      case kFn:
        if (guard_reading) return false;
        ++fns;
        break;
      case P::END:
        if (guard_reading || fns == 0) return false;
        --fns;
        break;
      case P::T__0:  // ->
        if (guard_reading) return false;
        break;
      case kLeftParen:
        ++depth;
        break;
      case kRightParen:
        if (depth == 0) return false;
        --depth;
        break;
      default:
        break;
    }
  }
  return depth == 0 && fns == 0;
}

}  // namespace

bool ElixirPredictions::pair_groups(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  // A one-line body (", do:" to the line break) is read token by token, openers included: an
  // opener there whose closer stands on a later line is read otherwise than its pair says,
  // and the stretch around it is left to the engine (see below), as is a text whose openers and
  // "end"s do not pair. `line_do_colon` tells whether the current line holds a "do:" so far.
  bool line_do_colon = false;
  // Of those bodies only an if's reads a triple-quoted string token by token, so that the
  // string's first line break ends it: a definition's one-line body reads the whole string,
  // and after any other call's "do:" (for ..., do: with ..., do:) the string is an element
  // of the body that holds the call. `if_head` runs from an "if" to its "do" or "do:";
  // `line_if_do_colon` tells whether the current line holds the "do:" of an if so far.
  bool if_head = false;
  bool line_if_do_colon = false;
  std::size_t newlines = 0;  // line breaks so far
  // From a definition's, a test's or a construct's first word to the next "do" or "do:"
  // (further than such a head reaches), where a triple-quoted string may be read token by
  // token; and from a clause's guard to where it stops.
  bool in_head = false;
  // Whether the head is a clause's guard in a body: a "when" outside any other head. Read as a
  // guard, it stops at its "->"; read otherwise, a "when" is a plain token, so after the arrow
  // a string is read as in any body.
  bool guard_only_head = false;
  // Whether a test's or a comprehension's head is open, whose parameters or generators end at
  // a line break: one reads a string token by token otherwise than passed over.
  bool line_head = false;
  // Whether a clause's guard in a body may still be reading the head.
  bool guard_reading = false;
  struct Open {
    std::size_t index;
    std::size_t line;
    bool after_do_colon;
  };
  std::vector<Open> open;
  // A closer on a later line than an opener that follows a "do:" on its own line.
  const auto paired_across_raw_line = [&](const Open& g) { return g.after_do_colon && newlines != g.line; };
  // Such a pair is read otherwise than its pair says only up to where the openers around it
  // close: the enclosing definition at the outermost level a definition stands at, or the top
  // level, whose elements take an "end" as a plain token. From that definition's word to the next one at that level the engine reads
  // the text as it stands; the rest is passed over. `top_start` is the word of the current
  // definition at that level, `top_depth` the openers around it.
  std::size_t top_start = 0;
  std::size_t top_depth = 0;
  bool in_top = false;
  bool region_open = false;
  std::size_t region_start = 0;
  raw_.assign(n, 0);
  bool any_raw = false;
  const auto read_as_it_stands = [&] {
    if (!region_open) region_start = top_start;
    region_open = true;
  };
  const auto close_region = [&](std::size_t end) {
    if (!region_open) return;
    std::fill(raw_.begin() + static_cast<std::ptrdiff_t>(region_start), raw_.begin() + static_cast<std::ptrdiff_t>(end), 1);
    region_open = false;
    any_raw = true;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (begins_definition(types, i) && (!in_top || open.size() <= top_depth)) {
      close_region(i);
      top_start = i;
      top_depth = open.size();
      in_top = true;
    }
    if (t == P::NEWLINE) {
      ++newlines;
      line_do_colon = false;
      line_if_do_colon = false;
      continue;
    }
    if (t == P::DO_COLON) {
      // Only a "do:" after a comma (line breaks between) begins a one-line body; one inside a
      // call's parentheses (quote(do: x)) or ending a comprehension's head is read as a plain
      // token, what follows it as the body's own.
      std::size_t before = i;
      while (before > 0 && types[before - 1] == P::NEWLINE) --before;
      if (before > 0 && types[before - 1] == kComma) {
        line_do_colon = true;
        line_if_do_colon = line_if_do_colon || if_head;
      }
      in_head = false;
      if_head = false;
      continue;
    }
    if (in_head && guard_only_head && ends_clause_guard(t)) in_head = false;
    // A "when" outside every head and every definition's body (a type annotation's, as in
    // `@callback f(a) :: a when a: term`, a guard macro's) is a plain token of the top level, whose elements no rule reads as a
    // clause's guard: the openers around it are those the definitions stand in.
    const bool top_level_when = t == P::WHEN && !in_head && (!in_top || open.size() <= top_depth);
    const bool head_word = t == P::DEF || t == P::DEFP || t == P::TEST || t == P::WHEN || elixir::is_conditioned(t);
    if (head_word && (t != P::TEST || begins_test(types, i)) && !top_level_when) {
      guard_only_head = t == P::WHEN && (!in_head || guard_only_head);
      line_head = (in_head && line_head) || t == P::TEST || t == P::FOR;
      guard_reading = (in_head && guard_reading) || guard_only_head;
      in_head = true;
    }
    if (t == elixir::kIf) if_head = true;
    if (t == P::DO) {
      in_head = false;
      if_head = false;
    }
    // A sigil in parentheses is one group in a body and plain tokens elsewhere: one that holds
    // an opener, a closer or quotes before its ")" leaves the text to the engine.
    if (t == P::STRING_SIGIL && i + 1 < n && types[i + 1] == P::LeftParen) {
      for (std::size_t j = i + 2; j < n && types[j] != P::RightParen; ++j) {
        const std::size_t u = types[j];
        if (u == P::DO || u == P::END || u == kFn || u == P::MULTI_LINE_DOC_TAG) return false;
      }
      continue;
    }
    // A triple-quoted string runs to the next delimiter: what stands inside opens and closes
    // nothing.
    if (t == P::MULTI_LINE_DOC_TAG) {
      std::size_t j = i + 1;
      std::size_t lines = 0;
      while (j < n && types[j] != P::MULTI_LINE_DOC_TAG && types[j] != antlr4::Token::EOF) {
        lines += types[j++] == P::NEWLINE;
      }
      if (j >= n || types[j] != P::MULTI_LINE_DOC_TAG) continue;  // never closed: a plain token
      if ((line_if_do_colon && lines > 0) || (in_head && (line_head || !plain_string(types, i, j, guard_reading)))) return false;
      groups_.anywhere[i] = j;
      newlines += lines;
      i = j;
      continue;
    }
    if (t == P::DO || t == kFn) {
      open.push_back({i, newlines, line_do_colon});
      continue;
    }
    if (t != P::END) continue;
    // An "end" that closes nothing, or an opener never closed (text being typed): what each
    // construct takes then depends on the whole text, so the engine reads it as it stands.
    if (open.empty()) return false;
    const Open g = open.back();
    open.pop_back();
    if (paired_across_raw_line(g)) read_as_it_stands();
    // An "fn" is read token by token in a head or a construct's condition, its "end" too;
    // a "do" always opens a block (or a one-line body's token, see above).
    if (types[g.index] == P::DO) groups_.anywhere[g.index] = i;
  }
  if (!open.empty()) return false;
  close_region(n);
  // No group that reaches into text read as it stands is passed over: a prediction that reads
  // into it reads it as the engine does.
  if (any_raw) {
    std::vector<std::size_t> raw_before(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) raw_before[i + 1] = raw_before[i] + raw_[i];
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t closer = groups_.anywhere[i];
      if (closer != 0 && raw_before[closer + 1] != raw_before[i]) groups_.anywhere[i] = 0;
    }
  } else {
    raw_.clear();
  }
  return true;
}

std::size_t ElixirPredictions::own_prediction(std::size_t index, std::size_t decision,
                                              antlr4::ParserRuleContext* outer_context) {
  // Never with full context, in either stage.
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
  // Inside a triple-quoted string only quotes can end it: any other token goes on with the
  // text. At quotes the engine read on through the rest of the text, every later string
  // read both ways, before ending the string there; where the strings pair as the passing
  // over reads them, the quotes paired with the string's opening ones end it.
  if (decision < d_.string_loop_exit.size() && d_.string_loop_exit[decision] != 0) {
    const std::size_t t = types()[index];
    const std::size_t exit = d_.string_loop_exit[decision];
    if (t != P::MULTI_LINE_DOC_TAG && t != antlr4::Token::EOF) return 3 - exit;
    const antlr4::Token* opening = outer_context != nullptr ? outer_context->getStart() : nullptr;
    if (t == P::MULTI_LINE_DOC_TAG && passes_over(index) && opening != nullptr &&
        opening->getTokenIndex() < groups_.anywhere.size() && groups_.anywhere[opening->getTokenIndex()] == index) {
      return exit;
    }
    return 0;
  }
  if (const std::size_t alt = bracket_prediction(index, decision, outer_context)) return alt;
  if (!passes_over(index)) return 0;
  // Triple quotes at the top level whose closing ones pair with them open a documentation
  // block: a string reads the same tokens and comes later, and so does the quotes read as a
  // plain token, after which the engine read on to the end of the text with its reading one
  // string out of step (every module doc and @doc of a file, each to the end of the file).
  if (decision == d_.expression && types()[index] == P::MULTI_LINE_DOC_TAG && groups_.anywhere[index] != 0) {
    return kExpressionDoc;
  }
  if (decision == d_.body_element) {
    if (const std::size_t alt = body_element(index)) return alt;
  }
  return completing_alternative(index, decision);
}

std::size_t ElixirPredictions::completing_alternative(std::size_t index, std::size_t decision) {
  const std::size_t t = types()[index];
  std::size_t completes = 0;
  if (decision == d_.expression) {
    if ((t == P::DEF || t == P::DEFP) && definition_completes(index)) completes = d_.expression_function;
    if (t == P::TEST && test_completes(index)) completes = d_.expression_test;
  } else if (decision == d_.body_element) {
    if (t == P::FOR && comprehension_completes(index)) completes = d_.body_construct;
  } else if (decision == d_.guard_loop) {
    if (t == kComma && one_line_body_completes(index)) completes = d_.guard_loop_exit;
  }
  // Only the lowest alternative that takes the token is the engine's answer for certain.
  return completes != 0 && lowest_first_alternative(decision, index) == completes ? completes : 0;
}

// A definition's word, its name, then a guard that takes no parameter list (the tokens of one
// are a guard's too) up to its body.
bool ElixirPredictions::definition_completes(std::size_t index) const {
  const std::size_t name = step(index);
  switch (types()[name]) {
    case P::SYMBOL:
    case P::ASSERT:
    case P::TEST:
      return head_completes(step(name));
    default:
      return false;
  }
}

// A guard takes any token as a plain one but a definition's word, "do", "end" and "fn" (which
// opens an anonymous function of the guard's, left to the engine); it gives way to the body at
// "do", whose "end" comes next in the passed-over text, or at a comma that starts a one-line body.
bool ElixirPredictions::head_completes(std::size_t index) const {
  const std::vector<std::size_t>& t = types();
  for (std::size_t i = index; i < t.size(); i = step(i)) {
    if (t[i] == P::DO) return groups_.anywhere[i] != 0;
    if (t[i] == kComma && one_line_body_completes(i)) return true;
    if (no_guard_token(t[i])) return false;
  }
  return false;
}

// "test", its name, parameters on the name's line (and, after a comma ending it, on the next
// line but one or more line breaks), then "do" and its "end", or a comma's one-line body.
bool ElixirPredictions::test_completes(std::size_t index) const {
  const std::vector<std::size_t>& t = types();
  if (index + 1 >= t.size() || !names_test(t[index + 1])) return false;
  bool continued = false;  // past the line break after a comma
  std::size_t before = index + 1;
  for (std::size_t i = step(index + 1); i < t.size(); before = i, i = step(i)) {
    switch (t[i]) {
      case P::DO:
        return groups_.anywhere[i] != 0;
      case P::NEWLINE:
        if (continued || t[before] != kComma) return false;
        while (i + 1 < t.size() && t[i + 1] == P::NEWLINE) ++i;
        continued = true;
        break;
      case antlr4::Token::EOF:
        return false;
      case kComma:
        if (one_line_body_completes(i)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// ", do:" over line breaks, then any tokens up to a line break.
bool ElixirPredictions::one_line_body_completes(std::size_t index) const {
  const std::vector<std::size_t>& t = types();
  std::size_t i = step(index);
  while (i < t.size() && t[i] == P::NEWLINE) i = step(i);
  if (i >= t.size() || t[i] != P::DO_COLON) return false;
  for (i = step(i); i < t.size() && t[i] != antlr4::Token::EOF; i = step(i)) {
    if (t[i] == P::NEWLINE) return true;
  }
  return false;
}

// "for", at least one token, then "do:", or "do" and its "end" with no line break before; then
// any tokens of the body that holds it up to an "end", which closes that body (a do ... end, an
// "fn" or a construct's block) as the fast prediction reads past its rule's end.
bool ElixirPredictions::comprehension_completes(std::size_t index) const {
  const std::vector<std::size_t>& t = types();
  std::size_t i = step(index);
  std::size_t taken = 0;
  bool line_break = false;
  for (; i < t.size() && t[i] != P::DO && t[i] != P::DO_COLON && t[i] != antlr4::Token::EOF; i = step(i)) {
    line_break = line_break || t[i] == P::NEWLINE;
    ++taken;
  }
  if (i >= t.size() || taken == 0 || t[i] == antlr4::Token::EOF) return false;
  if (t[i] == P::DO) {
    if (line_break || groups_.anywhere[i] == 0) return false;
    i = groups_.anywhere[i];  // its "end"
  }
  for (i = step(i); i < t.size() && t[i] != antlr4::Token::EOF; i = step(i)) {
    if (t[i] == P::END) return true;
  }
  return false;
}

std::size_t ElixirPredictions::first_of(std::size_t index, std::initializer_list<std::size_t> stops) const {
  const std::vector<std::size_t>& t = types();
  std::size_t fns = 0;  // "fn"s met on the way whose "end" has not come yet
  std::size_t i = index;
  for (; i < t.size() && t[i] != antlr4::Token::EOF; i = groups_.anywhere[i] != 0 ? groups_.anywhere[i] + 1 : i + 1) {
    if (t[i] == kFn) ++fns;
    if (t[i] == P::END && fns != 0) {
      --fns;
      continue;
    }
    if (std::find(stops.begin(), stops.end(), t[i]) != stops.end()) break;
  }
  return std::min(i, t.size() - 1);
}

// The alternatives of a body element, in the grammar's order: a sigil in parentheses, a
// template, a triple-quoted string, a construct, an "fn", a "do" block, a guard, a logical
// operator, a clause arrow, a plain token. The plain token completes wherever the element
// stands, and so does each of the others that can be read at all in the passed-over text
// (where each "do" and "fn" has its "end", each string its closing quotes): the engine gives
// the first that can.
std::size_t ElixirPredictions::body_element(std::size_t index) const {
  constexpr std::size_t kString = 3, kConstruct = 4, kFnBlock = 5, kBlock = 6, kGuard = 7, kLogical = 8,
                        kArrow = 9, kPlain = 10;
  const std::vector<std::size_t>& t = types();
  const std::size_t next = index + 1 < t.size() ? t[index + 1] : antlr4::Token::EOF;
  switch (t[index]) {
    case P::MULTI_LINE_DOC_TAG:
      return groups_.anywhere[index] != 0 ? kString : kPlain;
    case kFn:
      return kFnBlock;  // its "end" pairs with it
    case P::DO:
      return kBlock;
    case P::AND:
    case P::AND_OP:
    case P::OR:
    case P::OR_OP:
      return kLogical;
    case P::T__0:  // ->
      return kArrow;
    case P::WHEN:
      return next == P::T__0 || no_guard_token(next) ? kPlain : kGuard;
    case elixir::kCond:
    case elixir::kReceive:
    case elixir::kTry:
      return next == P::DO ? kConstruct : kPlain;
    // A condition takes an "end" as a plain token: one before the "do" that closes no "fn" of
    // the condition may be the end of what holds the construct, which then completes only
    // where a later "end" closes that too, and the engine tells.
    case elixir::kCase: {  // case: conditions, then its "do" block
      const std::size_t stop = first_of(index + 1, {P::DO, P::DO_COLON, P::END});
      if (t[stop] == P::END) return 0;
      return t[stop] == P::DO ? kConstruct : kPlain;
    }
    case elixir::kIf: {  // if: conditions, then a "do" block or ", do:" and the line
      const std::size_t stop = first_of(index + 1, {P::DO, P::DO_COLON, P::END});
      if (t[stop] == P::END) return 0;
      if (t[stop] == P::DO) return kConstruct;
      if (t[stop] != P::DO_COLON) return kPlain;
      std::size_t before = stop - 1;
      while (before > index && t[before] == P::NEWLINE) --before;
      return before > index && t[before] == P::T__2 ? kConstruct : kPlain;  // ","
    }
    default:
      return 0;
  }
}

}  // namespace hotspots_lumora::languages
