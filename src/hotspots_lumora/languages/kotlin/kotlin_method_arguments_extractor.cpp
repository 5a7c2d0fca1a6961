#include "hotspots_lumora/languages/kotlin/kotlin_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void KotlinMethodArgumentsExtractor::add(bool named, Parser::Parameter_typeContext* type) {
  if (!named || type == nullptr) return;
  // An annotated type is measured as the type it annotates ('@UnsafeVariance V' is V).
  while (!type->parameter_annotation().empty() && type->parameter_type() != nullptr) type = type->parameter_type();
  if (auto* plain = type->ID()) {
    arguments_.emplace_back(remove_non_word_characters(plain->getText()));
    return;
  }
  // Annotations within are no part of the name either ('List<@UnsafeVariance E>' is 'List<E>').
  arguments_.emplace_back(node_text_outside(type, Parser::RuleParameter_annotation));
}

}  // namespace hotspots_lumora::languages::arguments
