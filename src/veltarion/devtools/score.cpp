#include "veltarion/devtools/score.hpp"
#include "veltarion/util/phase_times.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/directives/apply_brivance_directives.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"
#include "hotspots_lumora/recommendations/same_written.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/cache/per_file_cache.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/ranges.hpp"
#include "veltarion/util/json_object.hpp"
#include "veltarion/util/lru_map.hpp"

namespace veltarion::devtools::score {

namespace {

namespace rec = hotspots_lumora::recommendations;
namespace interp = hotspots_lumora::recommendations::brivance_interpretations;

constexpr double kHighPrecisionCutoff = 1.1;

// The record's details move into the form (see to_review_return_object, which moves them back).
interp::ScoredFile scored_file_of(ScoreRecord& record) {
  interp::ScoredFile file;
  file.name = record.result.name.value_or("");
  file.markers.high_resolution_score = record.result.high_resolution_score;
  file.markers.unbiased_score = record.result.unbiased_score;
  file.markers.score = util::Number(record.result.score);
  if (record.result.details) file.details = std::move(*record.result.details);
  return file;
}

template <class Score>
ReviewResult reviewed(const vcs::ReviewContext& context, const ReviewOptions& options, std::istream& standard_input,
                      Score&& score) {
  scorable(options);
  const vcs::FileInfo info = vcs::file_or_git_ref(options);
  const vcs::AnalysisInput input = vcs::ruleset_compatible_name_and_content(info, standard_input);
  std::optional<ScoreRecord> record = score(info, input);
  return to_review_return_object(std::move(record), context, input.content.value_or(""), options);
}

// The largest text the blank-review memo keeps, and how many texts a thread keeps.
constexpr std::size_t kLongestKeptBlankText = 4096;
constexpr std::size_t kKeptBlankTexts = 64;

// What a blank text's review depends on besides the text: its language (by extension) and
// whether its path marks test code. The rest of the name only names the result.
std::string blank_review_key(std::string_view name, std::string_view content) {
  std::string key = tidemark::mining::extension_of(name);
  key += std::string_view(rec::module_code_properties::test_file_path(name) ? "\0t\0" : "\0a\0", 3);
  key.append(content);
  return key;
}

// Per thread, so that a server's workers never wait on each other for it.
std::unordered_map<std::string, BlankReview>& kept_blank_reviews() {
  thread_local std::unordered_map<std::string, BlankReview> kept;
  return kept;
}

// Custom rule sets choose thresholds by path, so only a review without them can share results
// between names.
bool shares_blank_reviews(const vcs::ReviewContext& context) {
  return !context.brivance_custom_rules || context.brivance_custom_rules->empty();
}

}  // namespace

bool blank_text(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
  });
}

const BlankReview* kept_blank_review(const vcs::ReviewContext& context, std::string_view name,
                                     std::string_view content) {
  if (content.size() > kLongestKeptBlankText || !shares_blank_reviews(context) || !blank_text(content)) return nullptr;
  const auto& kept = kept_blank_reviews();
  if (kept.empty()) return nullptr;
  const auto it = kept.find(blank_review_key(name, content));
  return it == kept.end() ? nullptr : &it->second;
}

void keep_blank_review(const vcs::ReviewContext& context, std::string_view name, std::string_view content,
                       const hotspots_lumora::languages::ParsedFunctions& fns, const std::optional<ScoreRecord>& record) {
  if (content.size() > kLongestKeptBlankText || !shares_blank_reviews(context) || !blank_text(content)) return;
  auto& kept = kept_blank_reviews();
  if (kept.size() >= kKeptBlankTexts) kept.clear();
  kept.insert_or_assign(blank_review_key(name, content), BlankReview{fns, record});
}

std::optional<ScoreRecord> named_blank_record(const BlankReview& kept, const std::string& name) {
  std::optional<ScoreRecord> record = kept.record;
  if (record) record->result.name = name;
  return record;
}

rec::RulesContext rules_context_of(const vcs::ReviewContext& context) {
  rec::RulesContext rules;
  rules.brivance_custom_rules = context.brivance_custom_rules;
  return rules;
}

nlohmann::ordered_json to_json(const ReviewResult& result) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["score"] = result.score ? nlohmann::ordered_json(*result.score) : nlohmann::ordered_json();
  out["review"] = result.review;
  if (result.content) out["content"] = *result.content;
  return out;
}

const std::vector<std::string>& supported_extensions() {
  static const std::vector<std::string> extensions{
      ".brs", ".bs",  ".c",     ".cc",   ".clj", ".cljc", ".cljs",  ".cls",  ".cpp",  ".cs",     ".cxx",
      ".dart", ".efx", ".emx",  ".erl",  ".ex",  ".exs",  ".go",    ".groovy", ".h",  ".hh",     ".hpp",
      ".hxx", ".ipp", ".java",  ".js",   ".jsx", ".kt",   ".m",     ".mjs",  ".mm",   ".php",    ".pl",
      ".pm",  ".ps1", ".psd1",  ".psm1", ".py",  ".pyi",  ".rb",    ".rs",   ".scala", ".sj",    ".swift",
      ".tcl", ".tgr", ".trigger", ".ts", ".tsx", ".vb",   ".vue"};
  return extensions;
}

std::optional<double> presentable_score(std::optional<double> h) {
  if (!h || !(*h > 0.0)) return std::nullopt;
  if (*h < kHighPrecisionCutoff) return *h;
  return std::floor(*h * 100.0) / 100.0;
}

void scorable(const vcs::ReviewOptions& options) {
  const std::optional<std::string>& name = options.path ? options.path : options.file_name;
  const std::string extension = name ? tidemark::mining::extension_of(*name) : std::string();
  const auto& supported = supported_extensions();
  if (name && std::find(supported.begin(), supported.end(), extension) != supported.end()) return;
  std::string all;
  for (const auto& e : supported) all += (all.empty() ? "" : ", ") + e;
  throw_at_user("Unsupported file-type \"" + extension + "\"! Supported file-types are \"" + all +
                "\".\n\nSee the file-types help topic for more details.\n"
                "NOTE: the --file-name flag is required when reading from stdin.");
}

std::vector<ScoreFunction> to_score_functions(std::string_view content,
                                              const hotspots_lumora::languages::ParsedFunctions& fns) {
  const auto lines = ide::split_lines(content);
  const auto n_lines = static_cast<std::int64_t>(lines.size());
  const hotspots_lumora::recommendations::SharedLines shared(fns);
  std::unordered_map<std::int64_t, hotspots_lumora::recommendations::CharacterPositions> positions;
  std::vector<ScoreFunction> out;
  out.reserve(fns.size());
  for (const auto& fn : fns) {
    ScoreFunction s;
    if (!fn.name.empty()) s.name = fn.name;
    s.start_line = fn.start_line;
    s.end_line = fn.end_line;
    // Columns count UTF-16 code units, as the editor does; a function the parser placed
    // outside the text keeps the first column.
    if (fn.start_line >= 1 && fn.start_line <= fn.end_line && fn.end_line <= n_lines) {
      // On a line shared with another function the range starts or ends where the function
      // itself does, so functions side by side are told apart in the editor.
      const auto ends = shared.of(fn);
      if (!ends.start || !ends.end) {
        const auto range = ide::trimmed_range({fn.start_line, fn.end_line}, lines);
        s.start_column = range.start_column;
        s.end_column = range.end_column;
      }
      const auto column_at = [&](std::int64_t line, int character) {
        const std::string_view text = lines[static_cast<std::size_t>(line - 1)];
        return positions.try_emplace(line, text).first->second.utf16_column(character);
      };
      if (ends.start) s.start_column = column_at(fn.start_line, *fn.start_column);
      if (ends.end) s.end_column = column_at(fn.end_line, *fn.end_column);
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<ScoreRecord> with_content(const vcs::ReviewContext& context, const vcs::AnalysisInput& input) {
  // The content is read where it stands: a copy would be one more byte held per byte reviewed.
  static const std::string none;
  const std::string name = input.name.value_or("");
  const std::string& content = input.content ? *input.content : none;
  // A file with no code (an empty package marker, say) gets the result this thread gave the same
  // text before. Its full review touches every measure's code and data, and after a large file
  // those have left the caches: that costs more than the review itself.
  if (const BlankReview* kept = kept_blank_review(context, name, content)) return named_blank_record(*kept, name);
  hotspots_lumora::languages::ParsedFunctions fns;
  std::optional<rec::module_code_properties::CohesionRead> cohesion_read;
  try {
    cohesion_read = rec::module_code_properties::scan_with_cohesion_beside(
        name, content, [&] { fns = hotspots_lumora::languages::parse_function_statistics(name, content); });
  } catch (const hotspots_lumora::languages::ParseException&) {
    // Already logged. A file no parser can take (nested past the parser's guard, say) gets the
    // result of a file without a score, not an unexpected error.
    return std::nullopt;
  }
  auto record = score_parsed(context, name, content, fns, cohesion_read ? &*cohesion_read : nullptr);
  keep_blank_review(context, name, content, fns, record);
  return record;
}

std::optional<ScoreRecord> score_parsed(const vcs::ReviewContext& context, const std::string& name,
                                        const std::string& content,
                                        const hotspots_lumora::languages::ParsedFunctions& fns,
                                        rec::module_code_properties::CohesionRead* cohesion_read) {
  const rec::brivance::RulesProject project{};
  const auto ths = rec::rules_for(project, rules_context_of(context), name);
  rec::module_code_properties::FileInput file;
  file.file_path = name;
  file.input = content;
  file.ths = &ths;
  file.fns = &fns;
  file.cohesion_read = cohesion_read;
  std::optional<util::phases::PhaseProbe> phase(std::in_place, util::phases::Phase::measures);
  auto details = rec::brivance::directives::apply_directives_to(project, rec::module_code_properties::of_star(file));
  phase.emplace(util::phases::Phase::score);
  auto result = rec::brivance_analysis::high_resolution_score_based_on(name, ths, &details);
  if (!result) return std::nullopt;
  result->name = name;
  result->details = std::move(details);
  return ScoreRecord{std::move(*result), to_score_functions(content, fns)};
}

bool visible_large_method(const Interpretation& interpretation) {
  if (interpretation.category != "Large Method" || !interpretation.functions) return false;
  return std::visit([](const auto& functions) { return !functions.empty(); }, *interpretation.functions);
}

namespace {

// What a review shows: an interpretation of a rule that cost points, and a large method that
// names its functions.
class ShownInReview {
 public:
  explicit ShownInReview(const hotspots_lumora::recommendations::brivance::PenaltyList& penalties) {
    for (const auto& p : penalties) penalised_.insert(p.step);
  }
  bool operator()(const Interpretation& i) const {
    return i.category && (penalised_.contains(*i.category) || visible_large_method(i));
  }

 private:
  std::set<std::string, std::less<>> penalised_;
};

}  // namespace

std::vector<Interpretation> kept_interpretations(const hotspots_lumora::recommendations::brivance::PenaltyList& penalties,
                                                 std::vector<Interpretation> interpretations) {
  const ShownInReview shown(penalties);
  std::erase_if(interpretations, [&shown](const Interpretation& i) { return !shown(i); });
  return interpretations;
}

std::vector<nlohmann::ordered_json> prune_review(const hotspots_lumora::recommendations::brivance::PenaltyList& penalties,
                                                 const std::vector<Interpretation>& interpretations) {
  const ShownInReview shown(penalties);
  std::vector<nlohmann::ordered_json> out;
  for (const auto& i : interpretations) {
    if (!shown(i)) continue;
    // The kept fields move out of the full form, which is dropped: a file with many smells
    // carries long function lists here.
    auto full = interp::to_json(i);
    static constexpr const char* kKept[] = {"category", "functions", "function-groups", "description", "indication"};
    nlohmann::ordered_json narrowed = util::object_with_room(std::size(kKept));
    for (const char* key : kKept)
      if (const auto it = full.find(key); it != full.end()) narrowed[key] = std::move(*it);
    out.push_back(std::move(narrowed));
  }
  return out;
}

namespace {

// The editor's form of a scored file's interpretations follows from the file's name, scores and
// details and from the custom rule sets it was scored under. A file reviewed again with the same
// measures (most typing inside a function leaves its lengths, complexity and copies as they
// were) gets the form kept from its last review: making it reads every smell of the file, the
// largest part of the score after an edit. The rule sets count by identity (a rules file read
// again is another set), the rest as written (numbers by kind and bits).
//
// Only files reviewed before in a while are kept, so that a folder's review, each file once,
// copies nothing for keeping; nor a segment of very many listed functions.
struct KeptPresentation {
  std::shared_ptr<const rec::RulesetLookup> rules;
  rec::brivance::descriptions::Markers markers;
  rec::CodeProperties details;
  std::vector<Interpretation> interpretations;
};

constexpr std::size_t kKeptPresentations = 4;
constexpr std::size_t kRememberedNames = 16;
constexpr std::size_t kMostKeptListedEntries = 50000;

// The latest form of each of a few files, and the names of the latest reviews: a form is kept
// only for a name reviewed before among those.
struct KeptPresentations {
  util::LruMap<std::string, std::shared_ptr<const KeptPresentation>> kept{kKeptPresentations};
  util::LruMap<std::string, bool> names{kRememberedNames};
};

KeptPresentations& kept_presentations() {
  static KeptPresentations kept;
  return kept;
}

bool same_written_markers(const rec::brivance::descriptions::Markers& a, const rec::brivance::descriptions::Markers& b) {
  namespace w = rec::written;
  if (a.last_month_details.has_value() != b.last_month_details.has_value()) return false;
  if (a.last_month_details && !w::same_written(a.last_month_details->score, b.last_month_details->score)) return false;
  return w::same_written(a.high_resolution_score, b.high_resolution_score) &&
         w::same_written(a.unbiased_score, b.unbiased_score) && w::same_written(a.score, b.score);
}

// Only a file of its own form: one with last month's details or a delta reads more than these.
bool presentable_alone(const interp::ScoredFile& file) {
  return !file.last_month_details && !file.delta && !file.calculated;
}

std::shared_ptr<const KeptPresentation> kept_presentation(const std::shared_ptr<const rec::RulesetLookup>& rules,
                                                          const interp::ScoredFile& file) {
  if (!presentable_alone(file)) return nullptr;
  // Compared outside the map's lock: a comparison reads the whole details when they are alike.
  const auto k = kept_presentations().kept.get(file.name);
  if (k && (*k)->rules == rules && same_written_markers((*k)->markers, file.markers) &&
      rec::written::same_written((*k)->details, file.details))
    return *k;
  return nullptr;
}

void keep_presentation(const std::shared_ptr<const rec::RulesetLookup>& rules, const interp::ScoredFile& file,
                       const std::vector<Interpretation>& interpretations) {
  if (!presentable_alone(file)) return;
  auto& all = kept_presentations();
  const bool again = all.names.get(file.name).has_value();
  all.names.put(file.name, true);
  if (!again) return;
  if (rec::written::listed_entries(file.details.app_code) + rec::written::listed_entries(file.details.test_code) >
      kMostKeptListedEntries)
    return;
  all.kept.put(file.name, std::make_shared<const KeptPresentation>(
                              KeptPresentation{rules, file.markers, file.details, interpretations}));
}

// kept_interpretations of a copy of `interpretations`, copying only those it keeps.
std::vector<Interpretation> shown_interpretations(const hotspots_lumora::recommendations::brivance::PenaltyList& penalties,
                                                  const std::vector<Interpretation>& interpretations) {
  const ShownInReview shown(penalties);
  std::vector<Interpretation> out;
  for (const auto& i : interpretations)
    if (shown(i)) out.push_back(i);
  return out;
}

}  // namespace

ReviewResult to_review_return_object(std::optional<ScoreRecord> record, const vcs::ReviewContext& context,
                                     const std::string& content, const ReviewOptions& options) {
  const util::phases::PhaseProbe phase(util::phases::Phase::score);
  ReviewResult out;
  if (record) {
    out.score = presentable_score(record->result.high_resolution_score);
    interp::AnalysisContext analysis;
    const auto rules = rules_context_of(context);
    analysis.rules_for = [rules](std::string_view file_name) {
      return rec::rules_for(rec::brivance::RulesProject{}, rules, file_name);
    };
    // The details (a segment's function lists run to thousands of entries) are lent to the
    // interpretations' form and taken back, not copied for it nor again for the raw score.
    interp::ScoredFile file = scored_file_of(*record);
    const auto kept = kept_presentation(rules.brivance_custom_rules, file);
    std::vector<Interpretation> made;
    if (!kept) {
      made = interp::code_review_to_ui_presentation(analysis, interp::dummy_url_formatter(), file);
      keep_presentation(rules.brivance_custom_rules, file, made);
    }
    if (record->result.details) *record->result.details = std::move(file.details);
    const auto penalties = record->result.penalties.value_or(rec::brivance::PenaltyList{});
    if (options.findings_as_records)
      out.findings = kept ? shown_interpretations(penalties, kept->interpretations)
                          : kept_interpretations(penalties, std::move(made));
    else
      out.review = prune_review(penalties, kept ? kept->interpretations : made);
  }
  if (options.include_extra_internals) {
    out.raw_score = std::move(record);
    out.content = content;
  }
  return out;
}

std::string cache_key(const vcs::FileInfo& info) {
  std::vector<std::pair<std::string, util::Value>> fields;
  const auto& name = info.cache_file_name ? info.cache_file_name : info.file_name;
  if (name) fields.emplace_back("file-name", *name);
  if (info.working_dir) fields.emplace_back("working-dir", *info.working_dir);
  if (info.ref) fields.emplace_back("ref", *info.ref);
  if (info.from_stdin) fields.emplace_back("stdin", true);
  if (info.repo_path) fields.emplace_back("repo-path", *info.repo_path);
  return cache::printed_record(fields);
}

ReviewResult review(const vcs::ReviewContext& context, const ReviewOptions& options) {
  return review(context, options, std::cin);
}

ReviewResult review(const vcs::ReviewContext& context, const ReviewOptions& options, std::istream& standard_input) {
  return reviewed(context, options, standard_input, [&](const vcs::FileInfo& info, const vcs::AnalysisInput& input) {
    std::optional<std::filesystem::path> cache_path;
    if (options.cache_path) cache_path = *options.cache_path;
    const std::string key = cache_key(info);
    return cache::with_file_cache(
        cache_path, key, cache::kFnStatsTag,
        [&] {
          return cache::with_file_cache(
              cache_path, key, cache::kFnScoresTag, [&] { return with_content(context, input); },
              options.shared_cache);
        },
        options.shared_cache);
  });
}

ReviewResult server_review(const vcs::ReviewContext& context, const ReviewOptions& options) {
  return server_review(context, options, std::cin);
}

ReviewResult server_review(const vcs::ReviewContext& context, const ReviewOptions& options,
                           std::istream& standard_input) {
  return reviewed(context, options, standard_input,
                  [&](const vcs::FileInfo&, const vcs::AnalysisInput& input) { return with_content(context, input); });
}

std::string generate_vx_completion_output() {
  std::string out;
  for (const auto& e : hotspots_lumora::languages::supported_parsers()) {
    if (!out.empty()) out += ' ';
    out += e.starts_with('.') ? e.substr(1) : e;
  }
  return out;
}

// ---- enclosing functions

std::string content_of(const std::optional<std::string>& path, std::istream& standard_input) {
  vcs::FileInfo info;
  if (path) {
    info.file_name = *path;
  } else {
    info.from_stdin = true;
  }
  return vcs::content_of(info, standard_input);
}

std::vector<std::int64_t> line_numbers_of(const LineNo& line_no) {
  if (const auto* n = std::get_if<std::int64_t>(&line_no)) return {*n};
  const auto* text = std::get_if<std::string>(&line_no);
  if (!text) throw_at_user("Missing or unknown --line-no argument!");
  std::vector<std::int64_t> out;
  std::string_view rest = *text;
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    std::int32_t value = 0;
    const char* first = part.data();
    const char* last = part.data() + part.size();
    if (!part.empty() && *first == '+') ++first;  // a leading sign is part of a decimal integer
    const auto [end, ec] = std::from_chars(first, last, value);
    if (part.empty() || ec != std::errc() || end != last || (first != part.data() && first != last && *first == '-'))
      throw std::invalid_argument("For input string: \"" + std::string(part) + "\"");
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return out;
}

std::vector<EnclosingFunction> extract_functions(std::string_view file_name, std::string_view content,
                                                 const std::vector<std::int64_t>& line_numbers,
                                                 std::optional<std::int64_t> max_functions) {
  auto candidates = hotspots_lumora::recommendations::brivance::refactoring::line_numbers_to_enclosing_functions(
      file_name, content, line_numbers);
  std::stable_sort(candidates.begin(), candidates.end(), [](const EnclosingFunction& a, const EnclosingFunction& b) {
    return a.function.end_line - a.function.start_line < b.function.end_line - b.function.start_line;
  });
  const std::int64_t bound = std::max<std::int64_t>(0, max_functions.value_or(kDefaultMaxFunctions));
  if (static_cast<std::int64_t>(candidates.size()) > bound) candidates.resize(static_cast<std::size_t>(bound));
  return candidates;
}

std::vector<EnclosingFunction> enclosing_functions(const EnclosingOptions& options) {
  return enclosing_functions(options, std::cin);
}

std::vector<EnclosingFunction> enclosing_functions(const EnclosingOptions& options, std::istream& standard_input) {
  const std::string content = content_of(options.path, standard_input);
  const std::string file_name = options.path ? *options.path : options.file_name.value_or("");
  return extract_functions(file_name, content, line_numbers_of(options.line_no), options.max_functions);
}

}  // namespace veltarion::devtools::score
