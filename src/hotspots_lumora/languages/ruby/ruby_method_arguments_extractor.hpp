#pragma once

// The parameters of Ruby methods: Ruby parameters carry no type, so every named parameter
// (plain, with a default, keyword, *rest, **opts, &blk) stands as "dynamic", and an
// anonymous *, ** or & and the forwarding ... as "dynamic_placeholder"; a destructuring
// parameter ((a, b)) is one "dynamic". Every parameter list of the parsed text counts, in
// source order.

#include <vector>

#include "RubyMicroBaseListener.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class RubyMethodArgumentsExtractor : public generated::RubyMicroBaseListener {
 public:
  using Parser = generated::RubyMicroParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: single tokens and one-line statements hold no parameter list.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_argument_name:
      case Parser::RuleKeyword_key_name:
        arguments_.emplace_back("dynamic");
        return false;
      case Parser::RuleVar_args:
      case Parser::RuleCollected_keyword_args:
      case Parser::RuleBlock_args:
        if (!has_name(ctx)) arguments_.emplace_back("dynamic_placeholder");
        return true;
      case Parser::RuleForwarding_args:
        arguments_.emplace_back("dynamic_placeholder");
        return false;
      // a destructuring parameter takes one argument, however many names it binds
      case Parser::RuleDestructured_param:
        arguments_.emplace_back("dynamic");
        return false;
      case Parser::RuleAnything:
      case Parser::RuleCrlf:
      case Parser::RuleFunction_name:
      case Parser::RuleFunction_definition_param_default_val:
      case Parser::RuleUnless_single_line_statement:
      case Parser::RuleIf_single_line_statement:
      case Parser::RuleWhile_single_line_statement:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext*) {}

 private:
  static bool has_name(antlr4::ParserRuleContext* ctx) {
    for (auto* child : ctx->children) {
      auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(child);
      if (rule != nullptr && rule->getRuleIndex() == Parser::RuleFunction_argument_name) return true;
    }
    return false;
  }

  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
