#pragma once

// The function scan of Java files: every method and constructor with a body (a record's
// compact constructor too), named by its own name, qualified by the enclosing class names
// only when at least two enclose it. The methods of an enum constant's body are named as the
// enum's own are, as those of a field's anonymous class are named as their class's.

#include <string>
#include <vector>

#include "JavaMicroBaseListener.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class JavaMethodListener : public generated::JavaMicroBaseListener {
 public:
  using Parser = generated::JavaMicroParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterRecord_declaration(Parser::Record_declarationContext* ctx) override;
  void exitRecord_declaration(Parser::Record_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterCompact_constructor(Parser::Compact_constructorContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // With no syntax error behind the tree, each function standing on lines of its own carries
  // its formal arguments (the argument measure's grammar is this one).
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where declarations can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void push_class_name(Parser::Class_nameContext* name);
  void pop_class_name(Parser::Class_nameContext* name);
  // Adds the function of `ctx` named `bare` in the current class scope; whether its formal
  // arguments are to be read from the tree.
  bool add_function(antlr4::ParserRuleContext* ctx, std::string bare, Parser::Function_bodyContext* body);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
