#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/powershell/powershell_method_arguments_extractor.hpp"

namespace hotspots_lumora::languages {

using P = generated::PowerShellParser;

namespace {

// Whether two words are the same in any ASCII letter case, as PowerShell reads names.
template <class Char>
bool equals_ignoring_ascii_case(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  const auto lower = [](Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The modifiers a method's lines may begin with, which a parse of those lines alone reads
// as plain tokens before the method.
bool method_modifier(std::u32string_view word) {
  return equals_ignoring_ascii_case(word, std::u32string_view(U"static")) ||
         equals_ignoring_ascii_case(word, std::u32string_view(U"hidden"));
}

}  // namespace

bool powershell_holds_expressions(std::size_t rule) {
  switch (rule) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleTest_code:
    case P::RuleGlobal_block_statement:
      return true;
    default:
      return false;
  }
}

void PowerShellFunctionListener::addFunction(P::Function_nameContext* name, P::Function_bodyContext* body,
                                             antlr4::ParserRuleContext* declaration) {
  if (name == nullptr) return;
  addFunction(function_name_text(name), body, declaration);
}

void PowerShellFunctionListener::addFunction(std::string name, P::Function_bodyContext* body,
                                             antlr4::ParserRuleContext* declaration,
                                             FunctionDefinition::FunctionTypes kind) {
  if (body == nullptr) return;
  const auto [start, end] = function_lines(declaration);
  functions_.emplace_back(std::move(name), start, end, node_text(body), kind);
  set_columns(functions_.back(), declaration);
  // The argument measure parses the function's lines on their own with this grammar and start
  // rule. Every choice within a declaration is settled by the tokens at hand (a default value
  // ends at its own ',' or ')', a body at its '}'), so a declaration alone on its lines, from
  // a parse that met no error and closed no opener of its own accord, reads the same there:
  // the reading is handed on instead.
  if (clean_parse_ && stands_on_own_lines(declaration, method_modifier) && !holds_supplied_closer(declaration)) {
    arguments::PowerShellMethodArgumentsExtractor extractor;
    walk_tree(extractor, declaration);
    functions_.back().scannedArguments =
        std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
  }
}

void PowerShellFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  addFunction(ctx->function_name(), ctx->function_body(), ctx);
}

void PowerShellFunctionListener::enterNamed_script_block(P::Named_script_blockContext* ctx) {
  addFunction(ctx->function_name(), ctx->function_body(), ctx);
}

void PowerShellFunctionListener::enterTest_fw_scope(P::Test_fw_scopeContext* ctx) {
  if (auto* name = ctx->context_name(); name != nullptr) test_scope_.enterScope(node_text(name));
}

void PowerShellFunctionListener::exitTest_fw_scope(P::Test_fw_scopeContext* ctx) {
  if (ctx->context_name() != nullptr) test_scope_.leaveScope();
}

void PowerShellFunctionListener::enterUnit_test(P::Unit_testContext* ctx) {
  if (auto* name = ctx->unit_test_name(); name != nullptr) {
    addFunction(test_scope_.scopedName(node_text(name)), ctx->function_body(), ctx);
  }
}

void PowerShellFunctionListener::enterUnit_test_fw_method(P::Unit_test_fw_methodContext* ctx) {
  if (auto* name = ctx->unit_test_fw_method_name(); name != nullptr) {
    addFunction(test_scope_.scopedName(node_text(name)), ctx->function_body(), ctx);
  }
}

void PowerShellFunctionListener::enterClass_declaration(P::Class_declarationContext* ctx) {
  auto* name = ctx->class_name();
  classes_.push_back(name == nullptr || holds_conjured_token(name) ? std::string() : node_text(name));
}

void PowerShellFunctionListener::exitClass_declaration(P::Class_declarationContext* /*ctx*/) {
  if (!classes_.empty()) classes_.pop_back();
}

void PowerShellFunctionListener::enterClass_method(P::Class_methodContext* ctx) {
  auto* name = ctx->function_param_name();
  if (name == nullptr || classes_.empty() || classes_.back().empty()) return;
  const std::string bare = node_text(name);
  // Names are read in any letter case: `shape()` constructs a Shape.
  const bool constructor = equals_ignoring_ascii_case(std::string_view(bare), std::string_view(classes_.back()));
  addFunction(classes_.back() + "." + bare, ctx->function_body(), ctx,
              constructor ? FunctionDefinition::FunctionTypes::Constructor : FunctionDefinition::FunctionTypes::Unknown);
}

bool PowerShellFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return true;
    // Functions declared in a function's body, in its nested blocks too.
    case P::RuleFunction_body:
    case P::RuleFunction_body_statement:
    case P::RuleBlock_statement:
      return true;
    // What a script block's body declares, as a function's.
    case P::RuleNamed_script_block:
      enterNamed_script_block(static_cast<P::Named_script_blockContext*>(ctx));
      return true;
    case P::RuleUnit_test:
      enterUnit_test(static_cast<P::Unit_testContext*>(ctx));
      return false;
    case P::RuleUnit_test_fw_method:
      enterUnit_test_fw_method(static_cast<P::Unit_test_fw_methodContext*>(ctx));
      return false;
    case P::RuleTest_fw_scope:
      enterTest_fw_scope(static_cast<P::Test_fw_scopeContext*>(ctx));
      return true;
    case P::RuleClass_declaration:
      enterClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      return true;
    // A method's body may declare functions of its own; a block in a class body too.
    case P::RuleClass_method:
      enterClass_method(static_cast<P::Class_methodContext*>(ctx));
      return true;
    case P::RuleClass_member:
      return true;
    default:
      return powershell_holds_expressions(ctx->getRuleIndex());
  }
}

void PowerShellFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  const std::size_t rule = ctx->getRuleIndex();
  if (rule == P::RuleTest_fw_scope) exitTest_fw_scope(static_cast<P::Test_fw_scopeContext*>(ctx));
  if (rule == P::RuleClass_declaration) exitClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
}

}  // namespace hotspots_lumora::languages
