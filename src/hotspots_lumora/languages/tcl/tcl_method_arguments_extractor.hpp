#pragma once

// The arguments of Tcl procedures, methods and constructors: each parameter name as written
// (a defaulted parameter by its name alone). Tcl declares no types, so the name stands as the
// type name; it is never primitive.

#include <string>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class TclMethodArgumentsExtractor
    : public ArgumentExtractor<TclMethodArgumentsExtractor, generated::TclBaseListener, generated::TclParser> {
  void read(Parser::Function_param_nameContext* ctx) {
    std::string name = node_text(ctx);
    // A quoted name is the name without its quotes.
    if (ctx->STRING() != nullptr && name.size() >= 2) name = name.substr(1, name.size() - 2);
    arguments_.emplace_back(name);
  }

 public:
  // Parameters stand in the argument lists of declarations, which stand where declarations
  // may; bodies, comments and single tokens hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_param_name, &TclMethodArgumentsExtractor::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_declaration,
                                     Parser::RuleGlobal_block, Parser::RuleProcedure, Parser::RuleMethod,
                                     Parser::RuleMethod_args, Parser::RuleConstructor, Parser::RuleProc_args,
                                     Parser::RuleFunction_param, Parser::RuleFunction_param_with_default_value>>;
};

}  // namespace hotspots_lumora::languages::arguments
