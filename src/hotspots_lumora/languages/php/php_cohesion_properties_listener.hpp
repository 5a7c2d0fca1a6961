#pragma once

// The functions and fields of a PHP file, for its cohesion. Methods of named classes
// ("Repo.save") and function declarations (named as written) are functions, and so is all
// code outside functions and classes, as one more function "<global>" at the end of the list.
// Untyped properties with an access modifier and variables assigned at the top level are
// fields, their "$" signs escaped ("\$items") so that a field is a pattern for its own name.

#include <string>
#include <vector>

#include "PHPBaseListener.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class PHPCohesionPropertiesListener
    : public CohesionListener<PHPCohesionPropertiesListener, generated::PHPBaseListener, generated::PHPParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_member(Parser::Member_functionContext* ctx);
  void read_field(Parser::Variable_fieldContext* ctx);
  void read_global_code(Parser::Global_anythingContext* ctx) { global_code_.push_back(node_text(ctx)); }

  ScopeContexter class_scope_{"."};
  std::vector<std::string> global_code_;

  using Self = PHPCohesionPropertiesListener;

 public:
  // A new list on every call: the functions found, then the global function, whose body is
  // the texts of the code outside functions and classes joined with single blanks.
  std::vector<FunctionDefinition> getFunctions();

  // The walk descends only where functions, classes, fields and top-level tokens can stand;
  // function scopes, class headers and blocks in class bodies hold none of them.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleMember_function, &Self::read_member>,
                 OnEnter<Parser::RuleVariable_field, &Self::read_field>,
                 OnEnter<Parser::RuleGlobal_anything, &Self::read_global_code>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleGlobal_expression, Parser::RuleExpression,
                            Parser::RuleTop_level_block_statement, Parser::RuleClass_body,
                            Parser::RuleInstance_or_class_variable, Parser::RuleGlobal_variable>>;
};

// "$" written "\$" throughout: $count is the field \$count, $$x is \$\$x.
std::string php_escaped_field_name(std::string_view variable);

}  // namespace hotspots_lumora::languages::cohesion
