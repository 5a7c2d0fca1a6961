#pragma once

// The LCOM4 cohesion of a module: the number of groups of functions that hang together
// through the fields they use or through direct calls, never below 1.
//
// A file is parsed whole with its language's cohesion grammar; the listener's functions and
// fields are matched by name against the function bodies. The table from file extension to
// cohesion parser is generic: each language registers its row from its own folder with a
// `CohesionParserRegistration`, optionally with field and call matchers of its own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/registered_rows.hpp"

namespace hotspots_lumora::recommendations::cohesion {

// The functions of a file and the names of the fields they may use, duplicates kept.
struct CohesionProperties {
  languages::ParsedFunctions functions;
  std::vector<std::string> fields;
  // The brace blocks among the members that the reading passes over whole (Reading::blocks),
  // from a listener that records them; the measure itself never reads them.
  languages::ParsedFunctions blocks;
};

struct CohesionParser {
  std::string id;
  std::function<CohesionProperties(std::string_view file_path, std::string_view text)> parse;
  // Where the grammar can read one function alone: `parse` with the parse's timings, through
  // which an edit inside one function of the path's last reading is read again alone.
  std::optional<languages::MemberRescan> member_rescan = std::nullopt;
  std::function<CohesionProperties(std::string_view file_path, std::string_view text, languages::ParseTimings* timings)>
      timed_parse = nullptr;
  // Reads the text alone, with grammars (lexers included) that the function scan of its
  // extension does not use, and keeps nothing the scan reads: it may run beside the scan.
  bool beside_the_scan = false;
};
using CohesionParserPtr = std::shared_ptr<const CohesionParser>;

// What a cohesion listener (`getFields`, then `getFunctions`) found, as names and records.
template <class Listener>
CohesionProperties parse_results_to_cohesion_properties(Listener& listener) {
  CohesionProperties p;
  for (const auto& field : listener.getFields()) p.fields.push_back(field.name);
  p.functions = languages::to_parsed_functions(listener);
  if constexpr (requires { listener.getBlocks(); }) {
    p.blocks = languages::parsed_fns_to_internal_format(std::move(listener.getBlocks()));
  }
  return p;
}

// The cohesion parser over a grammar whose listener is a cohesion listener.
template <class Spec>
CohesionParserPtr make_cohesion_parser(std::string id, Spec grammar,
                                       std::optional<languages::MemberRescan> member_rescan = std::nullopt) {
  auto timed = [grammar = std::move(grammar)](std::string_view path, std::string_view text,
                                              languages::ParseTimings* timings) {
    return languages::run_parse(
        grammar, [](auto& listener) { return parse_results_to_cohesion_properties(listener); }, path, text, timings);
  };
  return std::make_shared<const CohesionParser>(CohesionParser{
      std::move(id), [timed](std::string_view path, std::string_view text) { return timed(path, text, nullptr); },
      std::move(member_rescan), timed});
}

// `parser`, declared to read beside the function scan (CohesionParser::beside_the_scan).
CohesionParserPtr read_beside_the_scan(CohesionParserPtr parser);

// Whether a function's body references a name (a field, or a function for calls).
using Matcher = std::function<bool(std::string_view name, const languages::ParsedFunction& fn)>;

// A language's own field matching; `fields_in` turns the parsed names (and the file text)
// into the fields to group by.
struct FieldDetector {
  Matcher reference_to;
  std::function<std::vector<std::string>(std::vector<std::string> fields, std::string_view text)> fields_in;
};

// A language's own call matching, made once per file from its function records.
using CallDetector = std::function<Matcher(const languages::ParsedFunctions& fns)>;

struct CohesionParserRow {
  std::string extension;  // lower case, with its leading "."
  CohesionParserPtr parser;
  std::optional<FieldDetector> field_detector;  // absent: the generic matcher
  CallDetector call_detector;                   // empty: the generic matcher
};

// A language's cohesion rows, from a static initialiser of its own library.
using CohesionParserRegistration = TableRegistration<CohesionParserRow>;

// Whole-file readers of model files (not source text), matched generically. Their
// extensions are supported but not named in the unsupported-extension message.
struct SpecialCaseCohesionRow {
  std::string extension;
  CohesionParserPtr parser;
};

using SpecialCaseCohesionRegistration = TableRegistration<SpecialCaseCohesionRow>;

const CohesionParserRow* find_cohesion_row(std::string_view extension);
bool supports_file_type(std::string_view file_path);

// Throws std::runtime_error for an extension without a cohesion parser, ParseException
// ("Lumora failed to calculate the cohesion of the file <path>") or an interruption.
CohesionProperties extract_cohesion_properties(std::string_view file_path, std::string_view input);

// Whether the cohesion row of the path's extension reads beside the function scan.
bool reads_beside_the_scan(std::string_view file_path);

// --- reference matching of the generic languages

// A plain-word name (one or more ASCII letters, digits, underscores) the body does not
// contain at all: no pattern is needed to know it is not referenced.
bool absent_literal_reference(std::string_view name, std::string_view body);

// The name used as pattern text (unquoted, so "a.b" matches "a_b;"), preceded by the start
// of the body, a non-word character or "return", and followed by a non-word character. A
// name that makes an invalid pattern, or a match that exceeds the match limit, is no match.
bool reference_to(std::string_view name, std::string_view body);

// The names of `names` a word of a body references: the word itself, or the rest of the
// word after any "return" in it.
struct WordLookup {
  std::set<std::string, std::less<>> names;
  std::set<std::size_t> lengths;
};
std::set<std::string> references_in_word(const WordLookup& lookup, std::string_view word);

// For each plain-word reference name, the functions (indices, in order) whose body
// references it word by word; names of other shapes are not indexed.
struct CandidateIndex {
  std::set<std::string, std::less<>> names;
  std::map<std::string, std::vector<std::size_t>, std::less<>> functions_by_reference;
};
CandidateIndex candidate_index(std::span<const std::string> references, const languages::ParsedFunctions& fns);

// --- the LCOM4 computation

using NameGroup = std::set<std::string>;

// The groups of which no two share a name: the connected components over the input groups.
std::vector<NameGroup> combine_related_groups(const std::vector<NameGroup>& groups);

// The field and call groups of the functions, combined; `field_matcher` or `call_matcher`
// empty means the generic matcher (which also uses the candidate index).
std::vector<NameGroup> group_connected_functions(const Matcher& field_matcher, const Matcher& call_matcher,
                                                 std::span<const std::string> fields,
                                                 const languages::ParsedFunctions& fns);

// Functions of at most this many lines of code do not count themselves.
std::int64_t small_function_threshold_in_loc_for(std::string_view file_path);

std::vector<NameGroup> connected_function_groups_in(std::string_view file_path, std::string_view text);

inline constexpr std::int64_t kDefaultCohesionValue = 1;

std::int64_t lcom4_value_of(std::string_view file_path, std::string_view text);
// The same from what extract_cohesion_properties read of the text.
std::int64_t lcom4_value_from(std::string_view file_path, std::string_view text, CohesionProperties props);

}  // namespace hotspots_lumora::recommendations::cohesion
