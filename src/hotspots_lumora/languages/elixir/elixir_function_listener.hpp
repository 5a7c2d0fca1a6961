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
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

class ElixirFunctionListener : public SwitchedListener<ElixirFunctionListener, generated::ElixirBaseListener> {
 public:
  using Parser = generated::ElixirParser;

  virtual void enter_function(Parser::FunctionContext* ctx);

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

 private:
  void exit_function(Parser::FunctionContext* /*ctx*/) { being_parsed_.reset(); }
  void enter_heex_template(Parser::Heex_templateContext* ctx);
  void enter_unit_test(Parser::Unit_testContext* ctx);

  // Records one definition from its name, body and extent; nothing without a body.
  FunctionDefinition* recordFunctionFor(const std::string& name, antlr4::ParserRuleContext* body,
                                        antlr4::ParserRuleContext* definition);

  std::vector<FunctionDefinition> functions_;
  // Index into functions_ of the def or defp clause the walk is in.
  std::optional<std::size_t> being_parsed_;
  // Whether the text of the definition just entered can hold a template: only a "~H" opens one.
  bool template_below_ = false;

  using Self = ElixirFunctionListener;

 public:
  // Definitions stand at the top level only; below a def or defp whose text holds a "~H" only
  // the nodes that can hold a template (the rules entered after the top level's) are entered,
  // below any other none.
  using Walk = RuleSwitch<
      Around<Parser::RuleFunction, &Self::enter_function, &Self::exit_function, &Self::template_below_>,
      OnEnter<Parser::RuleUnit_test, &Self::enter_unit_test>,
      OnEnter<Parser::RuleHeex_template, &Self::enter_heex_template>,
      EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleBody, Parser::RuleMulti_line,
                 Parser::RuleFunction_body_token, Parser::RuleAnonymous_function_block, Parser::RuleComplexity,
                 Parser::RuleIf_block, Parser::RuleCase_construct, Parser::RuleCond_construct, Parser::RuleReceive,
                 Parser::RuleTry_catch, Parser::RuleComplexity_expr, Parser::RuleComplexity_expr_body,
                 Parser::RuleComprehension, Parser::RuleBlock, Parser::RuleHeex_template_sigil>>;
};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

// The cohesion of an Elixir file: its def and defp clauses as the function scan records them,
// and as fields the modules it aliases and uses (the alias name, the name after "as:", each
// name of a brace list, the first name after "use"). Tests are no functions here.
class ElixirCohesionPropertiesListener
    : public SwitchedListener<ElixirCohesionPropertiesListener, generated::ElixirBaseListener> {
 public:
  using Parser = generated::ElixirParser;

  virtual void enter_function(Parser::FunctionContext* ctx) { functions_.enter_function(ctx); }

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

 private:
  void enter_alias_name(Parser::Alias_nameContext* ctx) {
    fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  }

  std::vector<Field> fields_;
  ElixirFunctionListener functions_;

  using Self = ElixirCohesionPropertiesListener;

 public:
  using Walk = RuleSwitch<OnEnter<Parser::RuleAlias_name, &Self::enter_alias_name>,
                          OnEnter<Parser::RuleFunction, &Self::enter_function>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleModule_references,
                                     Parser::RuleAlias, Parser::RuleAlias_binding, Parser::RuleAlias_tuple,
                                     Parser::RuleAlias_tuple_destructuring_list, Parser::RuleUse>>;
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
  void enter_function(Parser::FunctionContext* ctx) override {
    const std::size_t before = getFunctions().size();
    ElixirFunctionListener::enter_function(ctx);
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

  void enter_function(Parser::FunctionContext* ctx) override {
    if (const FunctionDefinition* made = scan_ != nullptr ? scan_->made_at(ctx) : nullptr) {
      getFunctions().push_back(*made);
      return;
    }
    ElixirCohesionPropertiesListener::enter_function(ctx);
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
