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
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class Dart2FunctionListener
    : public FunctionListener<Dart2FunctionListener, generated::Dart2BaseListener, generated::Dart2Parser> {
  void read_member(Parser::ClassMemberFunctionContext* ctx);
  void enter_top_level(Parser::TopLevelFunctionDeclarationContext* /*ctx*/) { contains_tests_ = false; }
  void exit_top_level(Parser::TopLevelFunctionDeclarationContext* ctx);
  void read_test(Parser::Unit_testContext* ctx);
  void read_setup(Parser::Unit_test_setupContext* ctx);
  void read_teardown(Parser::Unit_test_teardownContext* ctx);
  void recordUnitTestPart(const std::string& name, Parser::Function_block_bodyContext* body,
                          antlr4::ParserRuleContext* node);
  // A parse without syntax errors hands each function that stands on its own lines the
  // arguments its signature gives, as the argument measure would read them from those lines.
  void keepArguments(antlr4::ParserRuleContext* function);

  ScopeContexter scopes_{"."};
  bool contains_tests_ = false;

  using Self = Dart2FunctionListener;

 public:
  // The walk skips the nodes that hold no function (single tokens, names, types, directives)
  // and descends everywhere else. A class declared as `class B = A with M;` has no identifier
  // of its own and opens no scope; a group name is one token, and a string literal keeps its
  // quotes in the scope.
  using Walk = RuleSwitch<
      NamedScope<Parser::RuleClassDefinition, &Parser::ClassDefinitionContext::identifier, &Self::scopes_>,
      OnEnter<Parser::RuleClassMemberFunction, &Self::read_member, true>,
      Around<Parser::RuleTopLevelFunctionDeclaration, &Self::enter_top_level, &Self::exit_top_level>,
      NamedScope<Parser::RuleTest_group, &Parser::Test_groupContext::group_name, &Self::scopes_>,
      OnEnter<Parser::RuleUnit_test, &Self::read_test, true>,
      OnEnter<Parser::RuleUnit_test_setup, &Self::read_setup, true>,
      OnEnter<Parser::RuleUnit_test_teardown, &Self::read_teardown, true>,
      Skips<Parser::RuleAnything_inside_function, Parser::RuleIdentifier, Parser::RuleQualified, Parser::RuleDtype,
            Parser::RuleStringLiteral, Parser::RuleGroup_name, Parser::RuleUnit_test_name, Parser::RuleTimeout_spec,
            Parser::RuleScriptTag, Parser::RuleLibraryName, Parser::RuleImportOrExport, Parser::RulePartDirective,
            Parser::RulePartHeader, Parser::RuleEnumType>>;
};

}  // namespace hotspots_lumora::languages
