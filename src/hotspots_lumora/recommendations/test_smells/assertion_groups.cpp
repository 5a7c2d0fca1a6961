/*
 * Finds two smells in the assertions of test code: long runs of assertions, and assertion blocks
 * whose statements recur in other functions. metrics drives the measuring: each function body is
 * parsed into blocks of statements, then the large-block pass and the duplication pass each fill
 * their own fields of one Assertions record. The rules and penalties at the end work later from
 * the Segment that carries this record and parse nothing. The duplication pass keeps pointers and
 * views into the parsed functions, which must stay alive and unchanged while it runs.
 */
#include "hotspots_lumora/recommendations/test_smells/assertion_groups.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/size_detectors.hpp"
#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::test_smells {

namespace {

using brivance::Th;
using veltarion::util::Rational;

constexpr std::string_view kParseFailureMessage = "Lumora assertion groups failed to parse";

// The start line tells apart functions of the same name, such as overloads.
bool same_function(const FunctionLocation& a, const FunctionLocation& b) {
  return a.name == b.name && a.start_line == b.start_line;
}

FunctionEntry entry_of(const FunctionLocation& loc) { return {loc.name, loc.start_line, loc.end_line, std::nullopt}; }

// round-half-up(n / 2), capped.
std::int64_t half_rounded_capped(std::int64_t n) {
  // Exact arithmetic: 3 gives floor(3/2 + 1/2) = 2, 4 gives floor(5/2) = 2, and both 0 and -1 give
  // 0, which the penalty for duplicates relies on.
  return std::min(kMaxAssertionBlockPenalty, (Rational(n, 2) + Rational(1, 2)).floor());
}

}  // namespace

InternalAssertionFormat to_internal_assertion_format(AssertionGroups groups) {
  InternalAssertionFormat out;
  out.assertion_block_sizes.reserve(groups.size());
  // The sizes are taken before the groups are moved out below; afterwards there would be nothing
  // reliable to count.
  for (const auto& g : groups) out.assertion_block_sizes.push_back(static_cast<std::int64_t>(g.size()));
  out.assertion_blocks = std::move(groups);
  return out;
}

InternalAssertionFormat function_level(std::string_view file_path, const languages::ParsedFunction& fn) {
  return languages::with_parse_failures(file_path, kParseFailureMessage, [&] {
    const languages::AssertionParser* parser =
        languages::find_assertion_parser(languages::extension_of(file_path));
    // Thrown inside the callable, so with_parse_failures meets it just as it meets an exception
    // from the parser. metrics asks supports_assertions before coming here.
    if (parser == nullptr) throw std::invalid_argument("No assertion parser for " + std::string(file_path));
    const std::int64_t t0 = diagnostics::monotonic_ns();
    auto record = to_internal_assertion_format(parser->parse(file_path, fn.body));
    // The level is tested first so the elapsed time is computed only when it is logged; 2500000 ns
    // shows as 2.5 msecs.
    if (spdlog::should_log(spdlog::level::trace))
      spdlog::trace("Elapsed time:  {}  msecs", static_cast<double>(diagnostics::monotonic_ns() - t0) / 1000000.0);
    return record;
  });
}

// Gives one record per function, in the order of fns, even where the parser finds no assertions.
// The large blocks stay empty until with_large_assertion_blocks fills them.
std::vector<FunctionAssertions> parse_assert_info(std::string_view file_path,
                                                  const std::vector<languages::ParsedFunction>& fns) {
  std::vector<FunctionAssertions> out;
  out.reserve(fns.size());
  for (const auto& fn : fns) {
    auto record = function_level(file_path, fn);
    out.push_back({{fn.name, fn.start_line, fn.end_line},
                   std::move(record.assertion_blocks),
                   std::move(record.assertion_block_sizes),
                   {}});
  }
  return out;
}

// Clearing first lets the same records be measured again under another threshold without piling
// up. The threshold itself counts as large: sizes 3, 5, 4 against 4 leave 5 and 4.
void with_large_assertion_blocks(const Number& threshold, std::vector<FunctionAssertions>& fns) {
  for (auto& f : fns) {
    f.large_assertion_blocks.clear();
    for (const auto size : f.assertion_block_sizes)
      if (Number(size) >= threshold) f.large_assertion_blocks.push_back(size);
  }
}

// Counts blocks, not functions: one function with two large blocks adds 2.
std::int64_t n_large_blocks_in(const std::vector<FunctionAssertions>& fns) {
  std::int64_t n = 0;
  for (const auto& f : fns) n += static_cast<std::int64_t>(f.large_assertion_blocks.size());
  return n;
}

bool large_assertion_blocks_stats(const Thresholds& ths, std::vector<FunctionAssertions>& fns, Assertions& out) {
  with_large_assertion_blocks(
      ths.number(Th::max_consecutive_assertion_statements).value_or(Number(kDefaultLinesInLargeAssertBlock)), fns);
  const std::int64_t n = n_large_blocks_in(fns);
  // Returns before writing, so without large blocks the fields stay unset rather than 0.
  if (n == 0) return false;
  out.n_large_assertion_blocks = n;
  auto& listed = out.fns_with_large_assertion_blocks.emplace();
  for (const auto& f : fns)
    if (!f.large_assertion_blocks.empty())
      listed.push_back({f.location.name, f.location.start_line, f.location.end_line, f.large_assertion_blocks});
  return true;
}

// Each result points at a block inside fns instead of copying it. Blocks below the minimum are
// dropped because they could hardly share enough statements.
std::vector<NamedAssertBlock> to_named_assert_blocks(const std::vector<FunctionAssertions>& fns) {
  std::vector<NamedAssertBlock> out;
  for (const auto& f : fns)
    for (const auto& block : f.assertion_blocks)
      if (block.size() >= kMinimumNumberOfAssertsForCloneDetection) out.push_back({f.location, &block});
  return out;
}

// Repeats count on the side of a only, so the order of the arguments matters: {p, p, q} against
// {p} shares 2, the reverse shares 1.
bool duplicated_blocks(const languages::AssertionGroup& a, const languages::AssertionGroup& b) {
  const std::unordered_set<std::string_view> in_b(b.begin(), b.end());
  std::size_t shared = 0;
  for (const auto& statement : a) {
    if (in_b.count(statement) != 0 && ++shared >= kMinimumNumberOfAssertsForCloneDetection) return true;
  }
  return false;
}

// Take block 0 = {p, q, r} of one function and block 1 = {q, r, s} of another. The numbers are p
// 0, q 1, r 2, s 3, and q and r are held by both blocks. Counting for block 0 gives shared[1] = 2,
// which is then held against the minimum.
std::vector<DuplicatedAssertBlock> duplicated_assertions(const std::vector<FunctionAssertions>& fns) {
  const auto blocks = to_named_assert_blocks(fns);
  // Every pair of blocks is compared (duplicated_blocks), and a set of statements made for each
  // pair was a third of a large test file's review. Each statement's text is numbered once, with
  // the blocks that hold it; one block's statements then count, for every other block at once,
  // how many of them it holds: the count duplicated_blocks reaches.
  std::unordered_map<std::string_view, std::size_t> numbers;
  std::vector<std::vector<std::size_t>> statements(blocks.size());  // in order, repeats kept
  std::vector<std::vector<std::size_t>> holders;                    // by number: blocks, ascending, once each
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (const auto& statement : *blocks[b].body) {
      // The next number is the map's size before the insertion, which is also the index of the
      // holders entry appended for a new statement. For a known statement the offered number is
      // ignored.
      const auto [it, added] = numbers.emplace(std::string_view(statement), numbers.size());
      if (added) holders.emplace_back();
      statements[b].push_back(it->second);
      auto& held_by = holders[it->second];
      // Blocks are visited in ascending order, so looking at the last holder is enough to keep a
      // repeated statement from entering its block twice.
      if (held_by.empty() || held_by.back() != b) held_by.push_back(b);
    }
  }
  std::vector<DuplicatedAssertBlock> out;
  std::vector<std::size_t> shared(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto& x = blocks[b];
    std::fill(shared.begin(), shared.end(), 0);
    // A statement repeated in this block raises the counts once per repeat, so the count from x to
    // y can differ from the one from y to x.
    for (const std::size_t number : statements[b])
      for (const std::size_t other : holders[number]) ++shared[other];
    std::vector<FunctionLocation> locs;
    for (std::size_t o = 0; o < blocks.size(); ++o) {
      const auto& y = blocks[o];
      if (shared[o] < kMinimumNumberOfAssertsForCloneDetection) continue;
      // Skips the block itself, which shares everything with itself, and the other blocks of its
      // function: only repetition across functions counts.
      if (same_function(x.location, y.location)) continue;
      // A function may match with several of its blocks but is listed once, so the threshold below
      // counts functions.
      const bool listed = std::any_of(locs.begin(), locs.end(),
                                      [&](const FunctionLocation& l) { return same_function(l, y.location); });
      if (!listed) locs.push_back(y.location);
    }
    // The entry is per block: a function with two qualifying blocks appears twice in the result.
    if (locs.size() >= kThresholdForManyAssertionClones) out.push_back({x.location, std::move(locs)});
  }
  return out;
}

bool duplicated_assertions_stats(const std::vector<FunctionAssertions>& fns, Assertions& out) {
  const auto duplicates = duplicated_assertions(fns);
  if (duplicates.empty()) return false;
  const DuplicatedAssertBlock* most = &duplicates.front();
  for (const auto& d : duplicates)
    if (d.duplicate_locs.size() >= most->duplicate_locs.size()) most = &d;  // the last of the largest
  // The original goes first, followed by its duplicates, so the list is one longer than the number
  // of duplicates. The rule and the penalty below depend on this.
  std::vector<FunctionEntry> locations{entry_of(most->original_loc)};
  for (const auto& loc : most->duplicate_locs) locations.push_back(entry_of(loc));
  out.fns_with_duplicated_assertions = std::move(locations);
  // Counts every qualifying block, while the list above describes only the most repeated one.
  out.n_duplicated_assertion_blocks = static_cast<std::int64_t>(duplicates.size());
  return true;
}

std::optional<Assertions> metrics(const Thresholds& ths, const AssertionScope& scope) {
  if (!scope.test_code || !languages::supports_assertions(scope.file_path)) return std::nullopt;
  static const std::vector<languages::ParsedFunction> kNone;
  // A null raw_fns is measured as no functions, which ends in nullopt.
  auto fns = parse_assert_info(scope.file_path, scope.raw_fns != nullptr ? *scope.raw_fns : kNone);
  Assertions stats;
  // Both passes run before the results are combined; joining the calls with || would skip the
  // duplicates whenever a large block was found.
  const bool large = large_assertion_blocks_stats(ths, fns, stats);
  const bool duplicated = duplicated_assertions_stats(fns, stats);
  spdlog::debug("Analyzing assertion patterns for  {}", scope.file_path);
  if (!large && !duplicated) return std::nullopt;
  return stats;
}

// Stays quiet without assertions, with too few functions or without a configured threshold.
// Reaching the threshold is enough.
bool large_assertion_blocks(const Thresholds& ths, const Segment& s) {
  if (!s.assertions) return false;
  if (brivance::few_functions(ths, s)) return false;
  const auto many = ths.number(Th::many_large_assertion_blocks);
  if (!many) return false;
  return Number(s.assertions->n_large_assertion_blocks.value_or(0)) >= *many;
}

// The two limits differ: the clones may equal the threshold, but the tests with many clones must
// exceed it.
bool legacy_duplicated_assertion_blocks(const Segment& s) {
  if (!s.assertions || !s.assertions->n_legacy_clones) return false;
  if (static_cast<std::size_t>(*s.assertions->n_legacy_clones) < kThresholdForManyAssertionClones) return false;
  // Without the count the stored result cannot tell; the rule stays quiet.
  return s.assertions->n_tests_with_many_clones.value_or(0) > static_cast<std::int64_t>(kThresholdForManyAssertionClones);
}

// The list of functions decides whenever it is present, and the legacy counts only when it is
// absent. As the list includes the original, being above the threshold means at least that many
// duplicates.
bool duplicated_assertion_blocks(const Thresholds& /*ths*/, const Segment& s) {
  if (s.assertions && s.assertions->fns_with_duplicated_assertions)
    return s.assertions->fns_with_duplicated_assertions->size() > kThresholdForManyAssertionClones;
  return legacy_duplicated_assertion_blocks(s);
}

// An absent count is taken as 0 and costs nothing; 5 large blocks cost 3, unless the cap is lower.
std::int64_t penalties_for_large_assertion_blocks(const Segment& s) {
  const std::int64_t n = s.assertions ? s.assertions->n_large_assertion_blocks.value_or(0) : 0;
  return half_rounded_capped(n);
}

std::int64_t penalties_for_duplicated_assertion_blocks(const Segment& s) {
  const std::int64_t c = s.assertions && s.assertions->fns_with_duplicated_assertions
                             ? static_cast<std::int64_t>(s.assertions->fns_with_duplicated_assertions->size())
                             : 0;
  // Subtracting 1 leaves out the original: a list of 6 has 5 duplicates and costs 3 before the
  // cap. Without a list the argument is -1, which still gives 0.
  return half_rounded_capped(c - 1);
}

}  // namespace hotspots_lumora::recommendations::test_smells
