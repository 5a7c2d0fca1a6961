/*
 * Checks the helpers that turn measured values into the wording of a finding, from rounding and
 * number printing up to the general texts looked up by rule name. The early tests pin the output
 * of single helpers; the later ones on describe meet the same behaviour inside whole sentences,
 * such as half-up percentages. Long texts are often searched for a fragment around the inserted
 * value, so rewording elsewhere in them keeps those checks passing. The fixture helper entry takes
 * a name, start line, end line and optional value.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/descriptions/delta_description_multi_protocol.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "description_fixtures.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;

// Halves move towards positive infinity, not away from zero: -0.025 becomes -2.5 and then -2, and
// -0.035 becomes -3.5 and then -3, where std::round would give -3 and -4.
TEST(RatioToPercentage, RoundsHalvesUpInSinglePrecision) {
  struct Case {
    double ratio;
    std::int64_t expected;
  };
  // 0.285 * 100 is 28.499999999999996 in double but 28.5 as a float.
  for (const Case& c : {Case{0.285, 29}, Case{0.125, 13}, Case{1.0 / 3.0, 33}, Case{0.35, 35}, Case{0.0, 0},
                        Case{-0.025, -2}, Case{-0.035, -3}, Case{1.0, 100}}) {
    EXPECT_EQ(ratio_to_percentage(c.ratio), c.expected) << c.ratio;
  }
}

TEST(RatioToPercentage, ProductOutsideFloatRangeFails) {
  try {
    // 1e38 itself fits a float, whose maximum is about 3.4e38, but times 100 it is 1e40, so the
    // range check must apply to the product.
    ratio_to_percentage(1e38);
    FAIL();
  } catch (const std::out_of_range& e) {
    // Only the prefix is fixed; how the offending number is printed after it is left open.
    EXPECT_TRUE(starts_with(e.what(), "Value out of range for float: ")) << e.what();
  }
}

TEST(RatioToRoundedString, TwoDecimalsHalfUp) {
  EXPECT_EQ(ratio_to_rounded_string(0.5), "0.50");
  // 0.125 is stored exactly, so this is a true tie, which half-to-even rounding would turn into
  // 0.12.
  EXPECT_EQ(ratio_to_rounded_string(0.125), "0.13");
  // Rounding happens in one step: going through three decimals first would give 8.735 and then
  // 8.74.
  EXPECT_EQ(ratio_to_rounded_string(8.7345), "8.73");
}

// Up to five names are listed in full; beyond that the rest becomes a count, 7 - 5 = 2. The tail
// reads "functions" even for a count of 1.
TEST(NamedOffenders, NamesFiveAndCountsTheRest) {
  const std::vector<std::string> seven{"a", "b", "c", "d", "e", "f", "g"};
  struct Case {
    std::size_t n;
    const char* expected;
  };
  for (const Case& c : {Case{0, ""}, Case{1, "a"}, Case{5, "a, b, c, d, e"},
                        Case{6, "a, b, c, d, e and 1 more functions."},
                        Case{7, "a, b, c, d, e and 2 more functions."}}) {
    const std::vector<std::string> names(seven.begin(), seven.begin() + static_cast<std::ptrdiff_t>(c.n));
    EXPECT_EQ(named_offenders_for_max_functions_to_report(names), c.expected) << c.n;
  }
  // The tail with the count stays outside the code tags; only the names are wrapped.
  EXPECT_EQ(named_offenders_as_code_markup(seven),
            "<code>a</code>, <code>b</code>, <code>c</code>, <code>d</code>, <code>e</code> and 2 more functions.");
  EXPECT_EQ(all_offenders_as_code_markup({"x", "y"}), "<code>x</code>, <code>y</code>");
  EXPECT_EQ(to_code(""), "<code></code>");
}

TEST(FnNames, BareNamesAndRecordsGiveTheirNames) {
  // The bare entry leaves everything but the name empty, so the names must not depend on line
  // numbers or a value.
  EXPECT_EQ(fn_names(std::vector<FunctionEntry>{FunctionEntry{"bare", {}, {}, {}}, entry("record", 1, 2)}),
            (std::vector<std::string>{"bare", "record"}));
}

TEST(FilenameToLanguage, UnknownExtensionIsUnknown) {
  EXPECT_EQ(filename_to_language("Main.java"), "Java");
  EXPECT_EQ(filename_to_language("notes.txt"), "<unknown>");
}

TEST(PlainNumbers, WholeAndFractionalValues) {
  EXPECT_EQ(plain(Number(7)), "7");
  EXPECT_EQ(plain(Number(62.5)), "62.5");
  // A double keeps its decimal point even when whole, which tells it apart from the integer 7
  // printed as "7".
  EXPECT_EQ(plain(Number(50.0)), "50.0");
  EXPECT_EQ(plain(Number(veltarion::util::Rational(1, 4))), "0.25");
  // An absent number prints as nothing here, while plain_or_unknown serves the texts that need a
  // visible placeholder.
  EXPECT_EQ(plain(std::optional<std::int64_t>()), "");
}

TEST(LinkedFunctions, LinksEachFunctionAtItsStartLine) {
  // The callback builds the details from each entry; g has no value, so its details end right
  // after the equals sign.
  const auto fns = linked_functions(context(), std::vector<FunctionEntry>{entry("f", 3, 9, 2), entry("g", 12, 20)},
                                    [](const FunctionEntry& f) { return "n = " + plain(f.value); });
  ASSERT_EQ(fns.size(), 2u);
  EXPECT_EQ(fns[0], (LinkedFunction{"f", "n = 2", 3, 9, "file.py#L3"}));
  EXPECT_EQ(fns[1].details, "n = ");
  DescriptionContext without_formatter = context();
  // A std::function or pointer set to null must be reported as invalid_argument before it is used
  // to build a link.
  without_formatter.url_formatter = nullptr;
  EXPECT_THROW(linked_function(without_formatter, "f", 1, 2, std::nullopt), std::invalid_argument);
}

TEST(ReportMatchingCondition, FirstHoldingCaseWinsAndLaterOnesAreNotTried) {
  // With no cases at all the result is empty rather than an error.
  EXPECT_FALSE(report_matching_condition());
  int tried = 0;
  // Returns a callable, so a description is built only when its case is chosen. It captures the
  // bare pointer, which is fine for string literals because they live for the whole program.
  const auto make = [](const char* title) {
    return [title] {
      FindingDescription d;
      d.title = title;
      return d;
    };
  };
  // Case here is the namespace's own pair of condition and description maker, not one of the local
  // structs of that name in other tests.
  const auto result = report_matching_condition(Case{[&] { ++tried; return false; }, make("one")},
                                                Case{[&] { ++tried; return true; }, make("two")},
                                                Case{[&] { ++tried; return true; }, make("three")});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->title, "two");
  EXPECT_EQ(tried, 2);
}

TEST(FindingDescriptionJson, KebabCaseKeysInOrderAndAbsentFieldsLeftOut) {
  // The indication is never set below, so the 2 in the expected JSON is the default.
  FindingDescription d;
  d.title = "Complex Method";
  d.description = "text";
  d.short_description = "short";
  d.functions = std::vector<LinkedFunction>{{"f", "cc = 12", std::nullopt, std::nullopt, std::nullopt}};
  d.function_groups = std::vector<std::vector<LinkedFunction>>{{{"g", std::nullopt, 1, 2, "u"}}};
  // Comparing the dumped string also fixes the key order, which comparing parsed objects might
  // not.
  EXPECT_EQ(to_json(d).dump(),
            R"({"title":"Complex Method","indication":2,"description":"text","short-description":"short",)"
            R"("functions":[{"title":"f","details":"cc = 12"}],)"
            R"("function-groups":[[{"title":"g","start-line":1,"end-line":2,"url":"u"}]]})");
  // The same field can hold plain text instead of a list, and then becomes a JSON string rather
  // than an array.
  d.functions = std::string("names");
  EXPECT_EQ(to_json(d)["functions"], "names");
}

// The general texts by rule name: rows that read a threshold or value show "<unknown>"
// without one; rows for a title without general texts give nothing.
TEST(Describe, RowsByRuleName) {
  // The fixed file name main.py is what puts Python into the expected texts.
  const auto row = [](std::string title, std::optional<TextOrNumber> threshold = {},
                      std::optional<TextOrNumber> value = {}) {
    return describe(FindingRecord{std::move(title), std::string("main.py"), std::move(threshold), std::move(value)});
  };
  const auto complex = row("Complex Method", Number(9));
  ASSERT_TRUE(complex);
  EXPECT_EQ(complex->description,
            "A Complex Method has a high cyclomatic complexity. The recommended threshold for the Python language is "
            "a cyclomatic complexity lower than 9.");
  EXPECT_NE(complex->fix.find("[EXTRACT FUNCTION]("), std::string::npos);
  EXPECT_FALSE(row("Good Cohesion"));
  EXPECT_FALSE(row("No Such Rule"));

  struct Case {
    const char* title;
    const char* expected_in_description;
  };
  for (const Case& c : {
           Case{"Complex Method", "a cyclomatic complexity lower than <unknown>."},
           Case{"Bumpy Road Ahead", "The nesting depth for what is considered a bump is <unknown> levels of conditionals."},
           Case{"Deep, Nested Complexity", "The threshold for the Python language is <unknown> levels of nesting."},
           Case{"Excess Number of Function Arguments", " language is <unknown> function arguments."},
           Case{"Large Method", " language is <unknown> lines of code. "},
           Case{"Large Embedded Code Block", " language is <unknown> lines of code. "},
           Case{"Large Assertion Blocks", " language is <unknown> consecutive lines of assert statements."},
           Case{"Lines of Code in a Single File", "This module has <unknown> lines of code (comments stripped away). "},
           Case{"Primitive Obsession", "In this module, <unknown> % of all functions have primitive types"},
           Case{"String Heavy Function Arguments", "In this module, <unknown> % of all function arguments"},
       }) {
    const auto d = row(c.title);
    ASSERT_TRUE(d) << c.title;
    EXPECT_NE(d->description.find(c.expected_in_description), std::string::npos) << c.title << ": " << d->description;
    EXPECT_FALSE(d->fix.empty()) << c.title;
  }
  // The nesting row reads the finding's value, the others its threshold.
  EXPECT_NE(row("Deep, Nested Complexity", Number(9), Number(4))->description.find("language is 4 levels"),
            std::string::npos);
  // A percentage row shows a number as a percentage and a text unchanged.
  EXPECT_NE(row("Primitive Obsession", {}, Number(0.285))->description.find("In this module, 29 % of"),
            std::string::npos);
  EXPECT_NE(row("Primitive Obsession", {}, std::string("many"))->description.find("In this module, many % of"),
            std::string::npos);
  // Rows that ignore the finding give the same texts for any record.
  for (const char* title : {"Brain Method", "Code Duplication", "Complex Conditional", "Constructor Over-Injection",
                            "Duplicated Assertion Blocks", "Low Cohesion", "Missing Arguments Abstractions"}) {
    // This record also lacks a file name, so equality with the full record shows that neither the
    // language nor the numbers reach these texts.
    const auto a = describe(FindingRecord{title, {}, {}, {}});
    ASSERT_TRUE(a) << title;
    EXPECT_EQ(a, row(title, Number(3), Number(4))) << title;
    EXPECT_FALSE(a->description.empty()) << title;
  }
}

TEST(Describe, FindingRecordsFromJson) {
  // Unknown keys such as "other" are ignored, and 70 must stay an integer so that it prints
  // without a decimal point.
  const auto record = finding_record_from_json(nlohmann::ordered_json::parse(
      R"({"title": "Large Method", "file-name": "a.rb", "threshold": 70, "value": 0.5, "other": 1})"));
  EXPECT_EQ(record.title, "Large Method");
  EXPECT_EQ(record.file_name, "a.rb");
  EXPECT_TRUE(std::get<Number>(*record.threshold).is_integer());
  EXPECT_EQ(plain_or_unknown(record.value), "0.5");
  EXPECT_NE(describe(record)->description.find("for the Ruby language is 70 lines of code. "), std::string::npos);
  // A threshold that is neither number nor text, here an array, is dropped as absent instead of
  // failing the whole record.
  const auto texts = finding_record_from_json(nlohmann::ordered_json::parse(R"({"title": "x", "value": "many",
                                                                                "threshold": [1]})"));
  EXPECT_EQ(plain_or_unknown(texts.value), "many");
  EXPECT_FALSE(texts.threshold);
  // The title is the one key tested as mandatory, since the rule texts are looked up by it.
  EXPECT_THROW(finding_record_from_json(nlohmann::ordered_json::object()), nlohmann::json::exception);
}

TEST(Describe, OverallComplexityAdviceFollowsTheFilesLanguageStyle) {
  const auto advice = [](const char* file) {
    return describe(FindingRecord{"Overall Code Complexity", std::string(file), {}, {}})->fix;
  };
  EXPECT_NE(advice("Main.java").find("In an object-oriented language like Java, conditionals can often be replaced "),
            std::string::npos);
  EXPECT_NE(advice("core.clj").find("In a functional programming language like Clojure, conditionals can often be "
                                    "replaced by pipes of filter, remove, reduce, etc."),
            std::string::npos);
  // With an unknown language the text stops after the general advice, with no sentence on a
  // language style.
  EXPECT_TRUE(ends_with(advice("notes.txt"), "simplified.\n\n"));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
