#pragma once

// The JavaScript/TypeScript function scan as the function and argument measures run it: the
// generated parser with its choices at a statement or member predicted by the engine over a
// text whose bodies are passed over.
//
// At a statement that may be a function ('f(a) { ... }', 'x = (a) => { ... }') or a class, the
// function (or class) and the plain tokens followed by a block both read the body to its
// closing brace, so the engine looked through every body, and every body within it again,
// building prediction states for each token it had not seen in that place before (most of a
// cold review's time; a class of 3,800 lines in a test harness was read to its end). Every
// rule that opens a brace takes any inside whose braces pair, but two: a parameter list typed
// as an object after ':', whose inside is read; and a group in a default value or in or after
// a parenthesised arrow body, which takes only an inside whose every bracket pairs, and which
// stands only inside a parenthesis opened after the statement's first token or after one
// closed that it did not open. So the engine reads the text from a '{' on as if its '}' came
// next where every bracket inside pairs, and also where the braces alone pair but no such
// parenthesis or square bracket is open (text being typed, whose parentheses need not pair,
// no longer costs a look through every body it leaves open); such an inside changes no
// prediction made at a statement. In the fast pass, a decision that the next token decides
// alone is answered from the grammar's table of them (first_token_alternatives.hpp), which
// spares a cold review building the engine's states for first tokens. The grammar's table of
// two tokens cannot answer after a name: every reading there reaches a predicate (a body's
// end, a return type's 'asserts').
//
// A name followed by '(' at a statement or member is a function only if its parameter list,
// closed by its ')', is followed by a return type's ':' or the body's '{' (and a name, '='
// and '(' only if the list is followed by ':' or '=>'). Where no such token follows, only the
// plain-token reading is left whatever the list holds, so the engine predicts over the text
// with the list passed over: it no longer reads every call's arguments as a parameter list
// and as plain tokens side by side, building states for each form of argument it meets.
//
// Plain and typed lists, computed names, fields, arrows and the ']' of an array
// body are answered likewise, each where the source file says why its answer is the engine's:
// the engine read each of them through every reading of the types, lists and bodies.
// The other decisions, and both passes, are the engine's as they were, so the trees are the
// grammar's.

#include <cstddef>
#include <vector>

#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class EcmaScriptScanPredictions : public TokenTablePredictions {
 public:
  EcmaScriptScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                            antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  // Whether the tokens between `open` and `close` are parameters of the plainest forms, which
  // every reading of a parameter list takes.
  bool plain_parameters(std::size_t open, std::size_t close) const;
  // `depth` as typed_type's, for the list of a function type.
  std::size_t typed_parameters(std::size_t open, bool group_defaults = false, int depth = 0) const;
  std::size_t typed_parameter(std::size_t i, int depth, bool group_defaults = false) const;
  // With `joined`, the type at `i` stands after a '|' or '&' (an object type may open it).
  std::size_t typed_type(std::size_t i, int depth, bool joined = false) const;
  std::size_t tuple_elements(std::size_t i, int depth) const;
  std::size_t object_returning_type(std::size_t i, int depth) const;
  std::size_t type_after_object(std::size_t i, int depth) const;
  std::size_t function_type_arrow(std::size_t i, int depth) const;
  std::size_t field_type_end(std::size_t index) const;
  bool value_may_head_function(std::size_t value) const;
  std::size_t inner_alternative(std::size_t index, std::size_t decision) const;
  bool parameter_name(std::size_t type) const;
  // The alternative of `decision` that reads a function (or a member function) whose head
  // runs from `index` to the '(' at `list`, where the grammar reads such a head as one there;
  // 0 where it does not.
  std::size_t function_head_alternative(std::size_t index, std::size_t list, std::size_t decision) const;
  // The alternatives of a decision where a statement or a member begins that read a function, a
  // member function and one plain token: 0 where the decision has none, all 0 at any other
  // decision.
  struct StatementAlternatives {
    std::size_t function = 0;
    std::size_t member = 0;
    std::size_t plain = 0;
  };
  const StatementAlternatives& statement_alternatives(std::size_t decision) const;

  std::size_t expression_;
  std::size_t block_expression_;
  std::size_t class_body_;
  std::size_t function_body_statement_;
  // The loop of a function body's statements, and its alternative that takes one more.
  std::size_t function_body_;
  std::size_t function_body_goes_on_;
  // Those of expression_, block_expression_, function_body_statement_ and class_body_.
  StatementAlternatives in_expression_;
  StatementAlternatives in_block_;
  StatementAlternatives in_body_;
  StatementAlternatives in_class_;
  std::size_t function_param_;
  std::size_t type_spec_;
  std::size_t function_declaration_;
  std::size_t function_name_;
  // The alternatives of a typed parameter, of a type among a parameter's types, and of a
  // name, ':' and an arrow function among a function's forms.
  static constexpr std::size_t typed_param_alt_ = 3;
  static constexpr std::size_t type_in_type_spec_ = 1;
  static constexpr std::size_t arrow_property_alt_ = 6;
  std::size_t less_than_;
  std::vector<std::size_t> member_words_;
  std::vector<std::size_t> access_words_;
  std::size_t comma_;
  std::size_t bar_;
  std::size_t ampersand_;
  std::size_t spread_;
  std::size_t greater_than_;
  std::size_t array_suffix_;
  PassableGroups groups_;
  // The parameter lists that may be passed over: the ')' of each '(' that closes what a
  // parameter list opened there would hold; and the ']' of each '[' that closes a computed
  // name or a tuple type opened there.
  PassableGroups lists_;
  // The '}' that pairs with each '{', or 0.
  std::vector<std::size_t> braces_;
  // The '>' that pairs with each '<' (no brace or ';' between them), or 0: where type
  // parameters or arguments opened there close, as they hold any token but braces and ';'
  // and pair '<' with '>' among themselves.
  std::vector<std::size_t> angles_;
};

class EcmaScriptScanParser : public PredictingParser<generated::ECMAScriptParser, EcmaScriptScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
