#pragma once

// The parameter types of one Dart function, read from its signature: the text of every
// `finalConstVarOrType` (keyword included: `final int x` gives "finalint") and of every
// field-initialising parameter (`this.x`, `super.key`), "Function" for a parameter of a
// 'Function' type, without a trailing '?'. Untyped parameters give nothing; the typed
// parameters inside a function-typed return type or parameter count too.

#include <vector>

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class Dart2MethodArgumentsExtractor : public generated::Dart2BaseListener {
 public:
  using Parser = generated::Dart2Parser;

  void enterClassMemberFunction(Parser::ClassMemberFunctionContext* /*ctx*/) override { inside_function_ = true; }
  void exitClassMemberFunction(Parser::ClassMemberFunctionContext* /*ctx*/) override { inside_function_ = false; }
  void enterTopLevelFunctionDeclaration(Parser::TopLevelFunctionDeclarationContext* /*ctx*/) override {
    inside_function_ = true;
  }
  void exitTopLevelFunctionDeclaration(Parser::TopLevelFunctionDeclarationContext* /*ctx*/) override {
    inside_function_ = false;
  }
  void enterFieldFormalParameter(Parser::FieldFormalParameterContext* ctx) override;
  void enterFinalConstVarOrType(Parser::FinalConstVarOrTypeContext* ctx) override;
  void enterFunctionFormalParameter(Parser::FunctionFormalParameterContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: the signature is entered in full, the body (a run of tokens) not.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void record(antlr4::ParserRuleContext* ctx);

  bool inside_function_ = false;
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
