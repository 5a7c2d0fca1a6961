#pragma once

// The Dart parsers that keep text whose braces do not balance from costing the square of its
// length: the nesting measure's, whose prediction never reads with full context, and the
// file scan's, whose statements of a function body are predicted without it.
//
// The nesting island takes any token as `anything`, braces included, so every text parses;
// whether a '{' opens a block depends on whether enough '}' follow it to close everything
// opened after it. When they do not (a block typed before its '}', a '}' deleted), the fast
// stage gives up at the end of the text, and full-context prediction would then settle every
// brace and construct of the text by reading on to its end: a 120-line function took half a
// second, on every keystroke. The second stage here predicts as the fast one does, with error
// recovery instead: a block left open at the end of the text is closed there by a missing
// '}'. Texts the fast stage parses keep their trees; for the others the reading stays the
// fast stage's one up to where it gave up.

#include <cstddef>
#include <vector>

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

using DartBoundedParser = PredictingParser<generated::Dart2Parser, LocalPredictions>;

// The token types, decisions and alternatives the scan's predictions read, found in the
// vocabulary and the ATN once a process: looking each literal up by its name, for every parser
// made, was more than half of what the review of a three-line file cost.
class DartScanTables {
 public:
  using P = generated::Dart2Parser;

  // The tables of that grammar, built at its first parser.
  static const DartScanTables& of(const antlr4::dfa::Vocabulary& vocabulary, const antlr4::atn::ATN& atn) {
    return one_per_grammar<const DartScanTables>(atn, vocabulary, atn);
  }

  DartScanTables(const antlr4::dfa::Vocabulary& vocabulary, const antlr4::atn::ATN& atn)
      : function_body_statement_(function_body_statement(atn)),
        annotations_(decision_of(atn, P::RuleMetadata, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
        another_annotation_(3 - loop_exit_alt(atn, annotations_)),
        at_sign_(literal_token_type(vocabulary, "'@'")),
        annotation_names_(atn.nextTokens(atn.ruleToStartState[P::RuleQualified])),
        parameter_list_(alternatives_decision_of(atn, P::RuleFormalParameterList)) {
    // the first alternative of the dotted name's second part whose reading can begin with '.'
    qualified_ = decision_of(atn, P::RuleQualified);
    if (qualified_ == kNoDecision) return;
    const antlr4::atn::ATNState* state = atn.decisionToState[qualified_];
    for (std::size_t t = 0; t < state->transitions.size() && qualified_dot_alt_ == 0; ++t) {
      if (atn.nextTokens(state->transitions[t]->target).contains(std::size_t{P::DOT})) qualified_dot_alt_ = t + 1;
    }
  }

  // The decision among the statements of a function body.
  static std::size_t function_body_statement(const antlr4::atn::ATN& atn) {
    return decision_of(atn, P::RuleFunction_body_statement);
  }

 protected:
  std::size_t function_body_statement_;
  std::size_t annotations_;
  // The alternative that takes one more annotation (3 when the loop was not found).
  std::size_t another_annotation_;
  std::size_t at_sign_;
  // The tokens an annotation's name can begin with.
  antlr4::misc::IntervalSet annotation_names_;
  std::size_t parameter_list_;
  // The decision of a dotted name's second part, and its alternative that takes the '.'.
  std::size_t qualified_ = kNoDecision;
  std::size_t qualified_dot_alt_ = 0;
};

// In a function body the scan tells a test-framework call (group, test, setUp, tearDown) from
// plain tokens: the call's reading ends with its own body, so prediction settles there on
// balanced text, in either stage. A body left open reads on to the end of the text at every
// such call inside it, and full context does so once more at each call of each enclosing
// body: a 2,000-line test file with one "});" missing took a second and a half, against a
// tenth for the file as it was. That one decision is predicted as the fast stage predicts
// it, in both stages; every other decision keeps full context in the second stage, and the
// fast stage is unchanged.
//
// A parameter list of positional parameters alone, '(int a)', is read alike by the positional
// form and by the form with optional parameters after them, left empty: a true ambiguity, which
// both stages settle for the first of the two, the fast one from its cached states and full
// context only after reading through the whole grammar's follow of a declaration at every
// such list, never kept. Every other pair of forms parts within the list's own tokens. So the
// second stage predicts that decision as the fast one does too: a file of 4,000 functions with
// one stray ')' at its end took 2.5 s in that stage, against half a second without the ')'.
//
// An annotation before a class member can be taken by the class body's annotations or by the
// member's own head, which begins with annotations too. The two readings hold the same tokens
// and meet again in the same states right after the annotation, but the fast stage, which
// merges the stacks of every caller, tells them apart until the class body ends: every
// annotated member was predicted by reading on to the class's closing brace, the cost of a
// class growing with the square of its length. Wherever an annotation can begin, the
// annotations being read can take it: whatever reading leaves it to a later run of
// annotations reads the same with that run empty. The engine's first choice, the one it makes
// on reaching the class end, is taking it here, and so that is the fast stage's answer at an
// '@' before a name; any other token ends the run, as the engine finds at once, and an '@'
// without a name is a syntax error.
class DartScanPredictions : public TokenTablePredictions, private DartScanTables {
 public:
  DartScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                      antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache), DartScanTables(DartScanTables::of(parser->getVocabulary(), atn)) {}

  using DartScanTables::function_body_statement;

  // Off, the engine predicts as well the runs of annotations and whether a dotted name's
  // second part belongs to it.
  void answer(bool on) { answered_ = on; }

 private:
  // A type's or an annotation's name is one name or two joined by a '.' ('fb.Builder',
  // 'Color.red'). At a '.' and a name after its first part, the engine weighed taking them
  // into the name against leaving them to the rule around it, reading on through everything
  // that may follow a type anywhere in the grammar: the first such name of a process cost
  // about a hundred million instructions. Every rule that reads a '.' and a name after a type
  // or an annotation's name reads them as an optional part, so whatever goes on after leaving
  // them to it goes on as well after taking them into the name and skipping that part: taking
  // them is the reading wherever the text parses, the engine's choice between readings that
  // both go on, and where the text does not parse the fast stage fails on either answer. Any
  // other token after the '.' is left to the engine, which settles it at once.
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override {
    const auto mode = getPredictionMode();
    const std::size_t next = types()[index];
    const std::size_t after = index + 1 < types().size() ? types()[index + 1] : antlr4::Token::EOF;
    // Only the fast stage: a text it gives up on holds a syntax error, whose recovery in the
    // second stage stays the engine's.
    if (decision == annotations_ && answered_ && mode == antlr4::atn::PredictionMode::SLL && another_annotation_ != 3 &&
        at_sign_ != 0 && next == at_sign_ && annotation_names_.contains(after)) {
      return another_annotation_;
    }
    if (decision == qualified_ && qualified_dot_alt_ != 0 && answered_ && mode == antlr4::atn::PredictionMode::SLL &&
        next == P::DOT && annotation_names_.contains(after)) {
      return qualified_dot_alt_;
    }
    if (mode == antlr4::atn::PredictionMode::SLL) return 0;
    if (decision == parameter_list_ && parameter_list_ != kNoDecision) return parameter_list_as_fast(decision, outer_context);
    if (decision != function_body_statement_) return 0;
    setPredictionMode(antlr4::atn::PredictionMode::SLL);
    const std::size_t alt = TypedClosureSimulator::adaptivePredict(input(), decision, outer_context);
    setPredictionMode(mode);
    return alt;
  }

  // A parameter list's form in the second stage, as the fast stage predicts it; where that
  // prediction finds no form at all (a list of broken text), the engine predicts it with full
  // context as before, so such a list is reported and recovered from as it was.
  std::size_t parameter_list_as_fast(std::size_t decision, antlr4::ParserRuleContext* outer_context) {
    const auto mode = getPredictionMode();
    setPredictionMode(antlr4::atn::PredictionMode::SLL);
    std::size_t alt = 0;
    try {
      alt = TypedClosureSimulator::adaptivePredict(input(), decision, outer_context);
    } catch (const antlr4::NoViableAltException&) {
      alt = 0;
    }
    setPredictionMode(mode);
    return alt;
  }

  bool answered_ = true;
};

class DartScanParser : public PredictingParser<generated::Dart2Parser, DartScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The parse of a whole Dart file, which the function scan and the cohesion measure each run with
// their own listener, from the same start rule.
template <class Listener>
auto dart_compilation_unit_spec() {
  return parser_spec<DartLexer, DartScanParser, Listener>(
      [](generated::Dart2Parser& p) { return p.compilationUnit(); });
}

}  // namespace hotspots_lumora::languages
