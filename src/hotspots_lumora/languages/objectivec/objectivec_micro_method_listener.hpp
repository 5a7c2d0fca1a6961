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
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class ObjectiveCMicroMethodListener : public generated::ObjectiveCMicroBaseListener {
 public:
  using Parser = generated::ObjectiveCMicroParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterCpp_function_definition(Parser::Cpp_function_definitionContext* ctx) override;
  void enterObjective_c_method_definition(Parser::Objective_c_method_definitionContext* ctx) override;
  void enterKiwi_unit_test_context(Parser::Kiwi_unit_test_contextContext* ctx) override;
  void exitKiwi_unit_test_context(Parser::Kiwi_unit_test_contextContext* ctx) override;
  void enterSpecta_bdd_test_context(Parser::Specta_bdd_test_contextContext* ctx) override;
  void exitSpecta_bdd_test_context(Parser::Specta_bdd_test_contextContext* ctx) override;
  void enterKiwi_unit_test(Parser::Kiwi_unit_testContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // After a parse with no syntax error, the selector parts' types of a method standing on
  // lines of its own are read from the tree and handed to the argument measure (see
  // keep_selector_arguments).
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where definitions and tests can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  // `head`, when given, is the part of the head that may run back onto directive lines.
  void record(std::string name, const antlr4::ParserRuleContext* definition, antlr4::tree::ParseTree* body,
              antlr4::ParserRuleContext* head = nullptr);
  void keep_selector_arguments(Parser::Objective_c_method_definitionContext* ctx);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  ScopeContexter test_scope_{">>"};
  DirectiveLines directives_;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
