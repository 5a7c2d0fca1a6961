// Visual Basic files through the built binary, the one-shot review and the server's alike.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture_review.hpp"

namespace {

// The words of an XML literal's text (end phrases, member keywords, decisions, quotes and
// apostrophes) are no code: they neither end the function nor make it complex. The code of
// its embedded expressions counts as it would outside.
TEST(VisualBasicReview, XmlLiteralTextIsNoCode) {
  const std::string decisions = "If a Then b, If c Or d And e, If f OrElse g AndAlso h, While i, For j, If k Then l";
  struct Case {
    std::string text;
    std::set<std::string> smells;
  };
  const std::vector<Case> cases = {
      {"Module M\n  Function Note(a, b, c, d, e) As XElement\n    Return <note>" + decisions + " End Function</note>\n"
       "  End Function\nEnd Module\n",
       {"Note@2: Excess Number of Function Arguments: Arguments = 5"}},
      {"Module M\n  Sub Show(a, b, c, d, e)\n    Dim x = <a>Sub " + decisions + "</a>\n  End Sub\nEnd Module\n",
       {"Show@2: Excess Number of Function Arguments: Arguments = 5"}},
      {"Module M\n  Sub Show(a, b, c, d, e)\n    Dim x = <a title=\"it's\">\n      \"" + decisions +
           "\n      End Sub ' " + decisions + "\n    </a>\n  End Sub\nEnd Module\n",
       {"Show@2: Excess Number of Function Arguments: Arguments = 5"}},
      {"Module M\n  Function Rows(a, b, c) As XElement\n    Return <tr>" + decisions + " <%= If(a, b, c) %><%= If(b, a, c) %><%= If(c, b, a) %>"
       "<td><%= If(c, a, b) %></td><%= If(a AndAlso b, <td/>, <th><%= If(b OrElse c, 1, 2) %></th>) %></tr>\n"
       "  End Function\nEnd Module\n",
       {"Rows@2: Complex Method: cc = 9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const vx_test::FixtureReview vx("visualbasic");
    EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/Notes.vb", c.text)), c.smells);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/Notes.vb", c.text), c.smells);
  }
}

}  // namespace
