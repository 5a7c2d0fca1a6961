#pragma once

// The C# function scan as the measures run it: the generated parser, with the decisions that
// the next token settles answered from the grammar's next-token sets, and its choice at each
// member predicted by the engine over a text whose member bodies are passed over.
//
// The scan reads most of a file as `anything` and through the loose token runs of signatures,
// so nearly every decision can end its rule and read on into every caller. Before its first
// step the engine builds each decision's start state through all of those callers: on a cold
// review most of the scan's time, at decisions whose next token leaves one alternative. The
// table gives that one at a fraction of the cost.
//
// At a member of a namespace or type, a function and its tokens read one by one followed by a
// block both take the body to its closing brace, so the engine looked through every body
// (and an expression body to its ';') before the two readings met. Every reading that can
// stand at such a `{` after a `)` takes any inside whose braces and parentheses pair: a
// function's or block's statements, a class body's members, an initialiser's arguments; an
// expression body after `) =>` takes any tokens up to the first ';' outside its braces. So
// from such a `{` (or `=>`) on, in a text whose parentheses and braces all nest, the engine
// reads the text as if the `}` (or ';') came next. So does every other reading of a `{`
// outside parentheses (a type's or namespace's body, a property's accessors, an initialiser);
// inside them a parameter's default value could read the brace, and it stops at a ',' or ';'.
// Three things inside make readings differ, and a group holding one is read as it is:
// `namespace` and `class` (statements take neither; a type's and a namespace's items take a
// `class`, so it is read as it is only by the groups around the brace it stands in: where the
// type's reading and a block's meet, the type's wins) and a conditional directive whose branches
// do not each pair their braces (a reading of a body takes its first branch token by token,
// braces included). A conditional whose every branch pairs them is read alike by every reading,
// save for a group that a branch read as a definition's head may hold (opened under a
// conditional with no directive since its branch began) and an expression body, which reads the
// first branch to a ';' inside it (conditional_spoils). Every other
// decision, and the full-context stage, stay the engine's, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "CSharpCohesionParser.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The engine's predictions at a grammar's member decisions (up to three) read over a text whose
// groups the language marks are passed over, in the fast stage; every other decision, and any
// where the text's brackets do not nest, the engine's own.
//
// At a method's first token the method's reading and filler both read the whole head to the
// body's end, where they meet: the prediction states of those readings, built anew for every
// shape of head, were most of a cold file's scan and cohesion parse. Where no alternative below the method's can
// take the first two tokens (first_token_alternatives.hpp) and the tokens plainly form a head
// (modifiers, names and type arguments up to the name, parameters of modifiers, a type, its
// type arguments, `?` and `[]`, and a name each) before a `{` whose group is passed over, the
// method's reading goes on to the body's end, and the method, the lowest alternative the engine
// still holds when it stops, is its answer. Where no name before the first token a signature
// cannot hold is followed by a `(` (or type parameters and a `(`), the method's reading breaks
// off, and filler is the answer, where no alternative between the two can begin with the token.
// Any other head is left to the engine.
class CSharpMemberPredictions : public TokenTablePredictions {
 public:
  CSharpMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                          antlr4::atn::PredictionContextCache& cache, std::size_t decision,
                          std::size_t other_decision = kNoDecision, std::size_t third_decision = kNoDecision);

  // Off, the engine predicts every member reading every body through.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }
  // Off, the engine reads every method's head through to its body's end.
  void answer_method_heads(bool on) { answer_heads_ = on; }
  // Off, the engine reads every conditional directive's first branch through.
  void answer_conditional_starts(bool on) { answer_conditionals_ = on; }
  // Off, the engine reads on from every statement's name to see whether a local function begins.
  void answer_statement_heads(bool on) { answer_statements_ = on; }
  // Off, the engine reads every `#else` branch of a body's conditional through to its `#endif`.
  void answer_else_branches(bool on) { answer_elses_ = on; }

  // The token types a head is read from, in a grammar's vocabulary.
  struct HeadTokens {
    std::size_t id, scoped_name, left_paren, right_paren, left_brace, right_brace, semicolon, arrow, operator_;
    std::vector<std::size_t> modifiers;    // that may stand in a signature
    std::vector<std::size_t> stops;        // that a signature cannot hold (besides the brackets)
    std::vector<std::size_t> arg_modifiers;  // `this`, `ref`, `out`, `params`, `in`
    std::size_t comma, question, brackets, open_angle, close_angle, equals, tilde;
  };

 protected:
  // Answers the method's heads at `decision`, whose alternatives read a method and filler.
  void answer_heads_at(std::size_t decision, std::size_t method, std::size_t filler, HeadTokens tokens);

  // The token types a conditional directive's start is read from.
  struct ConditionalTokens {
    std::vector<std::size_t> openers;  // `#if`, `#ifdef`, `#ifndef`
    std::size_t else_, endif, bang, one, zero, id, defined, left_paren, right_paren;
    std::vector<std::size_t> name_followers;  // what may follow a function's name: `(`, `<`, `?`, `[]`
  };
  // Answers the starts of conditionals at `decision`, whose alternatives taking an `#if` first
  // must be exactly those entering `heads` (branches that each open a definition), `open`
  // (branches that open a body), `start` (the directive and its condition alone) and `filler`;
  // else nothing is answered.
  void answer_conditionals_at(std::size_t decision, std::size_t heads, std::size_t open, std::size_t start,
                              std::size_t filler, ConditionalTokens tokens);
  // Answers the statements of a body at `decision`, whose alternatives read a local function
  // (a return type, then a method's head as `answer_heads_at` reads it) and a statement's token;
  // `openers` are the conditional directives a head may begin with after its return type. Uses
  // the head tokens given to answer_heads_at.
  void answer_statement_heads_at(std::size_t decision, std::size_t local, std::size_t statement,
                                 std::vector<std::size_t> openers);
  // The `#else` of a conditional block in a braced body, at `decision`: the loop of the block's
  // statements, whose exit takes the `#else` as the block's end and whose other alternative
  // takes it as one of the block's tokens.
  struct ElseTokens {
    std::size_t else_, endif;
    std::vector<std::size_t> openers;   // `#if`, `#ifdef`, `#ifndef`
    std::vector<std::size_t> spoilers;  // what a body's statements cannot hold (`class`, `namespace`)
    std::size_t left_brace, right_brace;
    std::size_t body_rule;  // a braced body's statement, two rules up from the block
  };
  void answer_else_branches_at(std::size_t decision, ElseTokens tokens);

  PassableGroups groups_;

 private:
  // At an `#if`, the alternative the engine would give where the tokens settle it, or 0.
  //
  // The readings of branches up to an `#else` (heads and open bodies) take no directive before
  // that `#else`, so where another directive (or the end) comes first they are gone. What is
  // left: the directive with its condition, then members, or the directive as filler, then the
  // same. After the condition both stand where the members loop reads on, so the directive's
  // own reading, the lower, lives as long as filler's does and is the answer; filler is, where
  // the tokens after the directive are no condition. Filler's readings of the condition's name
  // as a function's name could read on where the loop could not, so a name followed by what
  // may follow a function's name is left to the engine.
  std::size_t conditional_start_at(std::size_t index) const;
  // The index after the condition read from `p` as the directive's condition rule reads it, or 0.
  std::size_t past_condition(std::size_t p) const;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  // Whether a method's head, read as `function_declaration` reads it, plainly runs from `index`
  // to a `{` whose group is passed over.
  bool method_head_at(std::size_t index) const;
  // Whether no method's reading can begin at `index`: no name before the first token a signature
  // cannot hold is followed by its `(` (or by type parameters and their `(`). False where an
  // operator or a finalizer's `~` stands among them.
  bool method_breaks_off(std::size_t index) const;
  // Where the reading of `method_breaks_off` breaks off: the index of the token a signature
  // cannot hold, or kNoBreak where a method's reading may go on.
  std::size_t method_break_at(std::size_t index) const;
  static constexpr std::size_t kNoBreak = static_cast<std::size_t>(-1);
  // At a statement's first token, the token's own reading where no local function can begin
  // there (its return type, then a head whose reading breaks off, at no conditional directive),
  // else 0. The lower alternatives must be out by the first two tokens, and none between the
  // two may begin with the token.
  std::size_t statement_head_at(std::size_t index, std::size_t decision);
  // At the `#else` of a conditional block in a braced body, the loop's exit where the branch
  // up to its `#endif` holds no other directive, nothing a body's statements cannot hold and
  // braces that pair: read as the body's statements, or as the block's tokens, it reaches the
  // `#endif`, after which both readings stand in the body's loop, and the exit, the lower,
  // wins. Else 0.
  std::size_t else_exit_at(std::size_t index, antlr4::ParserRuleContext* outer_context) const;
  bool is_head_token(std::size_t type) const;
  // The index after the type arguments opened by the `<` at `p`, read from head tokens alone, or 0.
  std::size_t past_type_arguments(std::size_t p) const;

  std::size_t head_decision_ = kNoDecision;
  std::size_t method_ = 0;
  std::size_t filler_ = 0;
  antlr4::misc::IntervalSet between_;
  HeadTokens head_{};
  bool answer_heads_ = true;
  std::size_t conditional_decision_ = kNoDecision;
  std::size_t conditional_start_ = 0;
  std::size_t conditional_filler_ = 0;
  ConditionalTokens conditional_{};
  bool answer_conditionals_ = true;
  std::size_t statement_decision_ = kNoDecision;
  std::size_t local_ = 0;
  std::size_t statement_ = 0;
  antlr4::misc::IntervalSet between_statements_;
  std::vector<std::size_t> statement_openers_;
  bool answer_statements_ = true;
  std::size_t else_decision_ = kNoDecision;
  std::size_t else_exit_ = 0;
  ElseTokens else_{};
  bool answer_elses_ = true;

  std::size_t decision_;
  std::size_t other_decision_;
  std::size_t third_decision_;
  bool pass_over_bodies_ = true;
};

class CSharpScanPredictions : public CSharpMemberPredictions {
 public:
  CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  // Marks the groups of `types` whose brackets `counted` gives; false where they do not nest.
  bool mark_groups(const std::vector<std::size_t>& types, const std::vector<std::size_t>& counted);
};

class CSharpScanParser : public PredictingParser<generated::CSharpMicroParser, CSharpScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The cohesion parser as the measure runs it: the generated parser, with the decisions that the
// next token settles answered from the grammar's next-token sets, and its choice at each
// declaration and member predicted by the engine over a text whose bodies are passed over.
//
// At a member, a function and its tokens read one by one followed by a block both take the
// body to its closing brace, so the engine looked through every body before the readings met.
// A `{` right after a `)` is read by a function's body, a block, a constructor initialiser's
// braces or a branch left open by a directive, and each takes any inside whose braces pair and
// that holds no `namespace` and no conditional directive but those whose branches pair their
// braces, as in the scan (the class body's items take the others otherwise than the body's
// statements). Two readings stand apart and keep their groups read
// as they are: an object initialiser (`= new T(...) { ... }`) must hold an item, and a type's
// header (`class C(int x) where ...`) reads on through braces up to the first ';', so no group
// after a `)` is passed over between a `class` or `struct` and the next ';'.
//
// At a `class` or `namespace`, the type's or namespace's own rule and a block after tokens one
// by one both took its body to the closing brace, so the engine read every type whole before
// they met. A namespace's body and a type's (its first `{` after the name, outside
// parentheses) are passed over too, on the same terms, unless they open with an accessor (`{
// get`, `{ public set`): a property's reading needs what follows. The header reading on into
// the body only adds readings of the type's own alternative, which wins over a block's where
// they meet. So is the header's own choice at the body's `{`: its tokens reading on through the
// braces met the body's reading only where the text ended, the whole file read ahead for each
// type; passed over, the body's reading (the loop's exit, which wins where they meet) takes
// what it took. Every other decision, and the full-context stage, stay the engine's, so the
// trees are the grammar's.
class CSharpCohesionPredictions : public CSharpMemberPredictions {
 public:
  CSharpCohesionPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                            antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  // Whether the inside of the brace at `brace` begins as a property's accessors do.
  bool opens_accessors(const std::vector<std::size_t>& types, std::size_t brace) const;

  std::size_t new_;
  std::size_t get_;
  std::size_t set_;
};

class CSharpCohesionScanParser : public PredictingParser<generated::CSharpCohesionParser, CSharpCohesionPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
