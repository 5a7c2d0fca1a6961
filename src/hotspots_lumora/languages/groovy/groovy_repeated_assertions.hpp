#pragma once

// The assertion groups of one Groovy test function: each run of `assert` lines becomes one
// group of one string per line, the line's text as lexed (no blanks or comments, the
// carriage return of a CR LF line end kept); a blank line inside a run is an empty string.

#include "GroovyConsecutiveAssertionsBaseListener.h"
#include "GroovyConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

class GroovyRepeatedAssertions : public generated::GroovyConsecutiveAssertionsBaseListener {
 public:
  using Parser = generated::GroovyConsecutiveAssertionsParser;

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
