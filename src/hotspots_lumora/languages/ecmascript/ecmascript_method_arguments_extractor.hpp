#pragma once

// The formal arguments of one JavaScript or TypeScript function, with their names and, where
// annotated, their types. Parameters of functions declared inside the function, of function
// types in a return type and of parameters nested in a parameter are not its own.

#include <algorithm>
#include <string>
#include <string_view>

#include "ECMAScriptBaseListener.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class ECMAScriptMethodArgumentsExtractor
    : public ArgumentExtractor<ECMAScriptMethodArgumentsExtractor, generated::ECMAScriptBaseListener,
                               generated::ECMAScriptParser> {
  void read_param(Parser::Function_paramContext* ctx);
  void exit_param(Parser::Function_paramContext* /*ctx*/) { parameter_depth_ = std::max(0, parameter_depth_ - 1); }
  void read_arrow_param(Parser::Fat_arrow_arg_listContext* ctx);
  void enter_return_type(Parser::Return_typeContext* /*ctx*/) { in_return_type_ = true; }
  void exit_return_type(Parser::Return_typeContext* /*ctx*/) { in_return_type_ = false; }
  bool outside_nested_declarations() const { return declaration_depth_ < 2; }

  int parameter_depth_ = 0;
  int declaration_depth_ = 0;
  bool in_return_type_ = false;

  using Self = ECMAScriptMethodArgumentsExtractor;
  // A member of a class or an object declares a function as a declaration does: the
  // parameters of the declarations in its body are not its own.
  template <std::size_t Rule>
  using Declaration = Counted<Rule, &Self::declaration_depth_, &Self::outside_nested_declarations>;

 public:
  // A parameter's inner nodes, a return type and everything inside a nested declaration add
  // nothing, so they are not entered.
  using Walk =
      RuleSwitch<Declaration<Parser::RuleFunction_declaration>, Declaration<Parser::RuleMember_function>,
                 Declaration<Parser::RuleKeyword_member_function>, Declaration<Parser::RuleKeyword_property_function>,
                 Around<Parser::RuleFunction_param, &Self::read_param, &Self::exit_param, false>,
                 OnEnter<Parser::RuleFat_arrow_arg_list, &Self::read_arrow_param, true>,
                 Around<Parser::RuleReturn_type, &Self::enter_return_type, &Self::exit_return_type, false>,
                 Skips<Parser::RuleAnything, Parser::RuleFunction_name, Parser::RuleMember_function_name,
                       Parser::RuleClass_block_statement, Parser::RuleGeneric_type>>;
};

// `text` with a '}' added at its end for every '{' it leaves open (as the scan's lexer reads
// braces: those in literals, templates on one line and comments do not count); a text whose
// braces balance comes back unchanged. A function's lines can stop inside its body: the
// head of a factory, its lines up to its first inner function, is measured on its own. Its
// parameter list is whole, but with its body left open the text is no declaration and its
// parameters would go uncounted.
std::string with_open_braces_closed(std::string_view text);

}  // namespace hotspots_lumora::languages::arguments
