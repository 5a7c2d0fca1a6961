#pragma once

// The parameters of Ruby methods: Ruby parameters carry no type, so every named parameter
// (plain, with a default, keyword, *rest, **opts, &blk) stands as "dynamic", and an
// anonymous *, ** or & and the forwarding ... as "dynamic_placeholder"; a destructuring
// parameter ((a, b)) is one "dynamic". Every parameter list of the parsed text counts, in
// source order.

#include "RubyMicroBaseListener.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/front_end/rule_children.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class RubyMethodArgumentsExtractor
    : public ArgumentExtractor<RubyMethodArgumentsExtractor, generated::RubyMicroBaseListener,
                               generated::RubyMicroParser> {
  void read_named(antlr4::ParserRuleContext* /*ctx*/) { arguments_.emplace_back("dynamic"); }
  void read_placeholder(antlr4::ParserRuleContext* /*ctx*/) { arguments_.emplace_back("dynamic_placeholder"); }
  void read_collector(antlr4::ParserRuleContext* ctx) {
    if (rule_child<antlr4::ParserRuleContext>(ctx, Parser::RuleFunction_argument_name) == nullptr) {
      read_placeholder(ctx);
    }
  }

  using Self = RubyMethodArgumentsExtractor;

 public:
  // A destructuring parameter takes one argument, however many names it binds; single tokens
  // and one-line statements hold no parameter list.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_argument_name, &Self::read_named>,
                 OnEnter<Parser::RuleKeyword_key_name, &Self::read_named>,
                 OnEnter<Parser::RuleVar_args, &Self::read_collector, true>,
                 OnEnter<Parser::RuleCollected_keyword_args, &Self::read_collector, true>,
                 OnEnter<Parser::RuleBlock_args, &Self::read_collector, true>,
                 OnEnter<Parser::RuleForwarding_args, &Self::read_placeholder>,
                 OnEnter<Parser::RuleDestructured_param, &Self::read_named>,
                 Skips<Parser::RuleAnything, Parser::RuleCrlf, Parser::RuleFunction_name,
                       Parser::RuleFunction_definition_param_default_val, Parser::RuleUnless_single_line_statement,
                       Parser::RuleIf_single_line_statement, Parser::RuleWhile_single_line_statement>>;
};

}  // namespace hotspots_lumora::languages::arguments
