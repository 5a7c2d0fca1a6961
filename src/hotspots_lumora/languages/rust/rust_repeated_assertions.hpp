#pragma once

// The assertion groups of one Rust test function: each run of `assert!`, `assert_eq!` and
// `assert_ne!` statements with nothing between them becomes one group, the run's text
// without whitespace cut at every ";" (so assertions written without ";" between them share
// one string).

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class RustRepeatedAssertions : public generated::RustBaseListener {
 public:
  using Parser = generated::RustParser;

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
