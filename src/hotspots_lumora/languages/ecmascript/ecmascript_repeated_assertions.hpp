#pragma once

// The assertion groups of one JavaScript or TypeScript test function: each run of
// consecutive assertion statements becomes one group, each statement's text without
// whitespace, further cut at every ";".

#include "EcmaScriptConsecutiveAssertionsBaseListener.h"
#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class EcmaScriptRepeatedAssertions : public generated::EcmaScriptConsecutiveAssertionsBaseListener {
 public:
  using Parser = generated::EcmaScriptConsecutiveAssertionsParser;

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
