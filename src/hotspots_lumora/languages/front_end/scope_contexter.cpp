/*
 * Reads the stack of open scopes without changing it; names join from the outermost inwards.
 */
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

#include <stdexcept>

namespace hotspots_lumora::languages {

const std::string& ScopeContexter::currentScope() const {
  if (scopes_.empty()) throw std::out_of_range("Empty scope stack");
  return scopes_.back();
}

std::string ScopeContexter::scopedName(std::string_view name) const {
  if (scopes_.empty()) return std::string(name);
  std::string prefix;
  for (const auto& scope : scopes_) {
    // Tests the text built so far, not the position: with separator ".", scopes "" and "A" and the
    // name "f" give "A.f".
    if (!prefix.empty()) prefix += separator_;
    prefix += scope;
  }
  prefix += separator_;
  prefix += name;
  return prefix;
}

}  // namespace hotspots_lumora::languages
