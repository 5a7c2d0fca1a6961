#pragma once

// What every finding description shares: the records a report builds (FindingDescription,
// LinkedFunction), the context of one file's descriptions, the indications, the scope texts
// and the scores of a reviewed file that the configuration notices and the trends read.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

using veltarion::util::Number;

inline constexpr int kIndicationGood = 1;
inline constexpr int kIndicationWarning = 2;
inline constexpr int kIndicationProblem = 3;

inline constexpr std::string_view kClassDesign = "Class/Module design";
inline constexpr std::string_view kAllFunctionsInAFile = "All functions in the file";
inline constexpr std::string_view kCodeCommentsInFile = "Across the code comments in the file";
inline constexpr std::string_view kGeneralTestCasesInAFile = "General observation across the test cases";
inline constexpr std::string_view kMethodSmellsHierarchyDescription =
    "Severity: Brain Method - Complex Method - Long Method.";

// Health levels of a score.
inline constexpr int kPefectHealth = 10;
inline constexpr int kHealthWarning = 7;
inline constexpr int kBadHealth = 4;
inline constexpr int kGameOver = 1;

// How many function names a summary names before it counts the rest.
inline constexpr std::size_t kMaxFunctionsToReport = 5;

// Written where a value a text needs is unknown.
inline constexpr std::string_view kUnknown = "<unknown>";

struct DescriptionContext;

// A link to a place in the file; nothing when the formatter has none. `line_number` is the
// line the link points at (absent for a function whose lines are not known).
using UrlFormatter =
    std::function<std::optional<std::string>(const DescriptionContext& context, std::optional<std::int64_t> line_number)>;

// The read-only context of the descriptions of one scored file.
struct DescriptionContext {
  UrlFormatter url_formatter;  // required by every report that links functions
  std::string repo_name;
  std::string file_name;  // without directories
  std::optional<std::string> commit_hash;
};

// One function (or one conditional) a finding points at.
struct LinkedFunction {
  std::string title;
  std::optional<std::string> details;  // such as "cc = 12"
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::optional<std::string> url;
  friend bool operator==(const LinkedFunction&, const LinkedFunction&) = default;
};

// The offending functions: linked functions, or for duplication findings built from older
// code properties a text naming them.
using LinkedFunctions = std::variant<std::vector<LinkedFunction>, std::string>;

// What one report operation returns for one finding.
struct FindingDescription {
  std::string title;
  int indication = kIndicationWarning;
  std::string description;
  std::optional<std::string> category;
  std::optional<std::string> short_description;
  std::optional<std::string> fix;
  std::optional<std::string> where;
  std::optional<LinkedFunctions> functions;
  std::optional<std::vector<std::vector<LinkedFunction>>> function_groups;
  friend bool operator==(const FindingDescription&, const FindingDescription&) = default;
};

// Kebab-case keys in the field order above; absent fields are left out.
nlohmann::ordered_json to_json(const LinkedFunction& f);
nlohmann::ordered_json to_json(const FindingDescription& d);

// The scores of a reviewed file, as far as the configuration notices and the trends read them.
struct Markers {
  std::optional<double> high_resolution_score;  // under the file's own rules
  std::optional<double> unbiased_score;         // under the default rules, without directives
  std::optional<Number> score;                  // 0 (an integer) stands for a file without a score
  struct LastMonth {
    std::optional<Number> score;
  };
  std::optional<LastMonth> last_month_details;

  bool empty() const {
    return !high_resolution_score && !unbiased_score && !score && !last_month_details;
  }
};

// A finding as the general description table gets it: its rule name, and what a row may read.
using TextOrNumber = std::variant<Number, std::string>;
struct FindingRecord {
  std::string title;
  std::optional<std::string> file_name;
  std::optional<TextOrNumber> threshold;
  std::optional<TextOrNumber> value;
};

// A rule's general description and advice.
struct RuleDescription {
  std::string description;
  std::string fix;
  friend bool operator==(const RuleDescription&, const RuleDescription&) = default;
};

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
