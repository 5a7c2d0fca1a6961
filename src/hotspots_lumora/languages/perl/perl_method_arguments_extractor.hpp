#pragma once

// The arguments of Perl functions, by their texts with the sigil: each parameter of a
// signature or prototype, each variable a list assignment from @_ unpacks, and each variable
// assigned from one element $_[N]. Each distinct text counts once, in the order first met;
// `shift` is not read. Perl declares no types, so the text stands as the type name; it is
// never primitive.

#include <algorithm>
#include <string>

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class PerlMethodArgumentsExtractor
    : public ArgumentExtractor<PerlMethodArgumentsExtractor, generated::PerlBaseListener, generated::PerlParser> {
  void record(antlr4::ParserRuleContext* ctx) {
    std::string text = node_text(ctx);
    const auto same = [&text](const ArgumentDescription& a) { return a.typeName() == text; };
    if (std::none_of(arguments_.begin(), arguments_.end(), same)) arguments_.emplace_back(std::move(text));
  }

 public:
  // Through declarations, their parameter lists and bodies; single tokens hold nothing.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_param, &PerlMethodArgumentsExtractor::record>,
      OnEnter<Parser::RuleOne_arg, &PerlMethodArgumentsExtractor::record>,
      Skips<Parser::RuleAnything, Parser::RuleGlobal_variable, Parser::RuleScoped_variable, Parser::RuleFunction_name>>;
};

}  // namespace hotspots_lumora::languages::arguments
