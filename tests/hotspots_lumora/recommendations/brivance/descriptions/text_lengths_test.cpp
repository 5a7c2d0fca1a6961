// The fixed texts of the finding descriptions: the lengths and fragments their readers (and the
// editor extensions that lay them out) rely on. Texts come through the describe table, so
// each is checked as the user sees it.

#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/recommendations/brivance/descriptions/brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/delta_description_multi_protocol.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"
#include "description_fixtures.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;

// Fetches a description from the table and throws when the title has no row. ASSERT_TRUE cannot be
// used in a function that returns a value, and the exception makes the test fail with the title in
// its message. The default file name matters, since some texts depend on the language.
RuleDescription row(const std::string& title, const std::string& file_name = "a.java",
                    std::optional<TextOrNumber> threshold = std::nullopt) {
  auto d = describe(FindingRecord{title, file_name, std::move(threshold), std::nullopt});
  if (!d) throw std::logic_error("no row for " + title);
  return *d;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DescriptionTexts, AdviceTextsHaveTheirLengths) {
  // Lengths are taken with size(), which counts bytes, so a character outside ASCII would count
  // more than once. All rows are read for a.java without a threshold.
  const struct {
    const char* title;
    std::size_t fix;
  } cases[] = {
      {"Complex Method", 619},
      {"Brain Method", 364},
      {"Complex Conditional", 337},
      {"Bumpy Road Ahead", 580},
      {"Deep, Nested Complexity", 478},
      {"Excess Number of Function Arguments", 358},
      {"Missing Arguments Abstractions", 358},
      {"Primitive Obsession", 201},
      {"String Heavy Function Arguments", 234},
      {"Constructor Over-Injection", 465},
      {"Large Method", 413},
      {"Large Embedded Code Block", 275},
      {"Large Assertion Blocks", 609},
      {"Duplicated Assertion Blocks", 306},
      {"Low Cohesion", 232},
      {"Lines of Code in a Single File", 324},
  };
  // The part after << is evaluated only on failure, and then prints the whole text so that the
  // difference can be found.
  for (const auto& c : cases) EXPECT_EQ(row(c.title).fix.size(), c.fix) << c.title << ":\n" << row(c.title).fix;
  // Texts given only about their length.
  const auto duplication = row("Code Duplication");
  // EXPECT_NEAR compares doubles, hence the casts. The tolerance accepts 160 to 180 bytes here and
  // 780 to 820 for the fix below.
  EXPECT_NEAR(static_cast<double>(duplication.description.size()), 170, 10) << duplication.description;
  EXPECT_NEAR(static_cast<double>(duplication.fix.size()), 800, 20) << duplication.fix;
}

TEST(DescriptionTexts, ExplanationsHaveTheirLengths) {
  const struct {
    const char* title;
    std::size_t description;
  } cases[] = {
      {"Brain Method", 731},       {"Complex Conditional", 316}, {"Constructor Over-Injection", 271},
      {"Low Cohesion", 619},       {"Overall Code Complexity", 465}, {"Duplicated Assertion Blocks", 270},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(row(c.title).description.size(), c.description) << c.title << ":\n" << row(c.title).description;
  }
  // The Brain Method description: its short text (377), a blank line, the research paragraph,
  // a blank line, and the severity line.
  const auto brain = row("Brain Method").description;
  // The index of the first blank line equals the length of the text before it.
  EXPECT_EQ(brain.find("\n\n"), 377u);
  EXPECT_TRUE(ends_with(brain, "\n\nSeverity: Brain Method - Complex Method - Long Method."));
}

TEST(DescriptionTexts, BumpyRoadExplanationHoldsItsFragments) {
  // The threshold is passed as the integer 2, which the closing sentence must print without
  // decimals.
  const auto d = row("Bumpy Road Ahead", "a.java", Number(std::int64_t{2})).description;
  const std::string closing = "The nesting depth for what is considered a bump is 2 levels of conditionals.";
  ASSERT_TRUE(ends_with(d, closing)) << d;
  const auto blank = d.find("\n\n");
  EXPECT_EQ(blank, 177u);  // the short description
  // The explanation: 685 characters, up to and with the closing sentence's start.
  const std::string explanation = d.substr(blank + 2, d.size() - blank - 2 - std::string("2 levels of conditionals.").size());
  EXPECT_EQ(explanation.size(), 685u) << explanation;
  // The explanation is a single paragraph; its three numbered rules run on within it.
  EXPECT_EQ(explanation.find('\n'), std::string::npos);
  for (const char* rule : {"1) ", "2) ", "3) "}) EXPECT_EQ(count(explanation, rule), 1u) << rule;
  EXPECT_LT(explanation.find("1) "), explanation.find("2) "));
  EXPECT_LT(explanation.find("2) "), explanation.find("3) "));
  // Only the number differs when no threshold is given, and it sits after the start of the closing
  // sentence. The offset taken from the text with 2 therefore still finds that start, where
  // <unknown> now replaces the number.
  EXPECT_EQ(row("Bumpy Road Ahead").description.substr(d.size() - closing.size()),
            "The nesting depth for what is considered a bump is <unknown> levels of conditionals.");
}

TEST(DescriptionTexts, OverallComplexityAdviceByStyle) {
  // Two paragraphs (609 characters with their blank lines), then the style's paragraph.
  const auto procedural = row("Overall Code Complexity", "a.c").fix;
  const auto third = procedural.find("Encapsulate the Details:");
  ASSERT_NE(third, std::string::npos) << procedural;
  EXPECT_EQ(third, 609u);
  EXPECT_EQ(procedural.size() - third, 200u);
  const auto oo = row("Overall Code Complexity", "a.java").fix;
  const std::string lead = "In an object-oriented language like Java, conditionals can often be replaced ";
  // The same offset of 609 as in the procedural text shows that the opening paragraphs take equal
  // room in both styles.
  ASSERT_EQ(oo.find(lead), 609u) << oo;
  // Searches from the end because blank lines also separate the earlier paragraphs. What lies
  // between the lead and this point is 139 characters, and the closing paragraph after the two
  // line breaks is 192.
  const auto closing = oo.rfind("\n\n");
  EXPECT_EQ(closing - 609 - lead.size(), 139u);
  EXPECT_EQ(oo.size() - closing - 2, 192u);
}

TEST(DescriptionTexts, DirectivesNoticeFragments) {
  Markers markers;
  markers.unbiased_score = 7.5;
  Segment s;
  s.directives = std::vector<FunctionDirective>{{{"Complex Method"}, 0, "f"}};
  const auto d = report_applied_brivance_directives(markers, ths_for(".java"), s);
  ASSERT_TRUE(d);
  const std::string& text = d->description;
  // Starts after the article "A", so the offset of 95 below includes that word and its blank.
  const std::string example = "directive is a code comment like <code>// @Veltarion(disable:\"Complex Conditional\")</code>. ";
  const auto at = text.find(example);
  ASSERT_EQ(at, 95u) << text;
  const std::string tail = "Without the directives or any other Brivance customization (eg. via JSON config), the "
                           "Brivance would be <code>7.50</code>.";
  ASSERT_TRUE(ends_with(text, tail)) << text;
  // The two sentences between the example and the closing one: 170 and 69 characters.
  const std::string middle = text.substr(at + example.size(), text.size() - tail.size() - at - example.size());
  EXPECT_EQ(middle.size(), 170u + 69u) << middle;
  EXPECT_NE(middle.find(" own\n        in-house "), std::string::npos) << middle;
  // Index 169 is the last of the first sentence's 170 characters. Each length includes the blank
  // that follows its sentence.
  EXPECT_EQ(middle[169], ' ');
  EXPECT_EQ(middle.back(), ' ');
  EXPECT_EQ(d->fix->size(), 229u);
}

TEST(DescriptionTexts, PrimitiveObsessionExplanation) {
  const auto d = row("Primitive Obsession").description;
  const auto blank = d.find("\n\n");
  ASSERT_NE(blank, std::string::npos) << d;
  // The numbered points must stand in the first 405 characters, before the first blank line, and
  // not in the paragraphs after it.
  EXPECT_EQ(blank, 405u);
  EXPECT_NE(d.substr(0, blank).find("1) "), std::string::npos);
  EXPECT_NE(d.substr(0, blank).find("2) "), std::string::npos);
}

TEST(DescriptionTexts, OffendersWithTheirDepth) {
  // The last number of each entry is the nesting depth; the two before it are the start and end
  // lines.
  const std::vector<NestedFunction> fns{{"f", 1, 9, 4}, {"g", 10, 20, 3}};
  // The formatter is applied to the name alone, so the depth stays outside the code tags. An empty
  // list gives an empty string.
  EXPECT_EQ(offender_with_depth([](std::string_view n) { return "<code>" + std::string(n) + "</code>"; }, fns),
            "<code>f</code> (depth = 4), <code>g</code> (depth = 3)");
  EXPECT_EQ(offender_with_depth([](std::string_view n) { return std::string(n); }, {}), "");
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
