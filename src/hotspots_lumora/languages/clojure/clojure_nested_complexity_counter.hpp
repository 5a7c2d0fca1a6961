#pragma once

// The nesting of Clojure code: every form led by a complexity word other than `and` and `or`
// is one level (recur and throw included). An `and` or `or` form is one branch of a complex
// conditional when it stands anywhere inside the first argument (the condition) of some
// complexity form; elsewhere it counts nothing. Comment forms are passed over whole.

#include <vector>

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class ClojureNestedComplexityCounter : public generated::ClojureNamedElementsBaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::ClojureNamedElementsParser;

  void enterComment_form(Parser::Comment_formContext* /*ctx*/) override { ++comment_depth_; }
  void exitComment_form(Parser::Comment_formContext* /*ctx*/) override { --comment_depth_; }
  void enterCondition_form(Parser::Condition_formContext* /*ctx*/) override {
    if (!inside_comment()) ++condition_depth_;
  }
  void exitCondition_form(Parser::Condition_formContext* /*ctx*/) override {
    if (!inside_comment()) --condition_depth_;
  }
  void enterComplexity_inducing_form(Parser::Complexity_inducing_formContext* ctx) override;
  void exitComplexity_inducing_form(Parser::Complexity_inducing_formContext* ctx) override;

  // Nothing inside a comment form counts, so the walk does not go below one.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  bool inside_comment() const { return comment_depth_ >= 1; }

  int comment_depth_ = 0;
  int condition_depth_ = 0;
};

}  // namespace hotspots_lumora::languages
