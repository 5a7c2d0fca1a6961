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
        body_goes_on_(body_loop_ == kNoDecision ? 0 : 3 - loop_exit_alt(atn, body_loop_)) {}

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (decision == body_loop_ && body_goes_on_ != 0 && closes_a_branch(input->LA(1)) &&
        !branch_body(outer_context)) {
      return body_goes_on_;
    }
    return FullContextRulePredictions::adaptivePredict(input, decision, outer_context);
  }

 private:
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
