/*
 * Turns the method and compact constructor nodes met in the tree walk into function records. Each
 * reader finds the name and body, and `add` names the function from the class scope the walk
 * maintains, stores it and says whether arguments should be attached. The readers then fill in the
 * record just stored, so `add` has to run first.
 */
#include "hotspots_lumora/languages/java/java_method_listener.hpp"

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::JavaMicroParser;

namespace {

// A compact constructor carries a class name node where a method has a function name node.
P::Class_nameContext* class_name_of(antlr4::ParserRuleContext* ctx) {
  return rule_child<P::Class_nameContext>(ctx, P::RuleClass_name);
}

}  // namespace

void JavaMethodListener::read_function(P::Function_declarationContext* ctx) {
  auto* name_node = rule_child<P::Function_nameContext>(ctx, P::RuleFunction_name);
  auto* body_node = rule_child<P::Function_bodyContext>(ctx, P::RuleFunction_body);
  // Without a body or a name there is nothing to record, so such a node leaves the function list
  // untouched.
  if (name_node == nullptr || body_node == nullptr) return;
  if (add(ctx, function_name_text(name_node), body_node)) {
    // `back()` is the record `add` has just stored; nothing may be appended in between.
    functions_.back().scannedArguments = arguments::arguments_below<arguments::JavaMethodArgumentsExtractor>(ctx);
  }
}

void JavaMethodListener::read_compact_constructor(P::Compact_constructorContext* ctx) {
  auto* name_node = class_name_of(ctx);
  auto* body_node = rule_child<P::Function_bodyContext>(ctx, P::RuleFunction_body);
  if (name_node == nullptr || body_node == nullptr) return;
  // It takes the record's components without naming them: no arguments of its own.
  if (add(ctx, node_text(name_node), body_node)) {
    // A pointer to an empty list says the arguments were read and there are none, unlike a field
    // left unset.
    functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
  }
}

bool JavaMethodListener::add(antlr4::ParserRuleContext* ctx, std::string bare, P::Function_bodyContext* body) {
  // Methods of a top-level class keep their bare names.
  std::string name = class_scope_.depth() < 2 ? bare : class_scope_.scopedName(bare);
  // Compares the bare name, since `name` may be qualified by now: for B() in a class B nested in
  // A, `bare` is "B" and matches the current scope, while the full name would not. The empty check
  // keeps an unnamed scope from matching an empty name.
  const bool constructor =
      class_scope_.depth() > 0 && !class_scope_.currentScope().empty() && class_scope_.currentScope() == bare;
  add_function(
      ctx, std::move(name), function_body_text(body),
      constructor ? FunctionDefinition::FunctionTypes::Constructor : FunctionDefinition::FunctionTypes::Unknown);
  // The function is recorded either way; false only leaves its arguments unread here.
  return clean_parse_ && stands_on_own_lines(ctx);
}

}  // namespace hotspots_lumora::languages
