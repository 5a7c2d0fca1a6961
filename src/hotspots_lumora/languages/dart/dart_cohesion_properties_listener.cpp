/*
 * Collects what the cohesion measure needs from a Dart parse tree: functions with their lines and
 * body texts, and field names. The walk calls a read method on entering a member, a top-level
 * function or a declaration, and each adds to the results gathered so far. A function without a
 * body is passed over, while a missing name or list mostly throws.
 */
#include "hotspots_lumora/languages/dart/dart_cohesion_properties_listener.hpp"

#include <stdexcept>

#include "hotspots_lumora/languages/dart/dart_signatures.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::Dart2Parser;

namespace {

// Hands the child back unchanged, so a call can wrap the access it checks; `what` ends the error
// message.
template <class T>
T* required(T* child, const char* what) {
  if (child == nullptr) throw std::runtime_error(std::string("Dart cohesion: a repaired tree lacks ") + what);
  return child;
}

}  // namespace

void Dart2CohesionPropertiesListener::read_member(P::ClassMemberFunctionContext* ctx) {
  // The name is read before the body is checked, so a nameless method signature throws even where
  // no body follows. An operator lacking its symbol gives no result and is skipped.
  const auto named = dart::named_method_type_of(ctx->methodSignature(), dart::MissingName::fails);
  if (!named) return;
  auto* body = ctx->functionBody();
  if (body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(named->methodName, start, end, function_body_text(body),
                                         named->functionType());
}

void Dart2CohesionPropertiesListener::read_top_level(P::TopLevelFunctionDeclarationContext* ctx) {
  auto* body = ctx->functionBody();
  auto* signature = ctx->functionSignature();
  if (body == nullptr || signature == nullptr) return;
  auto* name = required(signature->identifier(), "the name of a top-level function");
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(node_text(name), start, end, function_body_text(body));
}

void Dart2CohesionPropertiesListener::addFields(P::InitializedIdentifierListContext* list) {
  for (auto* declared : list->initializedIdentifier()) {
    // A single entry without an identifier is skipped; only a missing list throws, in the caller.
    if (auto* name = declared->identifier()) add_field(node_text(name));
  }
}

void Dart2CohesionPropertiesListener::read_declaration(P::DeclarationContext* ctx) {
  if (auto* statics = ctx->static_member_declaration()) {
    // Static declarations keep their names in a list of another node type, so `addFields` cannot
    // take it.
    auto* list = required(statics->staticFinalDeclarationList(), "the names of a static declaration");
    for (auto* declared : list->staticFinalDeclaration()) {
      if (auto* name = declared->identifier()) add_field(node_text(name));
    }
  } else if (auto* plain = ctx->plain_member_declaration()) {
    addFields(required(plain->initializedIdentifierList(), "the names of a final declaration"));
  } else if (auto* complex = ctx->complex_member_declaration()) {
    addFields(required(complex->initializedIdentifierList(), "the names of a member declaration"));
  }
}

}  // namespace hotspots_lumora::languages::cohesion
