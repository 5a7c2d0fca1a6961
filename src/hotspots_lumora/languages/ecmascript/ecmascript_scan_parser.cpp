#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ECMAScriptParser;

bool closes(std::size_t opener, std::size_t closer) {
  return (opener == P::LeftBrace && closer == P::RightBrace) || (opener == P::LeftParen && closer == P::RightParen) ||
         (opener == P::SQUARE_LEFT && closer == P::SQUARE_RIGHT);
}

// For each '(' the ')' that closes a parameter list opened there, if any parameter list could
// close there: parentheses counted with braces and square brackets passed over as a whole; 0
// where a bracket inside does not pair, the text ends first or a '<' stands inside outside
// braces (a type argument may hold any bracket). Braces pair among themselves in every rule;
// outside braces and type arguments, square brackets pair among themselves and hold any
// parenthesis (a destructured array), and parentheses pair.
std::vector<std::size_t> list_closers(const std::vector<std::size_t>& types, std::size_t less_than) {
  const std::size_t n = types.size();
  std::vector<std::size_t> closer(n, 0);
  struct Open {
    std::size_t index;
    std::size_t type;
    std::size_t less_thans;  // the '<' seen in its brace level before it opened
  };
  std::vector<Open> open;
  // per brace level (the text's own first), the '<' seen in it so far
  std::vector<std::size_t> less_thans{0};
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftParen || t == P::SQUARE_LEFT || t == P::LeftBrace) {
      open.push_back({i, t, less_thans.back()});
      if (t == P::LeftBrace) less_thans.push_back(0);
    } else if (t == less_than) {
      ++less_thans.back();
    } else if (t == P::RightParen) {
      // inside a square bracket or a brace it closes nothing the levels below count
      if (!open.empty() && open.back().type == P::LeftParen) {
        if (open.back().less_thans == less_thans.back()) closer[open.back().index] = i;
        open.pop_back();
      }
    } else if (t == P::SQUARE_RIGHT) {
      // parentheses still open in the bracket (or in the level, if none is open) close nowhere
      while (!open.empty() && open.back().type == P::LeftParen) open.pop_back();
      if (!open.empty() && open.back().type == P::SQUARE_LEFT) open.pop_back();
    } else if (t == P::RightBrace) {
      while (!open.empty() && open.back().type != P::LeftBrace) open.pop_back();
      if (!open.empty()) {
        open.pop_back();
        less_thans.pop_back();
      }
    }
  }
  // For each '[' whose inside holds no brace and no '<', the ']' that pairs with it: where a
  // computed member name or a tuple type that starts there would end, if it may.
  struct Square {
    std::size_t index;
    std::size_t spoilers;  // braces and '<' seen before it opened
  };
  std::vector<Square> squares;
  std::size_t spoilers = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::SQUARE_LEFT) {
      squares.push_back({i, spoilers});
    } else if (t == P::LeftBrace || t == P::RightBrace || t == less_than) {
      ++spoilers;
    } else if (t == P::SQUARE_RIGHT && !squares.empty()) {
      if (squares.back().spoilers == spoilers) closer[squares.back().index] = i;
      squares.pop_back();
    }
  }
  return closer;
}

// The first token of a function's or member's name, where the grammar names it by one token.
bool names_a_function(std::size_t type, const std::vector<std::size_t>& member_words) {
  if (type == P::ID || type == P::SCOPED_NAME || type == P::LITERAL || type == P::SINGLE_LITERAL || type == P::NEW) {
    return true;
  }
  return std::find(member_words.begin(), member_words.end(), type) != member_words.end();
}

// How walk_to_closer counts brackets: `opener` up and `closer` down, a brace group that pairs
// passed over whole where `over_braces`.
struct Walk {
  std::size_t opener;
  std::size_t closer;
  bool over_braces = true;
};

// The `closer` at which the count of the walk over the types `t` from `from` on comes back to
// 0, or 0 where a brace that is not passed over (`braces` pairs them), the end of the text or
// a token at which `stops` holds comes first. The predictions that look for where a bracket
// closes differ only in these.
template <typename Stops>
std::size_t walk_to_closer(const std::vector<std::size_t>& t, const std::vector<std::size_t>& braces,
                           std::size_t from, Walk walk, Stops stops) {
  std::size_t depth = 0;
  for (std::size_t k = from; k < t.size(); ++k) {
    if (walk.over_braces && t[k] == P::LeftBrace && braces[k] != 0) {
      k = braces[k];
    } else if (t[k] == P::LeftBrace || t[k] == P::RightBrace || t[k] == antlr4::Token::EOF || stops(k)) {
      return 0;
    } else if (t[k] == walk.opener) {
      ++depth;
    } else if (t[k] == walk.closer && --depth == 0) {
      return k;
    }
  }
  return 0;
}

}  // namespace

EcmaScriptScanPredictions::EcmaScriptScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      expression_(decision_of(atn, P::RuleExpression)),
      block_expression_(decision_of(atn, P::RuleBlock_expression)),
      class_body_(decision_of(atn, P::RuleClass_body)),
      function_body_statement_(decision_of(atn, P::RuleFunction_body_statement)),
      function_body_(decision_of(atn, P::RuleFunction_body, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
      function_body_goes_on_(3 - loop_exit_alt(atn, function_body_)),
      function_param_(alternatives_decision_of(atn, P::RuleFunction_param)),
      type_spec_(alternatives_decision_of(atn, P::RuleType_spec)),
      function_declaration_(alternatives_decision_of(atn, P::RuleFunction_declaration)),
      function_name_(alternatives_decision_of(atn, P::RuleFunction_name)),
      less_than_(literal_token_type(parser->getVocabulary(), "'<'")) {
  const antlr4::dfa::Vocabulary& vocabulary = parser->getVocabulary();
  comma_ = literal_token_type(vocabulary, "','");
  bar_ = literal_token_type(vocabulary, "'|'");
  ampersand_ = literal_token_type(vocabulary, "'&'");
  spread_ = literal_token_type(vocabulary, "'...'");
  greater_than_ = literal_token_type(vocabulary, "'>'");
  array_suffix_ = literal_token_type(vocabulary, "'[]'");
  for (const char* word : {"'get'", "'set'", "'readonly'", "'is'"}) {
    member_words_.push_back(literal_token_type(parser->getVocabulary(), word));
  }
  for (const char* word : {"'public'", "'private'", "'protected'"}) {
    access_words_.push_back(literal_token_type(parser->getVocabulary(), word));
  }
  const auto enters = [&atn](std::size_t decision, std::size_t rule) { return alt_entering_rule(atn, decision, rule); };
  in_expression_ = {.function = enters(expression_, P::RuleFunction_declaration),
                    .plain = enters(expression_, P::RuleAnything)};
  in_block_ = {.function = enters(block_expression_, P::RuleFunction_declaration),
               .member = enters(block_expression_, P::RuleMember_function),
               .plain = enters(block_expression_, P::RuleAnything)};
  in_body_ = {.function = enters(function_body_statement_, P::RuleLocal_nested_functions),
              .plain = enters(function_body_statement_, P::RuleAnything)};
  in_class_ = {.member = enters(class_body_, P::RuleMember_function), .plain = enters(class_body_, P::RuleAnything)};
  answer_first_token_decisions();
}

bool EcmaScriptScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  braces_.assign(n, 0);
  // An object type after a name's ':' may be a parameter list in braces, which not every
  // inside fits: its inside is read.
  const auto passable = [&types](std::size_t brace) { return brace == 0 || types[brace - 1] != P::COLON; };
  // Braces pair among themselves, as the parser pairs them; for passing over anywhere, a
  // closer that meets an opener of another kind, or none, spoils every group open around it.
  struct Open {
    std::size_t index;
    std::size_t type;
    bool spoilt;
  };
  std::vector<Open> brackets;
  std::vector<std::size_t> braces;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftParen || t == P::SQUARE_LEFT) groups_.bracket[i] = t == P::LeftParen ? 1 : 2;
    if (t == P::RightParen || t == P::SQUARE_RIGHT) groups_.bracket[i] = t == P::RightParen ? -1 : -2;
    if (t == P::LeftBrace || t == P::LeftParen || t == P::SQUARE_LEFT) {
      brackets.push_back({i, t, false});
      if (t == P::LeftBrace) braces.push_back(i);
      continue;
    }
    if (t != P::RightBrace && t != P::RightParen && t != P::SQUARE_RIGHT) continue;
    if (t == P::RightBrace && !braces.empty()) {
      const std::size_t brace = braces.back();
      braces.pop_back();
      braces_[brace] = i;
      if (passable(brace)) groups_.at_top[brace] = i;
    }
    if (brackets.empty() || !closes(brackets.back().type, t)) {
      for (Open& g : brackets) g.spoilt = true;
      continue;
    }
    const Open g = brackets.back();
    brackets.pop_back();
    if (g.type == P::LeftBrace && !g.spoilt && passable(g.index)) groups_.anywhere[g.index] = i;
  }
  // For each '<', the '>' that pairs with it where no brace or ';' stands between them.
  angles_.assign(n, 0);
  std::vector<std::size_t> angles;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == less_than_) {
      angles.push_back(i);
    } else if (t == greater_than_ && !angles.empty()) {
      angles_[angles.back()] = i;
      angles.pop_back();
    } else if (t == P::LeftBrace || t == P::RightBrace || t == P::SEMICOLON) {
      angles.clear();
    }
  }
  lists_.anywhere = list_closers(types, less_than_);
  lists_.at_top.assign(n, 0);
  lists_.bracket.assign(n, 0);
  return true;
}

std::size_t EcmaScriptScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                      antlr4::ParserRuleContext* outer_context) {
  const bool sll = getPredictionMode() == antlr4::atn::PredictionMode::SLL;
  // A body may end only where its grammar's predicate allows (a '{' body before its '}'). The
  // fast stage evaluates that predicate only once its lookahead has settled, and before a ']'
  // the body's end reads on as the end of an arrow body in '[' (and of every rule around that,
  // anywhere), beside the body's own statements, until the two readings meet: a cold review
  // built states for many tokens at every ']' of an array in a body. Where the predicate
  // fails, only another statement can go on: the engine's answer where the parse goes on; a
  // text where none can holds a syntax error, which the second stage reads as the engine does.
  if (decision == function_body_ && function_body_goes_on_ != 3 && sll &&
      !static_cast<P*>(parser)->function_body_may_end(outer_context)) {
    return function_body_goes_on_;
  }
  // Where it may end, at the ']' that would close an arrow body opened by '[', the body's end
  // and its going on both read on through the statements after it, and meet only at the end
  // of the function around them (a whole test suite after a helper returning an array): what
  // follows is statements on either reading, which take a brace group as a whole as they do
  // at a statement, so it is read with the bodies after it passed over.
  if (decision == function_body_ && types()[index] == P::SQUARE_RIGHT && sll) {
    return predict_passing_over(index, decision, outer_context, groups_);
  }
  if (sll) {
    if (const std::size_t alt = inner_alternative(index, decision); alt != 0) return alt;
  }
  if (decision != expression_ && decision != block_expression_ && decision != class_body_ &&
      decision != function_body_statement_) {
    return 0;
  }
  const std::vector<std::size_t>& t = types();
  const auto at = [&t](std::size_t i) { return i < t.size() ? t[i] : antlr4::Token::EOF; };
  // Whether the token at `index` may name a function, and the alternative of plain tokens.
  const bool named = names_a_function(at(index), member_words_);
  const StatementAlternatives& alternatives = statement_alternatives(decision);
  const std::size_t plain = alternatives.plain;
  // A computed member name ends a member's or a function's head only before ':', or a
  // member's '(', '<', '=' or '?'. Before any other token only the plain tokens are left,
  // whatever the brackets hold.
  if (at(index) == P::SQUARE_LEFT && lists_.anywhere[index] != 0) {
    const std::size_t after = at(lists_.anywhere[index] + 1);
    if (after != P::COLON && after != P::LeftParen && after != less_than_ && after != P::ASSIGN &&
        after != P::QUESTION_MARK) {
      return predict_passing_over(index, decision, outer_context, lists_);
    }
  }
  // A name, ':' and a type (a field's, a property's, an interface member's) before a token
  // that neither goes on with the type nor with a function after its name and type: only the
  // plain tokens are left. The engine read every such type in all the ways the type rules
  // read it, and built states for each form of type it met.
  if (named && sll && plain != 0 && field_type_end(index) != 0) {
    return plain;
  }
  // A name (a computed member after it or not), '=' and a function expression of plain
  // parameters whose body's braces pair ('s.converters[ "text json" ] = function() { ... }'):
  // the function and the plain tokens both read to the body's '}' and then stand where any
  // statement may follow, so the function, which comes first, is the engine's answer. A class
  // body has no such member. The engine read the computed name and the list in both readings
  // first, and built states for every form of computed name it met.
  if ((at(index) == P::ID || at(index) == P::SCOPED_NAME) && decision != class_body_ && sll) {
    // the token after a computed name's ']' (square brackets paired, no brace, none empty)
    std::size_t value = index + 1;
    if (at(value) == P::SQUARE_LEFT) {
      const std::size_t close =
          walk_to_closer(t, braces_, value, {.opener = P::SQUARE_LEFT, .closer = P::SQUARE_RIGHT, .over_braces = false},
                         [&t](std::size_t i) { return t[i] == P::SQUARE_LEFT && t[i + 1] == P::SQUARE_RIGHT; });
      value = close != 0 ? close + 1 : 0;
    }
    if (value != 0 && at(value) == P::ASSIGN) {
      value += at(value + 1) == P::ASYNC ? 2 : 1;
      const std::size_t open = value + 1;
      const std::size_t close = at(value) == P::FUNCTION && at(open) == P::LeftParen ? lists_.anywhere[open] : 0;
      if (close != 0 && plain_parameters(open, close) && at(close + 1) == P::LeftBrace && braces_[close + 1] != 0) {
        if (const std::size_t alt = function_head_alternative(index, index + 1, decision); alt != 0) return alt;
      }
    }
  }
  // The '(' that only a parameter list reads in the grammar's readings of a function here:
  // after 'function' and its name (a property's label and 'async' before), after a name, or
  // after a name, '=' and 'async'; and the tokens that must follow its ')' in a function.
  std::size_t list = index;
  std::size_t body = P::LeftBrace;
  std::size_t head = index;
  if (names_a_function(at(head), member_words_) && at(head + 1) == P::COLON) head += 2;
  if (at(head) == P::ASYNC) ++head;
  if (at(head) == P::FUNCTION) {
    list = head + 1;
    if (at(list) == P::ID || at(list) == P::SCOPED_NAME || at(list) == P::LITERAL || at(list) == P::SINGLE_LITERAL) {
      ++list;
    }
  } else if (named) {
    list = index + 1;
    if (at(list) == P::ASSIGN) {
      body = P::FAT_ARROW;
      list += at(list + 1) == P::ASYNC ? 2 : 1;
    }
  }
  // Type parameters before the list: after a function's name, a member's name, or a name's
  // '=' before an arrow ('async' after them). Every reading takes them as a whole; they are
  // passed over with the list.
  std::size_t generic = 0;
  std::size_t generic_close = 0;
  if (list != index && at(list) == less_than_ && at(list - 1) != P::ASYNC && at(list - 1) != P::FUNCTION) {
    generic_close = angles_[list];
    if (generic_close != 0) {
      generic = list;
      list = generic_close + 1;
      if (body == P::FAT_ARROW && at(list) == P::ASYNC) ++list;
    }
  }
  std::size_t close = list != index && at(list) == P::LeftParen ? lists_.anywhere[list] : 0;
  // A list of typed parameters (type arguments, function types) is one wherever it stands, as
  // a list of plain ones is: where it ends before what a function's list may end before, it
  // is passed over as they are.
  std::size_t typed = 0;
  if (list != index && at(list) == P::LeftParen && (close == 0 || !plain_parameters(list, close))) {
    typed = typed_parameters(list, true);
    if (typed != 0 && (close == 0 || close == typed) && (at(typed + 1) == P::COLON || at(typed + 1) == body)) {
      close = typed;
    } else {
      typed = 0;
    }
  }
  if (close == 0) return predict_passing_over(index, decision, outer_context, groups_);
  const std::size_t after = at(close + 1);
  // No function can read on after the list: its inside changes nothing. Nor where a return
  // type of the forms typed_type reads ends before a token that neither goes on with the type
  // nor opens a body: a call before a conditional's ':' ('a ? f([b], c) : d;').
  if (after != P::COLON && after != body) return predict_passing_over(index, decision, outer_context, lists_);
  // A list of plain parameters is a parameter list whatever surrounds it, as is an empty one:
  // the function's readings meet the ')' in the same state either way.
  if (typed == 0 && !plain_parameters(list, close))
    return predict_passing_over(index, decision, outer_context, groups_);
  const std::size_t passed = groups_.anywhere[list];
  const signed char closer = groups_.bracket[close];
  groups_.anywhere[list] = close;
  groups_.bracket[close] = 0;  // passed over with its '(', it closes nothing the view counts
  if (generic != 0) groups_.anywhere[generic] = generic_close;
  const std::size_t alt = predict_passing_over(index, decision, outer_context, groups_);
  if (generic != 0) groups_.anywhere[generic] = 0;
  groups_.anywhere[list] = passed;
  groups_.bracket[close] = closer;
  return alt;
}

// Inside a function's head, three choices read a typed thing to its end, each with every
// reading of its type; where the type is of the forms typed_type reads, they are these:
// - A parameter, a name ('?' after it) and ':' and a type before ',', ';', ')' or '=': a typed
//   parameter. The other reading that takes ':', a higher-order type ('type_spec => type_spec'),
//   reads only what the typed one reads too (a function type's list as a list in parentheses,
//   its return type as a type) and ends where it ends, so the typed one is left alone or, met
//   with it, comes first; the other readings end at the ':'.
// - A parameter's type that opens with '(': the type, before a list in parentheses, which
//   reads no more than a function type's or a type's parentheses do and then stands where the
//   type stands; the type is left alone or comes first.
// - A property holding an arrow function, a name, ':', a list and '=>' before a braced body
//   that ',', ';' or '}' follows: a name's function (and the name one token), as the name
//   with a return type would need '(', '[', '=', ':' or more type after the body. So is one
//   whose body is an array ('files: () => [a, { b }],'): the name with a return type reads it
//   as a tuple, which ends only at the ']' that pairs with its '[' and has the same need after
//   it, while the arrow's body may end at that ']' or one before it. And so is one whose body
//   is an object in parentheses ('next: () => ({ done: true }),'), which the name with a
//   return type reads as an object type in parentheses, to the same ')'.
std::size_t EcmaScriptScanPredictions::inner_alternative(std::size_t index, std::size_t decision) const {
  const std::vector<std::size_t>& t = types();
  if (decision == function_param_ || decision == type_spec_) {
    std::size_t type = index;
    if (decision == function_param_) {
      if (!parameter_name(t[index])) return 0;
      type += t[index + 1] == P::QUESTION_MARK ? 2 : 1;
      if (t[type++] != P::COLON) return 0;
    } else if (t[index] != P::LeftParen) {
      return 0;
    }
    std::size_t end = typed_type(type, 0);
    if (end == 0) end = object_returning_type(type, 0);
    if (end == 0 || (t[end] != comma_ && t[end] != P::SEMICOLON && t[end] != P::RightParen && t[end] != P::ASSIGN)) {
      return 0;
    }
    return decision == function_param_ ? typed_param_alt_ : type_in_type_spec_;
  }
  if (decision != function_declaration_ && decision != function_name_) return 0;
  if (t[index] != P::ID || t[index + 1] != P::COLON) return 0;
  std::size_t list = index + 2;
  if (t[list] == P::ASYNC) ++list;
  if (t[list] != P::LeftParen) return 0;
  std::size_t close = lists_.anywhere[list];
  if (close == 0 || !plain_parameters(list, close)) close = typed_parameters(list);
  if (close == 0 || t[close + 1] != P::FAT_ARROW) return 0;
  std::size_t end = 0;
  if (t[close + 2] == P::LeftBrace) {
    end = braces_[close + 2];
  } else if (t[close + 2] == P::SQUARE_LEFT) {
    // where a tuple type would end in every reading of the type rules (square brackets paired
    // outside its object types' braces); a '<' inside (type arguments take any bracket) or a
    // brace that does not pair leaves it open
    end = walk_to_closer(t, braces_, close + 2, {.opener = P::SQUARE_LEFT, .closer = P::SQUARE_RIGHT},
                         [this, &t](std::size_t i) { return t[i] == less_than_; });
  } else if (t[close + 2] == P::LeftParen && t[close + 3] == P::LeftBrace && braces_[close + 3] != 0 &&
             t[braces_[close + 3] + 1] == P::RightParen) {
    end = braces_[close + 3] + 1;  // the ')' of an object in parentheses
  }
  if (end == 0) return 0;
  const std::size_t after = t[end + 1];
  if (after != comma_ && after != P::SEMICOLON && after != P::RightBrace) return 0;
  return decision == function_declaration_ ? arrow_property_alt_ : 1;
}

// A function type that returns an object type ('(h: H) => { s: S; n: () => N }'): a list of
// the typed parameters typed_type reads, '=>' and a brace group whose braces pair. The typed
// parameter reads the braces as an object type, which takes any inside to the '}' that pairs
// with the '{'; a higher-order type reads them as a type too or as a parameter list in
// braces, which ends there as well or not at all. So both readings stand after the '}' in the
// same state, and the engine, which read on through the whole function that the parameter
// heads before it told them apart (its states built for every token of the body on a cold
// review), took the typed one. The token after the '}', or 0 where the type is of another form.
// The object type may have '[]' after it and be joined by '|' or '&' with more types ('() =>
// {} | null'): the function type's return type is then the whole union in every reading.
std::size_t EcmaScriptScanPredictions::object_returning_type(std::size_t i, int depth) const {
  const std::vector<std::size_t>& t = types();
  const std::size_t arrow = function_type_arrow(i, depth + 1);
  if (arrow == 0 || t[arrow + 1] != P::LeftBrace || braces_[arrow + 1] == 0) return 0;
  return type_after_object(braces_[arrow + 1] + 1, depth + 1);
}

// The token after a type that begins with an object type whose '}' stands before `i`: its
// '[]' and the types joined to it by '|' or '&' read on, or 0.
std::size_t EcmaScriptScanPredictions::type_after_object(std::size_t i, int depth) const {
  const std::vector<std::size_t>& t = types();
  while (t[i] == array_suffix_) ++i;
  if (t[i] != bar_ && t[i] != ampersand_) return i;
  return typed_type(i + 1, depth + 1, true);
}

// The '=>' after a function type's list of typed parameters opened at `i`, or 0; `depth` as
// typed_type's, one level deeper than the type.
std::size_t EcmaScriptScanPredictions::function_type_arrow(std::size_t i, int depth) const {
  const std::vector<std::size_t>& t = types();
  if (t[i] != P::LeftParen) return 0;
  const std::size_t close = typed_parameters(i, false, depth);
  return close != 0 && t[close + 1] == P::FAT_ARROW ? close + 1 : 0;
}

bool EcmaScriptScanPredictions::parameter_name(std::size_t type) const {
  return type == P::ID || type == P::TEST || type == P::IT || type == P::DESCRIBE || type == P::BeforeEach ||
         type == P::AfterEach || type == P::ASYNC || type == member_words_[0] || type == member_words_[1];
}

// After a name (a '?' after it) and ':', a function reads on as a property's function or
// arrow ('async', 'function', a name and '=>', or a parenthesised list and '=>' before a body)
// or through a type to what may follow a function's name and type ('=', '(', ':' or '[').
// Every reading of a type of the forms typed_type reads ends where one of its parts ends: at
// the token typed_type ends at, or before a '|', '&', '[]' or '<' inside it; a type goes on
// only with '|', '&', '[]', '[', '<', 'is' or, after a name, the name of an assertion. So
// before a ';', ',', '}', ')', a name or a quoted text no function is left. The token typed_type
// ends at there, or 0 where a function may still read on.
std::size_t EcmaScriptScanPredictions::field_type_end(std::size_t index) const {
  const std::vector<std::size_t>& t = types();
  std::size_t type = index + 1;
  if (t[type] == P::QUESTION_MARK) ++type;
  if (t[type] != P::COLON) return 0;
  ++type;
  // an arrow's one parameter, or an arrow's list whose body may begin as a type does ('(',
  // '[' or a name and '=>')
  if (t[type] == P::ID && t[type + 1] == P::FAT_ARROW) return 0;
  if (const std::size_t arrow = function_type_arrow(type, 1); arrow != 0) {
    const std::size_t body = t[arrow + 1];
    if (body == P::LeftParen || body == P::SQUARE_LEFT || t[arrow + 2] == P::FAT_ARROW) return 0;
  }
  const std::size_t end = typed_type(type, 0);
  if (end == 0) return 0;
  const std::size_t next = t[end];
  if (next == P::ID) {
    // ': asserts name' is a return type, which a list or '=' may follow; so is a conditional
    // type ('T extends U ? X : Y')
    if (end == type + 1 && input()->get(type)->getText() == "asserts") return 0;
    if (input()->get(end)->getText() == "extends") return 0;
    return end;
  }
  // a field's or a typed name's initial value: a function only where it may be one
  if (next == P::ASSIGN) return value_may_head_function(end + 1) ? 0 : end;
  // After the type, a function's head goes on only with '(', '<', '[', '=' or ':', and the type
  // only with '|', '&', '[]', 'is' or '=>'; the other tokens end both ('a: b ? c : d', 'e: f +
  // g', 'h: i.j && k'). A brace, a name and the end are left to the engine.
  return next == P::LeftParen || next == less_than_ || next == P::SQUARE_LEFT || next == P::ASSIGN ||
                 next == P::COLON || next == bar_ || next == ampersand_ || next == array_suffix_ ||
                 next == member_words_[3] || next == P::FAT_ARROW || next == P::LeftBrace || next == P::ID ||
                 next == P::SCOPED_NAME || next == P::DOLLAR || next == P::ASYNC || next == P::FUNCTION ||
                 next == antlr4::Token::EOF
             ? 0
             : end;
}

// A function's value after '=' opens with 'async', 'function', '(' (an arrow's list), '<'
// (an arrow's type parameters), a parameter's name before '=>', or a decorator's name before
// its '(' and a first argument that opens an arrow or a block ('(', '{', 'async' or a name
// before '=>'); every other token opens plain tokens.
bool EcmaScriptScanPredictions::value_may_head_function(std::size_t value) const {
  const std::vector<std::size_t>& t = types();
  const auto at = [&t](std::size_t i) { return i < t.size() ? t[i] : antlr4::Token::EOF; };
  if (value >= t.size()) return true;
  const std::size_t first = t[value];
  // A parenthesis opens a function's value only as an arrow's list, which a return type's ':'
  // or '=>' and a body follows: 'x = (a + b) * c' and 'x = (a) => a.b' open none.
  if (first == P::LeftParen && lists_.anywhere[value] != 0) {
    const std::size_t close = lists_.anywhere[value];
    const std::size_t after = at(close + 1);
    if (after == P::COLON) return true;
    // An arrow's body opens with a brace, a square bracket, a parenthesis or '[]', or is a
    // further arrow ('async', type parameters, a name and '=>') or 'new' and a name.
    const std::size_t body = at(close + 2);
    return after == P::FAT_ARROW &&
           (body == P::LeftBrace || body == P::SQUARE_LEFT || body == P::LeftParen || body == array_suffix_ ||
            body == P::ASYNC || body == less_than_ || body == P::NEW || body == antlr4::Token::EOF ||
            (parameter_name(body) && at(close + 3) == P::FAT_ARROW));
  }
  if (first == P::ASYNC || first == P::FUNCTION || first == P::LeftParen || first == less_than_) return true;
  const std::size_t next = at(value + 1);
  if (parameter_name(first) && next == P::FAT_ARROW) return true;
  if ((first != P::ID && first != P::SCOPED_NAME) || next != P::LeftParen) return false;
  const std::size_t argument = at(value + 2);
  return argument == P::LeftParen || argument == P::LeftBrace || argument == P::ASYNC ||
         argument == antlr4::Token::EOF || (parameter_name(argument) && at(value + 3) == P::FAT_ARROW);
}

std::size_t EcmaScriptScanPredictions::function_head_alternative(std::size_t index, std::size_t list,
                                                               std::size_t decision) const {
  const std::vector<std::size_t>& t = types();
  // The grammar's function names: the words of tests and accessors name functions too.
  const auto function_name = [this, &t](std::size_t i) {
    return (parameter_name(t[i]) && t[i] != P::ASYNC) || t[i] == P::SCOPED_NAME || t[i] == P::LITERAL ||
           t[i] == P::SINGLE_LITERAL;
  };
  const bool member_word = t[index] == P::NEW || std::find(member_words_.begin(), member_words_.end(), t[index]) !=
                                                     member_words_.end();
  // A member function's name and its parameters.
  const StatementAlternatives& alternatives = statement_alternatives(decision);
  if (decision == class_body_) return list == index + 1 && (t[index] == P::ID || member_word) ? alternatives.member : 0;
  if (list == index + 1) {
    if (function_name(index)) return alternatives.function;
    return member_word ? alternatives.member : 0;
  }
  // [label ':'] ['async'] 'function' [name]: a name after 'function' goes with no label or with
  // a property's label (a name); without a name, a label (a function's name) is needed.
  std::size_t i = index;
  const bool label = t[index + 1] == P::COLON;
  if (label) {
    if (!function_name(index)) return 0;
    i += 2;
  }
  if (t[i] == P::ASYNC) ++i;
  if (t[i] != P::FUNCTION) return 0;
  const bool named = i + 1 < list;
  if (named ? label && t[index] != P::ID : !label) return 0;
  return alternatives.function;
}

const EcmaScriptScanPredictions::StatementAlternatives& EcmaScriptScanPredictions::statement_alternatives(
    std::size_t decision) const {
  static const StatementAlternatives kNone;
  if (decision == expression_) return in_expression_;
  if (decision == block_expression_) return in_block_;
  if (decision == function_body_statement_) return in_body_;
  return decision == class_body_ ? in_class_ : kNone;
}

// Names, destructured objects, '...', '?', types of names joined by '|' with '[]' after them
// or an object type, and defaults of tokens other than brackets and separators, between ','.
bool EcmaScriptScanPredictions::plain_parameters(std::size_t open, std::size_t close) const {
  const std::vector<std::size_t>& t = types();
  const auto bracket = [&t](std::size_t i) {
    return t[i] == P::LeftParen || t[i] == P::RightParen || t[i] == P::SQUARE_LEFT || t[i] == P::SQUARE_RIGHT ||
           t[i] == P::LeftBrace || t[i] == P::RightBrace;
  };
  std::size_t i = open + 1;
  while (i < close) {
    if (t[i] == spread_) ++i;
    // a parameter's name other than an accessor's word
    if (parameter_name(t[i]) && t[i] != member_words_[0] && t[i] != member_words_[1]) {
      ++i;
    } else if (t[i] == P::LeftBrace && braces_[i] != 0 && braces_[i] < close) {
      i = braces_[i] + 1;
    } else {
      return false;
    }
    if (t[i] == P::QUESTION_MARK && t[i + 1] == P::COLON) ++i;
    if (t[i] == P::COLON) {
      ++i;
      if (t[i] == P::LeftBrace && braces_[i] != 0 && braces_[i] < close) {
        i = braces_[i] + 1;
      } else {
        for (;;) {
          if (t[i] != P::ID && t[i] != P::SCOPED_NAME) return false;
          ++i;
          while (t[i] == array_suffix_) ++i;
          if (t[i] != bar_) break;
          ++i;
        }
      }
    }
    if (t[i] == P::ASSIGN) {
      const std::size_t first = ++i;
      while (i < close && t[i] != comma_ && t[i] != P::SEMICOLON && !bracket(i)) ++i;
      if (i == first) return false;
    }
    if (i == close) return true;
    if (t[i] != comma_) return false;
    ++i;
  }
  return i == close;
}

// Typed parameters: each a name ('...' before, '?' after it before a ':') or a destructured
// object, then ':' and a type or an object type, then a default of tokens other than brackets,
// separators, '<' and '>'; between ',', a last ',' allowed. A type is a function type
// '(' parameters ')' '=>' type, or names with type arguments, literals, types in parentheses
// and tuples, 'readonly' before them and 'keyof' or 'typeof' before a name or a literal, '[]'
// and an indexed access by one name or literal after them, joined by '|' or '&'. Every
// reading of the grammar takes such a list as a parameter list up to its ')': type arguments
// hold any token but '<', '>', braces and ';' and pair '<' with '>' among themselves (a name's
// '<' in a type begins nothing else), and the parentheses and square brackets of a type pair. What else a list may hold is refused; its '(' is then left to
// the engine.
// With `group_defaults`, a default may also hold groups of brackets that pair strictly, each
// with any inside, as a function's parameter list reads a default (a call's arguments, an
// array); only a function's list may be read so: a function type's has no defaults.
std::size_t EcmaScriptScanPredictions::typed_parameters(std::size_t open, bool group_defaults, int depth) const {
  const std::vector<std::size_t>& t = types();
  std::size_t i = open + 1;
  while (t[i] != P::RightParen) {
    i = typed_parameter(i, depth, group_defaults);
    if (i == 0) return 0;
    if (t[i] == P::RightParen) break;
    if (t[i] != comma_) return 0;
    ++i;
  }
  return i;
}

// The token after the typed parameter at `i`, or 0.
std::size_t EcmaScriptScanPredictions::typed_parameter(std::size_t i, int depth, bool group_defaults) const {
  const std::vector<std::size_t>& t = types();
  // a brace group whose braces pair among themselves and hold no parenthesis the list could
  // close at
  const auto braces = [this, &t](std::size_t k) -> std::size_t {
    if (braces_[k] == 0) return 0;
    for (std::size_t j = k + 1; j < braces_[k]; ++j) {
      if (t[j] == P::LeftParen || t[j] == P::RightParen || t[j] == P::SQUARE_LEFT || t[j] == P::SQUARE_RIGHT ||
          t[j] == antlr4::Token::EOF) {
        return 0;
      }
    }
    return braces_[k] + 1;
  };
  // A parameter's type: an object type, which reads any inside whose braces pair ('{ readonly
  // [key: string]: T }', '{ f(a: A): void; }'), '[]' after it and joined by '|' or '&' with
  // more types or not; a type of the typed forms; or a function type returning an object type.
  const auto parameter_type = [this, &t, depth](std::size_t k) -> std::size_t {
    if (t[k] == P::LeftBrace) return braces_[k] != 0 ? type_after_object(braces_[k] + 1, depth) : 0;
    const std::size_t end = typed_type(k, depth);
    return end != 0 ? end : object_returning_type(k, depth);
  };
  if (t[i] == spread_) ++i;
  // an access modifier before a name ('private readonly host: H', 'protected override readonly
  // log: L'), which may not be 'async'
  std::size_t named = i;
  if (std::find(access_words_.begin(), access_words_.end(), t[named]) != access_words_.end()) ++named;
  if (t[named] == P::ID && (parameter_name(t[named + 1]) || t[named + 1] == member_words_[2]) &&
      input()->get(named)->getText() == "override") {
    ++named;
  }
  if (t[named] == member_words_[2]) ++named;
  if (named != i) {
    if (t[named] == P::ASYNC || !parameter_name(t[named])) return 0;
    i = named + 1;
  } else if (parameter_name(t[i])) {
    // the accessors' words name parameters too ('set: ReadonlySet<T>')
    ++i;
  } else if (t[i] == P::LeftBrace) {
    i = braces(i);
    if (i == 0) return 0;
  } else {
    return 0;
  }
  if (t[i] == P::QUESTION_MARK && t[i + 1] == P::COLON) ++i;
  if (t[i] == P::COLON) {
    i = parameter_type(i + 1);
    if (i == 0) return 0;
  }
  if (t[i] == P::ASSIGN) {
    const std::size_t first = ++i;
    for (;;) {
      while (t[i] != comma_ && t[i] != P::SEMICOLON && t[i] != less_than_ && t[i] != greater_than_ &&
             t[i] != P::LeftParen && t[i] != P::RightParen && t[i] != P::SQUARE_LEFT && t[i] != P::SQUARE_RIGHT &&
             t[i] != P::LeftBrace && t[i] != P::RightBrace && t[i] != antlr4::Token::EOF) {
        ++i;
      }
      // 'new' and a type's name take type arguments ('cache = new Map<string, T[]>()'): the
      // ',' in them ends no parameter in any reading, as a name after it goes on with neither
      // ',' nor ')' before the '>' of type arguments of names alone.
      if (group_defaults && t[i] == less_than_ && i >= first + 2 && t[i - 2] == P::NEW &&
          (t[i - 1] == P::ID || t[i - 1] == P::SCOPED_NAME)) {
        // the '>' of type arguments that hold only names, ',', '[]', '|' and type arguments
        const std::size_t closer =
            walk_to_closer(t, braces_, i, {.opener = less_than_, .closer = greater_than_, .over_braces = false},
                           [this, &t](std::size_t k) {
                             return t[k] != less_than_ && t[k] != greater_than_ && t[k] != P::ID &&
                                    t[k] != P::SCOPED_NAME && t[k] != comma_ && t[k] != array_suffix_ && t[k] != bar_;
                           });
        if (closer == 0) return 0;
        i = closer + 1;
        continue;
      }
      if (!group_defaults || (t[i] != P::LeftParen && t[i] != P::SQUARE_LEFT && t[i] != P::LeftBrace)) break;
      // the group's closer where every bracket inside pairs with one of its own kind (a group
      // running past a few thousand tokens is left to the engine)
      std::vector<std::size_t> open_kinds;
      std::size_t closer = 0;
      for (std::size_t k = i; closer == 0 && k < t.size() && k < i + 4096 && t[k] != antlr4::Token::EOF; ++k) {
        if (t[k] == P::LeftParen || t[k] == P::SQUARE_LEFT || t[k] == P::LeftBrace) {
          open_kinds.push_back(t[k]);
        } else if (t[k] == P::RightParen || t[k] == P::SQUARE_RIGHT || t[k] == P::RightBrace) {
          if (open_kinds.empty() || !closes(open_kinds.back(), t[k])) return 0;
          open_kinds.pop_back();
          if (open_kinds.empty()) closer = k;
        }
      }
      if (closer == 0) return 0;
      i = closer + 1;
    }
    if (i == first) return 0;
  }
  return i;
}

// The token after the type at `i`, or 0; `depth` counts the types around it, so that a deep
// nest is left to the engine.
std::size_t EcmaScriptScanPredictions::typed_type(std::size_t i, int depth, bool joined) const {
  const std::vector<std::size_t>& t = types();
  if (depth > 16) return 0;
  // a function type's parameters, as a list's one level deeper; its return type may be a type
  // predicate ('(v: T) => v is U'), a name and 'is' before a type
  if (const std::size_t arrow = function_type_arrow(i, depth + 1); arrow != 0) {
    if (t[arrow + 1] == P::ID && t[arrow + 2] == member_words_[3]) return typed_type(arrow + 3, depth + 1);
    return typed_type(arrow + 1, depth + 1);
  }
  const std::size_t readonly = member_words_[2];
  for (;;) {
    // after '|' or '&' an object type, whose braces no other reading of a type takes ('A & {
    // b: B }'), reads any inside whose braces pair
    if (joined && t[i] == P::LeftBrace && braces_[i] != 0) {
      i = braces_[i] + 1;
      while (t[i] == array_suffix_) ++i;
      if (t[i] != bar_ && t[i] != ampersand_) return i;
      ++i;
      continue;
    }
    joined = true;
    if (t[i] == readonly && (t[i + 1] == P::LeftParen || t[i + 1] == P::SQUARE_LEFT)) ++i;
    if (t[i] == P::LeftParen || t[i] == P::SQUARE_LEFT) {
      // a type in parentheses, which a function type's parameters are not, or a tuple
      const std::size_t closer = t[i] == P::LeftParen ? P::RightParen : P::SQUARE_RIGHT;
      i = closer == P::RightParen ? typed_type(i + 1, depth + 1) : tuple_elements(i + 1, depth + 1);
      if (i == 0 || t[i] != closer) return 0;
      ++i;
      while (t[i] == array_suffix_) ++i;
      if (t[i] != bar_ && t[i] != ampersand_) return i;
      ++i;
      continue;
    }
    if (t[i] == readonly) ++i;
    while (t[i] == P::TYPE_OPERATOR) ++i;
    if (t[i] == P::LITERAL || t[i] == P::SINGLE_LITERAL || t[i] == P::INTEGER) {
      ++i;
    } else if (t[i] == P::ID || t[i] == P::SCOPED_NAME) {
      ++i;
      // Type arguments take any token but braces and ';' ('Iterator<I extends M<infer K> ? [K] :
      // never>'), '<' paired with '>': every reading of the type rules reads them whole, as a
      // name's '<' in a type opens nothing else.
      if (t[i] == less_than_) {
        i = angles_[i];
        if (i == 0) return 0;
        ++i;
      }
    } else {
      return 0;
    }
    // '[]' and an indexed access by a name or a literal ('T["kind"]', 'A[number]'); the token
    // after '[' is looked at first: a '[' just before the end of input has none after that
    for (;;) {
      if (t[i] == array_suffix_) {
        ++i;
      } else if (t[i] == P::SQUARE_LEFT &&
                 (t[i + 1] == P::ID || t[i + 1] == P::SCOPED_NAME || t[i + 1] == P::LITERAL ||
                  t[i + 1] == P::SINGLE_LITERAL || t[i + 1] == P::INTEGER) &&
                 t[i + 2] == P::SQUARE_RIGHT) {
        i += 3;
      } else {
        break;
      }
    }
    if (t[i] != bar_ && t[i] != ampersand_) return i;
    ++i;
  }
}

// The token after the elements of a tuple type from `i` on (its ']' where they are of the
// typed forms), or 0: types, each optionally named ('name:', 'name?:') and spread, between ','.
std::size_t EcmaScriptScanPredictions::tuple_elements(std::size_t i, int depth) const {
  const std::vector<std::size_t>& t = types();
  for (;;) {
    if (t[i] == spread_) ++i;
    if (t[i] == P::ID && t[i + 1] == P::COLON) {
      i += 2;
    } else if (t[i] == P::ID && t[i + 1] == P::QUESTION_MARK && t[i + 2] == P::COLON) {
      i += 3;
    }
    i = typed_type(i, depth);
    if (i == 0 || t[i] != comma_) return i;
    ++i;
  }
}

}  // namespace hotspots_lumora::languages
