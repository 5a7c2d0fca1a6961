// Row tables build a language's rows at the first lookup of one of its extensions, and only
// those; every registered extension still gives its row.

#include "hotspots_lumora/recommendations/registered_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace {

namespace hr = hotspots_lumora::recommendations;
namespace hl = hotspots_lumora::languages;

// The extension is the key a table finds a row by; the value only tells one row from another in
// the checks.
struct TestRow {
  std::string extension;
  int value = 0;
};

// A table of two languages, "a" (.a, .aa) and "b" (.b), counting the builds of each.
struct TwoLanguages {
  // The builders registered below capture `this`, so the object must stay where it was made. The
  // atomic members see to that, as they make the struct neither copyable nor movable.
  hr::LazyRows<TestRow> table{"Test"};
  // Atomic because a builder runs inside whichever thread makes the first lookup, and the thread
  // test looks up from eight at once.
  std::atomic<int> a_builds{0};
  std::atomic<int> b_builds{0};

  TwoLanguages() {
    table.add({".a", ".aa"}, [this] {
      ++a_builds;
      return std::vector<TestRow>{{".a", 1}, {".aa", 2}};
    });
    table.add({".b"}, [this] {
      ++b_builds;
      return std::vector<TestRow>{{".b", 3}};
    });
  }
};

TEST(LazyRows, ALookupBuildsOnlyTheLanguageOfItsExtensionAndOnlyOnce) {
  TwoLanguages t;
  EXPECT_EQ(t.table.extensions(), (std::vector<std::string>{".a", ".aa", ".b"}));
  EXPECT_EQ(t.table.find(".c"), nullptr);
  EXPECT_EQ(t.a_builds + t.b_builds, 0) << "listing extensions or missing one builds nothing";

  // Looking up the second extension first shows that one lookup builds the whole language: `.a` is
  // then found with the count of builds still at 1.
  const TestRow* aa = t.table.find(".aa");
  ASSERT_NE(aa, nullptr);
  EXPECT_EQ(aa->value, 2);
  EXPECT_EQ(t.table.find(".a")->value, 1);
  EXPECT_EQ(t.table.find(".aa"), aa) << "a row keeps its address";
  EXPECT_EQ(t.a_builds, 1);
  EXPECT_EQ(t.b_builds, 0);

  // Listing everything builds what is still missing. Language "b" goes from 0 to 1 here, while "a"
  // is reused and stays at 1.
  std::vector<int> all;
  for (const TestRow* row : t.table.all()) all.push_back(row->value);
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3})) << "every row, in the order of registration";
  EXPECT_EQ(t.a_builds, 1);
  EXPECT_EQ(t.b_builds, 1);
}

TEST(LazyRows, LookupsFromManyThreadsBuildALanguageOnce) {
  TwoLanguages t;
  // Sized before the threads start, so that each thread writes its own element and the vector
  // never reallocates under them.
  std::vector<const TestRow*> seen(8);
  std::vector<std::thread> threads;
  // `i` is captured by value because the loop changes it while earlier threads may still be
  // running.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = t.table.find(".b"); });
  for (auto& th : threads) th.join();
  EXPECT_EQ(t.b_builds, 1);
  for (const TestRow* row : seen) EXPECT_EQ(row, seen[0]);
  // Eight null pointers would pass the comparison above, so the first one is checked by itself
  // before it is read.
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0]->value, 3);
}

// Mistakes in lazily built rows come out at the lookup, not at registration: `register_rows` runs
// outside the `EXPECT_THROW`, so an `add` that threw there would fail the test.
TEST(LazyRows, RegistrationMistakesAreProgrammingErrors) {
  struct Case {
    const char* what;
    std::function<void(hr::LazyRows<TestRow>&)> register_rows;
    const char* looked_up;
  };
  const std::vector<Case> cases{
      {"built rows name an extension not declared",
       [](auto& t) { t.add({".a"}, [] { return std::vector<TestRow>{{".x", 1}}; }); }, ".a"},
      {"built rows leave a declared extension out",
       [](auto& t) { t.add({".a", ".b"}, [] { return std::vector<TestRow>{{".a", 1}}; }); }, ".b"},
      {"two languages declare one extension",
       [](auto& t) {
         t.add({".a"}, [] { return std::vector<TestRow>{{".a", 1}}; });
         t.add({".a"}, [] { return std::vector<TestRow>{{".a", 2}}; });
       },
       ".a"},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh table, since a table that has had a lookup takes no more
    // registrations.
    hr::LazyRows<TestRow> table("Test");
    c.register_rows(table);
    EXPECT_THROW(table.find(c.looked_up), std::logic_error) << c.what;
  }

  hr::LazyRows<TestRow> whole("Test");
  whole.add(std::vector<TestRow>{{".a", 1}});
  EXPECT_THROW(whole.add(std::vector<TestRow>{{".a", 2}}), std::logic_error) << "rows given whole are checked at once";
  // The rejected `add` leaves the first row in place, so the value is 1 and not 2. This lookup
  // also closes the table for the registration tried next.
  EXPECT_EQ(whole.find(".a")->value, 1);
  EXPECT_THROW(whole.add({".b"}, [] { return std::vector<TestRow>{{".b", 1}}; }), std::logic_error)
      << "registering after the first lookup";
}

// Every extension a language declares gives a row of that extension in each table, and the
// tables' listings hold the same rows as the lookups.
TEST(LanguageTables, EveryDeclaredExtensionGivesItsRow) {
  for (const auto& row : hl::parser_rows()) {
    // The two rows are compared field by field, not by address, so the listing and the lookup may
    // hold separate copies.
    const hl::ParserRow* found = hl::find_parser_row(row.extension);
    ASSERT_NE(found, nullptr) << row.extension;
    EXPECT_EQ(found->parse_function, row.parse_function) << row.extension;
    EXPECT_EQ(found->language, row.language) << row.extension;
  }
  for (const auto& ext : hl::assertion_parser_extensions()) EXPECT_NE(hl::find_assertion_parser(ext), nullptr) << ext;

  // Checks one table from both sides: each listed row must be what `find` gives for its extension,
  // and the listed extensions must be exactly those declared. `find` is passed in as a lambda so
  // that one check serves both tables.
  const auto measure_rows = [](const auto& rows, const std::vector<std::string>& extensions, auto find) {
    std::vector<std::string> listed;
    for (const auto& row : rows) {
      listed.push_back(row.extension);
      EXPECT_EQ(find(row.extension), row.parser) << row.extension;
    }
    // Only the listing is sorted, so `extensions()` has to come back in sorted order already.
    // Comparing whole vectors also catches an extension that is listed twice.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, extensions);
    // Without this, a table with no rows and no extensions would pass.
    EXPECT_FALSE(listed.empty());
  };
  measure_rows(hr::ComplexityParserTable::rows(), hr::ComplexityParserTable::extensions(),
               [](const std::string& e) { return hr::ComplexityParserTable::find(e); });
  measure_rows(hr::complexity::NestedComplexityParserTable::rows(),
               hr::complexity::NestedComplexityParserTable::extensions(),
               [](const std::string& e) { return hr::complexity::NestedComplexityParserTable::find(e); });

  // The argument and cohesion rows of every language build as declared (a mismatch throws).
  for (const auto& row : hl::parser_rows()) {
    // The result is not looked at: a language may have no row of this kind, as long as the lookup
    // does not throw.
    EXPECT_NO_THROW(hr::function_arguments::find_argument_parser(row.extension)) << row.extension;
    EXPECT_NO_THROW(hr::cohesion::find_cohesion_row(row.extension)) << row.extension;
  }
}

}  // namespace
