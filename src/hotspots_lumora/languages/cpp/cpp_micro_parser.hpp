#pragma once

// The C and C++ function scan's parser, with predictions of its own for the few decisions the
// fast stage cannot take from the rule it is in.
//
// Where the island scan stands at a top-level token (a construct, or one token passed over
// and the scan begun again at the next), and inside a top-level conditional's condition (whose
// end is no token), the readings of a function head meet again a few tokens later in the same
// states: the fast stage, which merges the stacks of every caller, then takes a conflict for
// an ambiguity and chooses the first construct, which fails at the head's ';' or ')'. A named
// parameter, a K&R head or a conditional before a prototype was enough to send a file to the
// full-context pass, which took that reading for every decision of the file. These decisions
// alone are predicted with the full context (FullContextRulePredictions), which settles at the
// head, or at the end of the body where the readings really are ambiguous.
//
// A function body ends at its closing brace, except the branch bodies of a definition whose
// heads stand in a conditional, which end at the next branch's directive word. At a stray
// #elif, #else or #endif of any other body (the rest of a conditional after its first branch)
// the fast stage found both readings and ended the body, which fails at once. The caller is on
// the parser's stack: such a body goes on; a branch body is left to the engine.
//
// A namespace or class head has the same two readings (the block, or its words passed over
// and its body read as a brace block), which meet again only at the closing brace: the
// construct decision read the whole namespace or class before it chose, and a namespace is
// often most of a file. In the fast stage a head that nothing before it in the construct
// order can take (no parenthesis before its brace) is given the block at once; where its body
// then fails, the driver's full-context pass reads it as before.

#include <cstddef>
#include <vector>

#include "CppMicroParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class CppMicroPredictions : public FullContextRulePredictions {
 public:
  using P = generated::CppMicroParser;

  CppMicroPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                      antlr4::atn::PredictionContextCache& cache)
      : FullContextRulePredictions(
            parser, atn, dfa, cache,
            {P::RuleExpression, P::RulePre_proc_top_level_conditions, P::RulePre_proc_top_level_condition}),
        body_loop_(decision_of(atn, P::RuleFunction_body, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
        body_goes_on_(body_loop_ == kNoDecision ? 0 : 3 - loop_exit_alt(atn, body_loop_)),
        construct_(decision_of(atn, P::RuleExpression)),
        namespace_alt_(alt_calling(atn, construct_, P::RuleNamespace_block)),
        class_alt_(alt_calling(atn, construct_, P::RuleClass_declaration)) {}

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (decision == construct_ && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
      if (const std::size_t alt = block_head(input); alt != 0) return alt;
    }
    if (decision == body_loop_ && body_goes_on_ != 0 && closes_a_branch(input->LA(1)) &&
        !branch_body(outer_context)) {
      return body_goes_on_;
    }
    return FullContextRulePredictions::adaptivePredict(input, decision, outer_context);
  }

 private:
  // The namespace or class alternative where the next tokens are such a head, else 0.
  std::size_t block_head(antlr4::TokenStream* input) const {
    const std::size_t first = input->LA(1);
    if (first == P::NAMESPACE) {
      const std::size_t second = input->LA(2);
      const bool named = second == P::ID || second == P::SCOPED_NAME;
      return (second == P::LeftBrace || (named && input->LA(3) == P::LeftBrace)) ? namespace_alt_ : 0;
    }
    if (first != P::CLASS && first != P::STRUCT) return 0;
    if (input->LA(2) != P::ID && input->LA(2) != P::SCOPED_NAME) return 0;
    // Bases and attributes up to the brace; a parenthesis may make it a function's head.
    for (ssize_t k = 3; k < 3 + kLongestClassHead; ++k) {
      switch (input->LA(k)) {
        case P::LeftBrace:
          return class_alt_;
        case P::LeftParen:
        case P::RightParen:
        case P::RightBrace:
        case P::SEMICOLON:
        case P::EXTERN_C:
        case antlr4::Token::EOF:
          return 0;
        default:
          break;
      }
    }
    return 0;
  }

  // The alternative of `decision` whose path calls `rule` first (0 if none).
  static std::size_t alt_calling(const antlr4::atn::ATN& atn, std::size_t decision, std::size_t rule) {
    if (decision == kNoDecision) return 0;
    const antlr4::atn::ATNState* state = atn.decisionToState[decision];
    for (std::size_t t = 0; t < state->transitions.size(); ++t) {
      const antlr4::atn::ATNState* at = state->transitions[t]->target;
      for (int steps = 0; at != nullptr && steps < 8; ++steps) {
        if (at->transitions.size() != 1) break;
        const antlr4::atn::Transition* next = at->transitions[0];
        if (next->getSerializationType() == antlr4::atn::Transition::RULE) {
          if (static_cast<const antlr4::atn::RuleTransition*>(next)->ruleIndex == rule) return t + 1;
          break;
        }
        if (!next->isEpsilon()) break;
        at = next->target;
      }
    }
    return 0;
  }

  static constexpr ssize_t kLongestClassHead = 64;

  static bool closes_a_branch(std::size_t type) {
    return type == P::PRE_PROC_ELIF || type == P::PRE_PROC_ELSE || type == P::PRE_PROC_ENDIF;
  }

  // A body of a definition whose heads stand in a conditional's branches, before the #endif
  // that closes them.
  static bool branch_body(antlr4::ParserRuleContext* body) {
    auto* caller = body == nullptr ? nullptr : static_cast<antlr4::ParserRuleContext*>(body->parent);
    if (caller == nullptr || caller->getRuleIndex() != P::RuleFunction_declaration) return false;
    auto* declaration = static_cast<P::Function_declarationContext*>(caller);
    return declaration->plain_function_in_preproc_block_if() != nullptr && declaration->PRE_PROC_ENDIF() == nullptr;
  }

  std::size_t body_loop_;
  std::size_t body_goes_on_;
  std::size_t construct_;
  std::size_t namespace_alt_;
  std::size_t class_alt_;
};

class CppMicroScanParser : public PredictingParser<generated::CppMicroParser, CppMicroPredictions> {
 public:
  using PredictingParser::PredictingParser;

  // The scan of the whole text. In the fast stage it first predicts every decision in the fast
  // way, which parses about half of real files and reads no body twice; where that fails it
  // reads again with full context at the decisions above, and only where that fails too does
  // the driver's full-context pass follow. In the second stage it is the start rule.
  generated::CppMicroParser::TranslationunitContext* scan() {
    auto* predictions = getInterpreter<CppMicroPredictions>();
    if (predictions->getPredictionMode() != antlr4::atn::PredictionMode::SLL) return translationunit();
    predictions->set_full_context_decisions(false);
    try {
      auto* tree = translationunit();
      predictions->set_full_context_decisions(true);
      return tree;
    } catch (const antlr4::ParseCancellationException&) {
    }
    reset();
    predictions->set_full_context_decisions(true);
    return translationunit();
  }
};

}  // namespace hotspots_lumora::languages
