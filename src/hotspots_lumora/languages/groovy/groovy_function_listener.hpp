#pragma once

// The function scan of Groovy files: every function declaration the grammar finds at the top
// level, in a class or trait body or in an anonymous class body, in file order. A method of a
// top-level class keeps its bare name; only classes nested in classes qualify it
// ("Outer.Inner.run"). A name written as a string literal keeps its quotes. The text is the
// body between the braces, without line feeds; the lines run from the name to the closing
// brace. Where a function stands on its own lines, the reading of its parameters is handed
// over with it, so the argument measure does not parse the whole function again.

#include <cstddef>
#include <string>
#include <vector>

#include "GroovyBaseListener.h"
#include "GroovyParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class GroovyMethodListener : public generated::GroovyBaseListener {
 public:
  using Parser = generated::GroovyParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends only where classes and functions can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

  // Whether the parse had to recover (its reading of a function may then not be the one the
  // function's lines give on their own).
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

 private:
  std::string qualifiedMethodName(const std::string& name) const;
  void keep_arguments(Parser::Function_declarationContext* ctx);

  bool clean_parse_ = false;

  std::vector<FunctionDefinition> functions_;
  ScopeContexter scopes_{"."};
};

}  // namespace hotspots_lumora::languages
