#pragma once

// The Java scan and cohesion parsers as the measures run them: the generated parsers, with
// the decisions that the next token settles answered from the grammar's next-token sets, and
// their choice at each declaration predicted by the engine over a text whose bodies are
// passed over.
//
// At a member, a method and its tokens read one by one followed by a block both take the body
// to its closing brace (as do a class and its tokens read one by one in the cohesion grammar,
// where `class` is filler too), so the engine looked through every body before the readings
// met: most of a file's tokens, once for every member. Every reading that can stand at a `{`
// after a `)` takes any inside whose braces pair (a body's or block's tokens, an anonymous
// class's or a record's members), save one: a `class` among members must begin a class
// declaration. So in a text whose parentheses and braces all nest, from such a `{` on the
// engine reads the text as if its `}` came next, unless `class` stands inside. Every other
// decision, and the full-context stage, stay the engine's, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/bodies_after_parens.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"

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
        member_(MemberRule == kNoDecision ? kNoDecision : decision_of(atn, MemberRule)) {
    answer_first_token_decisions();
  }

  // Off, the engine predicts every member reading every body through.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override {
    return mark_bodies_after_parens(
        types, {Generated::LeftParen, Generated::RightParen, Generated::LeftBrace, Generated::RightBrace}, groups_,
        [](std::size_t type) { return type == Generated::CLASS; }, [](std::size_t, std::size_t, std::size_t, std::size_t) {});
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override {
    if (!pass_over_bodies_ || (decision != expression_ && decision != member_) ||
        getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
      return 0;
    }
    return predict_passing_over(index, decision, outer_context, groups_);
  }

  std::size_t expression_;
  std::size_t member_;
  PassableGroups groups_;
  bool pass_over_bodies_ = true;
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
