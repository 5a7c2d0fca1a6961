/*
 * Turns the result of a scoring run into the review an editor shows: smells of the whole file,
 * smells grouped by function, the score, any rules-file problem and a token holding the raw score
 * with the same function smells. Findings are flattened to occurrences, each is matched to the
 * function that encloses it, and each group is built both as JSON for the review and as a
 * `util::Value` for the token. The plain path builds that record, checks it against the schema and
 * returns it. The warm path keeps each function's group as written text and splices it into later
 * reviews, and keeps whole reviews under a key of what they depend on. Its group and token caches
 * exist just when a writer and a splicer are both given, and `made_review` tests for this before
 * it takes that path.
 */
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/util/phase_times.hpp"

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "veltarion/devtools/ide/ranges.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/schemas/facility.hpp"
#include "veltarion/util/json_object.hpp"
#include "veltarion/util/value_bytes.hpp"

namespace veltarion::devtools::ide {

// One function's smells as the review shows them and as the token holds them; `written` is the
// group as the warm caches' writer writes it, kept in place of the record.
struct KeptFunctionGroup {
  // A group from `kept_group` has null here, so code that needs the record again has to build it
  // anew, as `written_review` does through `to_review`.
  nlohmann::ordered_json json;  // dropped once written
  // Holds the same smells, name and ranges as `json`, for the token. It outlives `json` because
  // each later review that shows the group puts it into a new token.
  util::Value value;
  std::string written;
  bool valid = true;  // the group passes its schema
};

namespace {

using Json = nlohmann::ordered_json;

// Null and booleans count as not given. Any other value that is not a string is taken as its JSON
// text: {"path": 42} gives "42", while {"path": true} gives nothing.
std::optional<std::string> text_option(const Json& options, const char* key) {
  const auto it = options.find(key);
  if (it == options.end() || it->is_null() || it->is_boolean()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();  // a word the command line read as a number
}

// Only a JSON integer counts as a line: 12 is taken, while 12.5 and "12" give nothing, as a
// missing field does.
std::optional<std::int64_t> line_field(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

// One function entry of one finding, carrying the finding's rule name.
struct Occurrence {
  // Copied into each occurrence, so a finding that lists three functions gives three occurrences
  // that no longer need the finding.
  std::string category;
  std::optional<std::string> title;
  std::optional<std::string> details;
  std::optional<std::int64_t> start_line;
  // May be missing while the start line is there. The gap is passed on as it is to the search for
  // the highlight, and has its own mark in the group's key.
  std::optional<std::int64_t> end_line;
};

// A finding without a `functions` array adds nothing here; `file_level_smells` picks up those
// where the field is missing or null. A finding with an empty array is in neither place, so the
// review doesn't show it.
std::vector<Occurrence> occurrences_of(const std::vector<Json>& findings) {
  std::vector<Occurrence> out;
  for (const auto& finding : findings) {
    const auto fns = finding.find("functions");
    if (fns == finding.end() || !fns->is_array()) continue;
    const std::string category = finding.value("category", "");
    for (const auto& entry : *fns) {
      Occurrence o{category, {}, {}, {}, {}};
      if (entry.is_object()) {
        if (const auto t = entry.find("title"); t != entry.end() && t->is_string()) o.title = t->get<std::string>();
        if (const auto d = entry.find("details"); d != entry.end() && d->is_string()) o.details = d->get<std::string>();
        o.start_line = line_field(entry, "start-line");
        o.end_line = line_field(entry, "end-line");
      } else if (entry.is_string()) {
        // A bare string is a title without lines, so the title is all there is to match it to a
        // function by.
        o.title = entry.get<std::string>();
      }
      out.push_back(std::move(o));
    }
  }
  return out;
}

// The same from the findings as records: the fields their JSON form would carry.
std::vector<Occurrence> occurrences_of(const std::vector<score::Interpretation>& findings) {
  namespace d = hotspots_lumora::recommendations::brivance::descriptions;
  // Findings that have no functions are left out here and shown as file-level smells instead, as
  // with the JSON form.
  std::vector<Occurrence> out;
  for (const auto& finding : findings) {
    if (!finding.functions) continue;
    const auto* listed = std::get_if<std::vector<d::LinkedFunction>>(&*finding.functions);
    if (listed == nullptr) continue;
    const std::string category = finding.category.value_or("");
    for (const auto& f : *listed) out.push_back(Occurrence{category, f.title, f.details, f.start_line, f.end_line});
  }
  return out;
}

Json file_level_smell(const std::string& category, const std::string& details) {
  return {{"category", category}, {"highlight-range", to_json(Range{1, 1, 1, 1})}, {"details", details}};
}

// Either `made` or `kept` is filled, not both: `group_by_function` chooses by whether it was given
// warm caches. `outside` holds copies, so it stays valid after the list of occurrences is gone.
struct Grouped {
  // Made for this review (no kept groups), in the order of first occurrence ...
  std::vector<KeptFunctionGroup> made;
  // ... or taken from the kept groups, or made and kept there.
  std::vector<std::shared_ptr<const KeptFunctionGroup>> kept;
  std::vector<Occurrence> outside;  // in no function of the file
};

util::Value kw(const char* name) { return util::Value::keyword(name); }

util::Value range_value(const Range& r) {
  // In key order, so the map need not sort them.
  return util::Value::map({{kw("end-column"), r.end_column},
                           {kw("end-line"), r.end_line},
                           {kw("start-column"), r.start_column},
                           {kw("start-line"), r.start_line}});
}

// Builds the JSON and the token's value in one pass over the same members, so the review and its
// token list the same smells in the same order. `members` must not be empty and each must have a
// start line, since both are read without a check.
KeptFunctionGroup make_group(const score::ScoreFunction& fn, const std::vector<const Occurrence*>& members,
                         const std::vector<std::string_view>& lines) {
  // An unnamed function is shown under the title its first smell gives it.
  const std::string name = fn.name ? *fn.name : members.front()->title.value_or("");
  const Range range{fn.start_line, fn.start_column, fn.end_line, fn.end_column};
  const LineSpan span{fn.start_line, fn.end_line, fn.start_column};
  Json smells = Json::array();
  std::vector<util::Value> smell_values;
  smell_values.reserve(members.size());
  for (const Occurrence* o : members) {
    const SmellLines smell{o->category, *o->start_line, o->end_line};
    // The highlight is searched for in the text of the lines, which is why `group_key` has to
    // cover that text as well as the numbers.
    const Range highlight = squiggly_range(lines, smell, span, name);
    Json entry = util::object_with_room(3);
    entry["category"] = o->category;
    entry["highlight-range"] = to_json(highlight);
    entry["details"] = o->details.value_or("");
    smells.push_back(std::move(entry));
    smell_values.push_back(util::Value::map({{kw("category"), o->category},
                                             {kw("details"), o->details.value_or("")},
                                             {kw("highlight-range"), range_value(highlight)}}));
  }
  KeptFunctionGroup group;
  // The JSON type keeps the order of insertion, so these assignments decide the order in which the
  // editor sees the fields. The value below lists its keys sorted, as `range_value` does.
  group.json = util::object_with_room(3);
  group.json["function"] = name;
  group.json["range"] = to_json(range);
  group.json["code-smells"] = std::move(smells);
  group.value = util::Value::map({{kw("code-smells"), util::Value::vector(std::move(smell_values))},
                                  {kw("function"), name},
                                  {kw("range"), range_value(range)}});
  return group;
}

// Appends the number's raw bytes, always eight, so no separator is needed. The byte order is the
// machine's own, which suits a key that stays in this process's memory.
void put_number(std::string& key, std::int64_t n) { key.append(reinterpret_cast<const char*>(&n), sizeof n); }

// The length goes before the text, so "ab" then "c" and "a" then "bc" make different keys. A
// length of -1 marks a missing text and keeps it apart from an empty one, whose length is 0.
void put_text(std::string& key, const std::optional<std::string>& text) {
  put_number(key, text ? static_cast<std::int64_t>(text->size()) : -1);
  if (text) key += *text;
}

void put_text(std::string& key, const std::string& text) {
  put_number(key, static_cast<std::int64_t>(text.size()));
  key += text;
}

// Everything a function's group is made of: the function's name and range, its smells, and the
// text of every line the group's ranges are found on (by its hash and length). Nothing when a
// line lies outside the file: making the group then fails as it should, every time.
std::optional<std::string> group_key(const score::ScoreFunction& fn, const std::vector<const Occurrence*>& members,
                                     const std::vector<std::string_view>& lines) {
  std::int64_t first = fn.start_line, last = fn.end_line;
  for (const Occurrence* o : members) {
    first = std::min(first, *o->start_line);
    last = std::max({last, *o->start_line, o->end_line.value_or(*o->start_line)});
  }
  // Past this check `first` is at most `last` and both are valid line numbers, so the two lookups
  // below stay inside `lines`.
  if (first < 1 || last > static_cast<std::int64_t>(lines.size()) || fn.end_line < fn.start_line) return std::nullopt;
  const std::string_view from = lines[static_cast<std::size_t>(first - 1)];
  const std::string_view to = lines[static_cast<std::size_t>(last - 1)];
  // One view from the start of the first line to the end of the last, line breaks included, made
  // without a copy. The pointer difference needs all of `lines` to be views into one buffer.
  const std::string_view text(from.data(), static_cast<std::size_t>(to.data() + to.size() - from.data()));
  std::string key;
  key.reserve(96 + 64 * members.size());
  put_text(key, fn.name);
  // Line numbers are part of the key because the kept ranges are absolute. A line inserted above a
  // function therefore gives it a new key, and its group is made again even though its text is the
  // same.
  for (const std::int64_t n : {fn.start_line, fn.start_column, fn.end_line, fn.end_column, first, last,
                               static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(util::xxhash64(text))})
    put_number(key, n);
  for (const Occurrence* o : members) {
    put_text(key, o->category);
    put_text(key, o->title);
    put_text(key, o->details);
    put_number(key, *o->start_line);
    // The smallest integer stands for a missing end line, so a smell without one is not confused
    // with a smell that ends on its start line.
    put_number(key, o->end_line ? *o->end_line : std::numeric_limits<std::int64_t>::min());
  }
  return key;
}

// The kept group of a function, or one made (and written, checked and kept) now.
std::shared_ptr<const KeptFunctionGroup> kept_group(const score::ScoreFunction& fn,
                                                const std::vector<const Occurrence*>& members,
                                                const std::vector<std::string_view>& lines, const WarmCaches& warm) {
  // The order matters: both the check and the writing read `json`, so it can be dropped only after
  // them. A group that fails its schema is still returned and kept, with `valid` false, and makes
  // `written_review` fall back to the whole record.
  const auto make = [&] {
    auto group = std::make_shared<KeptFunctionGroup>(make_group(fn, members, lines));
    group->valid = schemas::explain(kReviewFunctionSchema, group->json).empty();
    group->written = warm.write(group->json);
    group->json = nullptr;  // the text stands for it
    return std::shared_ptr<const KeptFunctionGroup>(std::move(group));
  };
  const auto key = group_key(fn, members, lines);
  // Without a key the group is neither looked up nor kept.
  if (!key) return make();
  if (auto hit = warm.groups->get(*key)) return std::move(*hit);
  auto group = make();
  // Reached only when the group was made without an exception, so a failure is not remembered. The
  // map and the reviews in progress share the group, which stays alive for a review even if the
  // map drops it.
  warm.groups->put(*key, group);
  return group;
}

// `warm`, when given, keeps the groups (written) and gives those it kept before.
Grouped group_by_function(const std::vector<Occurrence>& occurrences, const std::vector<score::ScoreFunction>& fns,
                          std::string_view content, const WarmCaches* warm = nullptr) {
  // Two parallel lists, one entry per function in the order of `fns`, so the index that
  // `enclosing` answers with is also an index into `fns` and `group_of`.
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  std::vector<std::optional<std::string>> names;
  spans.reserve(fns.size());
  names.reserve(fns.size());
  for (const auto& fn : fns) {
    spans.emplace_back(fn.start_line, fn.end_line);
    names.push_back(fn.name);
  }
  // Of equal functions the first listed always wins, so its index names the group.
  std::vector<std::size_t> group_keys;                  // first-occurrence order
  std::vector<std::vector<const Occurrence*>> members;  // per group
  constexpr std::size_t kNoGroup = std::numeric_limits<std::size_t>::max();
  // Turns a function's index into its group's index without a search. With occurrences in
  // functions 2, 0 and 2, function 2 gets group 0 and function 0 gets group 1; `group_keys` is
  // then 2, 0 and the groups have two members and one.
  std::vector<std::size_t> group_of(fns.size(), kNoGroup);  // by function index
  Grouped out;
  const EnclosingFunctions enclosing(spans, names);
  for (const auto& o : occurrences) {
    const auto fn = enclosing.of(o.start_line, o.title);
    if (!fn) {
      out.outside.push_back(o);
      continue;
    }
    std::size_t& g = group_of[*fn];
    if (g == kNoGroup) {
      g = group_keys.size();
      group_keys.push_back(*fn);
      members.emplace_back();
    }
    // Points into `occurrences`, which must stay unchanged until the groups are made at the end of
    // this function.
    members[g].push_back(&o);
  }
  // Spares splitting the content into lines when no smell lies in a function.
  if (group_keys.empty()) return out;
  // The lines are needed only while the groups are made: a finished group owns its strings and
  // ranges, so it can be kept after `content` is gone.
  const auto lines = split_lines(content);
  for (std::size_t g = 0; g < group_keys.size(); ++g) {
    const auto& fn = fns[group_keys[g]];
    if (warm)
      out.kept.push_back(kept_group(fn, members[g], lines, *warm));
    else
      out.made.push_back(make_group(fn, members[g], lines));
  }
  return out;
}

// The file-level smells: findings without functions, then those in no function.
Json file_level_smells(const score::ReviewResult& result, const Grouped& grouped) {
  // Findings without functions have no details of their own to show, so theirs are empty;
  // occurrences outside the functions bring the details they were listed with.
  Json file_level = Json::array();
  if (result.findings) {
    for (const auto& finding : *result.findings)
      if (!finding.functions) file_level.push_back(file_level_smell(finding.category.value_or(""), ""));
  }
  for (const auto& finding : result.review) {
    // Here a null `functions` is the same as none. An array, even an empty one, leaves the finding
    // to `occurrences_of`.
    const auto fns = finding.find("functions");
    if (fns == finding.end() || fns->is_null()) file_level.push_back(file_level_smell(finding.value("category", ""), ""));
  }
  for (const auto& o : grouped.outside) file_level.push_back(file_level_smell(o.category, o.details.value_or("")));
  return file_level;
}

// Without a raw score there are no functions to group under, so the occurrences are left for the
// file level. The empty list is static so that `fns` can refer to it rather than to a copy.
Grouped grouped_smells(const score::ReviewResult& result, const WarmCaches* warm) {
  static const std::vector<score::ScoreFunction> kNoFunctions;
  const auto& fns = result.raw_score ? result.raw_score->fns : kNoFunctions;
  // The records are used whenever the result has them, and the JSON findings otherwise. The list
  // made here is a temporary that lives until the call returns, long enough for the pointers the
  // grouping takes into it.
  return group_by_function(result.findings ? occurrences_of(*result.findings) : occurrences_of(result.review), fns,
                           result.content.value_or(""), warm);
}

// The score and the rules problem are left out when there is none, rather than written as null.
// The token goes in under `raw-score`, though it carries the function smells too.
Json review_record(Json file_level, Json function_level, std::string token, const score::ReviewResult& result,
                   const std::optional<vcs::RulesProblem>& problem) {
  Json out = util::object_with_room(5);
  out["file-level-code-smells"] = std::move(file_level);
  out["function-level-code-smells"] = std::move(function_level);
  out["raw-score"] = std::move(token);
  if (result.score) out["score"] = *result.score;
  if (problem) out["brivance-rules-error"] = vcs::to_json(*problem);
  return out;
}

}  // namespace

// Anything but an object gives options with nothing set, not an error.
score::ReviewOptions review_options_from(const Json& options) {
  score::ReviewOptions o;
  if (!options.is_object()) return o;
  o.path = text_option(options, "path");
  o.file_name = text_option(options, "file-name");
  o.file_content = text_option(options, "file-content");
  o.repo_path = text_option(options, "repo-path");
  o.cache_path = text_option(options, "cache-path");
  return o;
}

util::Value raw_score_token_value(const score::ReviewResult& result, const Json& function_level_code_smells) {
  return raw_score_token_value(result, util::from_json(function_level_code_smells));
}


namespace {

// The one place that sets the token's two keys, so tokens made with and without the warm caches
// have the same shape.
util::Value token_value_with(util::Value raw_score, util::Value function_level_code_smells) {
  return util::Value::map({{util::Value::keyword("raw-score"), std::move(raw_score)},
                           {util::Value::keyword("function-level-code-smells"), std::move(function_level_code_smells)}});
}

// raw_score_token_value, the record's parts that are as they were taken from `tokens`.
util::Value token_value_of(const score::ReviewResult& result, util::Value function_level_code_smells,
                           WrittenTokens& tokens) {
  return token_value_with(result.raw_score ? tokens.value_of(*result.raw_score) : util::Value(),
                     std::move(function_level_code_smells));
}

}  // namespace

// The raw score is converted afresh each time; the form with `tokens` above reuses parts converted
// for earlier reviews. A result without a raw score gives a nil value under its key.
util::Value raw_score_token_value(const score::ReviewResult& result, util::Value function_level_code_smells) {
  return token_value_with(result.raw_score ? to_value(*result.raw_score) : util::Value(), std::move(function_level_code_smells));
}

// Builds the record without caches and without checking it; `reviewed` and `written_review` check
// what it returns. Each group's JSON goes to the review and its value to the token, in the same
// loop and so in the same order. A token that can't be encoded becomes an empty text.
Json to_review(const score::ReviewResult& result, const std::optional<vcs::RulesProblem>& problem) {
  Grouped grouped = grouped_smells(result, nullptr);
  Json file_level = file_level_smells(result, grouped);
  Json function_level = Json::array();
  std::vector<util::Value> function_level_value;
  function_level_value.reserve(grouped.made.size());
  for (auto& group : grouped.made) {
    function_level.push_back(std::move(group.json));
    function_level_value.push_back(std::move(group.value));
  }
  std::string token =
      encode_serialized_b64(raw_score_token_value(result, util::Value::vector(std::move(function_level_value))))
          .value_or("");
  return review_record(std::move(file_level), std::move(function_level), std::move(token), result, problem);
}

Json review(const score::ReviewOptions& options) { return review(options, std::cin); }

namespace {

score::ReviewResult scored(const vcs::ReviewContext& context, const score::ReviewOptions& options,
                           std::istream& standard_input) {
  // Works on a copy, so the caller's options keep their own flags. With findings as records, the
  // grouping reads their fields directly instead of looking them up in JSON.
  score::ReviewOptions with_internals = options;
  with_internals.include_extra_internals = true;
  with_internals.findings_as_records = true;
  return score::review(context, with_internals, standard_input);
}

Json reviewed(const vcs::ReviewContext& context, const std::optional<vcs::RulesProblem>& last_problem,
              const score::ReviewOptions& options, std::istream& standard_input) {
  const score::ReviewResult result = scored(context, options, standard_input);
  // Placed after the scoring, so that the time spent scoring is not counted in this phase.
  const util::phases::PhaseProbe phase(util::phases::Phase::notification);
  Json out = to_review(result, last_problem);
  validate_or_explain(kReviewSchema, out);
  return out;
}

// The checked review as `warm` writes it, with each function's group written once for all the
// reviews that show it alike: an edit writes only the groups it changed. The text is that of
// writing the checked record whole; a review that fails its check fails as that one does.
std::string written_review(const score::ReviewResult& result, const std::optional<vcs::RulesProblem>& problem,
                           const WarmCaches& warm) {
  // The way out when a check fails. It groups the smells again without the caches, because kept
  // groups no longer have the JSON that the whole check and its explanation need.
  const auto whole = [&] { return warm.write(validate_or_explain(kReviewSchema, to_review(result, problem))); };
  Grouped grouped = grouped_smells(result, &warm);
  std::vector<util::Value> function_level_value;
  function_level_value.reserve(grouped.kept.size());
  for (const auto& group : grouped.kept) {
    // One invalid group is enough to give up the spliced form, since the check further down runs
    // on a record without the groups and would not notice it.
    if (!group->valid) return whole();
    function_level_value.push_back(group->value);
  }
  util::Value groups = util::Value::vector(std::move(function_level_value));
  // Only one of the two branches runs, so moving `groups` in both is fine. The values are in the
  // order of `grouped.kept`, the same order in which the texts are spliced in below.
  const util::Value token_value = warm.tokens ? token_value_of(result, std::move(groups), *warm.tokens)
                                              : raw_score_token_value(result, std::move(groups));
  std::string token = (warm.tokens ? warm.tokens->encode(token_value) : encode_serialized_b64(token_value)).value_or("");
  // Checked without the groups, which were checked when they were made.
  Json out = review_record(file_level_smells(result, grouped), Json::array(), std::move(token), result, problem);
  if (!schemas::explain(kReviewSchema, out).empty()) return whole();
  Json& function_level = out["function-level-code-smells"];
  // Added after the check on purpose: what `splice` returns stands for text already written, not
  // for a group with fields the schema could look at. `write` has to put that text out as it is.
  for (const auto& group : grouped.kept) function_level.push_back(warm.splice(group->written));
  return warm.write(out);
}

// A text that was given starts with \x01, so an option given as empty and an option not given make
// different keys.
std::string text_or_nil(const std::optional<std::string>& text) { return text ? "\x01" + *text : std::string("\x00"); }

// Everything a review of given content depends on, as one text: the rules and the rules-file
// problem it reports, the options that name the file, the content (by its 64-bit hash and
// length), the working directory paths are scoped under, and the scoring model's version.
std::string warm_key(const vcs::ReviewContext& context, const std::optional<vcs::RulesProblem>& last_problem,
                     const score::ReviewOptions& options) {
  // `file_content` is read without a check, so the caller must have made sure it is set. An option
  // that comes to affect the review has to join this key; otherwise `warm_review` would answer
  // with a review made under another setting.
  std::string key = vcs::to_json(context).dump();
  key += '\0';
  key += last_problem ? vcs::to_json(*last_problem).dump() : "null";
  for (const auto* field : {&options.path, &options.file_name, &options.repo_path, &options.cache_path}) {
    key += '\0';
    key += text_or_nil(*field);
  }
  key += '\0';
  key += util::to_edn(util::content_key(*options.file_content));
  key += '\0';
  key += vcs::working_dir();
  key += '\0';
  key += std::to_string(hotspots_lumora::recommendations::brivance::kMajorVersion);
  return key;
}

}  // namespace

Json review(const score::ReviewOptions& options, std::istream& standard_input) {
  std::optional<vcs::RulesProblem> last_problem;
  const vcs::ReviewContext context =
      vcs::build_context([&](const vcs::RulesProblem& p) { last_problem = p; }, options.repo_path);
  return reviewed(context, last_problem, options, standard_input);
}

WarmCaches make_warm_caches(cache::CachePtr shared_cache, std::function<std::string(const Json&)> write,
                            std::function<Json(std::string)> splice) {
  using Kept = std::shared_ptr<const WarmReview>;
  using Group = std::shared_ptr<const KeptFunctionGroup>;
  WarmCaches out{std::move(shared_cache),
                 std::make_shared<util::LruMap<std::string, Kept>>(
                     kWarmReviewBytes,
                     [](const std::string& key, const Kept& kept) {
                       // An entry is charged for its key and for both forms of the review, of
                       // which only one is filled. The bound is thus on approximate bytes, not on
                       // the number of reviews.
                       return sizeof(std::string) + key.capacity() + sizeof(WarmReview) +
                              util::approximate_bytes(kept->review) + kept->written.capacity();
                     }),
                 std::move(write), std::move(splice), nullptr, nullptr};
  // Asks the members, since the parameters have been moved from by now. Both functions are needed:
  // a kept group is only text, which can't be put into a review without a splicer.
  if (out.write && out.splice) {
    out.groups = std::make_shared<util::LruMap<std::string, Group>>(
        kWarmGroupBytes, [](const std::string& key, const Group& group) {
          // The group's `json` is not counted because `kept_group` has already set it to null.
          return sizeof(std::string) + key.capacity() + sizeof(KeptFunctionGroup) +
                 util::approximate_bytes(group->value) + group->written.capacity();
        });
    out.tokens = std::make_shared<WrittenTokens>();
  }
  return out;
}

std::shared_ptr<const WarmReview> made_review(const vcs::ReviewContext& context,
                                              const std::optional<vcs::RulesProblem>& last_problem,
                                              const score::ReviewOptions& options, std::istream& standard_input,
                                              const WarmCaches& warm) {
  // Fills one of the two forms and leaves the other empty: the text when there is a writer, the
  // record when there is none. With a writer but no splicer, the whole record is made and written
  // each time.
  auto out = std::make_shared<WarmReview>();
  if (warm.write && warm.splice && warm.groups) {
    const score::ReviewResult result = scored(context, options, standard_input);
    const util::phases::PhaseProbe phase(util::phases::Phase::notification);
    out->written = written_review(result, last_problem, warm);
  } else if (warm.write) {
    const Json review = reviewed(context, last_problem, options, standard_input);
    // The phase inside `reviewed` ended when it returned, so this one adds the writing without
    // counting anything twice.
    const util::phases::PhaseProbe phase(util::phases::Phase::notification);
    out->written = warm.write(review);
  } else {
    out->review = reviewed(context, last_problem, options, standard_input);
  }
  return out;
}

std::shared_ptr<const WarmReview> warm_review(const score::ReviewOptions& options, std::istream& standard_input,
                                              const WarmCaches& warm, const ReviewElsewhere& elsewhere) {
  std::optional<vcs::RulesProblem> last_problem;
  // Built on every call, before the lookup, because the rules and their problem are part of the
  // key: changed rules miss the review kept under the old ones.
  const vcs::ReviewContext context =
      vcs::build_context([&](const vcs::RulesProblem& p) { last_problem = p; }, options.repo_path);
  score::ReviewOptions shared = options;
  shared.shared_cache = warm.shared_cache;
  const auto made = [&] {
    if (!elsewhere) return made_review(context, last_problem, shared, standard_input, warm);
    auto out = std::make_shared<WarmReview>();
    // Gets the caller's options rather than `shared`, so this process's cache is not handed over.
    // Only the text is filled, so whoever passes `elsewhere` must read `written`.
    out->written = elsewhere(context, last_problem, options);
    return std::shared_ptr<const WarmReview>(std::move(out));
  };
  // A review read from a file or standard input has no content to key it by.
  if (!options.file_content || !warm.reviews) return made();
  const std::string key = warm_key(context, last_problem, options);
  if (auto hit = warm.reviews->get(key)) return std::move(*hit);
  auto out = made();
  // A review that throws never gets here, so the next request for the same content tries again.
  warm.reviews->put(key, out);
  return out;
}

Json review(const score::ReviewOptions& options, std::istream& standard_input, const WarmCaches& warm) {
  // With a writer the record is left null, and returning it would pass an empty review off as a
  // real one.
  if (warm.write) throw std::logic_error("these warm caches keep their reviews written");
  return warm_review(options, standard_input, warm)->review;
}

}  // namespace veltarion::devtools::ide
