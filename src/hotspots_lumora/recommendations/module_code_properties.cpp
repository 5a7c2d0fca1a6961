/*
 * Turns a source file's text and its parsed functions into two segments of measures, one for test
 * code and one for application code. The functions are split into the two groups, their bodies are
 * cut again from the measured text and their code lines counted, and then complexity, nesting,
 * arguments, assertions and duplication are measured per segment. Cohesion, main-body complexity
 * and line totals come last, because they read the finished segments. In large files duplication,
 * and earlier the cohesion reading, runs beside the parsing work, so thread-local settings are
 * handed over explicitly. Code-line counts are kept process-wide, keyed by content and language
 * rule, so unchanged text is not counted twice while its entry lasts.
 */
#include "hotspots_lumora/recommendations/module_code_properties.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/smells/bumpy_road.hpp"
#include "hotspots_lumora/recommendations/brivance/smells/complex_conditionals.hpp"
#include "hotspots_lumora/recommendations/brivance/smells/nested_complexity.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/code_properties/core.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "hotspots_lumora/recommendations/test_smells/assertion_groups.hpp"
#include "tidemark/complexity/loco.hpp"
#include "veltarion/stats/math.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/util/lru_map.hpp"
#include "veltarion/util/side_by_side.hpp"
#include "veltarion/util/value.hpp"

namespace hotspots_lumora::recommendations::module_code_properties {

namespace {

using brivance::Th;
using Lines = std::vector<std::string_view>;

// How many bodies' code-line counts the process keeps, and the shortest body it keeps one for.
constexpr std::size_t kCountedBodies = 8000;
constexpr std::size_t kShortestKeptBody = 256;

constexpr const char* kUnknownName = "<unknown>";

// A detector's own parse failure is already logged by the detector; the file keeps being
// measured with that detector's neutral result. Interruptions are not ParseExceptions.
template <class Body, class Neutral>
auto or_neutral(Body&& body, Neutral&& neutral) -> decltype(body()) {
  try {
    return body();
  } catch (const languages::ParseException&) {
    // The neutral value comes from a callable, so it is built only after a failure. It must
    // convert to the body's own return type.
    return std::forward<Neutral>(neutral)();
  }
}

// Reads a threshold as a whole number, cutting off any fraction: 9.7 becomes 9. The fallback
// applies only when the thresholds hold no number for the key, so a configured 0 stays 0.
std::int64_t threshold_int(const Thresholds& ths, Th key, std::int64_t fallback) {
  const auto n = ths.number(key);
  if (!n) return fallback;
  return static_cast<std::int64_t>(n->to_double());
}

double median_of(const std::vector<std::int64_t>& values) {
  std::vector<double> vs(values.begin(), values.end());
  return veltarion::stats::stats_for(vs).median;
}

// What the steps share about the file.
struct FileUnderAnalysis {
  // Path, input and lines are views that own no text. Whoever fills this struct must keep the
  // strings alive until the last measure has run.
  std::string_view file_path;
  // Empty both when the file has no directives and when reading them failed to parse; later steps
  // treat the two alike.
  std::optional<std::vector<FunctionDirective>> file_directives;
  tidemark::complexity::RulePtr language_rules;
  ParsedFunctions app_code_fns;
  ParsedFunctions test_code_fns;
  std::string_view input;
  Lines lines_in_file;
  // What the per-function measures cut bodies from: the input, or the input with the scanned
  // bodies in place of the file's lines (text_with_scanned_bodies).
  std::string_view measured_input;
  Lines measured_lines;
  // The deepest nesting of the whole measured input, which both segments report: one parse
  // of the whole text per file, however many segments.
  std::int64_t global_nesting = 0;
  // Not owned, and null when no cohesion was read beforehand. Its properties are moved out when
  // the cohesion is measured, so it serves one measurement only.
  CohesionRead* cohesion_read = nullptr;
};

std::int64_t global_nesting_of(std::string_view file_path, std::string_view input) {
  return or_neutral(
      [&] { return static_cast<std::int64_t>(complexity::max_nested_complexity_in_file(file_path, input)); },
      [] { return std::int64_t{0}; });
}

// `cut`: the functions' bodies cut from `lines`.
std::vector<NamedComplexity> measured_complexities(std::string_view file_path, const Lines& lines,
                                                   const ParsedFunctions& fns, const ParsedFunctions& cut) {
  spdlog::debug("Calculating complexity metrics for  {}", file_path);
  const auto measured = or_neutral([&] { return by_functions_in_file(file_path, lines, fns, &cut); },
                                   [] { return std::vector<FunctionComplexity>{}; });
  std::vector<NamedComplexity> out;
  out.reserve(measured.size());
  for (const auto& m : measured) {
    // A dash or an empty string means the function has no measured complexity. Such a function
    // stays out of the median, mean and total, yet still counts in the segment's number of
    // functions.
    if (m.cc == "-" || m.cc.empty()) continue;
    out.push_back({m.function.name, m.function.start_line, m.function.end_line, complexity::as_int(m.cc)});
  }
  return out;
}

// `cut`: the functions' bodies cut from the input's first `cut_lines` lines.
void nested_complexity(const Thresholds& ths, std::string_view file_path, std::string_view input,
                       const ParsedFunctions& fns, const ParsedFunctions& cut, std::size_t cut_lines,
                       std::int64_t global, Segment& out) {
  spdlog::debug("Analyzing nested complexity patterns for  {}", file_path);
  const auto results =
      or_neutral([&] { return complexity::by_deepest_nested_in_file(file_path, input, fns, &cut, cut_lines); },
                 [] { return std::vector<complexity::FunctionNesting>{}; });
  std::vector<NestedFunction> records;
  for (const auto& r : results) {
    // Unmeasured entries must be skipped before as_int, which expects a number.
    if (r.nested_complexity.empty() || r.nested_complexity == complexity::kUnmeasuredNesting) continue;
    const std::int64_t depth = complexity::as_int(r.nested_complexity);
    // Only depths of 3 and more become nesting records. The bumpy road and conditional detectors
    // below still receive the unfiltered results, so this cut does not affect them.
    if (depth <= 2) continue;
    records.push_back({r.function.name, r.function.start_line, r.function.end_line, depth});
  }
  out.nested = nested_complexity_stats(ths, global, std::move(records));
  out.bumps = brivance::smells::detect_bumpy_roads_in(ths, results);
  out.complex_conditionals = brivance::smells::relevant_complex_conditionals(ths, results);
}

// Keeps the file's directives whose function name occurs in the given segment. Matching is by name
// alone, so functions sharing a name share their directives. The result is empty rather than a
// zero-length list when nothing matches.
std::optional<std::vector<FunctionDirective>> directives_on_given_fns(const FileUnderAnalysis& file,
                                                                      const ParsedFunctions& fns) {
  if (!file.file_directives) return std::nullopt;
  std::set<std::string_view> names;
  for (const auto& f : fns) names.insert(f.name);
  std::vector<FunctionDirective> kept;
  for (const auto& d : *file.file_directives) {
    if (names.count(d.name) != 0) kept.push_back(d);
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

// A segment's functions as its measures read them: the bodies re-cut from the measured text,
// with their code lines.
struct SegmentFunctions {
  ParsedFunctions raw_fns;
  // Runs parallel to raw_fns: lengths[i] belongs to raw_fns[i]. The loops that build the
  // duplication and length records index both with one counter, so neither may be reordered or
  // filtered alone.
  std::vector<std::int64_t> lengths;
  std::int64_t active_code_size = 0;
};

// Cuts the bodies from the measured lines and sums their code lines. It reads several fields of
// the file, so in the side-by-side path it has to finish before the helper starts.
SegmentFunctions segment_functions(const FileUnderAnalysis& file, const ParsedFunctions& fns) {
  SegmentFunctions out;
  out.raw_fns = code_by_function_name(file.measured_lines, fns);
  out.lengths = function_lengths(*file.language_rules, out.raw_fns);
  for (const auto n : out.lengths) out.active_code_size += n;
  return out;
}

// Reads the file's text and the segment's bodies alone: no parse, nothing a parse keeps, no
// other field of the file, which this thread may be filling in meanwhile.
code_duplication::CopyPasteIndex duplication_in(std::string_view file_path, std::string_view input,
                                                const SegmentFunctions& seg, bool test_code, const Thresholds& ths) {
  std::vector<code_duplication::FunctionRecord> records;
  records.reserve(seg.raw_fns.size());
  for (std::size_t i = 0; i < seg.raw_fns.size(); ++i) {
    const auto& f = seg.raw_fns[i];
    records.push_back({f.name, f.start_line, f.end_line, f.body, seg.lengths[i]});
  }
  const code_duplication::CopyPasteScope scope{input, file_path, seg.active_code_size, test_code};
  // The records are moved into the comparison, which is fine because the fallback needs none of
  // them.
  return or_neutral([&] { return code_duplication::copy_paste_index(scope, ths, std::move(records)); },
                    [] { return code_duplication::no_code_clones(); });
}

// Every measure of the segment but duplication, in `s`.
void measure_segment(const ProjectRecord* project, const FileUnderAnalysis& file, bool test_code,
                     const ParsedFunctions& fns, const SegmentFunctions& seg, const Thresholds& ths, Segment& s) {
  // Two lists of the same functions are in play: `fns` as they were handed in and `raw_fns` with
  // bodies cut again from the measured text. The complexity and nesting measures take both.
  const ParsedFunctions& raw_fns = seg.raw_fns;
  std::vector<brivance::function_scores::ParsedFunctionLength> measured;
  measured.reserve(raw_fns.size());
  for (std::size_t i = 0; i < raw_fns.size(); ++i) {
    const auto& f = raw_fns[i];
    brivance::function_scores::ParsedFunctionLength m;
    m.name = f.name;
    m.lines = seg.lengths[i];
    m.start_line = f.start_line;
    m.end_line = f.end_line;
    if (f.embedded_code) {
      for (const auto& e : *f.embedded_code) m.embedded_code.push_back({e.start_line, e.end_line});
    }
    measured.push_back(std::move(m));
  }
  const auto complexities = measured_complexities(file.file_path, file.measured_lines, fns, raw_fns);
  s.fn_args = or_neutral(
      [&] { return function_arguments::function_argument_metrics(file.file_path, file.input, raw_fns, ths); },
      [] { return std::optional<FnArgs>{}; });
  // The line count passed here must be that of the text the bodies were cut from, hence
  // measured_lines and not lines_in_file.
  nested_complexity(ths, file.file_path, file.measured_input, fns, raw_fns, file.measured_lines.size(),
                    file.global_nesting, s);
  s.assertions = or_neutral(
      [&] {
        return test_smells::metrics(ths, test_smells::AssertionScope{file.file_path, &raw_fns, test_code});
      },
      [] { return std::optional<Assertions>{}; });
  s.directives = directives_on_given_fns(file, fns);
  s.code_comment_match = code_comments::comments_matching(project, file.file_path, file.input).code_comment_match;
  complexity_stats(ths, complexities, s);

  const auto long_fns = brivance::function_scores::parsed_to_long_functions(ths, measured);
  s.longest_fn_loc = long_fns.longest_fn_loc;
  s.longest_fn_loc_name = long_fns.longest_fn_loc_name;
  s.excess_long_functions = long_fns.excess_long_functions;

  s.n_functions = static_cast<std::int64_t>(fns.size());
  s.active_code_size = seg.active_code_size;
  s.median_fn_loc = median_of(seg.lengths);
}

// The one-thread route for a segment: cut, compare, then measure. of_star performs the same steps
// separately when it runs the comparison on a helper.
Segment properties_of(const ProjectRecord* project, const FileUnderAnalysis& file, bool test_code,
                      const ParsedFunctions& fns, const Thresholds& ths) {
  const SegmentFunctions seg = segment_functions(file, fns);
  Segment s;
  code_duplication::merge_into(s, duplication_in(file.file_path, file.input, seg, test_code, ths));
  measure_segment(project, file, test_code, fns, seg, ths, s);
  return s;
}

std::int64_t file_level_cohesion_for(const FileUnderAnalysis& file, const Thresholds& ths,
                                     const CodeProperties& pair) {
  // The size gate looks at both segments together: 300 code lines of tests and 200 of application
  // code are judged as 500. When the gate says no, the default is returned without parsing, and a
  // reading made beforehand goes unused.
  const std::int64_t combined = code_properties::active_code_size(pair).value_or(0);
  if (!brivance::should_calculate_cohesion(ths, Number(combined), file.file_path)) return cohesion::kDefaultCohesionValue;
  return or_neutral(
      [&] {
        if (CohesionRead* read = file.cohesion_read) {
          // Rethrown inside or_neutral on purpose: a ParseException caught on the helper thread
          // then yields the default value, just as if the parse had failed here, while other
          // exceptions carry on to the caller.
          if (read->failure) std::rethrow_exception(read->failure);
          return cohesion::lcom4_value_from(file.file_path, file.input, std::move(*read->properties));
        }
        return cohesion::lcom4_value_of(file.file_path, file.input);
      },
      [] { return cohesion::kDefaultCohesionValue; });
}

// Needs both segments measured already, since it reads their code sizes, complexity totals and
// function counts. The thresholds passed in decide the cohesion gate for the whole file.
CodeProperties add_file_level_properties_to(const FileUnderAnalysis& file, const Thresholds& ths,
                                            CodeProperties pair) {
  const std::int64_t cohesion_value = file_level_cohesion_for(file, ths, pair);
  const std::int64_t cc_total = code_properties::cc_total(pair).value_or(0);
  const std::int64_t total_functions = code_properties::n_functions(pair).value_or(0);
  const std::int64_t main_body_cc = or_neutral(
      [&] { return main_body_complexity(file.file_path, file.input, cc_total, total_functions); },
      [] { return std::int64_t{0}; });
  const LanguageRule& rule = *file.language_rules;
  const std::int64_t test_lines = adjusted_lines_of_code_from(
      rule, file.lines_in_file, pair.test_code.active_code_size.value_or(0), file.app_code_fns);
  const std::int64_t app_lines = adjusted_lines_of_code_from(
      rule, file.lines_in_file, pair.app_code.active_code_size.value_or(0), file.test_code_fns);
  // Cohesion and main-body complexity are values of the whole file, so both segments carry the
  // same numbers.
  for (Segment* s : {&pair.app_code, &pair.test_code}) {
    s->cohesion = cohesion_value;
    s->main_body_cc = main_body_cc;
  }
  pair.app_code.lines_in_file = app_lines;
  pair.test_code.lines_in_file = test_lines;
  return pair;
}

}  // namespace

// --- application and test code

namespace {
// Thread-local, so a new thread starts with marks enabled whatever the calling thread has set.
// Work moved to a helper must open a TestCodeMarksScope with the caller's value.
thread_local bool test_code_marks_enabled = true;

// From this many lines a file's functions are compared beside its other measures (and its
// cohesion read beside its scan): below it the thread costs more than it could save.
constexpr std::size_t kLinesWorthAHelper = 2000;
thread_local std::optional<std::size_t> t_side_by_side_from = kLinesWorthAHelper;
// These counters serve as statistics only; no other data is published through them, which is why
// relaxed ordering suffices.
std::atomic<std::uint64_t> files_beside{0};
std::atomic<std::uint64_t> cohesion_beside{0};
}  // namespace

// Saves the old value before setting the new one, so nested scopes unwind correctly. The scope
// must end on the thread that opened it, as the flag belongs to that thread.
TestCodeMarksScope::TestCodeMarksScope(bool enabled) : previous_(test_code_marks_enabled) {
  test_code_marks_enabled = enabled;
}

TestCodeMarksScope::~TestCodeMarksScope() { test_code_marks_enabled = previous_; }

bool test_code(const ParsedFunction& fn) { return test_code_marks_enabled && fn.test_code.value_or(false); }

// Searches the whole path, directories included, without regard to ASCII case: both `Tests/a.c`
// and `src/a.t.js` count as test paths.
bool test_file_path(std::string_view file_path) {
  std::string lower(file_path);
  // Taking unsigned char matters: std::tolower has undefined behaviour for negative values, which
  // bytes beyond ASCII would be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("test") != std::string::npos || lower.find(".t.") != std::string::npos;
}

// Marks on functions win over the path. In a file under a test path with 10 functions of which 3
// are marked, only those 3 are tests; with none marked, all 10 are. Outside a test path, an
// unmarked file has no tests.
ParsedFunctions test_fns(std::string_view file_path, const ParsedFunctions& fns) {
  ParsedFunctions marked;
  for (const auto& f : fns) {
    if (test_code(f)) marked.push_back(f);
  }
  if (!marked.empty()) return marked;
  return test_file_path(file_path) ? fns : ParsedFunctions{};
}

// The complement of test_fns, decided by name rather than by line range. With no tests every
// function is application code; in an unmarked file under a test path nothing is left here.
ParsedFunctions app_fns(std::string_view file_path, const ParsedFunctions& fns) {
  const ParsedFunctions tests = test_fns(file_path, fns);
  if (tests.empty()) return fns;
  std::set<std::string_view> test_names;
  for (const auto& f : tests) test_names.insert(f.name);
  ParsedFunctions out;
  for (const auto& f : fns) {
    if (test_names.count(f.name) == 0) out.push_back(f);
  }
  return out;
}

// --- lines of code

std::int64_t code_by_loco(const LanguageRule& rule, const Lines& lines) {
  // Index 2 of the statistics is the code-line count. counted_code_lines reads the same index from
  // its accumulator, and the two must stay in step, since short files take this way and long ones
  // that.
  return tidemark::complexity::code_stats_in(lines, rule)[2];
}

namespace {

// A body's code lines depend on the body and on the rule's tests alone: kept by both, so that a
// review after an edit counts only the bodies the edit changed.
struct CountedBody {
  std::string language;
  std::array<tidemark::complexity::LineTest, 5> tests{};
  bool multi_markers_equal = false;
  bool nested_blocks = false;
  std::uint64_t hash = 0;
  std::size_t length = 0;
  // Every field takes part in equality, so a change in the rule's tests or flags separates
  // entries. The body's text is not stored; its hash and length stand for it.
  bool operator==(const CountedBody&) const = default;
};
// Only the text's hash and length and the language are mixed in. Keys that differ just in their
// tests land in one bucket and are told apart by equality.
struct CountedBodyHash {
  std::size_t operator()(const CountedBody& k) const {
    return static_cast<std::size_t>(k.hash ^ (k.length * 0x9E3779B97F4A7C15ULL)) ^ std::hash<std::string>{}(k.language);
  }
};

veltarion::util::LruMap<CountedBody, std::int64_t, CountedBodyHash>& counted_bodies() {
  static veltarion::util::LruMap<CountedBody, std::int64_t, CountedBodyHash> kept(kCountedBodies);
  return kept;
}

}  // namespace

// Returns one count per function in the order given, which callers rely on when they pair counts
// with functions by index.
std::vector<std::int64_t> function_lengths(const LanguageRule& rule, const ParsedFunctions& raw_fns) {
  std::vector<std::int64_t> out;
  out.reserve(raw_fns.size());
  CountedBody key{rule.language,
                  {rule.blank, rule.comment, rule.commented_line, rule.multi_start, rule.multi_end},
                  rule.multi_markers_equal,
                  rule.nested_blocks};
  for (const auto& f : raw_fns) {
    // A short body costs less to count than to look up.
    if (f.body.size() < kShortestKeptBody) {
      out.push_back(code_by_loco(rule, lf_lines(f.body)));
      continue;
    }
    // One key object is reused for all bodies: the rule's part is set once above, and only hash
    // and length change per body.
    key.hash = veltarion::util::xxhash64(f.body);
    key.length = f.body.size();
    if (const auto kept = counted_bodies().get(key)) {
      out.push_back(*kept);
      continue;
    }
    const std::int64_t n = code_by_loco(rule, lf_lines(f.body));
    counted_bodies().put(key, n);
    out.push_back(n);
  }
  return out;
}

namespace {

// A file's code lines are counted a block of lines at a time. A block's counts and the
// block-comment state it leaves follow from its lines, the state it starts in and the rule's
// tests: kept by all of them, its lines compared in full, so that after an edit the count reads
// only the blocks the edit changed.
constexpr std::size_t kCountedBlockLines = 64;
// This limit is in bytes, 8 MiB, unlike kCountedBodies, which is a number of entries.
constexpr std::size_t kCountedBlocksBytes = std::size_t{8} << 20;

struct CountedBlock {
  CountedBody rule_and_text;  // the block's text as its hash and length
  int starts_at_depth = 0;  // the block-comment levels open before its first line
  bool operator==(const CountedBlock&) const = default;
};
struct CountedBlockHash {
  std::size_t operator()(const CountedBlock& k) const {
    return CountedBodyHash{}(k.rule_and_text) ^ static_cast<std::size_t>(k.starts_at_depth);
  }
};
struct KeptBlock {
  std::string text;  // each line as its length (4 bytes) and its bytes
  std::int64_t code = 0;
  int ends_at_depth = 0;
};

using CountedBlocks = veltarion::util::LruMap<CountedBlock, std::shared_ptr<const KeptBlock>, CountedBlockHash>;

// Entries are weighed by their text plus a flat 128 bytes for bookkeeping, so large blocks use up
// the budget sooner. Holding them through shared_ptr makes a lookup copy a pointer and not the
// text, and keeps a block valid for its reader even if it is evicted meanwhile.
CountedBlocks& counted_blocks() {
  static CountedBlocks kept(kCountedBlocksBytes, [](const CountedBlock&, const std::shared_ptr<const KeptBlock>& b) {
    return b->text.size() + sizeof(KeptBlock) + 128;
  });
  return kept;
}

std::int64_t counted_code_lines(const LanguageRule& rule, const Lines& lines) {
  // Below 128 lines the file is counted directly. Longer input is cut by position: 150 lines give
  // blocks of 64, 64 and 22. An edit that keeps the number of lines leaves the other blocks' text
  // unchanged, while an inserted line shifts all later ones.
  if (lines.size() < 2 * kCountedBlockLines) return code_by_loco(rule, lines);
  CountedBlock key{{rule.language,
                    {rule.blank, rule.comment, rule.commented_line, rule.multi_start, rule.multi_end},
                    rule.multi_markers_equal,
                    rule.nested_blocks},
                   0};
  std::int64_t code = 0;
  // The comment depth passes from block to block. Identical lines count differently inside an open
  // block comment, so the depth is part of the key and has to be restored on a cache hit as well.
  int depth = 0;
  std::string text;
  for (std::size_t at = 0; at < lines.size(); at += kCountedBlockLines) {
    const std::size_t end = std::min(lines.size(), at + kCountedBlockLines);
    text.clear();
    for (std::size_t i = at; i < end; ++i) {
      // The length prefix keeps line boundaries in the text: without it the lines "ab", "c" and
      // "a", "bc" would both read "abc" and share an entry.
      const auto n = static_cast<std::uint32_t>(lines[i].size());
      const char length[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                              static_cast<char>(n >> 24)};
      text.append(length, 4);
      text.append(lines[i]);
    }
    key.rule_and_text.hash = veltarion::util::xxhash64(text);
    key.rule_and_text.length = text.size();
    key.starts_at_depth = depth;
    // Hash and length only find the candidate; the full comparison decides, so a hash collision
    // leads to a fresh count instead of another block's result.
    if (const auto kept = counted_blocks().get(key); kept && (*kept)->text == text) {
      code += (*kept)->code;
      depth = (*kept)->ends_at_depth;
      continue;
    }
    // Starts from zero counts but the inherited depth, so the statistics afterwards cover this
    // block alone and can be stored and added up independently.
    tidemark::complexity::LineCountCodeStatsAccumulator acc(0, 0, 0, depth);
    for (std::size_t i = at; i < end; ++i) acc = tidemark::complexity::classify_line(acc, lines[i], rule);
    const std::int64_t block_code = acc.stats()[2];
    code += block_code;
    depth = acc.multi_depth();
    counted_blocks().put(key, std::make_shared<const KeptBlock>(KeptBlock{text, block_code, depth}));
  }
  return code;
}

}  // namespace

// Drops the lines that the excluded functions cover and returns the rest in order. Marking lines
// first means that nested or overlapping functions cannot remove a line twice.
Lines remove_lines_outside_of(const ParsedFunctions& excluded, const Lines& lines) {
  if (excluded.empty()) return lines;
  std::vector<bool> dropped(lines.size(), false);
  for (const auto& f : excluded) {
    const std::int64_t first = std::max<std::int64_t>(f.start_line, 1);
    const std::int64_t last = std::min<std::int64_t>(f.end_line, static_cast<std::int64_t>(lines.size()));
    for (std::int64_t n = first; n <= last; ++n) dropped[static_cast<std::size_t>(n - 1)] = true;
  }
  Lines kept;
  kept.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!dropped[i]) kept.push_back(lines[i]);
  }
  return kept;
}

std::int64_t adjusted_lines_of_code_from(const LanguageRule& rule, const Lines& lines, std::int64_t active_code_size,
                                         const ParsedFunctions& excluded) {
  // A segment without code in its functions reports 0 lines, even if the file has code outside
  // them. This keeps an application-only file from showing lines of test code.
  if (active_code_size <= 0) return 0;
  return counted_code_lines(rule, remove_lines_outside_of(excluded, lines));
}

// --- complexity

NamedComplexity safe_max_cc(const std::vector<NamedComplexity>& records) {
  if (records.empty()) return {kUnknownName, 0, 0, 0};
  const NamedComplexity* best = &records.front();
  for (const auto& r : records) {
    // On a tie the last function wins: for complexities 5, 9, 9 it is the second 9.
    // most_complex_functions orders ties to match.
    if (r.cc >= best->cc) best = &r;
  }
  return *best;
}

std::vector<ComplexFunction> most_complex_functions(const Thresholds& ths, const std::vector<NamedComplexity>& records) {
  const std::int64_t threshold = threshold_int(ths, Th::god_function_cc, 9);
  std::vector<NamedComplexity> complex;
  for (const auto& r : records) {
    // The threshold itself counts as complex: with the fallback of 9, a function of complexity 9
    // is listed.
    if (r.cc >= threshold) complex.push_back(r);
  }
  // Sorting upwards and then reversing puts later functions first among equals. A 12, B 15, C 12
  // becomes A, C, B and then B, C, A, whereas a stable downward sort would give B, A, C. The first
  // entry thus agrees with the maximum from safe_max_cc.
  std::stable_sort(complex.begin(), complex.end(), [](const auto& a, const auto& b) { return a.cc < b.cc; });
  std::reverse(complex.begin(), complex.end());
  std::vector<ComplexFunction> out;
  out.reserve(complex.size());
  for (const auto& r : complex) out.push_back({r.name, r.start_line, r.end_line, r.cc});
  return out;
}

// Fills the segment's complexity fields from the measured functions only. For complexities 1, 2
// and 9 the total is 12, the mean 4 and the median 2.
void complexity_stats(const Thresholds& ths, const std::vector<NamedComplexity>& records, Segment& out) {
  std::vector<double> ccs;
  std::int64_t total = 0;
  ccs.reserve(records.size());
  for (const auto& r : records) {
    ccs.push_back(static_cast<double>(r.cc));
    total += r.cc;
  }
  const auto stats = veltarion::stats::stats_for(ccs);
  const auto max = safe_max_cc(records);
  out.cc_median = stats.median;
  out.cc_mean = stats.mean;
  out.cc_max = max.cc;
  out.cc_max_name = max.name;
  out.cc_total = total;
  out.complex_functions = most_complex_functions(ths, records);
}

std::int64_t main_body_complexity(std::string_view file_path, std::string_view input, std::int64_t cc_total,
                                  std::int64_t total_functions) {
  // Without a complexity grammar no function was measured, so the functions' share cannot be
  // taken out of the total: what is left would be one per function, not code outside them.
  if (!complexity_parser_for(languages::extension_of(file_path))) return 0;
  // Takes the functions' complexity out of the file total and adds one back per function. With a
  // file total of 14 and three functions summing to 12, 14 + 3 - 12 leaves 5 for the code outside
  // them. A negative result is raised to 0.
  const std::int64_t v = total_in_file(file_path, input) + total_functions - cc_total;
  return std::max<std::int64_t>(v, 0);
}

// --- nesting

Nested nested_complexity_stats(const Thresholds& ths, std::int64_t max_nested_in_global_scope,
                               std::vector<NestedFunction> records) {
  // Deepest first, with equal depths in source order. The loop below depends on this, as it stops
  // at the first record under the threshold: depths 3, 5, 4 become 5, 4, 3, and with the fallback
  // of 4 the first two are listed.
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.nested_complexity > b.nested_complexity; });
  const std::int64_t of_interest = threshold_int(ths, Th::nested_complexity_of_interest, 4);
  Nested nested;
  nested.contains_named_nested_functions = true;
  for (const auto& r : records) {
    if (r.nested_complexity < of_interest) break;
    nested.nested_complexity_of_interest.push_back(r);
  }
  nested.max_nested_in_global_scope = max_nested_in_global_scope;
  // All records go on, also those under the threshold, so a maximum exists even when none is of
  // interest.
  return brivance::smells::persist_max_nested_in(records, std::move(nested));
}

// --- the file

CodeProperties of_star(const FileInput& in) {
  const ParsedFunctions& fns = *in.fns;
  FileUnderAnalysis file;
  file.file_path = in.file_path;
  file.input = in.input;
  file.lines_in_file = lf_lines(in.input);
  // Must stay alive and unchanged for the rest of the function: when present, measured_input and
  // measured_lines point into this string.
  const std::optional<std::string> decoded = text_with_scanned_bodies(in.file_path, in.input, fns);
  file.measured_input = decoded ? std::string_view(*decoded) : in.input;
  file.measured_lines = decoded ? lf_lines(*decoded) : file.lines_in_file;
  file.test_code_fns = test_fns(in.file_path, fns);
  file.app_code_fns = app_fns(in.file_path, fns);
  file.language_rules = tidemark::complexity::language_rules_for(in.file_path);
  file.cohesion_read = in.cohesion_read;
  // What only the measures of this thread read, which it finds while the functions are compared.
  const auto directives_and_global_nesting = [&] {
    // Has to run before measure_segment, which reads both fields it sets. It may write to `file`
    // during a comparison because duplication_in is handed the path, the input and the cut bodies,
    // not the struct.
    file.file_directives = or_neutral(
        [&]() -> std::optional<std::vector<FunctionDirective>> {
          auto ds = brivance::directives::directives_by_function(fns, in.file_path, in.input);
          if (ds.empty()) return std::nullopt;
          return ds;
        },
        [] { return std::optional<std::vector<FunctionDirective>>{}; });
    file.global_nesting = global_nesting_of(in.file_path, file.measured_input);
  };

  const auto side_by_side_from = t_side_by_side_from;
  // An unset limit turns the helper off entirely. Otherwise the limit is inclusive: with the
  // default, 1999 measured lines stay on this thread and 2000 take the way below.
  if (!side_by_side_from || file.measured_lines.size() < *side_by_side_from) {
    directives_and_global_nesting();
    CodeProperties pair;
    pair.test_code = properties_of(in.project, file, true, file.test_code_fns, in.ths->test_code);
    pair.app_code = properties_of(in.project, file, false, file.app_code_fns, in.ths->app_code);
    return add_file_level_properties_to(file, in.ths->app_code, std::move(pair));
  }
  // Both segments are cut before any helper exists. From here on they are only read, so the two
  // threads can share them without locks.
  const SegmentFunctions test_seg = segment_functions(file, file.test_code_fns);
  const SegmentFunctions app_seg = segment_functions(file, file.app_code_fns);
  const auto compares = [&](const SegmentFunctions& seg) {
    // A single function has nothing to be compared with, and too large an input is not compared.
    // If neither segment qualifies, a thread is not worth starting, though compare still runs to
    // supply a result for both.
    return seg.raw_fns.size() > 1 && code_duplication::small_enough_to_run_copy_paste(file.input, seg.active_code_size);
  };
  CodeProperties pair;
  const auto measure_here = [&] {
    directives_and_global_nesting();
    measure_segment(in.project, file, true, file.test_code_fns, test_seg, in.ths->test_code, pair.test_code);
    measure_segment(in.project, file, false, file.app_code_fns, app_seg, in.ths->app_code, pair.app_code);
    // The pair is replaced as a whole here, after both segments are measured. Anything that
    // another thread put into it earlier could be lost.
    pair = add_file_level_properties_to(file, in.ths->app_code, std::move(pair));
  };
  std::optional<code_duplication::CopyPasteIndex> test_clones;
  std::optional<code_duplication::CopyPasteIndex> app_clones;
  const auto compare = [&] {
    test_clones = duplication_in(in.file_path, in.input, test_seg, true, in.ths->test_code);
    app_clones = duplication_in(in.file_path, in.input, app_seg, false, in.ths->app_code);
  };
  if (compares(test_seg) || compares(app_seg)) {
    // The comparison reads only the text and the bodies, and keeps nothing that a parse here
    // reads: it runs beside the measures that parse, with what it needs of this thread.
    files_beside.fetch_add(1, std::memory_order_relaxed);
    // The cache view, the marks flag and the kept comparisons belong to this thread, and a helper
    // would see its own instead. They are fetched here and installed there for the length of the
    // comparison.
    const veltarion::cache::ViewPtr view = veltarion::cache::current_view();
    const bool marks = test_code_marks_enabled;
    code_duplication::KeptComparisons& comparisons = code_duplication::kept_comparisons_of_this_thread();
    veltarion::util::side_by_side(
        [&] {
          const veltarion::cache::ViewScope memos(view);
          const TestCodeMarksScope scope(marks);
          const code_duplication::BorrowedComparisons borrowed(comparisons);
          compare();
        },
        measure_here);
  } else {
    compare();
    measure_here();
  }
  // Merged only once both sides are done, so the pair has a single writer at a time. Both
  // optionals are set on either branch above, which is what makes the dereference valid.
  code_duplication::merge_into(pair.test_code, std::move(*test_clones));
  code_duplication::merge_into(pair.app_code, std::move(*app_clones));
  return pair;
}

// Changes the limit for this thread until the scope ends: nothing turns helpers off, and 0 removes
// the size condition.
SideBySideFromScope::SideBySideFromScope(std::optional<std::size_t> lines) : previous_(t_side_by_side_from) {
  t_side_by_side_from = lines;
}

SideBySideFromScope::~SideBySideFromScope() { t_side_by_side_from = previous_; }

std::uint64_t files_measured_side_by_side() { return files_beside.load(std::memory_order_relaxed); }

std::uint64_t files_read_beside_their_scan() { return cohesion_beside.load(std::memory_order_relaxed); }

// Runs the scan on either route and returns a cohesion reading only if one was finished beside it.
// An empty result is no error: the cohesion is then read later, where it is measured.
std::optional<CohesionRead> scan_with_cohesion_beside(std::string_view file_path, std::string_view input,
                                                      const std::function<void()>& scan) {
  // The cheap checks come first, so the text is split into lines only for files whose cohesion
  // could be read beside the scan.
  const auto side_by_side_from = t_side_by_side_from;
  if (!side_by_side_from || !cohesion::reads_beside_the_scan(file_path) ||
      lf_lines(input).size() < *side_by_side_from) {
    scan();
    return std::nullopt;
  }
  // After its scan, a large file's cohesion reading is its longest parse, and one with grammars
  // of its own: it is read beside the scan, and taken where the cohesion is measured (a file
  // too small for that drops it).
  std::optional<CohesionRead> read;
  const veltarion::cache::ViewPtr view = veltarion::cache::current_view();
  const bool marks = test_code_marks_enabled;
  languages::parse_side_by_side(
      [&] {
        cohesion_beside.fetch_add(1, std::memory_order_relaxed);
        const veltarion::cache::ViewScope memos(view);
        const TestCodeMarksScope scope(marks);
        CohesionRead out;
        try {
          out.properties = std::make_shared<cohesion::CohesionProperties>(
              cohesion::extract_cohesion_properties(file_path, input));
        } catch (const veltarion::util::Interrupted&) {
          // It gave way, or the review stops (which this thread finds for itself): the cohesion
          // is read in turn, as it is for a smaller file.
          return;
        } catch (...) {
          // Kept instead of thrown, so that a failed cohesion reading does not disturb the scan.
          // file_level_cohesion_for rethrows it if the cohesion turns out to be needed.
          out.failure = std::current_exception();
        }
        read = std::move(out);
      },
      scan);
  return read;
}

CodeProperties of(const ProjectRecord* project, std::string_view file_path, std::string_view input,
                  const FileRules& ths) {
  // Both locals must outlive of_star, which receives pointers to them. The scan fills `fns` before
  // scan_with_cohesion_beside returns. It is not wrapped in or_neutral, since without functions
  // there would be nothing to measure.
  ParsedFunctions fns;
  std::optional<CohesionRead> read = scan_with_cohesion_beside(
      file_path, input, [&] { fns = languages::parse_function_statistics(file_path, input); });
  return of_star(FileInput{project, file_path, input, &ths, &fns, read ? &*read : nullptr});
}

}  // namespace hotspots_lumora::recommendations::module_code_properties
