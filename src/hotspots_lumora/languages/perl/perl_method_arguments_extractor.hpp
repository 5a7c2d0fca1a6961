#pragma once

// The arguments of Perl functions, by their texts with the sigil: each parameter of a
// signature or prototype, each variable a list assignment from @_ unpacks, and each variable
// assigned from one element $_[N]. Each distinct text counts once, in the order first met;
// `shift` is not read. Perl declares no types, so the text stands as the type name; it is
// never primitive.

#include <algorithm>
#include <string>
#include <vector>

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class PerlMethodArgumentsExtractor : public generated::PerlBaseListener {
 public:
  using Parser = generated::PerlParser;

  void enterFunction_param(Parser::Function_paramContext* ctx) override { record(node_text(ctx)); }
  void enterOne_arg(Parser::One_argContext* ctx) override { record(node_text(ctx)); }

  std::vector<ArgumentDescription> arguments() const {
    std::vector<ArgumentDescription> out;
    out.reserve(texts_.size());
    for (const auto& text : texts_) out.emplace_back(text);
    return out;
  }

  // The walk by rule index: through declarations, their parameter lists and bodies; single
  // tokens hold nothing.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_param:
        enterFunction_param(static_cast<Parser::Function_paramContext*>(ctx));
        return false;
      case Parser::RuleOne_arg:
        enterOne_arg(static_cast<Parser::One_argContext*>(ctx));
        return false;
      case Parser::RuleAnything:
      case Parser::RuleGlobal_variable:
      case Parser::RuleScoped_variable:
      case Parser::RuleFunction_name:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  void record(std::string text) {
    if (std::find(texts_.begin(), texts_.end(), text) == texts_.end()) texts_.push_back(std::move(text));
  }

  std::vector<std::string> texts_;
};

}  // namespace hotspots_lumora::languages::arguments
