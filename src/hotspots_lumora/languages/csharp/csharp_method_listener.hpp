#pragma once

// The function scan of C# files: methods, constructors, finalizers, local functions and
// expression-bodied members. Local functions are qualified by the functions enclosing them;
// class and namespace names only decide which functions are constructors.

#include <cstddef>
#include <vector>

#include "CSharpMicroBaseListener.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/front_end/directive_lines.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class CSharpMethodMicroListener : public generated::CSharpMicroBaseListener {
 public:
  using Parser = generated::CSharpMicroParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void exitFunction_declaration(Parser::Function_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // After a parse with no syntax error, the parameters of a function standing on lines of its
  // own are read from the tree and handed to the argument measure.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where declarations can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  ScopeContexter function_scope_{"."};
  // The declarations that pushed a name onto function_scope_, innermost last.
  std::vector<const Parser::Function_declarationContext*> pushed_;
  // Directive lines outside every head: a head after one starts on the line below it.
  DirectiveLines directives_;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
