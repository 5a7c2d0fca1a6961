// The rows of code-owner files in both styles.
#include "hotspots_lumora/languages/code_owners/code_owner_patterns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hotspots_lumora::languages::codeowners {
namespace {

using Rows = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Flattens each pattern to a pair of its text and its owners, so that a whole result compares with
// one EXPECT_EQ. Order and repeats are kept: two lines for a/ stay two rows.
Rows rows(const std::string& text) {
  Rows out;
  for (auto& p : code_owner_patterns("CODEOWNERS", text)) out.emplace_back(p.pattern, p.owners);
  return out;
}

TEST(CodeOwnerPatterns, RowsOfBothStyles) {
  struct Case {
    const char* text;
    Rows expected;
  };
  // A space after a comma closes the owners= list, so "owners=@a, @b" yields @a alone, while a
  // space right after the = is passed over. A pattern without owners, such as lonely/, gives no
  // row, and a trailing # comment adds no owner.
  for (const Case& c : std::vector<Case>{
           {"docs/ @web @org/docs\n", {{"docs/", {"@web", "@org/docs"}}}},
           {"docs/ \t  @web\n", {{"docs/", {"@web"}}}},
           {"*.c owners=ann@corp.com,bo@corp.com\n", {{"*.c", {"ann@corp.com", "bo@corp.com"}}}},
           {"*.c owners= ann@corp.com,bo@corp.com\n", {{"*.c", {"ann@corp.com", "bo@corp.com"}}}},
           {"src/ @\"Team A\"\n", {{"src/", {"@\"Team A\""}}}},
           {"my\\ dir/\\#x @ann\n", {{"my\\ dir/\\#x", {"@ann"}}}},
           {"a/ @x\na/ @y\n", {{"a/", {"@x"}}, {"a/", {"@y"}}}},
           {"", {}},
           {"# only a comment\n# another\n", {}},
           {"lonely/\n", {}},
           {"a/ @x # owned by x\n", {{"a/", {"@x"}}}},
           {"*.c owners=@a, @b\n", {{"*.c", {"@a"}}}},
           {"x/ @a\ny/ @b @c\n", {{"x/", {"@a"}}, {"y/", {"@b", "@c"}}}}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rows(c.text), c.expected);
  }
}

}  // namespace
}  // namespace hotspots_lumora::languages::codeowners
