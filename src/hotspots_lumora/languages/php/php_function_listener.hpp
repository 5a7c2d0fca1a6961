#pragma once

// The function scan of PHP files: methods of named classes, qualified by the enclosing class
// names joined with "." ("Shape.area"), and function declarations outside classes (standalone
// functions, trait and enum methods, closures assigned to a name), named exactly as written
// ("main", "$handler"). Bodies are the function scope's tokens: parameters, return type and
// braced body.

#include <string>

#include "PHPBaseListener.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The rules below which a walk by rule index can meet a class or a function: the file, its
// items, the blocks at the top level and class bodies hold them; names, headers, single tokens
// and function scopes do not.
using PhpDeclarationsBelow =
    EntersOnly<generated::PHPParser::RuleTranslationunit, generated::PHPParser::RuleGlobal_expression,
               generated::PHPParser::RuleExpression, generated::PHPParser::RuleTop_level_block_statement,
               generated::PHPParser::RuleClass_body>;

class PhpFunctionListener
    : public FunctionListener<PhpFunctionListener, generated::PHPBaseListener, generated::PHPParser> {
  void read_member(Parser::Member_functionContext* ctx);
  void read_function(Parser::Function_declarationContext* ctx);
  void add(antlr4::ParserRuleContext* ctx, std::string name, antlr4::tree::ParseTree* scope);

  ScopeContexter class_scope_{"."};

  using Self = PhpFunctionListener;

 public:
  // With no syntax error behind the tree, each function standing on lines of its own (its
  // modifiers aside) carries its formal arguments: the argument measure's grammar is this one.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleMember_function, &Self::read_member>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>, PhpDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages
