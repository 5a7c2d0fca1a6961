#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"

#include <optional>
#include <unordered_map>
#include <utility>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages::rust {

namespace {

struct ScopedName {
  std::string_view scope;
  std::string_view member;
};

bool is_word_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// A name as the scan gives it: ASCII word characters, the wide letters names take and the
// characters beyond them that continue a name.
bool is_word(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = veltarion::util::utf8_step(text, i);
    if (length == 0 || !is_wide_name_part_or_tail(c)) return false;
    i += length;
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
bool search(const std::string& pattern, std::string_view body) {
  thread_local std::unordered_map<std::string, std::optional<veltarion::util::Regex>> cache;
  auto it = cache.find(pattern);
  if (it == cache.end()) {
    if (cache.size() >= 8192) cache.clear();
    std::optional<veltarion::util::Regex> compiled;
    try {
      compiled.emplace(pattern, veltarion::util::RegexOptions::untrusted());
    } catch (const veltarion::util::PatternSyntaxError&) {
    }
    it = cache.emplace(pattern, std::move(compiled)).first;
  }
  const auto& regex = it->second;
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
  for (const char c : text)
    if (!is_word_byte(c) && c != '#') return false;
  return body.find(text) == std::string_view::npos;
}

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const auto part : parts) out += part;
  return out;
}

// The characters of \s.
bool is_space_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The patterns in turn, those a reading answers read from the text (`kReading`) or each
// searched, as the reference does.
template <bool kReading>
bool reference_to(std::string_view name, const ParsedFunction& fn, const MethodsByScope& known) {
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
    if constexpr (kReading) {
      // (^|[^\w:])\w+\s*\.\s*MEMBER\s*\(: a call of the member on a receiver named by a word that
      // starts the text or follows a character that is neither a word character nor ':'. The
      // pattern matches in UTF-8, where a byte of no valid character matches nothing, not even a
      // negated class: where the answer turns on a byte past ASCII, the pattern decides.
      bool unsure = false;
      const std::string_view called = member->member;
      for (std::size_t m = body.find(called); m != std::string_view::npos; m = body.find(called, m + 1)) {
        // Blanks and then '(' after it (\s*\().
        std::size_t after = m + called.size();
        while (after < body.size() && is_space_byte(body[after])) ++after;
        if (after >= body.size() || body[after] != '(') continue;
        std::size_t k = m;
        while (k > 0 && is_space_byte(body[k - 1])) --k;
        if (k == 0 || body[k - 1] != '.') continue;
        --k;
        while (k > 0 && is_space_byte(body[k - 1])) --k;
        std::size_t w = k;
        while (w > 0 && is_word_byte(body[w - 1])) --w;
        if (w == k) continue;
        if (w == 0) return true;
        const char before = body[w - 1];
        // A byte past ASCII leaves it unsure; a match never starts at the line feed of a CR LF,
        // which the search passes over as one line break after a failed start at its carriage return.
        if (static_cast<unsigned char>(before) >= 0x80) {
          unsure = true;
        } else if (before != ':' && !(before == '\n' && w > 1 && body[w - 2] == '\r')) {
          return true;
        }
      }
      if (!unsure) return false;
    }
    return search(cat({"(^|[^\\w:])\\w+\\s*\\.\\s*", member->member, "\\s*\\("}), body);
  }
  return false;
}

}  // namespace

MethodsByScope methods_by_scope(const ParsedFunctions& functions) {
  MethodsByScope known;
  for (const auto& fn : functions) {
    if (const auto name = scoped(fn.name)) known[std::string(name->scope)].emplace(name->member);
  }
  return known;
}

bool rust_reference_to_by_patterns(std::string_view name, const ParsedFunction& fn, const MethodsByScope& known) {
  return reference_to<false>(name, fn, known);
}

bool rust_reference_to(std::string_view name, const ParsedFunction& fn, const MethodsByScope& known) {
  return reference_to<true>(name, fn, known);
}

}  // namespace hotspots_lumora::languages::rust
