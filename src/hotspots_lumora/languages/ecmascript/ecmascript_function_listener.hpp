#pragma once

// The function scan of JavaScript, TypeScript and Vue files: named function declarations,
// class member functions, BDD and Jasmine tests and setup/teardown blocks. Declarations
// nested in a top-level declaration fold into it, unless it is a factory (its nested units
// cover enough of it), which is opened up into "f (top-level context)", f.g, f.h ...

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ECMAScriptBaseListener.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class EcmaScriptFunctionListener : public generated::ECMAScriptBaseListener {
 public:
  using Parser = generated::ECMAScriptParser;

  // The kind and body text of one declaration.
  struct TypedFunctionBody {
    FunctionDefinition::FunctionTypes kind;
    std::string body;
    // The node the body is the text of.
    antlr4::ParserRuleContext* node = nullptr;
  };

  void enterClass_block(Parser::Class_blockContext* ctx) override;
  void exitClass_block(Parser::Class_blockContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void exitFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterMember_function(Parser::Member_functionContext* ctx) override;
  // A class member named by a statement's keyword ('catch(f) {'), recorded as a member is.
  void enterKeyword_member_function(Parser::Keyword_member_functionContext* ctx) override;
  // An object's member so named outside functions ('for: function () {', 'while() {').
  void enterKeyword_property_function(Parser::Keyword_property_functionContext* ctx) override;
  void enterGeneral_bdd_test_declaration(Parser::General_bdd_test_declarationContext* ctx) override;
  void enterJasmine_test_declaration(Parser::Jasmine_test_declarationContext* ctx) override;
  void enterTest_setup_tear_down(Parser::Test_setup_tear_downContext* ctx) override;

  // With no syntax error behind the tree, each declaration standing on lines of its own
  // carries its arguments (the argument measure reads such a function's lines with this
  // grammar).
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The records in recording order, without those lying strictly inside the record kept
  // before them.
  std::vector<FunctionDefinition> getFunctions() const;

  // The walk by rule index: names, parameters, types and single tokens hold no functions, so
  // they are not entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  bool isFactoryFunction(const Parser::Function_declarationContext* ctx) const;
  void expandFactory(Parser::Function_declarationContext* ctx, const std::string& name);
  // A call given only objects ('Object.freeze({ merge() {} })', 'defineComponent({ setup() {}
  // })') is no function: the functions of its objects are recorded as those of any braces
  // outside functions are, in line order among the members recorded while it was read.
  void keepObjectFunctions();
  void hand_over_arguments(FunctionDefinition& record, antlr4::ParserRuleContext* ctx, bool (*may_lead)(std::u32string_view)) const;
  // Braces in a class body outside its members, which the grammar reads as plain tokens: where
  // they may hold a function (a field's object, '{ [Cmd.Open]: () => {...}, plain() {...} }'),
  // their inside is parsed again as braces outside functions and walked here, so its functions
  // are recorded as an object's are anywhere else.
  void read_class_braces(antlr4::ParserRuleContext* ctx);
  // The member a class field holding a function expression is ('[key] = function () {...}',
  // 'close = async function (x) {...}'), read from the plain tokens before the braces of its
  // body, as a field holding an arrow function is one; nothing where they are no such head.
  std::optional<FunctionDefinition> field_function(antlr4::ParserRuleContext* block) const;

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scopes_{"."};
  std::vector<FunctionDefinition> nested_;
  // The declaration of each of nested_, null for a test or setup block.
  std::vector<Parser::Function_declarationContext*> nested_nodes_;
  // The body node in this tree of those of nested_ that are declarations (not of braces read
  // again, whose tree is gone once read), with their place in nested_: the enclosing
  // declaration's body text takes their texts as they are instead of walking them again.
  struct NestedBody {
    antlr4::ParserRuleContext* node;
    std::size_t unit;
  };
  std::vector<NestedBody> nested_bodies_;
  // How many readings of a class body's braces are under way.
  int class_brace_readings_ = 0;
  std::vector<FunctionDefinition>* target_ = &functions_;
  int depth_ = 0;
  // How many functions_ were recorded when the top-level declaration being read began.
  std::size_t recorded_before_ = 0;
  bool clean_parse_ = false;

  // The kind and body text of a declaration, the nested bodies recorded taken as they are.
  std::optional<TypedFunctionBody> kind_and_body_reusing_nested(Parser::Function_declarationContext* ctx) const;
};

}  // namespace hotspots_lumora::languages
