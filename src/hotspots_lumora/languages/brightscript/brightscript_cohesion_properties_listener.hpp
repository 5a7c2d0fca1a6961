#pragma once

// The functions and fields of a BrightScript file, for its cohesion. Functions: the function
// scan's records. Fields: every member access through "m." in a body, by the member's name as
// written (m.count used twice is two fields named count; m.top is a field named top).

#include <vector>

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_function_listener.hpp"
#include "hotspots_lumora/languages/cohesion/field.hpp"

namespace hotspots_lumora::languages::cohesion {

class BrightScriptCohesionPropertiesListener : public generated::BrightScriptBaseListener {
 public:
  using Parser = generated::BrightScriptParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override {
    functions_.enterFunction_declaration(ctx);
  }
  void enterGlobal_anonymous_function(Parser::Global_anonymous_functionContext* ctx) override {
    functions_.enterGlobal_anonymous_function(ctx);
  }
  void enterSub_routine_declaration(Parser::Sub_routine_declarationContext* ctx) override {
    functions_.enterSub_routine_declaration(ctx);
  }
  // A member access without its name is left only by error recovery; the file then has no
  // cohesion rather than one missing a field.
  void enterMember_data(Parser::Member_dataContext* ctx) override;

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  // The walk by rule index: declarations stand in the file, classes and namespaces; member
  // accesses in function, sub and anonymous function bodies.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  BrightScriptFunctionListener functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
