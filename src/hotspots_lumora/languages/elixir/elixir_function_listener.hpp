#pragma once

// The function scan of Elixir files: every def and defp clause and every test is a record,
// named by its name token as written (no module, no arity; a test named by a string keeps its
// quotes). Module, describe and macro blocks are no rules of the grammar, so they neither
// qualify names nor hide the definitions inside them. The ~H templates of a def or defp
// clause are its embedded templates.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

class ElixirFunctionListener : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  void enterFunction(Parser::FunctionContext* ctx) override;
  void exitFunction(Parser::FunctionContext* /*ctx*/) override { being_parsed_.reset(); }
  void enterHeex_template(Parser::Heex_templateContext* ctx) override;
  void enterUnit_test(Parser::Unit_testContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: definitions stand at the top level only; below a def or defp
  // whose text holds a "~H" only the nodes that can hold a template are entered, below any
  // other none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  // Records one definition from its name, body and extent; nothing without a body.
  FunctionDefinition* recordFunctionFor(const std::string& name, antlr4::ParserRuleContext* body,
                                        antlr4::ParserRuleContext* definition);

  std::vector<FunctionDefinition> functions_;
  // Index into functions_ of the def or defp clause the walk is in.
  std::optional<std::size_t> being_parsed_;
};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

// The cohesion of an Elixir file: its def and defp clauses as the function scan records them,
// and as fields the modules it aliases and uses (the alias name, the name after "as:", each
// name of a brace list, the first name after "use"). Tests are no functions here.
class ElixirCohesionPropertiesListener : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  void enterAlias_name(Parser::Alias_nameContext* ctx) override {
    fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  }
  void enterFunction(Parser::FunctionContext* ctx) override { functions_.enterFunction(ctx); }

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleTranslationunit:
      case Parser::RuleExpression:
      case Parser::RuleModule_references:
      case Parser::RuleAlias:
      case Parser::RuleAlias_binding:
      case Parser::RuleAlias_tuple:
      case Parser::RuleAlias_tuple_destructuring_list:
      case Parser::RuleUse:
        return true;
      case Parser::RuleAlias_name:
        enterAlias_name(static_cast<Parser::Alias_nameContext*>(ctx));
        return false;
      case Parser::RuleFunction:
        enterFunction(static_cast<Parser::FunctionContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  ElixirFunctionListener functions_;
};

}  // namespace hotspots_lumora::languages::cohesion

namespace hotspots_lumora::languages {

// The one walk of the function scan's tree that gives both of its readings: the scan's records
// and the file's cohesion. The cohesion reading's functions are the def and defp clauses the
// scan records, as each stood when it was made (a template found inside one later is the
// scan's alone), so the cohesion side copies the record the scan has just made at the same
// definition instead of composing it again from the tree: that composing walks every token of
// the body for its text, a second time for every definition of every file.

// The scan's listener, telling which definition its latest record was made at.
class ElixirScanFunctions : public ElixirFunctionListener {
 public:
  void enterFunction(Parser::FunctionContext* ctx) override {
    const std::size_t before = getFunctions().size();
    ElixirFunctionListener::enterFunction(ctx);
    if (getFunctions().size() > before) latest_ = ctx;
  }

  // The record made at `ctx` when it is the latest one made, else nothing.
  const FunctionDefinition* made_at(const Parser::FunctionContext* ctx) {
    return latest_ == ctx && latest_ != nullptr ? &getFunctions().back() : nullptr;
  }

 private:
  const Parser::FunctionContext* latest_ = nullptr;
};

// The cohesion listener beside that scan: a definition the scan has just recorded is copied
// from it; any other it reads as the cohesion listener alone does.
class ElixirScanCohesion : public cohesion::ElixirCohesionPropertiesListener {
 public:
  void follow(ElixirScanFunctions& scan) { scan_ = &scan; }

  void enterFunction(Parser::FunctionContext* ctx) override {
    if (const FunctionDefinition* made = scan_ != nullptr ? scan_->made_at(ctx) : nullptr) {
      getFunctions().push_back(*made);
      return;
    }
    ElixirCohesionPropertiesListener::enterFunction(ctx);
  }

 private:
  ElixirScanFunctions* scan_ = nullptr;
};

// Both walked as PairedListener walks them: the scan enters each node first.
class ElixirScanListener : public PairedListener<ElixirScanFunctions, ElixirScanCohesion> {
 public:
  ElixirScanListener() { second().follow(first()); }
  // The cohesion side points into this object.
  ElixirScanListener(const ElixirScanListener&) = delete;
  ElixirScanListener& operator=(const ElixirScanListener&) = delete;
};

}  // namespace hotspots_lumora::languages
