#pragma once

// The functions and fields of a BrightScript file, for its cohesion. Functions: the function
// scan's records. Fields: every member access through "m." in a body, by the member's name as
// written (m.count used twice is two fields named count; m.top is a field named top).

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_function_listener.hpp"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class BrightScriptCohesionPropertiesListener
    : public CohesionListener<BrightScriptCohesionPropertiesListener, generated::BrightScriptBaseListener,
                              generated::BrightScriptParser, BrightScriptFunctionListener> {
  void read_function(Parser::Function_declarationContext* ctx) { functions_.read_function(ctx); }
  void read_anonymous(Parser::Global_anonymous_functionContext* ctx) { functions_.read_anonymous(ctx); }
  void read_sub(Parser::Sub_routine_declarationContext* ctx) { functions_.read_sub(ctx); }
  // A member access without its name is left only by error recovery; the file then has no
  // cohesion rather than one missing a field.
  void read_member(Parser::Member_dataContext* ctx);

  using Self = BrightScriptCohesionPropertiesListener;

 public:
  // Declarations stand in the file, classes and namespaces; member accesses in function, sub
  // and anonymous function bodies.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function, true>,
                          OnEnter<Parser::RuleGlobal_anonymous_function, &Self::read_anonymous, true>,
                          OnEnter<Parser::RuleSub_routine_declaration, &Self::read_sub, true>,
                          OnEnter<Parser::RuleMember_data, &Self::read_member>,
                          Enters<Parser::RuleSub_body, Parser::RuleSub_body_statement, Parser::RuleFunction_body,
                                 Parser::RuleFunction_body_statement, Parser::RuleAnonymous_function>,
                          BrightScriptDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
