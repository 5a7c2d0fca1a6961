#pragma once

// Line statistics: one walk over the lines of a text that classifies each line as blank,
// comment or code under its language rule and reports it to an accumulator.
//
// An accumulator is an immutable value satisfying `CodeStatsAccumulator`: every operation
// returns the next accumulator and leaves the one it was called on unchanged (the walk moves
// from the old value, so accumulators that own buffers are not copied per line). The
// accumulator keeps the multi-line-comment state itself; the walk only asks `in_multi()`.

#include <array>
#include <concepts>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tidemark/complexity/loco_rules.hpp"

namespace tidemark::complexity {

template <class A>
concept CodeStatsAccumulator = std::movable<A> && requires(A a, std::string_view line) {
  { std::move(a).blanks() } -> std::same_as<A>;                   // a blank line
  { std::move(a).comments(line) } -> std::same_as<A>;             // a comment line
  { std::move(a).codes(line) } -> std::same_as<A>;                // a line of code
  { std::as_const(a).in_multi() } -> std::convertible_to<bool>;  // inside a block comment
  { std::as_const(a).multi_depth() } -> std::convertible_to<int>;  // how many levels deep (0: outside)
  { std::move(a).start_multi_comment(line) } -> std::same_as<A>;
  // a comment line after which the block comment stands open `depth` levels deep
  { std::move(a).start_multi_comment(line, 1) } -> std::same_as<A>;
  { std::move(a).end_multi_comment(line) } -> std::same_as<A>;
  std::as_const(a).stats();                                       // the result, of A's own type
};

// Blank, comment and code lines, in this order.
using LineCounts = std::array<std::int64_t, 3>;

class LineCountCodeStatsAccumulator {
 public:
  constexpr LineCountCodeStatsAccumulator() = default;
  // `multi_depth_state`: the block-comment levels open (a bool state reads as one or none).
  constexpr LineCountCodeStatsAccumulator(std::int64_t blank_state, std::int64_t comment_state,
                                          std::int64_t code_state, int multi_depth_state)
      : blank_(blank_state), comment_(comment_state), code_(code_state), depth_(multi_depth_state) {}

  LineCountCodeStatsAccumulator blanks() const { return {blank_ + 1, comment_, code_, depth_}; }
  LineCountCodeStatsAccumulator comments(std::string_view) const {
    return {blank_, comment_ + 1, code_, depth_};
  }
  LineCountCodeStatsAccumulator codes(std::string_view) const {
    return {blank_, comment_, code_ + 1, depth_};
  }
  bool in_multi() const { return depth_ > 0; }
  int multi_depth() const { return depth_; }
  LineCountCodeStatsAccumulator start_multi_comment(std::string_view, int depth = 1) const {
    return {blank_, comment_ + 1, code_, depth};
  }
  LineCountCodeStatsAccumulator end_multi_comment(std::string_view) const {
    return {blank_, comment_ + 1, code_, 0};
  }
  LineCounts stats() const { return {blank_, comment_, code_}; }

  bool operator==(const LineCountCodeStatsAccumulator&) const = default;

 private:
  std::int64_t blank_ = 0;
  std::int64_t comment_ = 0;
  std::int64_t code_ = 0;
  int depth_ = 0;
};

static_assert(CodeStatsAccumulator<LineCountCodeStatsAccumulator>);

inline LineCountCodeStatsAccumulator make_line_count_accumulator() { return {}; }

// The levels of nested block comments open after `line`, read from `from` with `depth` open:
// '*/' closes a level and '/*' opens one, read pair by pair as the languages' lexers read them
// ('/*/' opens one level). The reading stops where the last level closes: the rest of that
// line is no part of the comment, as it is no part of one that does not nest.
int nested_depth_after(std::string_view line, std::size_t from, int depth);

// The classification of a rule whose block comments nest: the same steps, with a line inside
// a block ending it only where its last level closes, and an opener that stays open on its
// line starting a block however many levels it closes on that line.
template <CodeStatsAccumulator A>
A classify_nested_line(A acc, std::string_view line, const LanguageRule& rule) {
  const int depth = acc.multi_depth();
  if (depth == 0) {
    if (rule.is_multi_start(line)) {
      const int after = nested_depth_after(line, line.find("/*"), 0);
      return after == 0 ? std::move(acc).comments(line) : std::move(acc).start_multi_comment(line, after);
    }
    if (rule.is_blank(line)) return std::move(acc).blanks();
    if (rule.is_comment(line)) return std::move(acc).comments(line);
    return std::move(acc).codes(line);
  }
  const int after = nested_depth_after(line, 0, depth);
  if (after == 0) return std::move(acc).end_multi_comment(line);
  if (after != depth) return std::move(acc).start_multi_comment(line, after);
  if (rule.is_blank(line)) return std::move(acc).blanks();
  return std::move(acc).comments(line);
}

// Classifies one line and returns the next accumulator. The first step that holds decides:
// a line that opens and closes a block is a comment; outside a block an opener starts one;
// inside, a closer ends it; then blank; then inside a block or a comment line; else code.
template <CodeStatsAccumulator A>
A classify_line(A acc, std::string_view line, const LanguageRule& rule) {
  if (rule.nested_blocks) return classify_nested_line(std::move(acc), line, rule);
  if (!rule.multi_markers_equal && rule.is_multi_start(line) && rule.is_multi_end(line)) {
    return std::move(acc).comments(line);
  }
  if (!acc.in_multi() && rule.is_multi_start(line)) return std::move(acc).start_multi_comment(line);
  if (acc.in_multi() && rule.is_multi_end(line)) return std::move(acc).end_multi_comment(line);
  if (rule.is_blank(line)) return std::move(acc).blanks();
  if (acc.in_multi() || rule.is_comment(line)) return std::move(acc).comments(line);
  return std::move(acc).codes(line);
}

// Walks `lines` (any range of things convertible to std::string_view) once, in order.
template <class Lines, CodeStatsAccumulator A>
A reduce_stats_in(const Lines& lines, const LanguageRule& rule, A acc) {
  for (const auto& line : lines) acc = classify_line(std::move(acc), std::string_view(line), rule);
  return acc;
}

template <class Lines, CodeStatsAccumulator A>
auto code_stats_in(const Lines& lines, const LanguageRule& rule, A acc) {
  return reduce_stats_in(lines, rule, std::move(acc)).stats();
}

template <class Lines>
LineCounts code_stats_in(const Lines& lines, const LanguageRule& rule) {
  return code_stats_in(lines, rule, make_line_count_accumulator());
}

// Finds the line ends (LF or CR) of one buffer front to back, scanning each byte at most once
// per kind of end, so long lines and CR-only texts cost the same as short LF lines.
class LineEnds {
 public:
  explicit LineEnds(const char* end) : end_(end) {}
  // The first line end at or after `p` (calls move forward), or the buffer's end.
  const char* next(const char* p) {
    if (!lf_ || lf_ < p) lf_ = scan(p, '\n');
    if (!cr_ || cr_ < p) cr_ = scan(p, '\r');
    return lf_ < cr_ ? lf_ : cr_;
  }

 private:
  const char* scan(const char* p, char c) const {
    const void* hit = std::memchr(p, c, static_cast<std::size_t>(end_ - p));
    return hit ? static_cast<const char*>(hit) : end_;
  }
  const char* end_;
  const char* lf_ = nullptr;  // nullptr: not scanned yet
  const char* cr_ = nullptr;
};

// Calls `f(line)` for every line of `text`: a line ends at LF, CR or CRLF; text after the
// last line end is a last line; a text ending with a line end has no empty last line.
template <class F>
void for_each_line(std::string_view text, F&& f) {
  const char* p = text.data();
  const char* end = p + text.size();
  LineEnds ends(end);
  while (p < end) {
    const char* eol = ends.next(p);
    f(std::string_view(p, static_cast<std::size_t>(eol - p)));
    if (eol == end) break;
    p = eol + 1;
    if (*eol == '\r' && p < end && *p == '\n') ++p;
  }
}

std::vector<std::string_view> split_lines(std::string_view text);

// The line counts of a text held in memory, without building a list of its lines.
LineCounts code_stats_in_text(std::string_view text, const LanguageRule& rule);

// The rule for a file name or path: the table's rule of its last segment, else the plain-text
// rule named after the whole name's extension (or "Unknown"). Never null; a table rule is
// shared without ownership, a fallback rule is owned by the pointer.
using RulePtr = std::shared_ptr<const LanguageRule>;
RulePtr language_rules_for(std::string_view file_name_or_path);
// The table's rule for a file name by its extension, or by the name itself when it has none.
const LanguageRule* rule_for_file_name(std::string_view file_name);
// The plain-text rule named after the name's extension, or "Unknown" without one.
LanguageRule fallback_text_rule(std::string_view file_name);

// The table's rule for a file on disk, by its own name; no fallback.
const LanguageRule* rules_for(const std::filesystem::path& file);
// The extension of a file's own name.
std::string extension_of_file(const std::filesystem::path& file);

inline bool always_false(std::string_view) { return false; }

}  // namespace tidemark::complexity
