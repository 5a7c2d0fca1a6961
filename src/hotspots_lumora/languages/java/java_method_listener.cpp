#include "hotspots_lumora/languages/java/java_method_listener.hpp"

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::JavaMicroParser;

void JavaMethodListener::push_class_name(P::Class_nameContext* name) {
  if (name != nullptr) class_scope_.enterScope(node_text(name));
}

void JavaMethodListener::pop_class_name(P::Class_nameContext* name) {
  if (name != nullptr) class_scope_.leaveScope();
}

namespace {

P::Class_nameContext* class_name_of(antlr4::ParserRuleContext* ctx) {
  return rule_child<P::Class_nameContext>(ctx, P::RuleClass_name);
}

}  // namespace

void JavaMethodListener::enterClass_declaration(P::Class_declarationContext* ctx) { push_class_name(class_name_of(ctx)); }
void JavaMethodListener::exitClass_declaration(P::Class_declarationContext* ctx) { pop_class_name(class_name_of(ctx)); }
void JavaMethodListener::enterRecord_declaration(P::Record_declarationContext* ctx) {
  push_class_name(class_name_of(ctx));
}
void JavaMethodListener::exitRecord_declaration(P::Record_declarationContext* ctx) {
  pop_class_name(class_name_of(ctx));
}

void JavaMethodListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name_node = rule_child<P::Function_nameContext>(ctx, P::RuleFunction_name);
  auto* body_node = rule_child<P::Function_bodyContext>(ctx, P::RuleFunction_body);
  if (name_node == nullptr || body_node == nullptr) return;
  if (add_function(ctx, function_name_text(name_node), body_node)) {
    arguments::JavaMethodArgumentsExtractor extractor;
    walk_tree(extractor, ctx);
    functions_.back().scannedArguments =
        std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
  }
}

void JavaMethodListener::enterCompact_constructor(P::Compact_constructorContext* ctx) {
  auto* name_node = class_name_of(ctx);
  auto* body_node = rule_child<P::Function_bodyContext>(ctx, P::RuleFunction_body);
  if (name_node == nullptr || body_node == nullptr) return;
  // It takes the record's components without naming them: no arguments of its own.
  if (add_function(ctx, node_text(name_node), body_node)) {
    functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
  }
}

bool JavaMethodListener::add_function(antlr4::ParserRuleContext* ctx, std::string bare, P::Function_bodyContext* body) {
  // Methods of a top-level class keep their bare names.
  std::string name = class_scope_.depth() < 2 ? bare : class_scope_.scopedName(bare);
  const bool constructor =
      class_scope_.depth() > 0 && !class_scope_.currentScope().empty() && class_scope_.currentScope() == bare;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(std::move(name), start, end, function_body_text(body),
                          constructor ? FunctionDefinition::FunctionTypes::Constructor
                                      : FunctionDefinition::FunctionTypes::Unknown);
  set_columns(functions_.back(), ctx);
  return clean_parse_ && stands_on_own_lines(ctx);
}

bool JavaMethodListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleInterface_declaration:
    case P::RuleProperty_with_object_initialization:
    case P::RuleRecord_member:
    // An enum constant's body holds methods as an anonymous class's does: they take no scope of
    // their own, as those of a field's anonymous class take none.
    case P::RuleEnum_constant_part:
    case P::RuleEnum_constant:
    case P::RuleClass_members:
      return true;
    case P::RuleClass_declaration:
      enterClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      return true;
    case P::RuleRecord_declaration:
      enterRecord_declaration(static_cast<P::Record_declarationContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleCompact_constructor:
      enterCompact_constructor(static_cast<P::Compact_constructorContext*>(ctx));
      return false;
    default:
      // Names, filler, brace blocks, headers and bodies hold no declarations.
      return false;
  }
}

void JavaMethodListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClass_declaration:
      exitClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      break;
    case P::RuleRecord_declaration:
      exitRecord_declaration(static_cast<P::Record_declarationContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
