#pragma once

// The walks of the Dart trees: the function scan's listener, the argument extractor, the
// cohesion listener and the nesting counter.

#include <cstddef>
#include <string>

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

// The functions of a Dart file: class and mixin members with a body (named within their
// class), top-level functions under their bare name, and the test, setUp and tearDown blocks
// of the test framework, named within the open class and test groups. A top-level function
// that holds tests is replaced by them, so a test file lists its tests and no `main`.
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

// The parameter types of one Dart function, read from its signature: the text of every
// `finalConstVarOrType` (keyword included: `final int x` gives "finalint") and of every
// field-initialising parameter (`this.x`, `super.key`), "Function" for a parameter of a
// 'Function' type, without a trailing '?', and "dynamic" for an untyped parameter of the
// function's own lists ('add(a, b)', '[a]', '{a}'); the typed parameters inside a function-typed
// return type or parameter count too.
namespace hotspots_lumora::languages::arguments {

class Dart2MethodArgumentsExtractor
    : public ArgumentExtractor<Dart2MethodArgumentsExtractor, generated::Dart2BaseListener, generated::Dart2Parser> {
  void enter_function(antlr4::ParserRuleContext* /*ctx*/) { inside_function_ = true; }
  void exit_function(antlr4::ParserRuleContext* /*ctx*/) { inside_function_ = false; }
  void record(antlr4::ParserRuleContext* ctx);
  void read_function_typed(Parser::FunctionFormalParameterContext* ctx);
  void read_untyped(Parser::SimpleFormalParameterContext* ctx);

  bool inside_function_ = false;

  using Self = Dart2MethodArgumentsExtractor;
  template <std::size_t Rule>
  using Function = Around<Rule, &Self::enter_function, &Self::exit_function>;

 public:
  // The signature is entered in full, the body (a run of tokens) not.
  using Walk = RuleSwitch<Function<Parser::RuleClassMemberFunction>, Function<Parser::RuleTopLevelFunctionDeclaration>,
                          OnEnter<Parser::RuleFieldFormalParameter, &Self::record, true>,
                          OnEnter<Parser::RuleFinalConstVarOrType, &Self::record, true>,
                          OnEnter<Parser::RuleFunctionFormalParameter, &Self::read_function_typed, true>,
                          OnEnter<Parser::RuleSimpleFormalParameter, &Self::read_untyped, true>,
                          Skips<Parser::RuleFunctionBody, Parser::RuleIdentifier>>;
};

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of a Dart file for the cohesion measure: class members with a body
// and top-level functions (tests are not counted), and the member variables a class declares
// (`static const a = 1, b = 2;`, `final int c, d;`, `var e;`). A repaired tree that lacks the
// name of a function or the list of a declaration throws std::runtime_error, which fails the
// file's cohesion.
namespace hotspots_lumora::languages::cohesion {

class Dart2CohesionPropertiesListener
    : public CohesionListener<Dart2CohesionPropertiesListener, generated::Dart2BaseListener, generated::Dart2Parser> {
  void read_member(Parser::ClassMemberFunctionContext* ctx);
  void read_top_level(Parser::TopLevelFunctionDeclarationContext* ctx);
  void read_declaration(Parser::DeclarationContext* ctx);
  void addFields(Parser::InitializedIdentifierListContext* list);

  using Self = Dart2CohesionPropertiesListener;

 public:
  // The walk descends through the file, its definitions and class bodies only.
  using Walk = RuleSwitch<OnEnter<Parser::RuleClassMemberFunction, &Self::read_member>,
                          OnEnter<Parser::RuleTopLevelFunctionDeclaration, &Self::read_top_level>,
                          OnEnter<Parser::RuleDeclaration, &Self::read_declaration>,
                          EntersOnly<Parser::RuleCompilationUnit, Parser::RuleLibraryDefinition,
                                     Parser::RulePartDeclaration, Parser::RuleTopLevelDefinition,
                                     Parser::RuleClassDefinition, Parser::RuleClassMemberDefinition>>;
};

}  // namespace hotspots_lumora::languages::cohesion

// The nesting of Dart code, from the `nested_complexity_entry` tree: every `nested_complexity`
// (if, else, for, while, do, switch, each with its body) is a construct entered and left, every
// `conditional_operator` (a '&&' or '||' of such a construct's condition) a counted operator.
// An `else` is a construct beside its `if`; the block after `else if (...)` is a free block.
namespace hotspots_lumora::languages {

class Dart2NestedComplexityCounter
    : public NestingTable<Dart2NestedComplexityCounter, generated::Dart2BaseListener, generated::Dart2Parser> {
 public:
  // The walk descends through constructs, their conditions and bodies and the free blocks;
  // single tokens hold nothing counted.
  using Walk = RuleSwitch<
      Nests<Parser::RuleNested_complexity>, CountsOperators<Parser::RuleConditional_operator>,
      EntersOnly<Parser::RuleNested_complexity_entry, Parser::RuleNested_complexity_expression,
                 Parser::RuleNested_complexity_block_expression, Parser::RuleIf_clause, Parser::RuleElse_clause,
                 Parser::RuleFor_loop, Parser::RuleWhile_loop, Parser::RuleDo_while_loop, Parser::RuleSwitch_expr,
                 Parser::RuleMulti_line_conditional_expression, Parser::RuleComplexity_body, Parser::RuleSome_condition,
                 Parser::RuleConditions>>;
};

}  // namespace hotspots_lumora::languages
