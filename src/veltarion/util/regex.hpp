#pragma once

// The one regular-expression engine of the program: PCRE2 with JIT, read with Java-like
// semantics. Patterns are UTF-8; subjects may hold invalid UTF-8 (such bytes match no
// pattern item at all, not even "." or a negated class). Java's class intersection and nested classes
// ("[a-z&&[^aeiou]]", "[a[bc]]") are rewritten at compile time into look-ahead forms that
// PCRE2 understands; everything else (look-ahead, look-behind, possessive and lazy
// quantifiers, non-capturing groups) is native.
//
// A compiled Regex is immutable and may be used by any number of threads at once; match
// data lives per thread. Patterns from untrusted sources (rules files) should be compiled
// with `RegexOptions::untrusted()`, whose match limit turns catastrophic backtracking into a
// `RegexLimitError` instead of a hang.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/call_stack.hpp"

namespace veltarion::util {

// A malformed pattern (or glob): a description, the pattern and a position in it (-1 when
// none applies). `what()` reads "<description> near index <i>\n<pattern>\n    ^".
class PatternSyntaxError : public std::invalid_argument, public veltarion::util::WithCallStack {
 public:
  PatternSyntaxError(std::string description, std::string pattern, std::ptrdiff_t index);
  const std::string& description() const { return description_; }
  const std::string& pattern() const { return pattern_; }
  std::ptrdiff_t index() const { return index_; }

 private:
  std::string description_;
  std::string pattern_;
  std::ptrdiff_t index_;
};

// A match gave up because it exceeded its match or depth limit.
class RegexLimitError : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  explicit RegexLimitError(const std::string& pattern);
};

struct RegexOptions {
  bool case_insensitive = false;
  bool multiline = false;  // "^" and "$" at line ends
  bool dotall = false;     // "." matches line terminators
  // Limits of backtracking work per match; absent means PCRE2's own (large) defaults.
  std::optional<std::uint32_t> match_limit;
  std::optional<std::uint32_t> depth_limit;

  static RegexOptions untrusted();
};

struct RegexMatch {
  // Byte offsets into the subject of the whole match (group 0) and of each group; a group
  // that did not take part is absent.
  std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups;

  std::size_t start() const { return groups[0]->first; }
  std::size_t end() const { return groups[0]->second; }
  std::optional<std::string_view> group(std::string_view subject, std::size_t i) const;
};

class Regex {
 public:
  // Throws PatternSyntaxError when the pattern does not compile.
  explicit Regex(std::string_view pattern, RegexOptions options = {});

  // True when the pattern matches somewhere in `text` (Java's find()).
  bool search(std::string_view text) const;
  // True when the pattern matches the whole of `text` (Java's matches()).
  bool full_match(std::string_view text) const;
  // The first match at or after byte `start`, with its groups.
  std::optional<RegexMatch> find(std::string_view text, std::size_t start = 0) const;

  const std::string& pattern() const;
  std::size_t group_count() const;

 private:
  struct Impl;
  std::shared_ptr<const Impl> impl_;
};

// The pattern as PCRE2 receives it: Java class intersections and nested classes rewritten,
// everything else unchanged. Exposed for tests and diagnostics.
std::string rewrite_java_classes(std::string_view pattern);

}  // namespace veltarion::util
