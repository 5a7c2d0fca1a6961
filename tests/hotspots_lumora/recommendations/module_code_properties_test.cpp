#include "hotspots_lumora/recommendations/module_code_properties.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "support/log_capture.hpp"
#include "tidemark/complexity/loco.hpp"
#include "veltarion/cache/core.hpp"

namespace hotspots_lumora::recommendations::module_code_properties {
namespace {

using brivance::Th;

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

FileRules default_rules() {
  return {brivance::default_penalty_point_thresholds(), brivance::default_penalty_point_thresholds()};
}

ParsedFunction fn(std::string name, int start, int end, bool test = false) {
  ParsedFunction f;
  f.name = std::move(name);
  f.start_line = start;
  f.end_line = end;
  if (test) f.test_code = true;
  return f;
}

std::vector<std::string> names(const ParsedFunctions& fns) {
  std::vector<std::string> out;
  for (const auto& f : fns) out.push_back(f.name);
  return out;
}

// Every field of a Java file with known smells: a cc-9 function (complex from the threshold
// on), a function nested four deep, a conditional of three logical operators, one function with
// six arguments, two clones, a comment line inside each clone and code outside functions.
TEST(ModuleCodeProperties, JavaFileWithKnownSmellsPinsEveryField) {
  const auto text = read_fixture("java/Shipping.java");
  const auto props = of(nullptr, "src/Shipping.java", text, default_rules());
  const auto expected = nlohmann::json::parse(R"json({
  "app-code": {
    "active-code-size": 57,
    "lines-in-file": 63,
    "longest-fn-loc": 13,
    "longest-fn-loc-name": "heavy",
    "median-fn-loc": 10.0,
    "n-functions": 7,
    "nested": {
      "max-nested-complexity-depth": 4,
      "max-nested-complexity-depth-name": "heavy",
      "nested-complexity-of-interest": [
        {
          "name": "heavy",
          "start-line": 27,
          "end-line": 39,
          "nested-complexity": 4
        }
      ],
      "max-nested-in-global-scope": 0,
      "contains-named-nested-functions": true
    },
    "n-clones": 2,
    "clone-ratio": 0.2857142857142857,
    "cc-max": 9,
    "cc-max-name": "zone",
    "cc-mean": 3.857142857142857,
    "cc-median": 3.0,
    "cc-total": 27,
    "main-body-cc": 0,
    "cohesion": 1,
    "fn-args": {
      "max-args": 6,
      "max-arg-name": "book",
      "mean-args": 1.7142857142857142,
      "n-args": 12,
      "n-primitives": 8,
      "n-string-args": 3,
      "max-ctor-args": 0,
      "max-ctor-arg-name": "<unknown>",
      "fns-with-many-args": [
        {
          "name": "book",
          "start-line": 48,
          "end-line": 50,
          "n-args": 6
        }
      ],
      "ctors-with-many-args": []
    },
    "bumps": {
      "bumps-by-severity": []
    },
    "complex-functions": [
      {
        "name": "zone",
        "start-line": 14,
        "end-line": 25,
        "cc": 9
      }
    ],
    "excess-long-functions": [],
    "complex-conditionals": [
      {
        "name": "eligible",
        "details": [
          {
            "branches": 3,
            "start-line": 42,
            "end-line": 42
          }
        ]
      }
    ],
    "fns-with-duplicated-code": [
      {
        "name": "sumPrices",
        "start-line": 52,
        "end-line": 62
      },
      {
        "name": "sumWeights",
        "start-line": 64,
        "end-line": 74
      }
    ],
    "duplicated-code-clusters": [
      [
        {
          "name": "sumPrices",
          "start-line": 52,
          "end-line": 62
        },
        {
          "name": "sumWeights",
          "start-line": 64,
          "end-line": 74
        }
      ]
    ]
  },
  "test-code": {
    "active-code-size": 0,
    "lines-in-file": 0,
    "longest-fn-loc": 0,
    "longest-fn-loc-name": "<unknown>",
    "median-fn-loc": 0.0,
    "n-functions": 0,
    "nested": {
      "max-nested-complexity-depth": 0,
      "max-nested-complexity-depth-name": "<unknown>",
      "nested-complexity-of-interest": [],
      "max-nested-in-global-scope": 0,
      "contains-named-nested-functions": true
    },
    "n-clones": 0,
    "clone-ratio": 0,
    "cc-max": 0,
    "cc-max-name": "<unknown>",
    "cc-mean": 0.0,
    "cc-median": 0.0,
    "cc-total": 0,
    "main-body-cc": 0,
    "cohesion": 1,
    "fn-args": {
      "max-args": 0,
      "max-arg-name": "<unknown>",
      "mean-args": 0.0,
      "n-args": 0,
      "n-primitives": 0,
      "n-string-args": 0,
      "max-ctor-args": 0,
      "max-ctor-arg-name": "<unknown>",
      "fns-with-many-args": [],
      "ctors-with-many-args": []
    },
    "bumps": {
      "bumps-by-severity": []
    },
    "complex-functions": [],
    "excess-long-functions": [],
    "complex-conditionals": [],
    "fns-with-duplicated-code": []
  }
})json");
  EXPECT_EQ(nlohmann::json::parse(code_properties_to_json(props).dump()), expected)
      << code_properties_to_json(props).dump(2);

  const auto score = brivance_analysis::high_resolution_score_based_on("src/Shipping.java", default_rules(), &props);
  ASSERT_TRUE(score.has_value());
  EXPECT_NEAR(score->high_resolution_score, 7.9087644186687704, 1e-12);
  EXPECT_EQ(score->score, 7);
  ASSERT_TRUE(score->penalties.has_value());
  std::vector<std::string> steps;
  for (const auto& p : *score->penalties) steps.push_back(p.step);
  EXPECT_EQ(steps, (std::vector<std::string>{"Code Duplication", "Complex Method", "Complex Conditional",
                                               "Deep, Nested Complexity", "Excess Number of Function Arguments"}));
}

TEST(ModuleCodeProperties, CohesionIsMeasuredOnceTheFileIsLargeEnough) {
  const auto text = read_fixture("java/Shipping.java");
  FileRules rules = default_rules();
  rules.app_code.set(Th::minimum_loc_for_cohesion_calculation, veltarion::util::Number(10));
  const auto props = of(nullptr, "src/Shipping.java", text, rules);
  // The fixture's LCOM4 once it is measured rather than defaulted to 1.
  EXPECT_EQ(props.app_code.cohesion, 3);
  EXPECT_EQ(props.test_code.cohesion, props.app_code.cohesion);
}

TEST(ModuleCodeProperties, ApplicationAndTestSplit) {
  struct Case {
    const char* path;
    ParsedFunctions fns;
    std::vector<std::string> test, app;
  };
  const std::vector<Case> cases = {
      {"src/Main.java", {fn("a", 1, 2), fn("b", 3, 4)}, {}, {"a", "b"}},
      {"src/MainTEST.java", {fn("a", 1, 2), fn("b", 3, 4)}, {"a", "b"}, {}},
      {"src/latest/Main.java", {fn("a", 1, 2)}, {"a"}, {}},
      {"src/x.t.java", {fn("a", 1, 2)}, {"a"}, {}},
      {"src/MainTest.java", {fn("a", 1, 2, true), fn("b", 3, 4)}, {"a"}, {"b"}},
      // Matched by name: the unmarked namesake of a test function is in neither segment.
      {"src/Main.java", {fn("a", 1, 2, true), fn("a", 3, 4), fn("c", 5, 6)}, {"a"}, {"c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(test_fns(c.path, c.fns)), c.test) << c.path;
    EXPECT_EQ(names(app_fns(c.path, c.fns)), c.app) << c.path;
  }
}

TEST(ModuleCodeProperties, TestCodeMarksCanBeSwitchedOffForOneThread) {
  const ParsedFunctions fns = {fn("a", 1, 2, true), fn("b", 3, 4)};
  {
    TestCodeMarksScope off(false);
    EXPECT_TRUE(test_fns("src/Main.java", fns).empty());
    EXPECT_EQ(names(test_fns("src/MainTest.java", fns)), (std::vector<std::string>{"a", "b"}));
  }
  EXPECT_EQ(names(test_fns("src/Main.java", fns)), (std::vector<std::string>{"a"}));
}

TEST(ModuleCodeProperties, FileWithoutFunctionsHasTwoCompleteSegments) {
  const std::string text = "package a;\nclass A {\n  int x = 1;\n}\n";
  const ParsedFunctions none;
  const auto rules = default_rules();
  const auto props = of_star({nullptr, "A.java", text, &rules, &none});
  for (const Segment* s : {&props.app_code, &props.test_code}) {
    EXPECT_EQ(s->n_functions, 0);
    EXPECT_EQ(s->active_code_size, 0);
    EXPECT_EQ(s->lines_in_file, 0);  // code outside functions counts only with active code
    EXPECT_EQ(s->median_fn_loc, Number(0.0));
    EXPECT_EQ(s->cc_max_name, "<unknown>");
    EXPECT_EQ(s->cohesion, 1);
    EXPECT_EQ(s->main_body_cc, 0);
    EXPECT_FALSE(s->directives.has_value());
  }
}

// The test function's lines 6..8 leave the application share whole, first line included;
// the application functions' lines leave the test share.
TEST(ModuleCodeProperties, LinesInFileDropExcludedFunctionsWhole) {
  const std::string text =
      "class A {\n"          // 1
      "  int a() {\n"        // 2
      "    return 1;\n"      // 3
      "  }\n"                // 4
      "  // note\n"          // 5
      "  void t() {\n"       // 6
      "    check();\n"       // 7
      "  }\n"                // 8
      "}\n";                 // 9
  const ParsedFunctions fns = {fn("a", 2, 4), fn("t", 6, 8, true)};
  const auto rules = default_rules();
  const auto props = of_star({nullptr, "A.java", text, &rules, &fns});
  EXPECT_EQ(props.app_code.active_code_size, 3);
  EXPECT_EQ(props.test_code.active_code_size, 3);
  EXPECT_EQ(props.app_code.lines_in_file, 5);   // lines 1-4 and 9
  EXPECT_EQ(props.test_code.lines_in_file, 5);  // lines 1, 6-9

  const auto lines = lf_lines(text);
  EXPECT_EQ(remove_lines_outside_of({fn("x", 2, 4)}, lines),
            (std::vector<std::string_view>{lines[0], lines[4], lines[5], lines[6], lines[7], lines[8]}));
  EXPECT_EQ(remove_lines_outside_of({fn("one", 3, 3)}, lines).size(), 8u);
}

// A local function counts once, as its own function; its enclosing function keeps only the
// code lines of its own text.
TEST(ModuleCodeProperties, LocalFunctionsCountOnce) {
  const std::string text =
      "function outer() {\n"   // 1
      "  var a = 1;\n"         // 2
      "  function inner() {\n" // 3
      "    return 2;\n"        // 4
      "  }\n"                  // 5
      "  // done\n"            // 6
      "\n"                     // 7
      "  return a;\n"          // 8
      "}\n";                   // 9
  const ParsedFunctions fns = {fn("outer", 1, 9), fn("inner", 3, 5)};
  const auto raw = code_by_function_name(lf_lines(text), fns);
  const auto rule = tidemark::complexity::language_rules_for("a.js");
  EXPECT_EQ(function_lengths(*rule, raw), (std::vector<std::int64_t>{4, 3}));
}

// A body's count is kept by the body and the rule's tests: the same long body counted again, under
// its own rule or another language's, gives that rule's count each time.
TEST(ModuleCodeProperties, FunctionLengthsOfOneBodyFollowEachRule) {
  std::string body = "f() {\n";
  for (int i = 0; i < 12; ++i) body += "  // a line comment in C-like languages " + std::to_string(i) + "\n";
  for (int i = 0; i < 5; ++i) body += "  # a line comment in Python " + std::to_string(i) + "\n";
  body += "}\n";
  ASSERT_GT(body.size(), 256u) << "long enough for its count to be kept";
  ParsedFunction raw = fn("f", 1, 19);
  raw.body = body;
  const auto js = tidemark::complexity::language_rules_for("a.js");
  const auto py = tidemark::complexity::language_rules_for("a.py");
  const auto text = tidemark::complexity::language_rules_for("notes.unknownext");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(function_lengths(*js, {raw}), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(function_lengths(*py, {raw}), (std::vector<std::int64_t>{14}));
    EXPECT_EQ(function_lengths(*text, {raw}), (std::vector<std::int64_t>{19}));
  }
}

TEST(ModuleCodeProperties, ComplexityStatistics) {
  const auto& ths = brivance::default_penalty_point_thresholds();
  Segment empty;
  complexity_stats(ths, {}, empty);
  EXPECT_EQ(empty.cc_median, Number(0.0));
  EXPECT_EQ(empty.cc_mean, Number(0.0));
  EXPECT_EQ(empty.cc_max, 0);
  EXPECT_EQ(empty.cc_max_name, "<unknown>");
  EXPECT_EQ(empty.cc_total, 0);
  EXPECT_TRUE(empty.complex_functions.empty());

  Segment s;
  complexity_stats(ths, {{"a", 1, 5, 12}, {"b", 6, 9, 8}, {"c", 10, 20, 9}, {"d", 21, 30, 12}}, s);
  EXPECT_EQ(s.cc_max, 12);
  EXPECT_EQ(s.cc_max_name, "d");  // the later of two equals
  EXPECT_EQ(s.cc_total, 41);
  std::vector<std::string> complex;
  for (const auto& c : s.complex_functions) complex.push_back(*c.name);
  EXPECT_EQ(complex, (std::vector<std::string>{"d", "a", "c"}));  // 9 is complex, 8 is not

  EXPECT_EQ(main_body_complexity("A.java", "class A {}", 3, 1), 0);
  // A language with functions but no complexity grammar has nothing measured outside them.
  EXPECT_EQ(main_body_complexity("a.unmeasured", "x", 0, 5), 0);
}

TEST(ModuleCodeProperties, NestingStatistics) {
  const auto& ths = brivance::default_penalty_point_thresholds();
  const auto none = nested_complexity_stats(ths, 2, {});
  EXPECT_EQ(none.max_nested_complexity_depth, 0);
  EXPECT_EQ(none.max_nested_complexity_depth_name, "<unknown>");
  EXPECT_TRUE(none.nested_complexity_of_interest.empty());
  EXPECT_EQ(none.max_nested_in_global_scope, 2);
  EXPECT_TRUE(none.contains_named_nested_functions);

  const auto n = nested_complexity_stats(ths, 0, {{"three", 1, 2, 3}, {"four", 3, 4, 4}, {"also4", 5, 6, 4}});
  EXPECT_EQ(n.max_nested_complexity_depth, 4);
  EXPECT_EQ(n.max_nested_complexity_depth_name, "four");  // the earlier of equals
  ASSERT_EQ(n.nested_complexity_of_interest.size(), 2u);
  EXPECT_EQ(n.nested_complexity_of_interest[0].name, "four");
  EXPECT_EQ(n.nested_complexity_of_interest[1].name, "also4");
}

TEST(ModuleCodeProperties, DirectivesGoOnlyToTheSegmentOfTheirFunction) {
  const auto text = read_fixture("java/Directives.java");
  ParsedFunctions fns = languages::parse_function_statistics("shop/Checkout.java", text);
  ASSERT_EQ(fns.size(), 2u);
  fns[0].test_code = true;  // price
  const auto rules = default_rules();
  const auto props = of_star({nullptr, "shop/Checkout.java", text, &rules, &fns});
  ASSERT_TRUE(props.test_code.directives.has_value());
  ASSERT_EQ(props.test_code.directives->size(), 1u);
  EXPECT_EQ(props.test_code.directives->front().name, "price");
  EXPECT_FALSE(props.app_code.directives.has_value());
}

// A function no grammar can measure (runaway nesting) keeps the file measurable: complexity
// and the other detectors give their neutral results and the sizes still count.
TEST(ModuleCodeProperties, DetectorThatCannotParseGivesItsNeutralResult) {
  const std::string text = "class A {\nint f() { return " + std::string(5000, '(') + "1" + std::string(5000, ')') +
                           "; }\nint g() { return 1; }\n}\n";
  const ParsedFunctions fns = {fn("f", 2, 2), fn("g", 3, 3)};
  const auto rules = default_rules();
  vx_test::LogCapture log(spdlog::level::err);
  const auto props = of_star({nullptr, "A.java", text, &rules, &fns});
  std::vector<std::string> failures;
  for (const auto& line : log.lines()) {
    if (line.rfind("error|", 0) == 0) failures.push_back(line.substr(6));
  }
  // One message for each detector that could not parse, naming it and the file.
  EXPECT_EQ(failures, (std::vector<std::string>{"Lumora cyclomatic complexity of functions failed to parse A.java",
                                                "Lumora arguments failed to parse A.java",
                                                "Lumora nested complexity of functions failed to parse A.java"}));
  EXPECT_EQ(props.app_code.n_functions, 2);
  EXPECT_EQ(props.app_code.active_code_size, 2);
  EXPECT_EQ(props.app_code.cc_total, 0);
  EXPECT_EQ(props.app_code.cc_max_name, "<unknown>");
}

// A file reviewed with its duplication measured beside its other measures from `beside_from`
// lines on (nullopt: never), under a memo cache of its own: the properties and score as JSON
// text, and the memo entries the review left.
struct BesideReview {
  std::string properties;
  std::string score;
  std::vector<std::pair<veltarion::cache::EntryKey, veltarion::cache::Stored>> memos;
  bool beside = false;
};

BesideReview review_beside(const std::string& path, const std::string& text, std::optional<std::size_t> beside_from) {
  FileRules rules = default_rules();
  // Cohesion measured too, so that its parse runs while the functions are compared.
  rules.app_code.set(Th::minimum_loc_for_cohesion_calculation, veltarion::util::Number(10));
  const auto cache = veltarion::cache::make_cache(veltarion::cache::inf());
  const veltarion::cache::ViewScope memos(veltarion::cache::view_with(veltarion::cache::kFnScoresTag, cache, true));
  const SideBySideFromScope scope(beside_from);
  const std::uint64_t before = files_measured_side_by_side();
  const ParsedFunctions fns = languages::parse_function_statistics(path, text);
  const CodeProperties props = of_star({nullptr, path, text, &rules, &fns});
  const auto score = brivance_analysis::high_resolution_score_based_on(path, rules, &props);
  BesideReview out;
  out.properties = code_properties_to_json(props).dump();
  if (score) {
    out.score = std::to_string(score->score) + " " + std::to_string(score->high_resolution_score);
    for (const auto& p : score->penalties.value_or(brivance::PenaltyList{})) out.score += "|" + p.step;
  }
  out.memos = cache->entries();
  out.beside = files_measured_side_by_side() != before;
  return out;
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The functions compared on a helper thread while this one parses for the other measures give
// the properties, the score and the memo entries of the one-thread review, in every language's
// measures and in both segments; a large file takes that way by itself.
TEST(ModuleCodeProperties, DuplicationMeasuredBesideTheOtherMeasuresChangesNothing) {
  struct Case {
    std::string path;
    std::string text;
    std::optional<std::size_t> beside_from;
  };
  const std::string shipping = read_fixture("java/Shipping.java");
  const std::vector<Case> cases = {
      {"src/Shipping.java", shipping, 0},
      {"src/ShippingTest.java", shipping, 0},
      {"src/Orders.cs", read_fixture("csharp/Orders.cs"), 0},
      {"lib/billing.rb", read_fixture("ruby/Billing.rb"), 0},
      {"billing.go", read_fixture("go/billing.go"), 0},
      // Clones across the copies: thousands of pairs, several thousand lines.
      {"src/Shipping.java", repeated(shipping, 40), std::size_t{2000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " of " + std::to_string(c.text.size()) + " bytes");
    const BesideReview one = review_beside(c.path, c.text, std::nullopt);
    const BesideReview two = review_beside(c.path, c.text, c.beside_from);
    EXPECT_FALSE(one.beside);
    EXPECT_TRUE(two.beside);
    EXPECT_EQ(two.properties, one.properties);
    EXPECT_EQ(two.score, one.score);
    // The helper keeps its comparisons where this thread's measures keep theirs.
    EXPECT_EQ(two.memos.size(), one.memos.size());
    for (const auto& [key, stored] : one.memos) {
      EXPECT_TRUE(std::any_of(two.memos.begin(), two.memos.end(),
                              [&](const auto& e) { return e.first == key && e.second.value == stored.value; }));
    }
  }
  EXPECT_FALSE(review_beside("src/Shipping.java", shipping, std::size_t{2000}).beside);
}

// A file reviewed through `of` (its function scan included) with its cohesion read beside the
// scan from `beside_from` lines on: the properties and score as JSON text, and whether it was.
BesideReview review_of(const std::string& path, const std::string& text, std::optional<std::size_t> beside_from) {
  FileRules rules = default_rules();
  rules.app_code.set(Th::minimum_loc_for_cohesion_calculation, veltarion::util::Number(10));
  const SideBySideFromScope scope(beside_from);
  const std::uint64_t before = files_read_beside_their_scan();
  const CodeProperties props = of(nullptr, path, text, rules);
  const auto score = brivance_analysis::high_resolution_score_based_on(path, rules, &props);
  BesideReview out;
  out.properties = code_properties_to_json(props).dump();
  if (score) out.score = std::to_string(score->score) + " " + std::to_string(score->high_resolution_score);
  out.beside = files_read_beside_their_scan() != before;
  return out;
}

// The cohesion read on a helper thread while this one scans the functions gives the
// properties and score of the one-thread review: in C#, whose cohesion reads so, a cohesion
// the file is too small for, a cohesion parse that fails (its neutral value), and an
// edit inside one method reviewed after the file.
TEST(ModuleCodeProperties, CohesionReadBesideTheScanChangesNothing) {
  struct Case {
    std::string path;
    std::string text;
    std::string edited;  // reviewed next, when not empty
    bool reads_beside;
  };
  const std::string orders = read_fixture("csharp/Orders.cs");
  const std::string large = repeated(orders, 40);
  std::string edited = large;
  edited.insert(edited.rfind('}', edited.rfind('}') - 1), "int added = 1;\n");
  const std::vector<Case> cases = {
      {"src/Orders.cs", orders, "", true},
      {"src/Accounts.cs", read_fixture("csharp/Accounts.cs"), "", true},
      {"src/Broken.cs", read_fixture("csharp/Broken.cs"), "", true},
      {"src/Tiny.cs", "class Tiny { void F() {} }", "", true},
      {"src/Orders.cs", large, edited, true},
      {"src/Shipping.java", read_fixture("java/Shipping.java"), "", false},
      {"lib/billing.rb", read_fixture("ruby/Billing.rb"), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " of " + std::to_string(c.text.size()) + " bytes");
    const BesideReview one = review_of(c.path, c.text, std::nullopt);
    const BesideReview two = review_of(c.path, c.text, 0);
    EXPECT_FALSE(one.beside);
    EXPECT_EQ(two.beside, c.reads_beside);
    EXPECT_EQ(two.properties, one.properties);
    EXPECT_EQ(two.score, one.score);
    if (c.edited.empty()) continue;
    const BesideReview edited_one = review_of(c.path, c.edited, std::nullopt);
    review_of(c.path, c.text, 0);
    const BesideReview edited_two = review_of(c.path, c.edited, 0);
    EXPECT_EQ(edited_two.properties, edited_one.properties);
    EXPECT_NE(edited_two.properties, two.properties);
  }
  // A large file takes that way by itself, a small one not.
  EXPECT_TRUE(review_of("src/Orders.cs", large, std::size_t{2000}).beside);
  EXPECT_FALSE(review_of("src/Orders.cs", orders, std::size_t{2000}).beside);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::module_code_properties
