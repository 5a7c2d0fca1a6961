#pragma once

// Rule facts of the Clojure grammar that several walks share.

#include <cstddef>

#include "ClojureNamedElementsParser.h"

namespace hotspots_lumora::languages {

// Rules that hold tokens only: no walk finds anything below them.
inline bool is_clojure_leaf_rule(std::size_t rule) {
  using P = generated::ClojureNamedElementsParser;
  switch (rule) {
    case P::RuleAnything:
    case P::RuleSpliced_anything:
    case P::RuleArgument_form_anything:
    case P::RuleMap_form_anything:
    case P::RuleComplexity_element:
    case P::RuleEmpty_list:
    case P::RuleName:
    case P::RuleNs_keyword:
    case P::RuleDef_keyword:
    case P::RuleMetadata:
    case P::RuleDoc_string:
    case P::RuleOptional_method_name:
    case P::RuleImplemented_interface:
    case P::RuleConditional_name:
      return true;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
