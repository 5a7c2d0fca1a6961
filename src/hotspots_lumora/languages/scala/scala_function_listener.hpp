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
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class ScalaMethodListener : public generated::ScalaBaseListener {
 public:
  using Parser = generated::ScalaParser;

  void enterTop_level_method_scope(Parser::Top_level_method_scopeContext* ctx) override;
  void exitTop_level_method_scope(Parser::Top_level_method_scopeContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterSpec2_group(Parser::Spec2_groupContext* ctx) override;
  void exitSpec2_group(Parser::Spec2_groupContext* ctx) override;
  void enterBdd_describe(Parser::Bdd_describeContext* ctx) override;
  void exitBdd_describe(Parser::Bdd_describeContext* ctx) override;
  void enterBdd_scenario(Parser::Bdd_scenarioContext* ctx) override;
  void enterPlain_test(Parser::Plain_testContext* ctx) override;
  void enterScala_test_spec(Parser::Scala_test_specContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions();

  // The walk by rule index: descends only where scopes, groups, methods and tests can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

 private:
  void note_line_tokens(antlr4::ParserRuleContext* ctx);
  // The name of the enum, given or extension whose body `block` is, or nothing.
  std::string block_body_name(antlr4::ParserRuleContext* block);
  // Reads the arguments of the method just added from its signature alone (see the .cpp).
  void keep_arguments(Parser::Function_declarationContext* ctx);

  void addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, Parser::Function_bodyContext* body);

  std::vector<FunctionDefinition> functions_;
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
  bool clean_parse_ = true;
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

// Whether a walk by rule index can meet a scope, a group, a method or a test below a node of
// this rule.
bool scala_declarations_below(std::size_t rule);

}  // namespace hotspots_lumora::languages
