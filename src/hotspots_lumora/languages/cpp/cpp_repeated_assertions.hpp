#pragma once

// The assertion groups of one C or C++ test function: each run of consecutive assertion
// statements becomes one group, its text without whitespace cut at every ";".

#include "CppConsecutiveAssertionsBaseListener.h"
#include "CppConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class CppRepeatedAssertions : public generated::CppConsecutiveAssertionsBaseListener {
 public:
  using Parser = generated::CppConsecutiveAssertionsParser;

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
