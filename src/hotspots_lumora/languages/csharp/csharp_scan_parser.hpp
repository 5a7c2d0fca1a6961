#pragma once

// The C# function scan as the measures run it: the generated parser, with its choice at each
// member predicted by the engine over a text whose member bodies are passed over.
//
// At a member of a namespace or type, a function and its tokens read one by one followed by a
// block both take the body to its closing brace, so the engine looked through every body
// (and an expression body to its ';') before the two readings met. Every reading that can
// stand at such a `{` after a `)` takes any inside whose braces and parentheses pair: a
// function's or block's statements, a class body's members, an initialiser's arguments. So
// from such a `{` on, in a text whose parentheses and braces all nest, the engine reads the
// text as if the `}` came next. So does every other reading of a `{` outside parentheses (a
// type's or namespace's body, a property's accessors, an initialiser); inside them a
// parameter's default value could read the brace, and it stops at a ',' or ';'. An expression
// body after `) =>` the engine reads on to its ';': passing over it saved nothing.
// Three things inside make readings differ, and a group holding one is read as it is:
// `namespace` and `class` (statements take neither; a type's and a namespace's items take a
// `class`, so it is read as it is only by the groups around the brace it stands in: where the
// type's reading and a block's meet, the type's wins) and a conditional directive whose branches
// do not each pair their braces (a reading of a body takes its first branch token by token,
// braces included). A conditional whose every branch pairs them is read alike by every reading,
// save for a group that a branch read as a definition's head may hold (opened under a
// conditional with no directive since its branch began; conditional_spoils). Every other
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
class CSharpMemberPredictions : public TokenTablePredictions {
 public:
  CSharpMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                          antlr4::atn::PredictionContextCache& cache, std::size_t decision,
                          std::size_t other_decision = kNoDecision, std::size_t third_decision = kNoDecision);

 protected:
  PassableGroups groups_;

  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

 private:
  std::size_t decision_;
  std::size_t other_decision_;
  std::size_t third_decision_;
};

// At a member, a token that begins no construct but a function's head or a lone token is a
// lone token where no '(' comes before the next brace, ';' or the end: a head reads its
// parameters' '(' before any of them (its signature, name and type arguments take none), so
// the head's reading is gone by then and the lone token's is the one left. The engine found
// that out reading on to that token, at each of a run's tokens: a run of words, quotes or
// NULs without one cost the square of its length.
class CSharpScanPredictions : public CSharpMemberPredictions {
 public:
  CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache);

  // How many members were answered as lone tokens, without the engine reading ahead.
  std::size_t lone_tokens_answered() const { return lone_tokens_answered_; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  std::size_t member_decision_;
  std::size_t lone_token_alt_;
  std::vector<char> begins_a_head_or_lone_token_;  // by token type
  std::vector<char> lone_token_;                    // by token: no head's '(' before the next brace, ';' or end
  std::size_t lone_tokens_answered_ = 0;
};

using CSharpScanParser = PredictingParser<generated::CSharpMicroParser, CSharpScanPredictions>;

// The cohesion parser as the measure runs it: the generated parser, with the decisions that the
// next token settles answered from the grammar's next-token sets, and its choice at each
// declaration and member predicted by the engine over a text whose bodies are passed over.
//
// At a member the engine looked through every body before the readings met, as in the scan (above).
// A `{` right after a `)` is read by a function's body, a block, a constructor initialiser's braces
// or a branch left open by a directive, and each takes any inside whose braces pair and that holds
// no `namespace` and no conditional directive but those whose branches pair their braces, as in the
// scan (the class body's items take the others otherwise than the body's statements). Two readings
// stand apart and keep their groups read as they are: an object initialiser
// (`= new T(...) { ... }`) must hold an item, and a type's header (`class C(int x) where ...`)
// reads on through braces up to the first ';', so no group after a `)` is passed over between a
// `class` or `struct` and the next ';'.
//
// At a `class`, the type's own rule and a block after tokens one by one both took its body to the
// closing brace, so the engine read every type whole before they met. A type's body (its first `{`
// after the name, outside parentheses) is passed over too, on the same terms, unless it opens with
// an accessor (`{ get`, `{ public set`): a property's reading needs what follows. A namespace's
// body is read as it is: passing it over bought nothing on real folders. The header reading on into
// the body only adds readings of the type's own alternative, which wins over a block's where they
// meet. So is the header's own choice at the body's `{`: its tokens reading on through the braces
// met the body's reading only where the text ended, the whole file read ahead for each type; passed
// over, the body's reading (the loop's exit, which wins where they meet) takes what it took. Every
// other decision, and the full-context stage, stay the engine's, so the trees are the grammar's.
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

using CSharpCohesionScanParser = PredictingParser<generated::CSharpCohesionParser, CSharpCohesionPredictions>;

}  // namespace hotspots_lumora::languages
