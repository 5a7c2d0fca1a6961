/*
 * Turns a file name into the brivance thresholds and penalty weights used to score it. Built-in
 * per-language tables, chosen by extension, are the base; a project's configured weights and then
 * the matching rules-file settings are laid over them, separately for application and test code.
 * When nothing is configured, a per-thread cache keyed by extension answers instead. The later
 * functions report which overrides apply to a file, and write and read back a signature of the
 * configuration so that two configurations can be compared.
 */
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"

#include "veltarion/analysis/paths.hpp"

#include <spdlog/spdlog.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/log_message.hpp"
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations {

namespace {

namespace ls = brivance::language_defaults;
namespace uc = brivance::user_configureable;
using brivance::Th;
using brivance::ThresholdValue;
using veltarion::util::Json;
using veltarion::util::Number;

// Starts from the catalogue's default thresholds and replaces just the listed keys, so a change to
// a default reaches every language that does not list that key. The weights stay absent, which
// later means the catalogue's weights apply.
LanguageRuleSet defaults_with(std::initializer_list<std::pair<Th, ThresholdValue>> values) {
  LanguageRuleSet out{brivance::default_penalty_point_thresholds(), std::nullopt};
  for (const auto& [key, value] : values) out.thresholds.set(key, value);
  return out;
}

Number n(std::int64_t i) { return Number(i); }

// The map at the end holds pointers to members of this same object, so a copy or move of the
// struct would leave them pointing into the old one. Keep it as the single static instance.
struct LanguageTables {
  // Of the sets here, only the ones made by these language-specific converters can carry weights
  // of their own; the others are built with none.
  LanguageRuleSet c = ls::to_c_specific_thresholds(brivance::default_penalty_point_thresholds());
  LanguageRuleSet clojure = ls::to_clojure_specific_thresholds(brivance::default_penalty_point_thresholds());
  LanguageRuleSet elixir = ls::to_elixir_specific_thresholds(brivance::default_penalty_point_thresholds());
  LanguageRuleSet erlang = ls::to_erlang_specific_thresholds(brivance::default_penalty_point_thresholds());
  LanguageRuleSet go = ls::to_go_specific_thresholds(brivance::default_penalty_point_thresholds());
  LanguageRuleSet perl = ls::to_perl_specific_thresholds(brivance::default_penalty_point_thresholds());
  // Where a table sets the file sizes, keep them ascending: large 600, really large 3000, gigantic
  // 6000 here. Ruby follows the same order with 600, 3000 and 5500.
  LanguageRuleSet kotlin = defaults_with(
      {{Th::gigantic_file_loc, n(6000)}, {Th::large_file_loc, n(600)}, {Th::really_large_file_loc, n(3000)}});
  LanguageRuleSet php = defaults_with({{Th::large_data_declarations_delta_loc, n(400)},
                                       {Th::lcom4_low_cohesion, n(4)},
                                       {Th::lcom4_suspected_low_cohesion, n(4)}});
  LanguageRuleSet python = defaults_with({{Th::gigantic_file_loc, n(6000)},
                                          {Th::large_file_loc, n(600)},
                                          {Th::lcom4_low_cohesion, n(4)},
                                          {Th::lcom4_suspected_low_cohesion, n(4)},
                                          {Th::really_large_file_loc, n(3000)}});
  LanguageRuleSet react = defaults_with({{Th::god_function_cc, n(10)}, {Th::god_function_loc, n(120)}});
  // A threshold value can be a switch as well as a number: this set turns large data declarations
  // off with a plain false.
  LanguageRuleSet rsa_rte = defaults_with({{Th::enable_large_data_declarations, false},
                                           {Th::lcom4_low_cohesion, n(4)},
                                           {Th::lcom4_suspected_low_cohesion, n(4)}});
  LanguageRuleSet ruby = defaults_with({{Th::gigantic_file_loc, n(5500)},
                                        {Th::large_data_declarations_delta_loc, n(800)},
                                        {Th::large_file_loc, n(600)},
                                        {Th::lcom4_low_cohesion, n(7)},
                                        {Th::lcom4_suspected_low_cohesion, n(7)},
                                        {Th::really_large_file_loc, n(3000)}});
  LanguageRuleSet scala = defaults_with(
      {{Th::gigantic_file_loc, n(6000)}, {Th::large_file_loc, n(600)}, {Th::really_large_file_loc, n(3000)}});
  LanguageRuleSet defaults{brivance::default_penalty_point_thresholds(), std::nullopt};

  // Keys are lower case with their leading dot and match exactly. An extension that is not listed,
  // such as ".cpp", gets the defaults set. The transparent comparator allows lookup by string_view
  // without building a string.
  std::map<std::string, const LanguageRuleSet*, std::less<>> by_extension{
      {".c", &c},          {".clj", &clojure},  {".cljc", &clojure}, {".cljs", &clojure}, {".efx", &rsa_rte},
      {".emx", &rsa_rte},  {".erl", &erlang},   {".ex", &elixir},    {".exs", &elixir},   {".go", &go},
      {".jsx", &react},    {".kt", &kotlin},    {".mjs", &react},    {".php", &php},      {".pl", &perl},
      {".pm", &perl},      {".py", &python},    {".pyi", &python},   {".rb", &ruby},      {".scala", &scala},
      {".tsx", &react}};
};

// Built on first use, which the language guarantees happens once even with several threads, and
// constant afterwards, so the pointers and references handed out stay valid while the program
// runs.
const LanguageTables& tables() {
  static const LanguageTables t;
  return t;
}

// The second table wins on a shared rule, and rules found in one table only are kept: {a: 1, b: 2}
// with {b: 5} laid over it gives {a: 1, b: 5}. The base is taken by value, so the caller's table
// is untouched.
WeightTable laid_over(WeightTable base, const WeightTable& over) {
  for (const auto& [rule, weight] : over) base.insert_or_assign(rule, weight);
  return base;
}

// Keys without a user-facing name are left out, so the result can be shorter than the input, or
// empty for a non-empty input. The names follow the key order of the map.
std::vector<std::string> overridden_thresholds_in(const std::map<Th, Number>& thresholds) {
  std::vector<std::string> out;
  for (const auto& [key, value] : thresholds)
    if (auto name = uc::internal_key_to_user_facing_name(key)) out.emplace_back(*name);
  return out;
}

void log_custom_brivance_thresholds(std::string_view file_name, const std::map<Th, Number>& custom) {
  if (custom.empty()) return;
  spdlog::debug(brivance::blank_joined("Using custom brivance thresholds for ", file_name,
                                       ". The following thresholds are overridden: ",
                                       veltarion::util::join(overridden_thresholds_in(custom), ", ")));
}

// Works on a copy, because the language set is shared by all files. Custom weights go on last and
// replace a weight outright: if the merged table gives a rule 1.0 and the rules file says 0.8, the
// result is 0.8, with no language factor applied.
Thresholds apply_custom_rules_to(const LanguageRuleSet& language, std::string_view file_name,
                                 const WeightTable& weights_to_use, const brivance::FileCustomRules& custom) {
  log_custom_brivance_thresholds(file_name, custom.brivance_thresholds);
  Thresholds out = language.thresholds;
  for (const auto& [key, value] : custom.brivance_thresholds) out.set(key, value);
  out.penalty_weight_fn = ls::weight_fn_of(laid_over(weights_to_use, custom.brivance_weights));
  return out;
}

// A borrowed pointer, null when the context holds no custom rules; it must not outlive the
// context's own hold on them.
const RulesetLookup* lookup_of(const RulesContext& context) {
  return context.brivance_custom_rules.get();
}

bool sets_anything(const brivance::FileCustomRules& custom) {
  return !custom.brivance_weights.empty() || !custom.brivance_thresholds.empty();
}

// The thresholds of a file that nothing configures: its language's, with the language's
// weights laid over the catalogue's. They depend on the extension alone, and building the
// weight table is most of the cost of reviewing a small file, so each thread builds them once
// per extension. The weight function only reads its table, so files share it.
const Thresholds& language_thresholds_for(const std::string& extension) {
  // One table per thread, so no locking is needed. The returned reference points into it and lasts
  // only until a later call on the same thread empties the table, so callers should copy what they
  // need at once.
  thread_local std::map<std::string, Thresholds, std::less<>> made;
  if (const auto it = made.find(extension); it != made.end()) return it->second;
  // Extensions come from reviewed file names: a bound keeps a stream of odd names from
  // growing the table.
  constexpr std::size_t kMostExtensions = 128;
  // Clearing comes before the insert, so the new entry survives: with 128 extensions held, the
  // next unknown one empties the table and leaves itself as the sole entry.
  if (made.size() >= kMostExtensions) made.clear();
  const LanguageRuleSet& language = language_rule_set_for(extension);
  WeightTable weights = language.weights.value_or(WeightTable{});
  if (weights.empty()) weights = WeightTable(brivance::rule_to_penalty_weight_table().begin(),
                                            brivance::rule_to_penalty_weight_table().end());
  Thresholds own = language.thresholds;
  own.penalty_weight_fn = ls::weight_fn_of(std::move(weights));
  return made.emplace(extension, add_language_metadata(extension, std::move(own))).first->second;
}

}  // namespace

const LanguageRuleSet* extension_to_rules(std::string_view extension) {
  const auto& by = tables().by_extension;
  const auto it = by.find(extension);
  return it == by.end() ? nullptr : it->second;
}

const LanguageRuleSet& language_rule_set_for(std::string_view extension) {
  const LanguageRuleSet* found = extension_to_rules(extension);
  return found != nullptr ? *found : tables().defaults;
}

// An absent configuration and one whose entries are all rejected both give an empty table, so
// callers need not tell them apart.
WeightTable filter_rules_in_use_from(const std::optional<WeightTable>& configured) {
  WeightTable out;
  if (!configured) return out;
  for (const auto& [rule, weight] : *configured) {
    // Unknown rule names are dropped silently, while a known rule with an unusable weight is
    // logged below.
    if (!brivance::all_rule_names().contains(rule)) continue;
    // Checked like the weights of a rules file, so no configuration can score outside 1..10.
    if (!(weight >= brivance::kMinimumWeight && weight <= brivance::kMaximumWeight)) {
      spdlog::warn(brivance::blank_joined("Ignoring the configured brivance weight", weight, "of", rule,
                                          "outside 0.0 to 1.0"));
      continue;
    }
    out.emplace(rule, weight);
  }
  return out;
}

// Treats a configured weight as a factor on the language's weight: 0.5 configured for a rule the
// language weighs at 2.0 gives 1.0. A rule the language does not weigh keeps its configured value.
// Rules that only the language weighs are not in the result, so the caller has to merge them back
// in.
std::optional<WeightTable> re_weight_based_on(const std::optional<WeightTable>& configured,
                                              const std::optional<WeightTable>& language_weights) {
  if (!configured) return std::nullopt;
  WeightTable out;
  for (const auto& [rule, weight] : *configured) {
    double factor = 1.0;
    if (language_weights) {
      const auto it = language_weights->find(rule);
      if (it != language_weights->end()) factor = it->second;
    }
    out.emplace(rule, weight * factor);
  }
  return out;
}

Thresholds add_language_metadata(std::string_view extension, Thresholds ths) {
  ths.language = brivance::metadata_for(extension);
  return ths;
}

FileRules rules_for(const RulesProject& project, const RulesContext& context, std::string_view file_name) {
  const std::string extension = tidemark::mining::extension_of(file_name);
  const auto custom = brivance::rules_v2_for(project, lookup_of(context), file_name);
  // The shortcut holds only if no source of configuration applies, since the cache is keyed by
  // extension alone and knows neither project nor file. A weight table that is present but empty
  // still takes the long way.
  if (!project.configured_brivance_weights && !sets_anything(custom.app_code) && !sets_anything(custom.test_code)) {
    const Thresholds& own = language_thresholds_for(extension);
    return FileRules{own, own};
  }
  const LanguageRuleSet& language = language_rule_set_for(extension);
  // Filtering comes before scaling, so the range check sees the weights as the user wrote them and
  // not their products.
  const auto scaled = re_weight_based_on(filter_rules_in_use_from(project.configured_brivance_weights), language.weights);
  WeightTable merged = laid_over(language.weights.value_or(WeightTable{}), scaled.value_or(WeightTable{}));
  // Reached with an empty table only when neither the language nor the project supplies a weight;
  // the catalogue's weights then serve as the base for the custom ones.
  if (merged.empty()) merged = WeightTable(brivance::rule_to_penalty_weight_table().begin(),
                                           brivance::rule_to_penalty_weight_table().end());
  return FileRules{add_language_metadata(extension, apply_custom_rules_to(language, file_name, merged, custom.app_code)),
                   add_language_metadata(extension, apply_custom_rules_to(language, file_name, merged, custom.test_code))};
}

// Ignores project configuration and rules files, so the result depends on the extension alone and
// is the same for application and test code. Without language weights, the weight function that
// came with the thresholds is kept.
FileRules unbiased_rules_for(std::string_view file_name) {
  const std::string extension = tidemark::mining::extension_of(file_name);
  const LanguageRuleSet& language = language_rule_set_for(extension);
  Thresholds ths = add_language_metadata(extension, language.thresholds);
  if (language.weights) ths.penalty_weight_fn = ls::weight_fn_of(*language.weights);
  return FileRules{ths, ths};
}

// The flag can be true while the list of names is empty, for example when a rules file changes
// weights only.
SegmentRuleOverrides rule_overrides_of(const brivance::FileCustomRules& custom) {
  return {!custom.brivance_weights.empty() || !custom.brivance_thresholds.empty(),
          overridden_thresholds_in(custom.brivance_thresholds)};
}

RuleOverrides rule_overrides(const RulesProject& project, const RulesContext& context, std::string_view file_name) {
  const auto custom = brivance::rules_v2_for(project, lookup_of(context), file_name);
  return {rule_overrides_of(custom.app_code), rule_overrides_of(custom.test_code)};
}

// Stored signatures are compared as text, so any change to the order or the written form of the
// elements changes the result for an unchanged configuration. With no weights and no lookup, only
// the version number is hashed.
std::string persistable_signature_of(const RulesProject& project, const RulesetLookup* lookup, int version) {
  // Written forms: each element as compact JSON, so names, globs and weights stay apart.
  std::deque<Json> combined;
  if (project.configured_brivance_weights)
    for (const auto& [rule, weight] : *project.configured_brivance_weights) combined.push_back(Json::array({rule, weight}));
  if (lookup != nullptr)
    for (const auto& [repo, sets] : *lookup)
      for (const auto& s : sets) {
        for (const auto& r : s.rules) combined.push_back(Json{{"name", r.name}, {"weight", r.weight}});
        // Content paths go to the front, so they end up ahead of all weights and in reverse order:
        // sets A and B give B's path, A's path, the configured weights, A's rules, B's rules. A
        // set without a path still adds an entry, holding null.
        combined.push_front(Json::array({"matching-content-path", s.matching_content_path ? Json(*s.matching_content_path) : Json()}));
      }
  std::string text = std::to_string(version);
  for (const auto& element : combined) text += element.dump();
  return veltarion::util::hex(veltarion::util::sha1(text));
}

std::string persist_brivance_config_signature(const RulesProject& project, const RulesContext& context) {
  const std::string signature =
      persistable_signature_of(project, lookup_of(context), brivance::kMajorVersion);
  const std::string path = context.analysis_path_fn(veltarion::analysis::paths::brivance_config_signature);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << signature;
  // Closing flushes the buffered text, so the stream is checked afterwards; a check before it
  // could miss a failed write.
  out.close();
  if (!out) throw std::system_error(errno, std::generic_category(), path);
  return signature;
}

// Nothing is returned when no regular file is there, which includes a failed status query, since
// the error code overload does not throw. A file that exists but cannot be opened throws, and an
// empty file gives an empty string.
std::optional<std::string> brivance_signature_from(const brivance::AnalysisPathFn& analysis_path_fn) {
  const std::string path = analysis_path_fn(veltarion::analysis::paths::brivance_config_signature);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace hotspots_lumora::recommendations
