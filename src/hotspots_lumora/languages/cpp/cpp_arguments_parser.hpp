#pragma once

// The C and C++ argument grammar's parser as the measure runs it: the generated parser over
// the shared simulator, with the decisions the next token settles answered from the grammar's
// next-token sets, and every decision of a definition's head predicted by the engine over a
// text whose body is passed over.
//
// The grammar reads one function's text. At its head (the name, the parameter list, an
// old-style C head's parameter declarations) the readings of a decision met again only deep in
// the body or at its end: a declaration's parameter name takes any token but a comma or a
// parenthesis, so at each `;` of `int f(a, b) int a; char *b; { ... }` the reading that goes on
// with the name (through the `;`, the next declaration and the body's `{`) lived on until the
// first parenthesis in the body, and the function's name read as a definition and as filler
// both took the body to its end. The engine looked through the body for every parameter
// declaration, most of the measure's cost on old-style C. Every reading that stands at the
// body's `{` and can end the text takes any inside whose braces pair (the body, a block passed
// over as filler); one that takes the `{` as a token of a parameter's name or default value
// never ends the text, and with the inside passed over it meets the `}` and the end at once
// instead of some later token. So from the body's `{` on, the engine reads the text as if its
// `}` came next, unless a directive or `namespace` stands inside (the body's rules read those
// on their own). Decisions inside a body, and the full-context stage, stay the engine's; in
// the fast stage the grammar passes over a body without those tokens whole.

#include <cstddef>
#include <vector>

#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"
#include "hotspots_lumora/languages/cpp/typed_namespaces.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class CppArgumentsPredictions : public TokenTablePredictions {
 public:
  using P = generated::CppMethodArgumentsParser;

  CppArgumentsPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                          antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache) {
    answer_first_token_decisions();
  }

  // Off, the engine reads every body through at the head's decisions.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override {
    // Only the outermost groups: a group inside a body is read by the body's own decisions.
    std::vector<std::size_t> nested;
    if (!mark_bodies_after_parens(
            types, {P::LeftParen, P::RightParen, P::LeftBrace, P::RightBrace, P::SEMICOLON}, groups_,
            [](std::size_t type) {
              switch (type) {
                case P::PRE_PROC_IF:
                case P::PRE_PROC_IFDEF:
                case P::PRE_PROC_IFNDEF:
                case P::PRE_PROC_IN_PLACE:
                case P::PRE_PROC_ELSE:
                case P::PRE_PROC_ELIF:
                case P::PRE_PROC_ENDIF:
                case P::NAMESPACE:
                  return true;
                default:
                  return false;
              }
            },
            [&](std::size_t index, std::size_t type, std::size_t braces, std::size_t) {
              if (type == P::LeftBrace && braces > 1) nested.push_back(index);
            })) {
      return false;
    }
    for (const std::size_t index : nested) groups_.anywhere[index] = 0;
    return true;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override {
    if (!pass_over_bodies_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL || in_body(outer_context)) {
      return 0;
    }
    return predict_passing_over(index, decision, outer_context, groups_);
  }

  static bool in_body(antlr4::ParserRuleContext* context) {
    for (antlr4::tree::ParseTree* node = context; node != nullptr; node = node->parent) {
      const std::size_t rule = static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex();
      if (rule == P::RuleFunction_body || rule == P::RuleBlock_statement) return true;
    }
    return false;
  }

  PassableGroups groups_;
  bool pass_over_bodies_ = true;
};

class CppArgumentsParser : public PredictingParser<generated::CppMethodArgumentsParser, CppArgumentsPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The measure's start: the tokens given the types the body's rules read them by (a namespace
// typed with its brace closed where it stands, the later heads and the conditionals of
// unbalanced_conditionals.hpp), then the function's text.
inline generated::CppMethodArgumentsParser::SinglefunctionscopeContext* arguments_scope(
    generated::CppMethodArgumentsParser& p) {
  unname_emptied_namespaces<generated::CppMethodArgumentsParser>(p.getTokenStream());
  unopen_later_branch_heads<generated::CppMethodArgumentsParser>(p.getTokenStream());
  mark_conditionals_read_in_place<generated::CppMethodArgumentsParser>(p.getTokenStream());
  return p.singlefunctionscope();
}

}  // namespace hotspots_lumora::languages
