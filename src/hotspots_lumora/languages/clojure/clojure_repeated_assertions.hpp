#pragma once

// The assertion groups of one Clojure test function: each run of (is ...) forms with nothing
// between them is one group, one string per form, its text without whitespace. Runs are found
// at any depth of the body.

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class ClojureRepeatedAssertions : public generated::ClojureNamedElementsBaseListener {
 public:
  using Parser = generated::ClojureNamedElementsParser;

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
