#pragma once

// The functions and fields of a Python file, for its cohesion: every function not inside
// another recorded one, except dunder methods; the fields are the names assigned as "self.x ="
// in any __init__ (which is itself not a function of the module).

#include <set>
#include <string>
#include <vector>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

// The names "self.<word>" that `text` assigns, as the pattern (self\.\w+)\s*= finds them from
// left to right. A comparison "self.x == y" counts as an assignment: the pattern sees the
// first "=".
void add_self_assignments(std::string_view text, std::set<std::string>& names);

class Python3CohesionPropertiesListener : public generated::Python3BaseListener {
 public:
  using Parser = generated::Python3Parser;

  void enterFuncdef(Parser::FuncdefContext* ctx) override;
  void exitFuncdef(Parser::FuncdefContext* ctx) override;

  // A new list on every call, one field per name, in no particular order.
  std::vector<Field> getFields() const;
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: simple statements and expressions hold no definitions.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<std::string> open_functions_;
  std::set<std::string> instance_members_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
