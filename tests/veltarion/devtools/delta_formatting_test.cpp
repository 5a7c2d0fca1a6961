/*
 * Pins the exact text printed for delta findings and for issue explanations. Findings are built by
 * hand with detail(), wrapped in file deltas and printed into string streams through findings(),
 * or explain_issues_in() is called directly. The fixture turns rich output and colors off first,
 * so markers come out as plain ASCII such as "[!]" and "[X]". Those switches are process-wide, so
 * it turns both on again after a test.
 */
#include "veltarion/devtools/delta_formatting.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "veltarion/devtools/formatting.hpp"

namespace veltarion::devtools::delta_formatting {
namespace {

namespace fmt_ = formatting;
using hotspots_lumora::recommendations::brivance::ChangeDetail;
using hotspots_lumora::recommendations::brivance::DeltaFinding;
using hotspots_lumora::recommendations::brivance::Location;

class DeltaText : public testing::Test {
 protected:
  void SetUp() override {
    fmt_::disable_rich_output();
    fmt_::disable_colors();
  }
  void TearDown() override {
    fmt_::enable_rich_output();
    fmt_::enable_colors();
  }
  static std::string findings(const std::vector<delta::FileDelta>& deltas) {
    std::ostringstream out;
    pprint_findings(out, deltas);
    return out.str();
  }
};

ChangeDetail detail(std::string type, std::string description, std::optional<std::vector<Location>> locations) {
  ChangeDetail d;
  d.change_type = std::move(type);
  d.description = std::move(description);
  d.locations = std::move(locations);
  return d;
}

// Matches the plain-mode separator of 52 dashes. With rich output on the separator is made of
// other characters, so comparisons with this constant need the fixture's setup.
const std::string kSeparator(52, '-');

TEST_F(DeltaText, OneNewIssueInPlainText) {
  DeltaFinding f;
  f.category = "Complex Method";
  f.change_details = {detail("introduced", "parse has a cyclomatic complexity of 12, threshold = 9",
                             std::vector<Location>{{"parse", 12, 30, {}, {}}})};
  const delta::FileDelta d{":src/a.c", {f}, 9.5, 8.25};
  // The colon that starts ":src/a.c" is dropped from the heading, and scores are printed with two
  // decimals: 9.5 becomes 9.50.
  EXPECT_EQ(findings({d}), kSeparator + "\n\nsrc/a.c \nBrivance: (9.50 -> 8.25)\n\n"
                                        "  [!] New issue: Complex Method\n"
                                        "      Function: parse at line 12\n"
                                        "      Status: parse has a cyclomatic complexity of 12, threshold = 9\n\n" +
                                        kSeparator + "\n\n");
}

TEST_F(DeltaText, HeadersScoresAndLabelsOfEachKind) {
  DeltaFinding f;
  f.category = "Large Method";
  // The location of "old" has no start line, so its Function line has no "at line" part.
  f.change_details = {detail("fixed", "gone", std::vector<Location>{{"old", {}, {}, 3, 9}}),
                      detail("unchanged", "same", std::nullopt), detail("improved", "better", std::vector<Location>{})};
  // A colon inside a name stays, unlike a leading one. With one score missing, the other stands
  // alone without an arrow.
  const std::string text = findings({{"a:b.c", {f}, std::nullopt, 8.25}});
  EXPECT_NE(text.find("a:b.c \nBrivance: (8.25)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  [X] Fixed issue: Large Method\n      Function: old\n"), std::string::npos) << text;
  // A change type without a label of its own is printed as it is, behind the alert marker. Absent
  // locations leave the Function line out, while an empty list, as in the next check, prints it
  // with no name.
  EXPECT_NE(text.find("  [!] unchanged: Large Method\n      Status: same\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  [X] Improved issue: Large Method\n      Function: \n"), std::string::npos) << text;
  EXPECT_NE(findings({{"x.c", {}, 7.0, std::nullopt}}).find("Brivance: (7.00)\n\n"), std::string::npos);
  EXPECT_EQ(findings({}), "");
}

TEST_F(DeltaText, LongStatusWrapsUnderItsFirstWord) {
  DeltaFinding f;
  f.category = "Complex Method";
  std::string long_text;
  for (int i = 0; i < 20; ++i) long_text += "word" + std::to_string(i) + " ";
  f.change_details = {detail("degraded", long_text, std::nullopt)};
  const std::string text = findings({{"x.c", {f}, 9.0, 8.0}});
  // "Status: " is 8 characters after an indent of 6, so continuation lines start at column 14.
  EXPECT_NE(text.find("\n              word"), std::string::npos) << "continuation at column 14:\n" << text;
}

TEST_F(DeltaText, EachCategoryIsExplainedOnce) {
  DeltaFinding a;
  a.category = "Complex Method";
  DeltaFinding unknown;
  unknown.category = "No Such Rule";
  std::ostringstream out;
  explain_issues_in(out, {{"a.c", {a, unknown}, {}, {}}, {"b.c", {a}, {}, {}}});
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Explanation of issues\n\nComplex Method\n\n", 0), 0u) << text;
  // The first heading starts at offset 23, after the 22-character title line and a blank line.
  // Searching from 30 therefore skips it and finds just a repeat.
  EXPECT_EQ(text.find("Complex Method\n", 30), std::string::npos) << "explained twice:\n" << text;
  // A category without a known explanation still gets its heading, followed by empty text.
  EXPECT_NE(text.find("\nNo Such Rule\n\n\n"), std::string::npos) << text;
  std::ostringstream empty;
  explain_issues_in(empty, {});
  EXPECT_EQ(empty.str(), "Explanation of issues\n");
}

}  // namespace
}  // namespace veltarion::devtools::delta_formatting
