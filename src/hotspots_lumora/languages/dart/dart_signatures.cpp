/*
 * Finds a Dart member's name by trying the signature kinds in turn; the first one present decides
 * both the name and the constructor flag. `named` handles the five kinds named by an identifier,
 * so `missing` is applied in one place.
 */
#include "hotspots_lumora/languages/dart/dart_signatures.hpp"

#include <stdexcept>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::dart {

using P = generated::Dart2Parser;

namespace {

std::optional<NamedMethodType> named(P::IdentifierContext* identifier, bool constructor, MissingName missing) {
  if (identifier == nullptr) {
    if (missing == MissingName::fails) throw std::runtime_error("Dart cohesion: a repaired signature lacks its name");
    return std::nullopt;
  }
  return NamedMethodType{node_text(identifier), constructor};
}

}  // namespace

std::optional<NamedMethodType> named_method_type_of(P::MethodSignatureContext* signature, MissingName missing) {
  if (signature == nullptr) return std::nullopt;
  // A constructor may have several identifiers, and index 0 is the class name: `Point.origin()`
  // gives "Point" with the flag true.
  if (auto* c = signature->constructorSignature()) return named(c->identifier(0), true, missing);
  if (auto* f = signature->factoryConstructorSignature()) return named(f->identifier(0), true, missing);
  if (auto* f = signature->functionSignature()) return named(f->identifier(), false, missing);
  if (auto* g = signature->getterSignature()) return named(g->identifier(), false, missing);
  if (auto* s = signature->setterSignature()) return named(s->identifier(), false, missing);
  if (auto* o = signature->operatorSignature()) {
    // An operator node without its operator falls through to the empty result, even with
    // `MissingName::fails`.
    if (auto* op = o->operator_()) return NamedMethodType{node_text(op), false};
  }
  return std::nullopt;
}

}  // namespace hotspots_lumora::languages::dart
