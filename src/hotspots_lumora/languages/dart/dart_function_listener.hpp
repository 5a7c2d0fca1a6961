#pragma once

// The functions of a Dart file: class and mixin members with a body (named within their
// class), top-level functions under their bare name, and the test, setUp and tearDown blocks
// of the test framework, named within the open class and test groups. A top-level function
// that holds tests is replaced by them, so a test file lists its tests and no `main`.

#include <cstddef>
#include <string>
#include <vector>

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class Dart2FunctionListener : public generated::Dart2BaseListener {
 public:
  using Parser = generated::Dart2Parser;

  void enterClassDefinition(Parser::ClassDefinitionContext* ctx) override;
  void exitClassDefinition(Parser::ClassDefinitionContext* ctx) override;
  void enterClassMemberFunction(Parser::ClassMemberFunctionContext* ctx) override;
  void enterTopLevelFunctionDeclaration(Parser::TopLevelFunctionDeclarationContext* ctx) override;
  void exitTopLevelFunctionDeclaration(Parser::TopLevelFunctionDeclarationContext* ctx) override;
  void enterTest_group(Parser::Test_groupContext* ctx) override;
  void exitTest_group(Parser::Test_groupContext* ctx) override;
  void enterUnit_test(Parser::Unit_testContext* ctx) override;
  void enterUnit_test_setup(Parser::Unit_test_setupContext* ctx) override;
  void enterUnit_test_teardown(Parser::Unit_test_teardownContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // A parse without syntax errors hands each function that stands on its own lines the
  // arguments its signature gives, as the argument measure would read them from those lines.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: skips the nodes that hold no function (single tokens, names,
  // types, directives), descends everywhere else.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void recordUnitTestPart(const std::string& name, Parser::Function_block_bodyContext* body,
                          antlr4::ParserRuleContext* node);

  void keepArguments(antlr4::ParserRuleContext* function);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter scopes_{"."};
  bool contains_tests_ = false;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
