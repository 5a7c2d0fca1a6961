#pragma once

// The decisions of one Clojure text: one per form led by a complexity word (if, when, cond,
// loop, and, or ...), except inside comment forms, however deep.

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"

namespace hotspots_lumora::languages {

class ClojureComplexityCounter : public generated::ClojureNamedElementsBaseListener {
 public:
  using Parser = generated::ClojureNamedElementsParser;

  void enterComment_form(Parser::Comment_formContext* /*ctx*/) override { ++comment_depth_; }
  void exitComment_form(Parser::Comment_formContext* /*ctx*/) override { --comment_depth_; }
  void enterComplexity_inducing_form(Parser::Complexity_inducing_formContext* /*ctx*/) override {
    if (comment_depth_ < 1) ++decisions_;
  }

  int complexityValue() const { return decisions_; }

  // Nothing inside a comment form counts, so the walk does not go below one.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComment_form: return false;
      case Parser::RuleComplexity_inducing_form:
        enterComplexity_inducing_form(static_cast<Parser::Complexity_inducing_formContext*>(ctx));
        return true;
      default: return !is_clojure_leaf_rule(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int decisions_ = 0;
  int comment_depth_ = 0;
};

}  // namespace hotspots_lumora::languages
