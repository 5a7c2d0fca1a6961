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
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The scope of a member block: its `function_scope`, or a property's `property_scope`.
antlr4::ParserRuleContext* visualbasic_function_scope(generated::VisualBasicParser::Function_declarationContext* ctx);

// The rules that can hold a class, structure or member block: the file, its top-level
// constructs and class members, and the class and structure blocks themselves.
using VisualBasicDeclarationsBelow =
    EntersOnly<generated::VisualBasicParser::RuleTranslationunit, generated::VisualBasicParser::RuleExpression,
               generated::VisualBasicParser::RuleClass_declaration, generated::VisualBasicParser::RuleClass_expression,
               generated::VisualBasicParser::RuleStructure_declaration>;

class VisualBasicFunctionListener
    : public FunctionListener<VisualBasicFunctionListener, generated::VisualBasicBaseListener,
                              generated::VisualBasicParser> {
  template <class Block>
  void enter_block(Block* ctx);
  template <class Block>
  void exit_block(Block* ctx);
  // With no syntax error behind the tree, each member standing on lines of its own carries its
  // parameters (the argument measure reads this grammar too), so that measure needs no parse.
  void read(Parser::Function_declarationContext* ctx);

  ScopeContexter class_scope_{"."};

  using Self = VisualBasicFunctionListener;
  template <std::size_t Rule, class Block>
  using Scope = Around<Rule, &Self::enter_block<Block>, &Self::exit_block<Block>>;

 public:
  // The walk descends only where declarations can stand; member bodies hold none (lambdas are
  // part of the body).
  using Walk = RuleSwitch<Scope<Parser::RuleClass_declaration, Parser::Class_declarationContext>,
                          Scope<Parser::RuleStructure_declaration, Parser::Structure_declarationContext>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read>, VisualBasicDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages
