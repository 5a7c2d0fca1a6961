#pragma once

// The function scan of Visual Basic files: every Sub, Function, Operator and Property block,
// named by the enclosing Class and Structure blocks joined with "." (a Module does not
// qualify names). The body is the text from the parameter list (or a property's As) to the
// last token before the block's End line. A part that error recovery left out makes its
// block contribute nothing.

#include <cstddef>
#include <string>
#include <vector>

#include "VisualBasicBaseListener.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

// The scope of a member block: its `function_scope`, or a property's `property_scope`.
antlr4::ParserRuleContext* visualbasic_function_scope(generated::VisualBasicParser::Function_declarationContext* ctx);

// Whether a rule can hold a class, structure or member block: the file, its top-level
// constructs and class members, and the class and structure blocks themselves.
bool visualbasic_holds_declarations(std::size_t rule);

class VisualBasicFunctionListener : public generated::VisualBasicBaseListener {
 public:
  using Parser = generated::VisualBasicParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterStructure_declaration(Parser::Structure_declarationContext* ctx) override;
  void exitStructure_declaration(Parser::Structure_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // With no syntax error behind the tree, each member standing on lines of its own carries its
  // parameters (the argument measure reads this grammar too), so that measure needs no parse.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where declarations can stand; member bodies hold
  // none (lambdas are part of the body).
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
