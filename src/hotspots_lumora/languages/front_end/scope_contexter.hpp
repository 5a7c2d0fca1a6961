#pragma once

// The names of the constructs enclosing the current point of a tree walk, and the rule that
// joins them into a qualified name (Outer.Inner.run).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages {

class ScopeContexter {
 public:
  explicit ScopeContexter(std::string separator) : separator_(std::move(separator)) {}

  void enterScope(std::string name) { scopes_.push_back(std::move(name)); }
  // A pop on an empty stack is ignored.
  void leaveScope() {
    if (!scopes_.empty()) scopes_.pop_back();
  }
  std::size_t depth() const { return scopes_.size(); }
  // Throws std::out_of_range on an empty stack; callers test depth() first.
  const std::string& currentScope() const;
  // Empty names at the bottom of the stack are absorbed; inner empty names leave a doubled
  // separator; the given name always follows a separator when any scope is open.
  std::string scopedName(std::string_view name) const;

 private:
  std::string separator_;
  std::vector<std::string> scopes_;
};

}  // namespace hotspots_lumora::languages
