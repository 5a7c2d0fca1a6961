#pragma once

// The formal arguments of one JavaScript or TypeScript function, with their names and, where
// annotated, their types. Parameters of functions declared inside the function, of function
// types in a return type and of parameters nested in a parameter are not its own.

#include <string>
#include <string_view>
#include <vector>

#include "ECMAScriptBaseListener.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class ECMAScriptMethodArgumentsExtractor : public generated::ECMAScriptBaseListener {
 public:
  using Parser = generated::ECMAScriptParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void exitFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterMember_function(Parser::Member_functionContext* ctx) override;
  void exitMember_function(Parser::Member_functionContext* ctx) override;
  void enterKeyword_member_function(Parser::Keyword_member_functionContext* ctx) override;
  void exitKeyword_member_function(Parser::Keyword_member_functionContext* ctx) override;
  void enterKeyword_property_function(Parser::Keyword_property_functionContext* ctx) override;
  void exitKeyword_property_function(Parser::Keyword_property_functionContext* ctx) override;
  void enterFat_arrow_arg_list(Parser::Fat_arrow_arg_listContext* ctx) override;
  void enterFunction_param(Parser::Function_paramContext* ctx) override;
  void exitFunction_param(Parser::Function_paramContext* ctx) override;
  void enterReturn_type(Parser::Return_typeContext* ctx) override;
  void exitReturn_type(Parser::Return_typeContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: a parameter's inner nodes, a return type and everything inside
  // a nested declaration add nothing, so they are not entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<ArgumentDescription> arguments_;
  int parameter_depth_ = 0;
  int declaration_depth_ = 0;
  bool in_return_type_ = false;
};

// `text` with a '}' added at its end for every '{' it leaves open (as the scan's lexer reads
// braces: those in literals, templates on one line and comments do not count); a text whose
// braces balance comes back unchanged. A function's lines can stop inside its body: the
// head of a factory, its lines up to its first inner function, is measured on its own. Its
// parameter list is whole, but with its body left open the text is no declaration and its
// parameters would go uncounted.
std::string with_open_braces_closed(std::string_view text);

}  // namespace hotspots_lumora::languages::arguments
