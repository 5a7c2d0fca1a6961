#pragma once

// The assertion groups of one Scala test function: each run of consecutive assertion
// statements becomes one group of one string per statement, its text without whitespace.

#include "ScalaConsecutiveAssertionsBaseListener.h"
#include "ScalaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class ScalaRepeatedAssertions : public generated::ScalaConsecutiveAssertionsBaseListener {
 public:
  using Parser = generated::ScalaConsecutiveAssertionsParser;

  void enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) override;

  // The groups in source order; the caller reads them once, after the walk.
  AssertionGroups& assertionGroups() { return groups_; }

  // The walk by rule index (enter_assertion_rule).
  bool enter_rule(antlr4::ParserRuleContext* ctx) { return enter_assertion_rule<Parser>(*this, ctx); }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  AssertionGroups groups_;
};

}  // namespace hotspots_lumora::languages
