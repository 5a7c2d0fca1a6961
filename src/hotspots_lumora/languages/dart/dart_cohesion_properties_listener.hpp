#pragma once

// The functions and fields of a Dart file for the cohesion measure: class members with a body
// and top-level functions (tests are not counted), and the member variables a class declares
// (`static const a = 1, b = 2;`, `final int c, d;`, `var e;`). A repaired tree that lacks the
// name of a function or the list of a declaration throws std::runtime_error, which fails the
// file's cohesion.

#include <vector>

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class Dart2CohesionPropertiesListener : public generated::Dart2BaseListener {
 public:
  using Parser = generated::Dart2Parser;

  void enterClassMemberFunction(Parser::ClassMemberFunctionContext* ctx) override;
  void enterTopLevelFunctionDeclaration(Parser::TopLevelFunctionDeclarationContext* ctx) override;
  void enterDeclaration(Parser::DeclarationContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends through the file, its definitions and class bodies only.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  void addFields(Parser::InitializedIdentifierListContext* list);

  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
