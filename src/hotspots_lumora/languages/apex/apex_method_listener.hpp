#pragma once

// The function scan of Apex classes and triggers: methods, constructors, triggers and
// properties whose accessors have bodies, named as written (a leading '~' and the dots of a
// scoped name included), wherever the grammar finds a declaration: at the top level and in
// class bodies, nested classes too.

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The rules below which a walk by rule index can meet a declaration: the root, its
// expressions and class bodies hold them; a function body holds only statements.
using ApexDeclarationsBelow =
    EntersOnly<generated::ApexParser::RuleTranslationunit, generated::ApexParser::RuleExpression,
               generated::ApexParser::RuleClass_declaration>;

class ApexMethodListener
    : public FunctionListener<ApexMethodListener, generated::ApexBaseListener, generated::ApexParser> {
 public:
  // After a parse with no syntax error, the parameters of a function standing on lines of its
  // own are read from the tree and handed to the argument measure, which parses the same
  // grammar.
  void read(Parser::Function_declarationContext* ctx);

  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &ApexMethodListener::read>, ApexDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages
