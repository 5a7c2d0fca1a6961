#pragma once

// The arguments of Elixir functions: the pattern text of every parameter of a parenthesised
// list, default value included ("b = 1" reads b=1). Elixir has no declared types, so the
// pattern stands as the type name; it is never primitive. A head without parentheses, or one
// whose list the grammar cannot read, has no arguments.

#include <vector>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class ElixirMethodArgumentsExtractor : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  void enterArgument(Parser::ArgumentContext* ctx) override { arguments_.emplace_back(node_text(ctx)); }

  // The walk by rule index: parameter lists stand in function heads at the top level.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleTranslationunit:
      case Parser::RuleExpression:
      case Parser::RuleFunction:
      case Parser::RuleFunction_arguments:
      case Parser::RuleArgument_list:
        return true;
      case Parser::RuleArgument:
        enterArgument(static_cast<Parser::ArgumentContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
