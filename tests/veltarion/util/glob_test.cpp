/*
 * Checks the translation of path globs into regular expressions at three levels. Tables first
 * compare the exact pattern text and, for malformed globs, the description, position and message
 * of the error. Then translated patterns are compiled and matched against whole paths. Finally all
 * short globs over the special characters must either raise the syntax error or compile.
 */
#include "veltarion/util/glob.hpp"

#include <gtest/gtest.h>

namespace vu = veltarion::util;

namespace {

TEST(GlobToRegex, Translations) {
  // A star or question mark stays within one path segment, while ** before more text becomes an
  // optional run of directories. Classes are intersected with [^/], so even a negated one can't
  // match a slash. Only ! negates; a leading ^ is an ordinary character and gets escaped, and so
  // is a comma outside braces, without an escape.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"**", ".*"},
      {"**/*.md", "(?:.*/|)[^/]*\\.md"},
      {"src/**/test/**", "src/(?:.*/|)test/.*"},
      {"*.{js,ts}", "[^/]*\\.(?:(?:js)|(?:ts))"},
      {"a?c", "a[^/]c"},
      {"[!a-c]x", "[[^/]&&[^a-c]]x"},
      {"[^a]", "[[^/]&&[\\^a]]"},
      {"x.y+z(1)", "x\\.y\\+z\\(1\\)"},
      {"dir/", "dir/"},
      {"***.txt", "(?:.*/|)\\.txt"},
      {"a/**b", "a/(?:.*/|)b"},
      {"**/**/x", "(?:.*/|)x"},
      {"a,b", "a,b"},
      {"a}", "a}"},
      {"[a-]", "[[^/]&&[a-]]"},
      {"[!-a]", "[[^/]&&[^-a]]"},
      {"[-a]", "[[^/]&&[-a]]"},
      {"[a&&b]", "[[^/]&&[a\\&&b]]"},
      {"[a\\b[]", "[[^/]&&[a\\\\b\\[]]"},
      {"\\q", "q"},
      {"\\*\\,\\.", "\\*,\\."},
      {"a|b$^", "a\\|b\\$\\^"},
  };
  for (const auto& [glob, regex] : cases) EXPECT_EQ(vu::glob_to_regex(glob), regex) << glob;
}

TEST(GlobToRegex, ErrorsCarryDescriptionCollapsedGlobAndPosition) {
  struct Case {
    const char* glob;
    const char* description;
    std::ptrdiff_t index;
    const char* reported_glob;
  };
  // Positions count from 0: in {a,{b}} the inner brace is at 3, and in [a-c-e] the second hyphen
  // is at 4. For [a- the position 3 lies just past the end.
  const Case cases[] = {
      {"}a,b{", "Missing '}", 4, "}a,b{"},
      {"{a,{b}}", "Cannot nest groups", 3, "{a,{b}}"},
      {"{a,b", "Missing '}", 3, "{a,b"},
      {"[a/b]", "Explicit 'name separator' in class", 2, "[a/b]"},
      {"[z-a]", "Invalid range", 1, "[z-a]"},
      {"[a-c-e]", "Invalid range", 4, "[a-c-e]"},
      {"[a--]", "Invalid range", 1, "[a--]"},
      {"[abc", "Missing ']", 3, "[abc"},
      {"[a-", "Missing ']", 3, "[a-"},
      {"a\\", "No character to escape", 1, "a\\"},
      {"****{", "Missing '}", 2, "**{"},  // positions count in the collapsed glob
      {"\xc3\xa9[", "Missing ']", 1, "\xc3\xa9["},  // and in characters, not bytes
  };
  for (const auto& c : cases) {
    try {
      vu::glob_to_regex(c.glob);
      ADD_FAILURE() << c.glob << " raised nothing";
    } catch (const vu::PatternSyntaxError& e) {
      EXPECT_EQ(e.description(), c.description) << c.glob;
      EXPECT_EQ(e.index(), c.index) << c.glob;
      EXPECT_EQ(e.pattern(), c.reported_glob) << c.glob;
    }
  }
}

TEST(GlobToRegex, MessageShowsGlobAndCaret) {
  try {
    vu::glob_to_regex("[a/b]");
    FAIL();
  } catch (const vu::PatternSyntaxError& e) {
    // Two blanks put the caret under position 2, the slash.
    EXPECT_STREQ(e.what(), "Explicit 'name separator' in class near index 2\n[a/b]\n  ^");
  }
  try {
    vu::glob_to_regex("[a-");
    FAIL();
  } catch (const vu::PatternSyntaxError& e) {
    EXPECT_STREQ(e.what(), "Missing '] near index 3\n[a-");  // past the end: no caret line
  }
}

TEST(GlobToRegex, TranslationsCompileAndMatchAsGlobs) {
  struct Case {
    const char* glob;
    const char* path;
    bool matches;
  };
  const Case cases[] = {
      {"***.txt", ".txt", true},     {"***.txt", "a/.txt", true},   {"***.txt", "a.txt", false},
      {"a/**b", "a/b", true},        {"a/**b", "a/x/y/b", true},    {"a/**b", "a/xb", false},
      {"[!a-c]x", "dx", true},       {"[!a-c]x", "/x", false},      {"[!a-c]x", "ax", false},
      {"[a&&b]", "&", true},         {"[a&&b]", "b", true},         {"*.{js,ts}", "x.ts", true},
      {"\xc3\xa9?", "\xc3\xa9\xc3\xa8", true},
  };
  for (const auto& c : cases) {
    vu::Regex re(vu::glob_to_regex(c.glob));
    EXPECT_EQ(re.full_match(c.path), c.matches) << c.glob << " = " << c.path;
  }
}

}  // namespace

namespace {

// Every short glob over the special characters either raises a syntax error or gives a
// pattern the engine compiles, so users' globs never reach the matcher half-translated.
TEST(GlobToRegex, EveryShortGlobTranslatesToAValidPatternOrRaises) {
  // With 17 characters, the lengths 0 to 4 give 1 + 17 + 289 + 4913 + 83521 = 88741 globs.
  const std::string alphabet = "*?[]{},\\!-^/a&.:=";
  std::vector<std::string> globs{""};
  for (int len = 0; len < 4; ++len) {
    // Collected apart, because adding to globs while the loop walks over it would invalidate the
    // loop's iterators.
    std::vector<std::string> longer;
    for (const auto& g : globs) {
      // The list still holds the shorter globs; extending them again would only produce
      // duplicates.
      if (static_cast<int>(g.size()) != len) continue;
      for (char c : alphabet) longer.push_back(g + c);
    }
    globs.insert(globs.end(), longer.begin(), longer.end());
  }
  for (const auto& g : globs) {
    std::string regex;
    try {
      regex = vu::glob_to_regex(g);
    } catch (const vu::PatternSyntaxError& e) {
      EXPECT_GE(e.index(), 0) << g;
      // The position may equal the length, when the error lies past the end. It is compared with
      // the pattern in the error, since collapsed stars can make that shorter than g.
      EXPECT_LE(e.index(), static_cast<std::ptrdiff_t>(e.pattern().size())) << g;
      continue;
    }
    EXPECT_NO_THROW(vu::Regex{regex}) << g << " -> " << regex;
  }
}

}  // namespace
