#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"

#include <optional>
#include <unordered_map>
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

// Every name is tried against every function, so each pattern is compiled once per thread;
// the cache is dropped whole when it grows past what one large file needs.
const std::optional<veltarion::util::Regex>& compiled(const std::string& pattern) {
  thread_local std::unordered_map<std::string, std::optional<veltarion::util::Regex>> cache;
  if (const auto it = cache.find(pattern); it != cache.end()) return it->second;
  if (cache.size() >= 8192) cache.clear();
  std::optional<veltarion::util::Regex> regex;
  try {
    regex.emplace(pattern, veltarion::util::RegexOptions::untrusted());
  } catch (const veltarion::util::PatternSyntaxError&) {
  }
  return cache.emplace(pattern, std::move(regex)).first->second;
}

bool search(const std::string& pattern, std::string_view body) {
  const auto& regex = compiled(pattern);
  if (!regex) return false;
  try {
    return regex->search(body);
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

// Every pattern holds the name, or a scoped name's member, as written; where that text means
// itself in a pattern, a body without it cannot match and needs no search.
bool cannot_hold(std::string_view body, std::string_view text) {
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#';
    if (!plain) return false;
  }
  return body.find(text) == std::string_view::npos;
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
  if (cannot_hold(body, member ? member->member : name)) return false;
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
