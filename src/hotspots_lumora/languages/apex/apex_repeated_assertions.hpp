#pragma once

// The assertion groups of one Apex test function: each run of consecutive "System.assert" or
// "assert" statements becomes one group, the block's text without whitespace or comments cut
// at every ";".

#include "ApexConsecutiveAssertionsBaseListener.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class ApexRepeatedAssertions : public generated::ApexConsecutiveAssertionsBaseListener {
 public:
  using Parser = generated::ApexConsecutiveAssertionsParser;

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
