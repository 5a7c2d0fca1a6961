/*
 * Compares two parts of a score record down to their single values. Each record type has a
 * fields_of that ties its fields into a tuple of references, and the Record overload of
 * same_written walks two such tuples in step. Optionals and lists unwrap into further same_written
 * calls until the overloads for plain values decide, so one difference at any depth makes the
 * whole unlike. listed_entries stands apart: it only counts the entries held in a segment's lists.
 */
#pragma once

// Whether two parts of a score record are written alike: the same fields present, numbers of
// the same kind and bits (the integer 1 is not the double 1.0, 0.0 is not -0.0), lists in the
// same order. Stricter than equality: a part found alike can stand for the other wherever the
// record is written, shown or scored.
//
// A record type of another layer joins with a `fields_of` beside it (found by argument-dependent
// lookup) that ties its fields in order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::written {

// Fields need exactly one of these plain types: a plain int would convert equally well to the
// integer, bool and double overloads, and the call would be ambiguous.
inline bool same_written(std::int64_t a, std::int64_t b) { return a == b; }
inline bool same_written(bool a, bool b) { return a == b; }
// Comparing bits also makes a NaN alike to a NaN of the same bits, where == would find a record
// holding one unlike itself.
inline bool same_written(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
inline bool same_written(const std::string& a, const std::string& b) { return a == b; }
inline bool same_written(const Number& a, const Number& b) {
  // The kind is settled first, so exact() is read only when both numbers are exact and the doubles
  // are compared only when neither is.
  if (a.is_exact() != b.is_exact()) return false;
  return a.is_exact() ? a.exact() == b.exact() : same_written(a.to_double(), b.to_double());
}

// The ties hold references, so a tuple must not outlive its record. A field missing from its tie
// is not compared: two records that differ only there would count as alike, so a new field of a
// struct has to be added here too.
inline auto fields_of(const FunctionEntry& f) { return std::tie(f.name, f.start_line, f.end_line, f.value, f.n_args); }
inline auto fields_of(const LineRange& r) { return std::tie(r.start_line, r.end_line); }
inline auto fields_of(const ComplexFunction& f) { return std::tie(f.name, f.start_line, f.end_line, f.cc); }
inline auto fields_of(const LongFunction& f) {
  return std::tie(f.name, f.loc, f.start_line, f.end_line, f.embedded_code);
}
inline auto fields_of(const NestedFunction& f) {
  return std::tie(f.name, f.start_line, f.end_line, f.nested_complexity);
}
inline auto fields_of(const Nested& n) {
  return std::tie(n.max_nested_complexity_depth, n.max_nested_complexity_depth_name, n.nested_complexity_of_interest,
                  n.max_nested_in_global_scope, n.contains_named_nested_functions);
}
inline auto fields_of(const FnArgs& a) {
  return std::tie(a.max_args, a.max_arg_name, a.mean_args, a.n_args, a.n_primitives, a.n_string_args,
                  a.max_ctor_args, a.max_ctor_arg_name, a.fns_with_many_args, a.ctors_with_many_args);
}
inline auto fields_of(const BumpEntry& b) { return std::tie(b.bumps, b.bump_locs, b.name, b.start_line, b.end_line); }
inline auto fields_of(const Bumps& b) {
  return std::tie(b.bumps_by_severity, b.worst_bump, b.fns_with_small_bumps, b.fns_with_large_bumps,
                  b.fns_with_severe_bumps);
}
inline auto fields_of(const ConditionalDetail& d) { return std::tie(d.branches, d.start_line, d.end_line); }
inline auto fields_of(const ComplexConditionalFunction& f) {
  return std::tie(f.name, f.start_line, f.end_line, f.details);
}
inline auto fields_of(const LargeAssertionFunction& f) {
  return std::tie(f.name, f.start_line, f.end_line, f.large_assertion_blocks);
}
inline auto fields_of(const DuplicatedAssertsRecord& d) { return std::tie(d.name, d.clones); }
inline auto fields_of(const Assertions& a) {
  return std::tie(a.n_large_assertion_blocks, a.fns_with_duplicated_assertions, a.fns_with_large_assertion_blocks,
                  a.n_duplicated_assertion_blocks, a.max_assertion_block_sizes, a.test_with_many_duplicated_asserts,
                  a.n_tests_with_many_clones, a.n_legacy_clones);
}
inline auto fields_of(const CodeCommentMatch& m) { return std::tie(m.pattern_name, m.n_matches); }
inline auto fields_of(const Social& s) { return std::tie(s.owner, s.ownership, s.knowledge_loss); }
inline auto fields_of(const FunctionDirective& d) { return std::tie(d.rules, d.line_number, d.name); }
inline auto fields_of(const Congestion& c) { return std::tie(c.authors, c.fractal_value); }
// Parts such as nested, fn_args and bumps are records themselves and are compared through their
// own fields_of.
inline auto fields_of(const Segment& s) {
  return std::tie(s.active_code_size, s.lines_in_file, s.longest_fn_loc, s.longest_fn_loc_name, s.median_fn_loc,
                  s.n_functions, s.nested, s.n_clones, s.clone_ratio, s.cc_max, s.cc_max_name, s.cc_mean,
                  s.cc_median, s.cc_total, s.main_body_cc, s.cohesion, s.fn_args, s.social, s.congestion, s.bumps,
                  s.assertions, s.complex_functions, s.excess_long_functions, s.complex_conditionals,
                  s.fns_with_duplicated_code, s.duplicated_code_clusters, s.named_clones, s.code_comment_match,
                  s.directives);
}

// The fields_of overloads of this namespace must stand above this concept: ordinary lookup sees
// only what is declared before the template, and later ones are found by argument-dependent lookup
// alone.
template <class T>
concept Record = requires(const T& t) { fields_of(t); };

// Declared ahead of the bodies because they call each other: an optional may hold a list of
// records whose fields are optionals again. Argument-dependent lookup on a std type would not
// search this namespace.
template <class T>
inline bool same_written(const std::optional<T>& a, const std::optional<T>& b);
template <class T>
inline bool same_written(const std::vector<T>& a, const std::vector<T>& b);
template <Record T>
inline bool same_written(const T& a, const T& b);

template <class T>
inline bool same_written(const std::optional<T>& a, const std::optional<T>& b) {
  // An absent value is unlike a present one, even a present 0 or an empty list; two absent ones
  // are alike.
  if (a.has_value() != b.has_value()) return false;
  return !a || same_written(*a, *b);
}

template <class T>
inline bool same_written(const std::vector<T>& a, const std::vector<T>& b) {
  // Equal sizes keep b[i] in range below. Order counts: {1, 2} against {2, 1} already fails at the
  // first element.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same_written(a[i], b[i])) return false;
  return true;
}

template <Record T>
inline bool same_written(const T& a, const T& b) {
  return std::apply(
      [&](const auto&... x) {
        // The fold stops at the first pair that differs. Line ranges 3-9 and 3-10 become (3, 9)
        // and (3, 10): the starts agree, the ends do not, so the result is false.
        return std::apply([&](const auto&... y) { return (same_written(x, y) && ...); }, fields_of(b));
      },
      fields_of(a));
}

inline bool same_written(const CodeProperties& a, const CodeProperties& b) {
  return same_written(a.app_code, b.app_code) && same_written(a.test_code, b.test_code);
}

// The function entries a segment lists, which bound what keeping it costs.
inline std::size_t listed_entries(const Segment& s) {
  // The sum counts listings, not distinct functions: one that is both complex and too long adds 2.
  std::size_t n = s.complex_functions.size() + s.excess_long_functions.size() + s.complex_conditionals.size() +
                  s.fns_with_duplicated_code.size();
  // Clusters count by their members, so clusters of 3 and 2 functions add 5.
  if (s.duplicated_code_clusters)
    for (const auto& cluster : *s.duplicated_code_clusters) n += cluster.size();
  if (s.nested) n += s.nested->nested_complexity_of_interest.size();
  if (s.fn_args) n += s.fn_args->fns_with_many_args.size() + s.fn_args->ctors_with_many_args.size();
  // The severity list is optional within the optional bumps, so both are tested before it is read.
  if (s.bumps && s.bumps->bumps_by_severity) n += s.bumps->bumps_by_severity->size();
  if (s.assertions) {
    if (s.assertions->fns_with_duplicated_assertions) n += s.assertions->fns_with_duplicated_assertions->size();
    if (s.assertions->fns_with_large_assertion_blocks) n += s.assertions->fns_with_large_assertion_blocks->size();
  }
  return n;
}

}  // namespace hotspots_lumora::recommendations::written
