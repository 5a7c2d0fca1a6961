#pragma once

// How much of a Ruby text the function scan's fast stage passes over, for the register's entry of
// passed bodies and the test of the fixture that shows them.

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "support/passed_runs.hpp"

namespace vx_test {

// How much of a text the scan's fast stage passes over: some method's body whole (the body's one
// child a passed run), else some lines of a body, else nothing.
inline std::string ruby_passed_in(const std::string& text) {
  namespace hl = hotspots_lumora::languages;
  using Passing = hl::ruby::RubyPassingScanParser;
  FastScan<hl::RubyScanLexer, Passing> scan(text, true, [](Passing& p) { return p.scanned_prog(); });
  if (scan.root == nullptr || passed_runs(scan.root) == 0) return "nothing";
  std::vector<antlr4::tree::ParseTree*> stack{scan.root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    const auto rule = static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex();
    if (rule == hl::generated::RubyMicroParser::RuleFunction_definition_body && node->children.size() == 1 &&
        passed_runs(node) == 1) {
      return "a whole body";
    }
    for (auto* child : node->children) stack.push_back(child);
  }
  return "lines";
}

}  // namespace vx_test
