#pragma once

// The function scan of Swift files: functions and initialisers at file level and in the bodies
// of classes, structures, enumerations and extensions, named by the enclosing type names
// joined with "." (an extension of Outer.Inner qualifies by Outer alone). Initialisers are
// named "init". A declaration that error recovery left without its name or scope is no
// function.

#include <string>
#include <vector>

#include "SwiftBaseListener.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class SwiftFunctionListener : public generated::SwiftBaseListener {
 public:
  using Parser = generated::SwiftParser;

  void enterClass_block(Parser::Class_blockContext* ctx) override;
  void exitClass_block(Parser::Class_blockContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterInit_declaration(Parser::Init_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends only where declarations can stand (the file, its
  // expressions and type bodies); function bodies and plain blocks hold none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void add(antlr4::ParserRuleContext* ctx, const std::string& bare_name, antlr4::ParserRuleContext* scope,
           FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
};

}  // namespace hotspots_lumora::languages
