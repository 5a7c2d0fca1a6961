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
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class RustFunctionListener
    : public FunctionListener<RustFunctionListener, generated::RustBaseListener, generated::RustParser> {
  using MetadataEntry = FunctionDefinition::MetadataEntry;

  void enter_test_module(Parser::Containing_test_module_typeContext* ctx);
  void exit_test_module(Parser::Containing_test_module_typeContext* ctx);

  ScopeContexter class_scope_{"."};
  std::optional<MetadataEntry> test_module_metadata_;
  std::optional<MetadataEntry> trait_impl_metadata_;
  int trait_impl_depth_ = 0;

  using Self = RustFunctionListener;

 public:
  // The scope a module, trait or impl block opens: the implementing type of a trait
  // implementation, else the block's own name; nothing when the parse left both out.
  static std::optional<std::string> containingTypeName(Parser::Containing_typeContext* ctx);

  void enter_type(Parser::Containing_typeContext* ctx);
  void exit_type(Parser::Containing_typeContext* ctx);
  // With no syntax error behind the tree, each function standing on lines of its own (its
  // qualifiers aside) carries its formal arguments: the argument measure's grammar is this one.
  void read(Parser::Function_declarationContext* ctx);

  // The walk descends only where declarations stand (the file, items, module, trait, impl and
  // test-module bodies, plain brace blocks); names, headers, structs, enums, globals, single
  // tokens and function bodies hold none.
  using Walk = RuleSwitch<Around<Parser::RuleContaining_test_module_type, &Self::enter_test_module,
                                 &Self::exit_test_module>,
                          Around<Parser::RuleContaining_type, &Self::enter_type, &Self::exit_type>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleTest_module,
                                     Parser::RuleTop_level_block_statement>>;
};

}  // namespace hotspots_lumora::languages
