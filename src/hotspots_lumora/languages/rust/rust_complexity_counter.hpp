#pragma once

// The decisions of one Rust text: one per `cc_introducing_construct` node of the
// `cyclomatic_complexity` tree (if, match, the loops, a let with an else, '&&', '||'); the
// look-alikes the grammar claims first (`for<'a>`, an `impl Trait for` header, a double
// borrow, a closure without parameters) add nothing. The 1 every function has of its own is
// added by the caller.

#include "RustBaseListener.h"
#include "RustParser.h"

namespace hotspots_lumora::languages {

class RustComplexityCounter : public generated::RustBaseListener {
 public:
  using Parser = generated::RustParser;

  void enterCc_introducing_construct(Parser::Cc_introducing_constructContext* /*ctx*/) override { ++count_; }

  int complexityValue() const { return count_; }

  // The walk by rule index: the scan is flat, so only the top two levels are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleCyclomatic_complexity:
      case Parser::RuleCc_expression:
        return true;
      case Parser::RuleCc_introducing_construct:
        enterCc_introducing_construct(static_cast<Parser::Cc_introducing_constructContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int count_ = 0;
};

}  // namespace hotspots_lumora::languages
