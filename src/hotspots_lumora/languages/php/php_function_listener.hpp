#pragma once

// The function scan of PHP files: methods of named classes, qualified by the enclosing class
// names joined with "." ("Shape.area"), and function declarations outside classes (standalone
// functions, trait and enum methods, closures assigned to a name), named exactly as written
// ("main", "$handler"). Bodies are the function scope's tokens: parameters, return type and
// braced body.

#include <cstddef>
#include <vector>

#include "PHPBaseListener.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

// Whether a walk by rule index can meet a class or a function below a node of this rule: the
// file, its items, the blocks at the top level and class bodies hold them; names, headers,
// single tokens and function scopes do not.
bool php_declarations_below(std::size_t rule);

class PhpFunctionListener : public generated::PHPBaseListener {
 public:
  using Parser = generated::PHPParser;

  void enterClass_block(Parser::Class_blockContext* ctx) override;
  void exitClass_block(Parser::Class_blockContext* ctx) override;
  void enterMember_function(Parser::Member_functionContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // With no syntax error behind the tree, each function standing on lines of its own (its
  // modifiers aside) carries its formal arguments: the argument measure's grammar is this one.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void add(antlr4::ParserRuleContext* ctx, std::string name, antlr4::tree::ParseTree* scope);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
