#pragma once

// The function scan of Swift files: functions and initialisers at file level and in the bodies
// of classes, structures, enumerations and extensions, named by the enclosing type names
// joined with "." (an extension of Outer.Inner qualifies by Outer alone). Initialisers are
// named "init". A declaration that error recovery left without its name or scope is no
// function.

#include <string>

#include "SwiftBaseListener.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class SwiftFunctionListener
    : public FunctionListener<SwiftFunctionListener, generated::SwiftBaseListener, generated::SwiftParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_init(Parser::Init_declarationContext* ctx);
  void add(antlr4::ParserRuleContext* ctx, const std::string& bare_name, antlr4::ParserRuleContext* scope,
           FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);

  ScopeContexter class_scope_{"."};

  using Self = SwiftFunctionListener;

 public:
  // Declarations stand in the file, its expressions and type bodies; names, heads, single
  // tokens, function bodies and plain blocks hold none.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleInit_declaration, &Self::read_init>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleComputed_property,
                            Parser::RuleProperty_statement, Parser::RuleProperty_block>>;
};

}  // namespace hotspots_lumora::languages
