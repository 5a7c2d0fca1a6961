#pragma once

// The functions and fields of an Apex class file, for its cohesion. Functions are the
// function scan's records, constructors left out: a function named as the class most
// recently entered (that name stays after a nested class ends, until the next class). Fields
// are member variables, a name directly followed by ';' or '='.

#include <string>
#include <vector>

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_method_listener.hpp"
#include "hotspots_lumora/languages/cohesion/field.hpp"

namespace hotspots_lumora::languages::cohesion {

class ApexCohesionPropertiesListener : public generated::ApexBaseListener {
 public:
  using Parser = generated::ApexParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterVariable_field(Parser::Variable_fieldContext* ctx) override;

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  // The walk by rule index: descends only where classes and their members can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::string current_class_;
  std::vector<Field> fields_;
  ApexMethodListener functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
