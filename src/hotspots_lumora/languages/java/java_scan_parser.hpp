#pragma once

// The Java scan and cohesion parsers as the measures run them: the generated parsers, with one
// answer of their own below. Every other decision, and the full-context stage, stay the
// engine's, so the trees are the grammar's.
//
// Bodies are the grammar's to pass over (`pass_balanced_block`). The engine predicts every
// member as written: answering a member from its first tokens, or predicting it over a text
// whose bodies are passed over, bought too little on real folders. The bodies are still marked
// (a `{` after a `)` whose braces pair, no `class` inside) for the answer at a `<` below, which
// reads the member-level tokens to the end of the text.
//
// At a `<` among members (a shift in a field's initialiser: `1L << k`), a method's reading takes
// it as the opening of its type arguments, which take any token but `<` and `>`, so only the `>`
// that closes it lets that reading out. Where none does before the end of the text, the engine
// reads every member-level token to the end of the text, building prediction states all the way,
// until the method reading dies and filler is left: at every such `<`, so that a class of
// shifted flags costs the square of its length. Filler takes every token a member's text can
// hold (save, in the scan, `class` before anything but a name), so where the closing `>` is
// missing, and no such `class` stands ahead, filler is the engine's answer, given at once.

#include <cstddef>
#include <vector>

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/sums_passing_over.hpp"

namespace hotspots_lumora::languages {

// `Generated` is one of the Java grammars that read members; `member_rule` the rule, besides
// `expression`, that chooses among them (or kNoDecision's rule: none).
template <class Generated, std::size_t MemberRule>
class JavaMemberPredictions : public TokenTablePredictions {
 public:
  JavaMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache),
        expression_(decision_of(atn, Generated::RuleExpression)),
        member_(MemberRule == kNoDecision ? kNoDecision : decision_of(atn, MemberRule)),
        expression_filler_(filler_beside_method(atn, expression_)),
        member_filler_(filler_beside_method(atn, member_)),
        open_angle_(literal_token_type(parser->getVocabulary(), "'<'")),
        close_angle_(literal_token_type(parser->getVocabulary(), "'>'")),
        class_is_filler_(atn.nextTokens(atn.ruleToStartState[Generated::RuleAnything])
                             .contains(static_cast<std::size_t>(Generated::CLASS))) {}

  // Off, the engine predicts every member, reading every body through.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }
  // Off, the engine reads on from a `<` among members whose type arguments never close.
  void answer_unclosed_type_arguments(bool on) { answer_unclosed_ = on; }

 private:
  // The tables of the `<` answer are built at the first `<` it is asked about: most texts hold
  // none among their members.
  bool prepare(const std::vector<std::size_t>& /*types*/) override {
    tables_ = Tables::unbuilt;
    return true;
  }

  // Marks the bodies (a `{` after a `)` whose braces pair, no `class` inside) and sums the
  // member-level angles to the end of the text; where the text's brackets do not nest, the
  // answer is left to the engine.
  void build_tables() {
    const auto& types = this->types();
    if (!mark_bodies_after_parens(
            types, {Generated::LeftParen, Generated::RightParen, Generated::LeftBrace, Generated::RightBrace}, groups_,
            [](std::size_t type) { return type == Generated::CLASS; },
            [](std::size_t, std::size_t, std::size_t, std::size_t) {})) {
      tables_ = Tables::refused;
      return;
    }
    const std::size_t n = types.size();
    sums_to_the_end(
        groups_, n,
        [&](std::size_t i) { return types[i] == open_angle_ ? 1L : (types[i] == close_angle_ ? -1L : 0L); },
        [&](std::size_t i) {
          if (class_is_filler_ || types[i] != Generated::CLASS) return false;
          const std::size_t next = next_passing_over(groups_, i);
          return next >= n || types[next] != Generated::ID;
        },
        angles_ahead_, filler_may_fail_);
    tables_ = Tables::built;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* /*outer*/) override {
    if (!pass_over_bodies_ || (decision != expression_ && decision != member_) ||
        getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
      return 0;
    }
    const std::size_t filler = decision == expression_ ? expression_filler_ : member_filler_;
    return answer_unclosed_ && filler != 0 && types()[index] == open_angle_ && never_closes(index) ? filler : 0;
  }

  // Whether the `<` at `index` opens type arguments that no `>` closes before the end of the
  // text, nor an annotation's (`<@A T>`, whose arguments may hold angles of their own), and
  // filler can take every token from there to the end.
  bool never_closes(std::size_t index) {
    if (tables_ == Tables::unbuilt) build_tables();
    if (tables_ == Tables::refused) return false;
    const std::size_t next = next_passing_over(groups_, index);
    if (next >= types().size() || types()[next] == Generated::AT_SIGN) return false;
    return angles_ahead_[next] >= 0 && !filler_may_fail_[next];
  }

  // The alternative of `decision` that reads filler, where another reads a method (0 if not).
  static std::size_t filler_beside_method(const antlr4::atn::ATN& atn, std::size_t decision) {
    if (alt_entering_rule(atn, decision, Generated::RuleFunction_declaration) == 0) return 0;
    return alt_entering_rule(atn, decision, Generated::RuleAnything);
  }

  std::size_t expression_;
  std::size_t member_;
  std::size_t expression_filler_;
  std::size_t member_filler_;
  std::size_t open_angle_;
  std::size_t close_angle_;
  bool class_is_filler_;  // the filler rule's one token may be `class`
  enum class Tables { unbuilt, built, refused };
  Tables tables_ = Tables::unbuilt;
  PassableGroups groups_;
  std::vector<long> angles_ahead_;
  std::vector<bool> filler_may_fail_;
  bool pass_over_bodies_ = true;
  bool answer_unclosed_ = true;
};

class JavaScanParser
    : public PredictingParser<generated::JavaMicroParser,
                              JavaMemberPredictions<generated::JavaMicroParser, kNoDecision>> {
 public:
  using PredictingParser::PredictingParser;
};

class JavaCohesionScanParser
    : public PredictingParser<generated::JavaCohesionParser,
                              JavaMemberPredictions<generated::JavaCohesionParser,
                                                    generated::JavaCohesionParser::RuleInside_class_expression>> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
