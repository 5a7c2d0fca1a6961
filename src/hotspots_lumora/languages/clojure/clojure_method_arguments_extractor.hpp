#pragma once

// The arguments of a Clojure function: the text of each argument of the first argument
// vector the walk meets (type hint, "&" and destructuring forms included, tokens run
// together), which is the function's own vector when it has one. Later vectors (of fn forms
// in the body, of further arities) add nothing. Clojure has no declared types the measure
// could call primitive.

#include <vector>

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class ClojureMethodArgumentsExtractor : public generated::ClojureNamedElementsBaseListener {
 public:
  using Parser = generated::ClojureNamedElementsParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  void enterArguments(Parser::ArgumentsContext* /*ctx*/) override { ++vectors_; }
  // The fields of a record are arguments too but no vector of their own: they are recorded
  // only after the first argument vector.
  void enterArgument(Parser::ArgumentContext* ctx) override {
    if (vectors_ == 1) arguments_.emplace_back(node_text(ctx));
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleArguments:
        enterArguments(static_cast<Parser::ArgumentsContext*>(ctx));
        return true;
      case Parser::RuleArgument:
        enterArgument(static_cast<Parser::ArgumentContext*>(ctx));
        return true;
      default:
        return !is_clojure_leaf_rule(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
  int vectors_ = 0;
};

}  // namespace hotspots_lumora::languages::arguments
