#pragma once

// The functions and fields of a Kotlin file, for its cohesion. Block-bodied functions and
// functions whose body is a `when` are functions; properties and expression-bodied
// functions are fields that the functions may use.

#include <string>
#include <vector>

#include "KotlinBaseListener.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class KotlinCohesionPropertiesListener : public generated::KotlinBaseListener {
 public:
  using Parser = generated::KotlinParser;

  // A tree that error recovery left without a part this grammar always builds (the body of
  // a function, the name or body of a `when` function) throws std::runtime_error: the
  // file's cohesion then fails instead of being measured on a guess.
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void exitFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterGuarded_function_expression(Parser::Guarded_function_expressionContext* ctx) override;
  void exitGuarded_function_expression(Parser::Guarded_function_expressionContext* ctx) override;
  void enterFunction_expression(Parser::Function_expressionContext* ctx) override;
  void enterProperty_name(Parser::Property_nameContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }
  // The line each field is named on, in the order of getFields().
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  // The walk by rule index: descends only where declarations and property names can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void record(antlr4::ParserRuleContext* ctx, std::string name, Parser::Full_bodyContext* body);
  void close_function();

  std::vector<std::string> open_functions_;
  std::vector<Field> fields_;
  std::vector<int> field_lines_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
