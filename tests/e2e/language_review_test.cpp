// Every language's fixtures through the built binary, one table for all: the review of a file
// with known smells and of clean ones, the delta from the smelly review to the clean one, and
// the server's review beside the command's, with nothing but the language's own rows.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// A fixture's text and the path it is reviewed under are independent, so one text can be tried
// under several file names: the python row reviews Clean.py both as src/clean.py and as
// src/clean.pyi, and the perl row gives Clean.pm the path of the smelly Invoice.pm.
struct Reviewed {
  std::string path;     // the path the review is given
  std::string fixture;  // the file of tests/fixtures/<language>
};

// One path serves both sides, so the two fixtures count as the older and the newer text of the
// same file. Both names are looked up in the row's own language directory.
struct Delta {
  std::string path;
  std::string before;  // fixtures
  std::string after;
  std::string function;  // the first finding's function
};

// Names one fixture that is sent to the command and to the server under the same path. The
// expected values come from the command's answer, not from the row's smells, so a row without a
// smelly part, such as brightscript, can still have this one.
struct Served {
  std::string path;
  std::string fixture;
  std::string function;  // the one function with smells; empty: the command's and the server's counts only
};

// One row of the table. Each part a row leaves out keeps its default, which means "not checked"
// and never "expected to be absent". Rows are written with designated initializers, which C++
// requires in the order of these declarations, so a field moved here must move in the rows too.
struct LanguageReview {
  // Picks the fixture directory and also ends the name of each test made from the row, so it must
  // be unique in the table and hold only letters, digits and underscores.
  std::string language{};
  std::optional<Reviewed> smelly{};
  // Entries read "function@line: category: details". Being a set, it drops exact repeats but keeps
  // two findings of one category whose details differ, as the swift row does with its 2 and 3
  // complex conditional expressions.
  std::set<std::string> smells{};  // FixtureReview::function_smells of the smelly review
  // True demands an empty list of file-level smells. False demands nothing: the file may or may
  // not have some.
  bool no_file_smells = false;
  int first_end_line = 0;  // where the first function with smells ends, when pinned
  int functions = 0;       // how many functions have smells, when pinned
  // All of a row's clean files are reviewed within one test. An empty list gives the row no such
  // test.
  std::vector<Reviewed> clean{};
  std::optional<Delta> delta{};
  std::optional<Served> server{};
};

// The table is a function-local static, built at the first call and kept until the program ends.
// It is therefore ready whenever the suites below ask for their parameters, and the returned
// reference stays valid.
const std::vector<LanguageReview>& reviews() {
  static const std::vector<LanguageReview> all = {
      {.language = "apex",
       .smelly = Reviewed{"force-app/main/default/classes/OrderPricing.cls", "OrderPricing.cls"},
       .smells = {"price@14: Complex Conditional: 3 complex conditional expressions",
                  "price@14: Complex Method: cc = 20",
                  "price@14: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@14: Excess Number of Function Arguments: Arguments = 7"},
       .delta = Delta{"force-app/main/default/classes/OrderPricing.cls", "OrderPricing.cls", "Greeter.cls", "price"}},
      {.language = "brightscript",
       .clean = {{"source/clean.brs", "Clean.brs"}},
       .delta = Delta{"source/PlaybackController.brs", "PlaybackController.brs", "Clean.brs", "selectStream"},
       .server = Served{"source/PlaybackController.brs", "PlaybackController.brs", "selectStream"}},
      {.language = "clojure",
       .smelly = Reviewed{"src/shop/billing.clj", "billing.clj"},
       .smells = {"price@9: Bumpy Road Ahead: bumps = 2",
                  "price@9: Complex Conditional: 2 complex conditional expressions", "price@9: Complex Method: cc = 15",
                  "price@9: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                  "price@9: Excess Number of Function Arguments: Arguments = 7"},
       .no_file_smells = true,
       .first_end_line = 33,
       .delta = Delta{"src/shop/billing.clj", "billing.clj", "clean.clj", "price"},
       .server = Served{"src/shop/billing.clj", "billing.clj", "price"}},
      {.language = "dart",
       .smelly = Reviewed{"lib/shipping.dart", "shipping.dart"},
       .smells = {"Shipping.price@37: Bumpy Road Ahead: bumps = 3",
                  "Shipping.price@37: Complex Conditional: 2 complex conditional expressions",
                  "Shipping.price@37: Complex Method: cc = 17",
                  "Shipping.price@37: Deep, Nested Complexity: Nesting depth = 4 conditionals",
                  "Shipping.price@37: Excess Number of Function Arguments: Arguments = 7"},
       .no_file_smells = true,
       .first_end_line = 80,
       .clean = {{"lib/clean.dart", "clean.dart"}},
       .delta = Delta{"lib/shipping.dart", "shipping.dart", "clean.dart", "Shipping.price"},
       .server = Served{"lib/shipping.dart", "shipping.dart", "Shipping.price"}},
      {.language = "elixir",
       .smelly = Reviewed{"lib/shop/billing.ex", "billing.ex"},
       .smells = {"invoice@70: Large Embedded Code Block: Template code = 103 lines",
                  "price@15: Complex Conditional: 2 complex conditional expressions",
                  "price@15: Complex Method: cc = 14",
                  "price@15: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@15: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"lib/shop/greeting.ex", "clean.ex"}},
       .delta = Delta{"lib/shop/billing.ex", "billing.ex", "clean.ex", "price"},
       .server = Served{"lib/shop/billing.ex", "billing.ex", ""}},
      {.language = "erlang",
       .smelly = Reviewed{"src/billing.erl", "billing.erl"},
       .smells = {"price@11: Complex Conditional: 2 complex conditional expressions",
                  "price@11: Complex Method: cc = 22",
                  "price@11: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@11: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"src/clean.erl", "clean.erl"}},
       .delta = Delta{"src/billing.erl", "billing.erl", "clean.erl", "price"}},
      {.language = "go",
       .smelly = Reviewed{"billing/billing.go", "billing.go"},
       .smells = {"Price@31: Bumpy Road Ahead: bumps = 3", "Price@31: Complex Conditional: 2 complex conditional expressions",
                  "Price@31: Complex Method: cc = 25", "Price@31: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "Price@31: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"greet/clean.go", "clean.go"}},
       .delta = Delta{"billing/billing.go", "billing.go", "clean.go", "Price"}},
      {.language = "groovy",
       .smelly = Reviewed{"src/Shipping.groovy", "Shipping.groovy"},
       .smells = {"price@29: Bumpy Road Ahead: bumps = 3",
                  "price@29: Complex Conditional: 2 complex conditional expressions",
                  "price@29: Complex Method: cc = 17",
                  "price@29: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@29: Excess Number of Function Arguments: Arguments = 7"},
       .no_file_smells = true,
       .clean = {{"src/Clean.groovy", "Clean.groovy"}},
       .delta = Delta{"src/Shipping.groovy", "Shipping.groovy", "Clean.groovy", "price"},
       .server = Served{"src/Shipping.groovy", "Shipping.groovy", "price"}},
      {.language = "kotlin",
       .smelly = Reviewed{"src/shipping.kt", "Shipping.kt"},
       .smells = {"price@25: Bumpy Road Ahead: bumps = 3",
                  "price@25: Complex Conditional: 2 complex conditional expressions",
                  "price@25: Complex Method: cc = 19",
                  "price@25: Deep, Nested Complexity: Nesting depth = 4 conditionals",
                  "price@25: Excess Number of Function Arguments: Arguments = 7"},
       .no_file_smells = true,
       .first_end_line = 67,
       .clean = {{"src/clean.kt", "Clean.kt"}},
       .delta = Delta{"src/shipping.kt", "Shipping.kt", "Clean.kt", "price"},
       .server = Served{"src/shipping.kt", "Shipping.kt", "price"}},
      {.language = "objectivec",
       .clean = {{"Sources/Clean.m", "Clean.m"}, {"Sources/Clean.mm", "Clean.m"}},
       .delta = Delta{"Sources/Inventory.m", "Inventory.m", "Clean.m", "Inventory.restock:quantity:price:region:express:season"},
       .server = Served{"Sources/Inventory.m", "Inventory.m", "Inventory.restock:quantity:price:region:express:season"}},
      {.language = "perl",
       .smelly = Reviewed{"lib/Shop/Invoice.pm", "Invoice.pm"},
       .smells = {"total@21: Complex Conditional: 2 complex conditional expressions",
                  "total@21: Complex Method: cc = 18",
                  "total@21: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                  "total@21: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"lib/Shop/Invoice.pm", "Clean.pm"}},
       .delta = Delta{"lib/Shop/Invoice.pm", "Invoice.pm", "Clean.pm", "total"}},
      {.language = "php",
       .smelly = Reviewed{"src/Billing.php", "Billing.php"},
       .smells = {"Invoice.price@32: Bumpy Road Ahead: bumps = 2",
                  "Invoice.price@32: Complex Conditional: 3 complex conditional expressions",
                  "Invoice.price@32: Complex Method: cc = 23",
                  "Invoice.price@32: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "Invoice.price@32: Excess Number of Function Arguments: Arguments = 7"},
       .no_file_smells = true,
       .first_end_line = 78,
       .functions = 1,
       .delta = Delta{"src/Billing.php", "Billing.php", "Clean.php", "Invoice.price"},
       .server = Served{"src/Billing.php", "Billing.php", "Invoice.price"}},
      {.language = "powershell",
       .smelly = Reviewed{"scripts/deploy.ps1", "deploy.ps1"},
       .smells = {"Invoke-Deployment@16: Complex Conditional: 2 complex conditional expressions",
                  "Invoke-Deployment@16: Complex Method: cc = 14",
                  "Invoke-Deployment@16: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                  "Invoke-Deployment@16: Excess Number of Function Arguments: Arguments = 6"},
       .clean = {{"scripts/clean.ps1", "clean.ps1"}, {"Module/Clean.psm1", "clean.ps1"}},
       .delta = Delta{"scripts/deploy.ps1", "deploy.ps1", "clean.ps1", "Invoke-Deployment"}},
      {.language = "python",
       .smelly = Reviewed{"src/billing.py", "Billing.py"},
       .smells = {"price@27: Bumpy Road Ahead: bumps = 3",
                  "price@27: Complex Conditional: 2 complex conditional expressions",
                  "price@27: Complex Method: cc = 21",
                  "price@27: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@27: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"src/clean.py", "Clean.py"}, {"src/clean.pyi", "Clean.py"}},
       .delta = Delta{"src/billing.py", "Billing.py", "Clean.py", "price"}},
      {.language = "ruby",
       .smelly = Reviewed{"lib/billing.rb", "Billing.rb"},
       .smells = {"price@40: Bumpy Road Ahead: bumps = 3",
                  "price@40: Complex Conditional: 2 complex conditional expressions",
                  "price@40: Complex Method: cc = 25",
                  "price@40: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@40: Excess Number of Function Arguments: Arguments = 7"},
       // A syntax error the scan reports with the parser runtime's message (its exception unwound
       // our frames unseen by a sanitizer, which then took the message's writes for an overflow).
       .clean = {{"lib/clean.rb", "Clean.rb"}, {"lib/unclosed_if.rb", "UnclosedIf.rb"},
                 {"lib/unclosed_while.rb", "UnclosedWhile.rb"}},
       .delta = Delta{"lib/billing.rb", "Billing.rb", "Clean.rb", "price"}},
      {.language = "rust",
       .smelly = Reviewed{"src/shipping.rs", "shipping.rs"},
       .smells = {"price@53: Bumpy Road Ahead: bumps = 2",
                  "price@53: Complex Conditional: 3 complex conditional expressions",
                  "price@53: Complex Method: cc = 19",
                  "price@53: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "price@53: Excess Number of Function Arguments: Arguments = 7"},
       .first_end_line = 91,
       .clean = {{"src/clean.rs", "clean.rs"}},
       .delta = Delta{"src/shipping.rs", "shipping.rs", "clean.rs", "price"},
       .server = Served{"src/shipping.rs", "shipping.rs", ""}},
      {.language = "scala",
       .smelly = Reviewed{"src/Shipping.scala", "Shipping.scala"},
       .smells = {"Shipping.price@24: Bumpy Road Ahead: bumps = 3",
                  "Shipping.price@24: Complex Conditional: 2 complex conditional expressions",
                  "Shipping.price@24: Complex Method: cc = 18",
                  "Shipping.price@24: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "Shipping.price@24: Excess Number of Function Arguments: Arguments = 7"},
       .no_file_smells = true,
       .clean = {{"src/Clean.scala", "Clean.scala"}},
       .delta = Delta{"src/Shipping.scala", "Shipping.scala", "Clean.scala", "Shipping.price"},
       .server = Served{"src/Shipping.scala", "Shipping.scala", "Shipping.price"}},
      {.language = "swift",
       .smelly = Reviewed{"Sources/Checkout.swift", "Checkout.swift"},
       .smells = {"Checkout.total@32: Bumpy Road Ahead: bumps = 3",
                  "Checkout.total@32: Complex Conditional: 2 complex conditional expressions",
                  "Checkout.total@32: Complex Conditional: 3 complex conditional expressions",
                  "Checkout.total@32: Complex Method: cc = 21",
                  "Checkout.total@32: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                  "Checkout.total@32: Excess Number of Function Arguments: Arguments = 7"},
       .delta = Delta{"Sources/Checkout.swift", "Checkout.swift", "Clean.swift", "Checkout.total"},
       .server = Served{"Sources/Checkout.swift", "Checkout.swift", "Checkout.total"}},
      {.language = "tcl",
       .smelly = Reviewed{"lib/shipping.tcl", "shipping.tcl"},
       .smells = {"::shipping::price@20: Bumpy Road Ahead: bumps = 2",
                  "::shipping::price@20: Complex Conditional: 2 complex conditional expressions",
                  "::shipping::price@20: Complex Method: cc = 15",
                  "::shipping::price@20: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "::shipping::price@20: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"lib/clean.tcl", "clean.tcl"}},
       .delta = Delta{"lib/shipping.tcl", "shipping.tcl", "clean.tcl", "::shipping::price"}},
      {.language = "visualbasic",
       .smelly = Reviewed{"src/billing.vb", "Billing.vb"},
       .smells = {"InvoiceCalculator.Price@26: Bumpy Road Ahead: bumps = 3",
                  "InvoiceCalculator.Price@26: Complex Conditional: 2 complex conditional expressions",
                  "InvoiceCalculator.Price@26: Complex Method: cc = 21",
                  "InvoiceCalculator.Price@26: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                  "InvoiceCalculator.Price@26: Excess Number of Function Arguments: Arguments = 7"},
       .clean = {{"src/clean.vb", "Clean.vb"}},
       .delta = Delta{"src/billing.vb", "Billing.vb", "Clean.vb", "InvoiceCalculator.Price"},
       .server = Served{"src/billing.vb", "Billing.vb", "InvoiceCalculator.Price"}},
  };
  return all;
}

// Copies the rows that pass the given predicate, in table order. Each suite below filters by the
// part it needs, so a row lacking that part yields no test at all instead of a skipped one. The
// test bodies rely on this when they dereference a row's optional without checking it. The apex
// row, with only a smelly part and a delta, runs in two of the four suites.
template <class Has>
std::vector<LanguageReview> having(Has has) {
  std::vector<LanguageReview> out;
  for (const auto& r : reviews())
    if (has(r)) out.push_back(r);
  return out;
}

// Gives GoogleTest the last part of a test's name in place of a running index, as in
// Languages/SmellyFixture.HasItsKnownSmells/apex. One language can then be picked with a filter,
// and adding a row in the middle of the table renames no other test.
std::string language_name(const ::testing::TestParamInfo<LanguageReview>& info) { return info.param.language; }

// Adds nothing to its base: the type exists to give the suite its name and its parameter, one
// table row per test. The other three suites are built the same way.
class SmellyFixture : public ::testing::TestWithParam<LanguageReview> {};

// Reviews the row's smelly fixture and compares the result with the row. The score and the set of
// smells are checked for each row, the other facts only where the row pins them.
TEST_P(SmellyFixture, HasItsKnownSmells) {
  const LanguageReview& c = GetParam();
  const vx_test::FixtureReview vx(c.language);
  const Json r = vx.review(c.smelly->path, vx.fixture(c.smelly->fixture));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  if (c.no_file_smells) {
    EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  }
  // A mismatch here ends the test, unlike the other checks, which report and go on. The cast is
  // needed because the JSON size is unsigned while the row holds an int, with zero for "not
  // pinned".
  if (c.functions > 0) {
    ASSERT_EQ(r.at("function-level-code-smells").size(), static_cast<std::size_t>(c.functions)) << r.dump();
  }
  if (c.first_end_line > 0) {
    EXPECT_EQ(r.at("function-level-code-smells").at(0).at("range").at("end-line"), c.first_end_line) << r.dump();
  }
  // Whole sets are compared, so an unexpected smell fails the test just as a missing one does, and
  // so does a function whose start line has moved. Any edit to a fixture that shifts lines above
  // the function needs the row's "@line" numbers changed with it.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r), c.smells) << r.dump();
}

// Leaves out brightscript and objectivec, whose rows pin no smells and are covered by the other
// suites.
INSTANTIATE_TEST_SUITE_P(Languages, SmellyFixture,
                         ::testing::ValuesIn(having([](const LanguageReview& r) { return r.smelly.has_value(); })),
                         language_name);

class CleanFixtures : public ::testing::TestWithParam<LanguageReview> {};

// A failed expectation doesn't stop the loop, so one run reports each clean file of the language
// that falls short; the path in the message tells which one it was. JSON numbers compare by value,
// so a score written as 10 or as 10.0 passes.
TEST_P(CleanFixtures, ScoreTen) {
  const vx_test::FixtureReview vx(GetParam().language);
  for (const auto& clean : GetParam().clean)
    EXPECT_EQ(vx.review(clean.path, vx.fixture(clean.fixture)).at("score"), 10.0) << clean.path;
}

// Apex, clojure, php and swift list no clean file and get no test here. Their clean fixture is
// still used as the newer side of their delta.
INSTANTIATE_TEST_SUITE_P(Languages, CleanFixtures,
                         ::testing::ValuesIn(having([](const LanguageReview& r) { return !r.clean.empty(); })),
                         language_name);

class SmellyToClean : public ::testing::TestWithParam<LanguageReview> {};

// Going from the smelly text to the clean one must raise the score to ten and report the named
// function as fixed. Only the first finding, and the first of its change details, is looked at:
// further findings are neither checked nor forbidden, so the order in which the delta lists them
// matters.
TEST_P(SmellyToClean, DeltaFixesTheFunction) {
  const Delta& d = *GetParam().delta;
  const vx_test::FixtureReview vx(GetParam().language);
  const Json delta = vx.delta(d.path, d.before, d.after);
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  // Pins the sign of the change and not its size, so a shift in how the smelly side is scored
  // doesn't break the test as long as it stays below ten.
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), d.function);
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

// Every row of the table has a delta at present, but the filter keeps a new row free to go without
// one.
INSTANTIATE_TEST_SUITE_P(Languages, SmellyToClean,
                         ::testing::ValuesIn(having([](const LanguageReview& r) { return r.delta.has_value(); })),
                         language_name);

class ServerReview : public ::testing::TestWithParam<LanguageReview> {};

// Sends one text under one path to the command and to a server started for this test, then
// compares the two answers. The command spells its keys with hyphens and the server in camel case,
// hence "function-level-code-smells" beside "functionLevelCodeSmells".
TEST_P(ServerReview, AnswersAsTheCommandDoes) {
  const Served& s = *GetParam().server;
  const vx_test::FixtureReview vx(GetParam().language);
  const Json command = vx.review(s.path, vx.fixture(s.fixture));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review", {{"path", s.path}, {"fileContent", vx.fixture(s.fixture)}});
  // Must come first and must stop the test: the lines below read "result" with the unchecked
  // operator[] of a const JSON value, which is undefined for a missing key.
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  // With no function named, the row may have several functions with smells, as elixir does with
  // invoice and price. Only their number is compared, and the early return skips the checks that
  // expect exactly one.
  if (s.function.empty()) {
    EXPECT_EQ(smells.size(), command.at("function-level-code-smells").size()) << answer;
    return;
  }
  // Stops the test unless there is exactly one entry, because the next lines index the first one
  // unchecked.
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], s.function);
  // Compares how many smells the function has on each side, not their categories or details, so
  // two different lists of equal length would pass.
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

// Eight rows have no server part and are reviewed through the command alone: apex, erlang, go,
// perl, powershell, python, ruby and tcl.
INSTANTIATE_TEST_SUITE_P(Languages, ServerReview,
                         ::testing::ValuesIn(having([](const LanguageReview& r) { return r.server.has_value(); })),
                         language_name);

}  // namespace
