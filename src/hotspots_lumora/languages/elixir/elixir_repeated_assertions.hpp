#pragma once

// The assertion groups of one Elixir test body: each run of consecutive assertions (assert or
// an assert_ name, to the end of its line or from "->" on to its "end") becomes one group of
// one string per statement, its text without whitespace.

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

class ElixirRepeatedAssertions : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  void enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) override {
    std::vector<std::string> statements;
    for (auto* statement : ctx->assertion_statement()) statements.push_back(node_text(statement));
    groups_.push_back(statement_form_group(statements));
  }

  // The groups in source order; the caller reads them once, after the walk.
  AssertionGroups& assertionGroups() { return groups_; }

  // Blocks stand only directly under the entry's expressions.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleAssertion_entry:
      case Parser::RuleAssert_expression:
        return true;
      case Parser::RuleAssertion_blocks:
        enterAssertion_blocks(static_cast<Parser::Assertion_blocksContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  AssertionGroups groups_;
};

}  // namespace hotspots_lumora::languages
