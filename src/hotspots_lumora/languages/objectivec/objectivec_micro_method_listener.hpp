#pragma once

// The function scan of Objective-C and Objective-C++ files: method definitions named by their
// selector and qualified by the enclosing class declarations ("."), C and C++ function
// definitions named as written, and it-block tests named by their description and qualified
// by the enclosing describe and context descriptions (">>").

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ObjectiveCMicroBaseListener.h"
#include "ObjectiveCMicroParser.h"
#include "hotspots_lumora/languages/front_end/directive_lines.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class ObjectiveCMicroMethodListener
    : public FunctionListener<ObjectiveCMicroMethodListener, generated::ObjectiveCMicroBaseListener,
                              generated::ObjectiveCMicroParser> {
  void read_filler(antlr4::ParserRuleContext* ctx);
  void read_condition(antlr4::ParserRuleContext* ctx) { directives_.condition(ctx); }
  void enter_class(Parser::Class_declarationContext* ctx);
  void exit_class(Parser::Class_declarationContext* ctx) {
    if (ctx->class_name() != nullptr) class_scope_.leaveScope();
  }
  void read_function(Parser::Cpp_function_definitionContext* ctx);
  void read_method(Parser::Objective_c_method_definitionContext* ctx);
  void read_test(Parser::Kiwi_unit_testContext* ctx);
  // `head`, when given, is the part of the head that may run back onto directive lines.
  void record(std::string name, const antlr4::ParserRuleContext* definition, antlr4::tree::ParseTree* body,
              antlr4::ParserRuleContext* head = nullptr);

  ScopeContexter class_scope_{"."};
  ScopeContexter test_scope_{">>"};
  DirectiveLines directives_;

  using Self = ObjectiveCMicroMethodListener;
  template <std::size_t Rule, auto Name>
  using TestScope = NamedScope<Rule, Name, &Self::test_scope_>;

 public:
  // Definitions, tests and scopes stand at the top level and in scope contents,
  // implementation elements, test bodies, bodies and braced blocks (it and context blocks nest
  // in braced blocks at any depth; a function's body's braced blocks can hold it blocks);
  // names, heads, conditions, preprocessor blocks and single tokens hold nothing.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleAnything, &Self::read_filler>,
      OnEnter<Parser::RuleAny_objective_c_statement, &Self::read_filler>,
      OnEnter<Parser::RulePre_proc_top_level_start, &Self::read_condition>,
      Around<Parser::RuleClass_declaration, &Self::enter_class, &Self::exit_class>,
      TestScope<Parser::RuleSpecta_bdd_test_context, &Parser::Specta_bdd_test_contextContext::unit_test_name>,
      TestScope<Parser::RuleKiwi_unit_test_context, &Parser::Kiwi_unit_test_contextContext::unit_test_name>,
      OnEnter<Parser::RuleCpp_function_definition, &Self::read_function, true>,
      OnEnter<Parser::RuleObjective_c_method_definition, &Self::read_method, true>,
      OnEnter<Parser::RuleKiwi_unit_test, &Self::read_test, true>,
      EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleNamespace_block,
                 Parser::RuleExtern_c_block, Parser::RuleObjective_c_expression, Parser::RuleSpecta_unit_test_body,
                 Parser::RuleKiwi_unit_test_context_body, Parser::RuleKiwi_unit_test_body, Parser::RuleFunction_body,
                 Parser::RuleFunction_body_statement, Parser::RuleBlock_statement_body, Parser::RuleBlock_statement>>;
};

}  // namespace hotspots_lumora::languages
