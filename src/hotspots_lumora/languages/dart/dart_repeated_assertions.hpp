#pragma once

// The assertion groups of one Dart test function: each run of `assert(...)` and
// `expect(...);` statements with nothing between them becomes one group, one string per
// statement without whitespace.

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class Dart2RepeatedAssertions : public generated::Dart2BaseListener {
 public:
  using Parser = generated::Dart2Parser;

  void enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) override;

  // The groups in source order; the caller reads them once, after the walk.
  AssertionGroups& assertionGroups() { return groups_; }

  // The walk by rule index: runs stand only directly under the start rule's items.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  AssertionGroups groups_;
};

}  // namespace hotspots_lumora::languages
