/*
 * Writes change review results to a stream as readable text. One pass prints the files in the
 * order given, walking from file to finding to change detail; the other explains each category
 * once, however many files it occurs in. The two share no state and can be called separately.
 * Indentation follows the width of the alert marker, which depends on whether output is rich.
 */
#include "veltarion/devtools/delta_formatting.hpp"

#include <set>

#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/util/number.hpp"

namespace veltarion::devtools::delta_formatting {
namespace {

namespace fmt_ = formatting;
using hotspots_lumora::recommendations::brivance::ChangeDetail;
using hotspots_lumora::recommendations::brivance::Location;

// The alert marker's width in UTF-16 code units decides the indentation of an entry's body.
std::size_t marker_width() { return fmt_::rich_output() ? 3 : 4; }

// Two decimals each: 7.5 and 6.25 give "(7.50 -> 6.25)". With one score the text is the same
// whether it is the old or the new one, and with none it is empty.
std::string score_string(const std::optional<double>& old_score, const std::optional<double>& new_score) {
  auto two = [](double d) { return util::format_decimals(d, 2); };
  if (old_score && new_score) return "(" + two(*old_score) + " -> " + two(*new_score) + ")";
  if (new_score) return "(" + two(*new_score) + ")";
  if (old_score) return "(" + two(*old_score) + ")";
  return "";
}

std::string file_header(const std::string& name, const std::optional<double>& old_score,
                        const std::optional<double>& new_score) {
  // Drops a single leading colon, so ":name" is shown as "name". The test for an empty name comes
  // first because a delta without a name arrives here as "".
  const std::string shown = !name.empty() && name[0] == ':' ? name.substr(1) : name;
  return fmt_::header(shown + " \nBrivance: " + score_string(old_score, new_score)) + "\n\n";
}

void print_issue_header(std::ostream& out, const std::string& category, const std::string& change_type, std::size_t n) {
  out << fmt_::spaces(n);
  if (change_type == "introduced") {
    out << fmt_::alert() << fmt_::bold("New issue: ") << category;
  } else if (change_type == "degraded") {
    out << fmt_::alert() << fmt_::bold("Degraded issue: ") << category;
  } else if (change_type == "improved") {
    out << fmt_::check() << fmt_::bold("Improved issue: ") << category;
  } else if (change_type == "fixed") {
    out << fmt_::check() << fmt_::bold("Fixed issue: ") << category;
  } else {
    // An unknown change type is still printed, under its own name and with the alert marker, so no
    // detail is lost.
    out << fmt_::alert() << fmt_::bold(change_type) << ": " << category;
  }
  out << "\n";
}

std::string function_label(const std::optional<Location>& location) {
  // Told apart from a location without a function name, which can still show its line number.
  if (!location) return "";
  const std::string name = fmt_::bold(location->function.value_or(""));
  if (location->start_line) return name + " at line " + std::to_string(*location->start_line);
  return name;
}

void pprint_change_detail(std::ostream& out, const std::string& category, const ChangeDetail& detail) {
  const std::size_t m = marker_width();
  print_issue_header(out, category, detail.change_type, 2);
  // No location list means no "Function:" line at all, whereas an empty list prints the line with
  // a blank label. Of several locations only the first is shown.
  if (detail.locations) {
    const std::optional<Location> first =
        detail.locations->empty() ? std::nullopt : std::optional<Location>(detail.locations->front());
    out << fmt_::spaces(m + 2) << fmt_::bold("Function: ") << function_label(first) << "\n";
  }
  // The wrap indent is the body indent, m + 2, plus the eight characters of "Status: ". With a
  // marker width of 3 the text starts after 13 columns, and that same 13 is passed for the
  // continuation lines.
  out << fmt_::spaces(m + 2) << fmt_::bold("Status: ")
      << fmt_::word_wrap(detail.description, 78, static_cast<int>(m + 10)) << "\n\n";
}

void pprint_delta(std::ostream& out, const delta::FileDelta& d) {
  out << file_header(d.name.value_or(""), d.old_score, d.new_score);
  for (const auto& finding : d.findings) {
    for (const auto& detail : finding.change_details) pprint_change_detail(out, finding.category, detail);
  }
}

}  // namespace

void pprint_findings(std::ostream& out, const std::vector<delta::FileDelta>& deltas) {
  for (const auto& d : deltas) {
    out << fmt_::separator() << "\n\n";
    pprint_delta(out, d);
  }
  // Closes the last block, so two files give three separators. An empty list prints nothing.
  if (!deltas.empty()) out << fmt_::separator() << "\n\n";
}

void explain_issues_in(std::ostream& out, const std::vector<delta::FileDelta>& deltas) {
  out << fmt_::bulb() << fmt_::bold("Explanation of issues") << "\n";
  std::set<std::string> seen;
  for (const auto& d : deltas) {
    for (const auto& f : d.findings) {
      // insert() reports false for a category met before, in this file or an earlier one, so
      // explanations come in order of first occurrence.
      if (!seen.insert(f.category).second) continue;
      out << "\n" << fmt_::underline(f.category) << "\n\n";
      out << fmt_::word_wrap(hotspots_lumora::recommendations::brivance::long_description(f.category)) << "\n";
    }
  }
}

}  // namespace veltarion::devtools::delta_formatting
