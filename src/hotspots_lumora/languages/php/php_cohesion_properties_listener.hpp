#pragma once

// The functions and fields of a PHP file, for its cohesion. Methods of named classes
// ("Repo.save") and function declarations (named as written) are functions, and so is all
// code outside functions and classes, as one more function "<global>" at the end of the list.
// Untyped properties with an access modifier and variables assigned at the top level are
// fields, their "$" signs escaped ("\$items") so that a field is a pattern for its own name.

#include <string>
#include <vector>

#include "PHPBaseListener.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages::cohesion {

class PHPCohesionPropertiesListener : public generated::PHPBaseListener {
 public:
  using Parser = generated::PHPParser;

  void enterClass_block(Parser::Class_blockContext* ctx) override;
  void exitClass_block(Parser::Class_blockContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterMember_function(Parser::Member_functionContext* ctx) override;
  void enterVariable_field(Parser::Variable_fieldContext* ctx) override;
  void enterGlobal_anything(Parser::Global_anythingContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  // A new list on every call: the functions found, then the global function, whose body is
  // the texts of the code outside functions and classes joined with single blanks.
  std::vector<FunctionDefinition> getFunctions() const;

  // The walk by rule index: descends only where functions, classes, fields and top-level
  // tokens can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  std::vector<std::string> global_code_;
};

// "$" written "\$" throughout: $count is the field \$count, $$x is \$\$x.
std::string php_escaped_field_name(std::string_view variable);

}  // namespace hotspots_lumora::languages::cohesion
