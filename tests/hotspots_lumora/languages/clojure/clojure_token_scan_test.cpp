// The Clojure function scan read off the tokens reads whole texts where the grammar is not
// needed, and leaves forms to the grammar one by one where it is (its answers are held to the
// grammar's scan by the fast-path register, on the same texts).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "clojure_test_files.hpp"
#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"
#include "support/fast_path_register.hpp"
#include "support/temp_dir.hpp"

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;

namespace {

// How many top-level forms the token scan had the grammar read alone, or nothing where it left
// the whole text to the grammar.
std::optional<std::size_t> grammar_forms(const std::string& text) {
  bool balanced = true;
  std::size_t forms = 0;
  if (!hl::clojure_token_scan(text, &balanced, &forms, "src/a.clj", nullptr)) return std::nullopt;
  return forms;
}

// The fixtures are valid code of every common form: the token scan reads them all itself.
TEST(ClojureTokenScan, ReadsTheFixturesWhole) {
  for (const auto& file : vx_test::clojure_test_files()) {
    if (file.string().find(VX_FIXTURES_DIR) != 0) continue;
    EXPECT_EQ(grammar_forms(vx_test::read_file(file)), std::optional<std::size_t>(0)) << file.string();
  }
}

// Not a figure to hold: only that the register's generated forms put the reading of forms by
// the grammar alone among the others to the test at all.
TEST(ClojureTokenScan, LeavesSomeGeneratedFormsToTheGrammar) {
  const fp::Entry* e = fp::find_entry("clojure-token-scan");
  ASSERT_NE(e, nullptr);
  ASSERT_FALSE(e->generated.empty());
  int with_grammar_forms = 0;
  for (const auto& text : fp::texts_of(e->generated.front())) with_grammar_forms += grammar_forms(text).value_or(0) > 0;
  EXPECT_GT(with_grammar_forms, 100);
}

}  // namespace
