#pragma once

// The function scan of Scala files. Two families of entries:
// - methods (`def`), named by their declared name qualified with the enclosing classes, objects
//   and traits ("Shapes.Circle.area"); their text is the body after the signature. A method of
//   an enum's, a given's or an extension's body is named so too, unless another function of
//   the file has that name: then the body's name qualifies it as well (see the .cpp);
// - tests (`it`/`scenario`, `test`/`ignore` and "..." should "..." in blocks), named by their
//   description qualified with the enclosing test groups ("\"Stack\" >> \"pops\""); their text
//   is what stands between the braces.
// Nothing inside a method or test body is looked at.

#include <cstddef>
#include <string>
#include <vector>

#include "ScalaBaseListener.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The rules below which a walk by rule index can meet a scope, a group, a method or a test.
using ScalaDeclarationsBelow =
    EntersOnly<generated::ScalaParser::RuleTranslationunit, generated::ScalaParser::RuleExpression,
               generated::ScalaParser::RuleTest_expression, generated::ScalaParser::RuleTop_level_block_statement,
               generated::ScalaParser::RuleTop_level_method_scope, generated::ScalaParser::RuleTest_fw_method,
               generated::ScalaParser::RuleSpec2_group, generated::ScalaParser::RuleBdd_describe>;

namespace scala_tests_detail {

using P = generated::ScalaParser;

template <class L, class Test, auto Name>
void read_test(L& listener, Test* ctx) {
  listener.addTest(ctx, (ctx->*Name)(), ctx->function_body());
}

template <class L, std::size_t Rule, class Test, auto Name>
using TestNamedBy = OnEnter<Rule, &read_test<L, Test, Name>>;

// The tests of the three forms, each named by a part of its own, which a listener `L` records
// with its `addTest(ctx, name, body)`.
template <class L>
using Tests =
    RuleSwitch<TestNamedBy<L, P::RuleBdd_scenario, P::Bdd_scenarioContext, &P::Bdd_scenarioContext::bdd_scenario_name>,
               TestNamedBy<L, P::RulePlain_test, P::Plain_testContext, &P::Plain_testContext::plain_test_name>,
               TestNamedBy<L, P::RuleScala_test_spec, P::Scala_test_specContext,
                           &P::Scala_test_specContext::test_description>>;

}  // namespace scala_tests_detail

template <class L>
using ScalaTests = scala_tests_detail::Tests<L>;

class ScalaMethodListener
    : public FunctionListener<ScalaMethodListener, generated::ScalaBaseListener, generated::ScalaParser> {
  void enter_scope(Parser::Top_level_method_scopeContext* ctx);
  void exit_scope(Parser::Top_level_method_scopeContext* ctx);
  void read_function(Parser::Function_declarationContext* ctx);
  void enter_block(Parser::Top_level_block_statementContext* ctx) { body_names_.push_back(block_body_name(ctx)); }
  void exit_block(Parser::Top_level_block_statementContext* /*ctx*/) {
    if (!body_names_.empty()) body_names_.pop_back();
    line_tokens_.clear();
  }
  void note_line_tokens(antlr4::ParserRuleContext* ctx);
  // The name of the enum, given or extension whose body `block` is, or nothing.
  std::string block_body_name(antlr4::ParserRuleContext* block);
  // Reads the arguments of the method just added from its signature alone (see the .cpp).
  void keep_arguments(Parser::Function_declarationContext* ctx);

  // Per open scope or block: the enum, given or extension it is the body of, or nothing.
  std::vector<std::string> body_names_;
  // Per function: its name qualified by the enum, given or extension whose body holds it, or
  // nothing.
  std::vector<std::string> qualified_;
  // The single tokens and values' words of the members' level on the current line so far.
  std::vector<antlr4::Token*> line_tokens_;
  bool names_settled_ = false;
  ScopeContexter class_scope_{"."};
  ScopeContexter test_scope_{" >> "};

  using Self = ScalaMethodListener;

 public:
  ScalaMethodListener() { clean_parse_ = true; }

  std::vector<FunctionDefinition>& getFunctions();

  void addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, Parser::Function_bodyContext* body);

  // The walk descends only where scopes, groups, methods and tests can stand.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_declaration, &Self::read_function>, ScalaTests<Self>,
      Around<Parser::RuleTop_level_method_scope, &Self::enter_scope, &Self::exit_scope>,
      NamedScope<Parser::RuleSpec2_group, &Parser::Spec2_groupContext::spec2_group_name, &Self::test_scope_>,
      NamedScope<Parser::RuleBdd_describe, &Parser::Bdd_describeContext::bdd_description_name, &Self::test_scope_>,
      Around<Parser::RuleTop_level_block_statement, &Self::enter_block, &Self::exit_block>,
      OnEnter<Parser::RuleAnything, &Self::note_line_tokens>,
      OnEnter<Parser::RuleMember_variable, &Self::note_line_tokens>, ScalaDeclarationsBelow>;
};

// Appends the record of a method or test: its name, the lines of `ctx` and the body with its
// line feeds removed.
void add_scala_function(std::vector<FunctionDefinition>& functions, antlr4::ParserRuleContext* ctx, std::string name,
                        std::string body);

// The text of a method's body: the paren-wrapped form with its "=", else the expression run
// followed by the body block; a following `else`/`finally` block is not part of it.
std::string scala_function_body(generated::ScalaParser::Function_declarationContext* ctx);

// Whether a def has a body: a braced block, the paren-wrapped form or an '='. An abstract def
// ('def area: Double') is no function.
bool scala_declares_body(generated::ScalaParser::Function_declarationContext* ctx);

}  // namespace hotspots_lumora::languages
