#pragma once

// The function scan of Elixir files: every def and defp clause and every test is a record,
// named by its name token as written (no module, no arity; a test named by a string keeps its
// quotes). Module, describe and macro blocks are no rules of the grammar, so they neither
// qualify names nor hide the definitions inside them. The ~H templates of a def or defp
// clause are its embedded templates.

#include <optional>
#include <string>
#include <vector>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

class ElixirFunctionListener : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  void enterFunction(Parser::FunctionContext* ctx) override;
  void exitFunction(Parser::FunctionContext* /*ctx*/) override { being_parsed_.reset(); }
  void enterHeex_template(Parser::Heex_templateContext* ctx) override;
  void enterUnit_test(Parser::Unit_testContext* ctx) override;

  // Records one definition from its name, body and extent; nothing without a body. Also
  // called by the cohesion listener, which keeps a scan of its own.
  FunctionDefinition* recordFunctionFor(const std::string& name, antlr4::ParserRuleContext* body,
                                        antlr4::ParserRuleContext* definition);

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: definitions stand at the top level only; below a def or defp
  // whose text holds a "~H" only the nodes that can hold a template are entered, below any
  // other none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<FunctionDefinition> functions_;
  // Index into functions_ of the def or defp clause the walk is in.
  std::optional<std::size_t> being_parsed_;
};

}  // namespace hotspots_lumora::languages
