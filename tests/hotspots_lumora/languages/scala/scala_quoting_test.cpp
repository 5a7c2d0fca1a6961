// Scala's XML markup and interpolated triple-quoted strings: where each begins and ends.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scala/scala_quoting.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Case {
  std::string text;
  std::size_t at;
  std::string taken;  // the text the construct at `at` spans; empty where none begins there
};

template <class Length>
void expect_lengths(const std::vector<Case>& cases, Length length) {
  for (const Case& c : cases) {
    const std::u32string chars = hl::decode_utf8_lenient(c.text);
    const std::u32string taken = hl::decode_utf8_lenient(c.taken);
    EXPECT_EQ(length(chars, c.at), taken.size()) << c.text << " at " << c.at;
  }
}

}  // namespace

TEST(ScalaQuoting, XmlMarkupHoldsTextWhereXmlMayStart) {
  expect_lengths(
      {
          {"<?pi && {{ ?> x", 0, "<?pi && {{ ?>"},
          {"f(<?a ?>)", 2, "<?a ?>"},
          {"{<!-- } --> }", 1, "<!-- } -->"},
          {"x = <![CDATA[ }} ]]>]]>", 4, "<![CDATA[ }} ]]>"},
          {"\t<?a\n{\n?>", 1, "<?a\n{\n?>"},
          // Only after a blank, '(' or '{': elsewhere '<' is an operator's.
          {"a<?b ?>", 1, ""},
          {"x.<!-- -->", 2, ""},
          // Unclosed markup is none; other '<!' forms are not read here.
          {" <?pi {", 1, ""},
          {" <!-- {", 1, ""},
          {" <!DOCTYPE x>", 1, ""},
          {" <a>{x}</a>", 1, ""},
      },
      [](const std::u32string& s, std::size_t p) { return hl::scala_xml_markup_length(s, p); });
}

TEST(ScalaQuoting, InterpolatedStringsRunThroughTheirSubstitutions) {
  expect_lengths(
      {
          // A triple-quoted string inside a substitution, and a brace in a string there.
          {"s\"\"\"a ${ val ok = \"\"\"[\\\", \\']\"\"\"; f(\"}\") } b\"\"\" + 1", 1,
           "\"\"\"a ${ val ok = \"\"\"[\\\", \\']\"\"\"; f(\"}\") } b\"\"\""},
          // Quotes right after the closing three are the string's; nested substitutions.
          {"f\"\"\"${ s\"\"\"${ \"\"\"x\"\"\" }\"\"\" }\"\"\"\"\" y", 1, "\"\"\"${ s\"\"\"${ \"\"\"x\"\"\" }\"\"\" }\"\"\"\"\""},
          // Comments and character literals hide braces and quotes in a substitution.
          {"s\"\"\"${ '}' /* } */ // }\n \"\"\"x\"\"\" }\"\"\"", 1, "\"\"\"${ '}' /* } */ // }\n \"\"\"x\"\"\" }\"\"\""},
          // `$$` is an escaped dollar, no substitution.
          {"s\"\"\"$${ \"\"\" }\"\"\"", 1, "\"\"\"$${ \"\"\""},
          // No name before the quotes: a plain string, whose reading stands.
          {" \"\"\"${ \"\"\" }\"\"\"", 1, ""},
          // A substitution or string that does not close leaves the plain reading.
          {"s\"\"\"${ \"\"\" \"\"\"", 1, ""},
          {"s\"\"\"${ x }", 1, ""},
      },
      [](const std::u32string& s, std::size_t p) { return hl::scala_interpolated_length(s, p); });
}
