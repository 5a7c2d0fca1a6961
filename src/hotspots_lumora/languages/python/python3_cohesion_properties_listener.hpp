#pragma once

// The functions and fields of a Python file, for its cohesion: every function not inside
// another recorded one, except dunder methods; the fields are the names assigned as "self.x ="
// in any __init__ (which is itself not a function of the module).
//
// Both Python grammars give that reading: the full one of the measures, and the function
// scan's, whose tree the scan walks anyway (python_shared_parse.hpp), so that a file is
// parsed once for both.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Python3BaseListener.h"
#include "Python3MicroParser.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

// The names "self.<word>" that `text` assigns, as the pattern (self\.\w+)\s*= finds them from
// left to right. A comparison "self.x == y" counts as an assignment: the pattern sees the
// first "=".
void add_self_assignments(std::string_view text, std::set<std::string>& names);

// The reading itself, fed each definition as either tree holds it.
class PythonCohesionCollector {
 public:
  // Whether a recorded function is open: definitions inside it are only watched for their end.
  bool inside_function() const { return !open_functions_.empty(); }
  // A definition outside every recorded function; `suite_text` is its body's tokens' text.
  void enter_outer_definition(const antlr4::ParserRuleContext* ctx, std::string name, const std::string& suite_text);
  void exit_definition(std::string_view name);
  // A definition outside every recorded function that is recorded (neither __init__ nor
  // another dunder), with its body as the reading keeps it.
  void enter_outer_function(const antlr4::ParserRuleContext* ctx, std::string name, std::string body);

  // A new list on every call, one field per name, in no particular order.
  std::vector<Field> getFields() const;
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

 private:
  std::vector<std::string> open_functions_;
  std::set<std::string> instance_members_;
  std::vector<FunctionDefinition> functions_;
};

class Python3CohesionPropertiesListener : public generated::Python3BaseListener, public PythonCohesionCollector {
 public:
  using Parser = generated::Python3Parser;

  void enterFuncdef(Parser::FuncdefContext* ctx) override;
  void exitFuncdef(Parser::FuncdefContext* ctx) override;

  // The walk by rule index: simple statements and expressions hold no definitions.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);
};

// The same reading over the function scan's tree. Its lexer keeps the words the full one
// hides (await, and async before for or with), so a body's text leaves them out: the text
// is the one the full grammar gives.
class Python3MicroCohesionListener : public PythonCohesionCollector {
 public:
  using Parser = generated::Python3MicroParser;

  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);
};

}  // namespace hotspots_lumora::languages::cohesion
