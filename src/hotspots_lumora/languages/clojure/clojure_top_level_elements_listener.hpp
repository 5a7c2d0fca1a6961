#pragma once

// The function scan of Clojure files: every top-level definition with a body (defn, defmethod,
// def of a computed value, deftest, deftype, defprotocol ...) is one record named by its bare
// symbol, and every method a record implements is one record named Record.method. The body is
// the text of the forms after the name and the optional head (doc string, metadata map,
// argument vector or dispatch value), tokens run together.

#include <vector>

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class ClojureTopLevelElementsListener : public generated::ClojureNamedElementsBaseListener {
 public:
  using Parser = generated::ClojureNamedElementsParser;

  void enterDefined_top_level_element(Parser::Defined_top_level_elementContext* ctx) override;
  void enterDefrecord_form(Parser::Defrecord_formContext* ctx) override;
  void exitDefrecord_form(Parser::Defrecord_formContext* ctx) override;
  void enterImplemented_method(Parser::Implemented_methodContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: definitions are top-level elements, so only the root, its
  // elements and the method lists of records are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  ScopeContexter scopes_{"."};
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages
