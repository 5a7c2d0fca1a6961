#pragma once

// The functions and fields of a Scala file, for its cohesion: every method and test by its bare
// name (no class or group qualification), and as fields the `val`/`var` members outside function
// bodies and the parameters of a class, object or trait header followed by its body.

#include <vector>

#include "ScalaBaseListener.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class ScalaCohesionPropertiesListener : public generated::ScalaBaseListener {
 public:
  using Parser = generated::ScalaParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterBdd_scenario(Parser::Bdd_scenarioContext* ctx) override;
  void enterPlain_test(Parser::Plain_testContext* ctx) override;
  void enterScala_test_spec(Parser::Scala_test_specContext* ctx) override;
  void enterMember_variable_name(Parser::Member_variable_nameContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }
  // The line each field is named on, in the order of getFields().
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  // The walk by rule index: descends through scopes, groups, members and constructor lists.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  void addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, Parser::Function_bodyContext* body);

  std::vector<Field> fields_;
  std::vector<int> field_lines_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
