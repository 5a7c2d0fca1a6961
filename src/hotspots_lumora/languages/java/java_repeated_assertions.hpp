#pragma once

// The assertion groups of one Java test function: each run of consecutive assertion
// statements becomes one group, the block's text without whitespace cut at every ";".

#include "JavaConsecutiveAssertionsBaseListener.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class JavaRepeatedAssertions : public generated::JavaConsecutiveAssertionsBaseListener {
 public:
  using Parser = generated::JavaConsecutiveAssertionsParser;

  void enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) override;

  // The groups in source order; the caller reads them once, after the walk.
  AssertionGroups& assertionGroups() { return groups_; }

  // The walk by rule index (enter_assertion_rule).
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext*) {}

 private:
  AssertionGroups groups_;
};

}  // namespace hotspots_lumora::languages
