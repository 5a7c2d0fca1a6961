/*
 * Turns the nodes of the Java trees into function definitions, argument descriptions and cohesion
 * members. The method listener adds a function first and then, where its tree can be relied on,
 * attaches the arguments the extractor finds below the same node. The cohesion listener works on a
 * tree of its own grammar and splits methods into fields and functions.
 */
#include "hotspots_lumora/languages/java/java_listeners.hpp"

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::JavaMicroParser;

void JavaMethodListener::read_function(P::Function_declarationContext* ctx) {
  auto* name_node = rule_child<P::Function_nameContext>(ctx, P::RuleFunction_name);
  auto* body_node = rule_child<P::Function_bodyContext>(ctx, P::RuleFunction_body);
  if (name_node == nullptr || body_node == nullptr) return;
  // The function is added whatever add returns; false only leaves its arguments unread here.
  // functions_.back() is the one just added, so nothing may be added in between.
  if (add(ctx, function_name_text(name_node), body_node)) {
    functions_.back().scannedArguments = arguments::arguments_below<arguments::JavaMethodArgumentsExtractor>(ctx);
  }
}

void JavaMethodListener::read_compact_constructor(P::Compact_constructorContext* ctx) {
  auto* name_node = rule_child<P::Class_nameContext>(ctx, P::RuleClass_name);
  auto* body_node = rule_child<P::Function_bodyContext>(ctx, P::RuleFunction_body);
  if (name_node == nullptr || body_node == nullptr) return;
  // It takes the record's components without naming them: no arguments of its own.
  if (add(ctx, node_text(name_node), body_node)) {
    // An empty list records that there are no arguments, which differs from leaving
    // scannedArguments unset.
    functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
  }
}

// A method run at class depth 1 stays "run"; from depth 2 on it takes its scoped name.
bool JavaMethodListener::add(antlr4::ParserRuleContext* ctx, std::string bare, P::Function_bodyContext* body) {
  // Methods of a top-level class keep their bare names.
  std::string name = class_scope_.depth() < 2 ? bare : class_scope_.scopedName(bare);
  // Compares the bare name, since the scoped name of a nested class's constructor would not equal
  // its class name.
  const bool constructor =
      class_scope_.depth() > 0 && !class_scope_.currentScope().empty() && class_scope_.currentScope() == bare;
  add_function(
      ctx, std::move(name), function_body_text(body),
      constructor ? FunctionDefinition::FunctionTypes::Constructor : FunctionDefinition::FunctionTypes::Unknown);
  // False after a syntax error, or when the function shares its lines with other code.
  return clean_parse_ && stands_on_own_lines(ctx);
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// Each call appends exactly one entry, so the number of arguments holds even where a type or name
// is missing.
void JavaMethodArgumentsExtractor::read(Parser::Fun_argContext* ctx) {
  if (auto* parameter = ctx->parameter()) {
    auto* type = parameter->argument_type();
    auto* name = parameter->argument_name();
    if (type == nullptr || name == nullptr) {
      arguments_.emplace_back("unknown");
      return;
    }
    // "String...", "int[]" and "int a[]" (brackets after the name) are classified by their
    // element type.
    arguments_.emplace_back(remove_non_word_characters(node_text(type)), node_text(name));
    return;
  }
  if (auto* generic = ctx->generic_args()) {
    // Only a parse repaired after a syntax error lacks the name.
    auto* name = generic->argument_name();
    arguments_.emplace_back("generic", name != nullptr ? node_text(name) : std::string());
    return;
  }
  arguments_.emplace_back("generic", "unknwon");
}

}  // namespace hotspots_lumora::languages::arguments

namespace hotspots_lumora::languages::cohesion {

bool read_as_field(std::string_view name, int start_line, int end_line) {
  // An accessor spans at most three lines.
  return (name.starts_with("get") || name.starts_with("set")) && end_line - start_line < 3;
}

// The order of the checks matters: constructors go first, then accessors become fields with or
// without a body, and only the remaining methods need a body to be added.
void JavaCohesionPropertiesListener::read_function(Parser::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = function_name_text(name_node);
  if (!current_class_.empty() && current_class_ == name) return;  // a constructor
  if (read_as_field(name, first_line(ctx), last_line(ctx))) {
    add_field(std::move(name), Field::Origin::plainAccessor);
    return;
  }
  auto* body = ctx->function_body();
  if (body == nullptr) return;
  functions_.add_function(ctx, std::move(name), function_body_text(body));
}

}  // namespace hotspots_lumora::languages::cohesion
