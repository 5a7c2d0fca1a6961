#pragma once

// The function scan of Apex classes and triggers: methods, constructors, triggers and
// properties whose accessors have bodies, named as written (a leading '~' and the dots of a
// scoped name included), wherever the grammar finds a declaration: at the top level and in
// class bodies, nested classes too.

#include <cstddef>
#include <vector>

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

class ApexMethodListener : public generated::ApexBaseListener {
 public:
  using Parser = generated::ApexParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // After a parse with no syntax error, the parameters of a function standing on lines of its
  // own are read from the tree and handed to the argument measure, which parses the same
  // grammar.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where declarations can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<FunctionDefinition> functions_;
  bool clean_parse_ = false;
};

// Whether a walk by rule index can meet a declaration below a node of this rule: the root,
// its expressions and class bodies hold them; a function body holds only statements.
bool apex_declarations_below(std::size_t rule);

}  // namespace hotspots_lumora::languages
