/*
 * Gathers the functions of a Groovy parse tree. enter_rule and exit_rule pick the handler by rule
 * index: a named class puts its name on scopes_ for as long as it is open, and a function
 * declaration appends one record to functions_, named from the scopes open at that moment. Entries
 * and exits must therefore arrive in tree order and in pairs.
 */
#include "hotspots_lumora/languages/groovy/groovy_function_listener.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::GroovyParser;

void GroovyMethodListener::enterClass_declaration(P::Class_declarationContext* ctx) {
  if (auto* name = ctx->class_name(); name != nullptr) scopes_.enterScope(node_text(name));
}

// Repeats the name test made on entry: a nameless class pushed nothing, so leaving a scope for it
// would drop the enclosing class's name.
void GroovyMethodListener::exitClass_declaration(P::Class_declarationContext* ctx) {
  if (ctx->class_name() != nullptr) scopes_.leaveScope();
}

void GroovyMethodListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* body = ctx->function_body();
  // Error recovery can leave a declaration without its name or body: no function.
  if (name == nullptr || body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(qualifiedMethodName(function_name_text(name)), start, end, function_body_text(body));
  // Works on the record just appended, so it has to follow emplace_back.
  set_columns(functions_.back(), ctx);
}

// Depths 0 and 1 give the bare name; a class B inside A makes the depth 2, and scopedName is used.
std::string GroovyMethodListener::qualifiedMethodName(const std::string& name) const {
  // A top-level class names its methods by themselves; nested classes give the whole chain.
  return scopes_.depth() < 2 ? name : scopes_.scopedName(name);
}

bool GroovyMethodListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleProperty_with_object_initialization:
      return true;
    case P::RuleClass_declaration:
      enterClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      return true;
    // The answer is false even when the declaration lacked a name or body and nothing was
    // recorded.
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    default:
      return false;
  }
}

void GroovyMethodListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleClass_declaration) {
    exitClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
  }
}

}  // namespace hotspots_lumora::languages
