#pragma once

// The function scan of C and C++ files: every function definition with a body, named as
// written (a member defined outside its class keeps its qualifier), and the tests of three
// unit-test macro families. Only test suites open a scope: they qualify their test methods.

#include <cstddef>
#include <vector>

#include "CppMicroBaseListener.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/front_end/directive_lines.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class CppMicroFunctionListener : public generated::CppMicroBaseListener {
 public:
  using Parser = generated::CppMicroParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterGoogle_unit_test(Parser::Google_unit_testContext* ctx) override;
  void enterMc_unit_test(Parser::Mc_unit_testContext* ctx) override;
  void enterMc_unit_test_suite(Parser::Mc_unit_test_suiteContext* ctx) override;
  void enterMs_unit_test(Parser::Ms_unit_testContext* ctx) override;
  void enterMs_unit_test_suite(Parser::Ms_unit_test_suiteContext* ctx) override;
  void exitMc_unit_test_suite(Parser::Mc_unit_test_suiteContext* ctx) override;
  void exitMs_unit_test_suite(Parser::Ms_unit_test_suiteContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // After a parse with no syntax error, the parameters of a plain definition standing on lines
  // of its own are read from the tree and handed to the argument measure (see keep_arguments).
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where definitions and tests can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  // `head`, when given, is the part of the head that may run back onto directive lines, and
  // `name_token` the first token of the name after it.
  void record(std::string name, const antlr4::ParserRuleContext* declaration, antlr4::tree::ParseTree* body,
              antlr4::ParserRuleContext* head = nullptr, const antlr4::Token* name_token = nullptr);
  void record_bodies(std::string name, Parser::Function_declarationContext* declaration);
  void keep_arguments(Parser::Function_declarationContext* declaration);
  // Follows the constructs read one after another where definitions stand, for a head that
  // begins with a tagged type's body (see enterFunction_declaration).
  void follow_construct(antlr4::ParserRuleContext* construct);

  // How far the constructs just read go into such a head: words (static), the tag (enum,
  // struct, union), its name, its body.
  enum class TaggedHead { kNone, kWords, kTag, kTagName, kBody };
  TaggedHead tagged_ = TaggedHead::kNone;
  const antlr4::Token* tagged_first_ = nullptr;
  std::size_t tagged_body_end_ = 0;
  // For each class or struct being read, where a head after its brace would begin: the struct
  // or the words before it, nullptr for a class.
  std::vector<const antlr4::Token*> struct_heads_;

  std::vector<FunctionDefinition> functions_;
  ScopeContexter scopes_{"."};
  DirectiveLines directives_;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
