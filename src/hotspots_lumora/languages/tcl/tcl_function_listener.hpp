#pragma once

// The function scan of Tcl files: procedures and methods by their names as written (namespace
// qualifiers kept), constructors and destructors as "constructor" and "destructor", each
// qualified by the enclosing `::oo::class create` declarations with ".". Bodies keep their
// line ends; namespaces are no scopes.

#include <cstddef>
#include <vector>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class TclFunctionListener : public generated::TclBaseListener {
 public:
  using Parser = generated::TclParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterProcedure(Parser::ProcedureContext* ctx) override;
  void enterMethod(Parser::MethodContext* ctx) override;
  void enterConstructor(Parser::ConstructorContext* ctx) override;
  void enterDestructor(Parser::DestructorContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // Whether the parser had to recover: only a clean parse hands its arguments on.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: declarations stand at file level, in classes and in brace groups
  // at those levels; bodies, comments and single tokens hold none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void add(std::string_view bare_name, antlr4::ParserRuleContext* ctx, antlr4::ParserRuleContext* body);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
