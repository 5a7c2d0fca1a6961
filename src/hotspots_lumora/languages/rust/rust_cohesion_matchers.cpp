#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"

#include <optional>
#include <utility>

#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::languages::rust {

namespace {

struct ScopedName {
  std::string_view scope;
  std::string_view member;
};

bool is_word(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

// A name of two words joined by one dot, as a whole.
std::optional<ScopedName> scoped(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto scope = name.substr(0, dot);
  const auto member = name.substr(dot + 1);
  if (!is_word(scope) || !is_word(member)) return std::nullopt;
  return ScopedName{scope, member};
}

bool search(const std::string& pattern, std::string_view body) {
  try {
    return veltarion::util::Regex(pattern, veltarion::util::RegexOptions::untrusted()).search(body);
  } catch (const veltarion::util::PatternSyntaxError&) {
    return false;
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const auto part : parts) out += part;
  return out;
}

}  // namespace

MethodsByScope methods_by_scope(const ParsedFunctions& functions) {
  MethodsByScope known;
  for (const auto& fn : functions) {
    if (const auto name = scoped(fn.name)) known[std::string(name->scope)].emplace(name->member);
  }
  return known;
}

bool rust_reference_to(std::string_view name, const ParsedFunction& fn, const MethodsByScope& known) {
  const std::string_view body = fn.body;
  const auto member = scoped(name);
  // Only the start of a plain name is bounded: x also finds xy.
  if (!member) return search(cat({"(^|[^\\w]|return)", name}), body);

  const auto own = scoped(fn.name);
  const bool of_same_type = own && own->scope == member->scope;
  if (of_same_type && search(cat({"self.", member->member}), body)) return true;
  if (search(cat({member->scope, "::", member->member}), body)) return true;
  if (of_same_type && search(cat({"Self::", member->member}), body)) return true;
  if (search(cat({member->scope, "::[^;]*\\.", member->member, "\\s*\\("}), body)) return true;
  const auto methods = known.find(member->scope);
  if (methods != known.end() && methods->second.count(std::string(member->member)) != 0) {
    return search(cat({"(^|[^\\w:])\\w+\\s*\\.\\s*", member->member, "\\s*\\("}), body);
  }
  return false;
}

}  // namespace hotspots_lumora::languages::rust
