#pragma once

// The function scan of Rust files: every function with a body at declaration level (the
// file, modules, traits, impl blocks, test modules), named by the enclosing modules, traits
// and implemented types joined with ".". Functions of a test module carry `TestCode`, those
// of a trait implementation `OverriddenMethod`. Functions in any other brace block (a macro
// body, an initialiser, an extern block) are not reported, nor signatures without a body.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class RustFunctionListener : public generated::RustBaseListener {
 public:
  using Parser = generated::RustParser;

  void enterContaining_test_module_type(Parser::Containing_test_module_typeContext* ctx) override;
  void exitContaining_test_module_type(Parser::Containing_test_module_typeContext* ctx) override;
  void enterContaining_type(Parser::Containing_typeContext* ctx) override;
  void exitContaining_type(Parser::Containing_typeContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // With no syntax error behind the tree, each function standing on lines of its own (its
  // qualifiers aside) carries its formal arguments: the argument measure's grammar is this one.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The scope a module, trait or impl block opens: the implementing type of a trait
  // implementation, else the block's own name; nothing when the parse left both out.
  static std::optional<std::string> containingTypeName(Parser::Containing_typeContext* ctx);

  // The walk by rule index: descends only where declarations stand (the file, items, module,
  // trait, impl and test-module bodies, plain brace blocks); function bodies hold none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  using MetadataEntry = FunctionDefinition::MetadataEntry;

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  std::optional<MetadataEntry> test_module_metadata_;
  std::optional<MetadataEntry> trait_impl_metadata_;
  int trait_impl_depth_ = 0;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
