#include "tidemark/complexity/loco_rules.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "veltarion/util/regex.hpp"

namespace tc = tidemark::complexity;

namespace {

const tc::LanguageRule& rule(const char* key) {
  const tc::LanguageRule* r = tc::rule_for(key);
  if (!r) throw std::runtime_error(std::string("no rule for ") + key);
  return *r;
}

TEST(LocoRules, LookupByExtensionOrFileName) {
  EXPECT_EQ(rule(".java").language, "Java");
  EXPECT_EQ(tc::rule_for(".JAVA"), tc::rule_for(".java"));
  EXPECT_EQ(rule(".H").language, "C");
  EXPECT_EQ(rule("Makefile").language, "Makefile");
  EXPECT_EQ(rule("Gemfile.lock").language, "Gemfile");
  for (const char* missing : {"java", ".tar.gz", ""}) EXPECT_EQ(tc::rule_for(missing), nullptr) << missing;
  EXPECT_EQ(tc::rule_for(std::nullopt), nullptr);
  // One entry per language, shared by its keys.
  EXPECT_EQ(tc::rule_for(".cpp"), tc::rule_for(".hpp"));
}

TEST(LocoRules, TableHoldsEveryKeyOnceUnderItsLanguage) {
  const auto& map = tc::rule_map();
  EXPECT_EQ(map.size(), 197u);
  std::set<std::string> languages;
  std::size_t file_names = 0;
  for (const auto& [key, entry] : map) {
    languages.insert(entry->language);
    if (key.find('.') != 0) ++file_names;
    for (char c : key) EXPECT_FALSE(c >= 'A' && c <= 'Z') << key;
  }
  EXPECT_EQ(languages.size(), 114u);
  EXPECT_EQ(file_names, 8u);
  // Keys shared across groups land on the family of their own language.
  EXPECT_EQ(rule(".cs").language, "C#");
  EXPECT_EQ(rule(".cshtml").language, "Razor C#");
  EXPECT_EQ(rule(".sln").language, ".Net Solution File");
  EXPECT_EQ(rule(".tt").language, "Thor Template");
  EXPECT_EQ(rule(".erb").language, "Embedded Ruby");
  EXPECT_EQ(rule(".cls").language, "Apex");
  EXPECT_EQ(rule(".page").language, "Apex");
  EXPECT_EQ(rule("webinfo").language, "ASP.NET");
}

TEST(LocoRules, IgnoredExtensions) {
  EXPECT_TRUE(tc::ignore_extension(".PNG"));
  EXPECT_TRUE(tc::ignore_extension(".woff2"));
  EXPECT_FALSE(tc::ignore_extension("png"));
  EXPECT_FALSE(tc::ignore_extension(".c"));
  EXPECT_FALSE(tc::ignore_extension(std::nullopt));
}

enum Test { Comment, CommentedLine, MultiStart, MultiEnd, Blank };

struct LineCase {
  const char* key;
  const char* line;
  Test test;
  bool expected;
};

bool run(const tc::LanguageRule& r, Test t, std::string_view line) {
  switch (t) {
    case Comment: return r.is_comment(line);
    case CommentedLine: return r.is_commented_line(line);
    case MultiStart: return r.is_multi_start(line);
    case MultiEnd: return r.is_multi_end(line);
    case Blank: return r.is_blank(line);
  }
  return false;
}

TEST(LocoRules, LineTestsOfTheFamilies) {
  const LineCase cases[] = {
      {".c", "   // note", Comment, true},
      {".c", "x = 1; // note", Comment, false},
      {".c", "x = 1; // note", CommentedLine, true},
      {".c", "/* start", MultiStart, true},
      {".c", "x /* start", MultiStart, false},
      {".c", "end */", MultiEnd, true},
      {".xml", "<a/> <!-- note -->", Comment, true},
      {".xml", "<a/> <!-- open", Comment, false},
      {".elm", "-- note", Comment, true},
      {".elm", "--note", Comment, false},
      {".lhs", "> main = 1", Comment, false},
      {".lhs", "Some prose", Comment, true},
      {".lhs", " > x", Comment, true},
      {".lua", "--[==[", MultiStart, true},
      {".lua", "]==]", MultiEnd, true},
      {".f90", "  ! note", Comment, true},
      {".f90", "x = 1 ! note", Comment, false},
      {".bat", "REM note", Comment, true},
      {".bat", "  :: note", Comment, true},
      {".bat", "rem note", Comment, false},
      {".bat", "echo a::b", Comment, false},
      {".brs", "Rem note", Comment, true},
      {".brs", "' note", Comment, true},
      {".brs", "print x ' note", Comment, false},
      {".rkt", "#| note", MultiStart, true},
      {".rkt", "|#", MultiEnd, true},
      {".tf", "# note", Comment, true},
      {".tf", "// note", Comment, true},
      {".tf", "/* note", Comment, false},
      {".tf", "/* note", MultiStart, true},
      {".php", "echo 1; # note", CommentedLine, true},
      {".php", "  # note", Comment, true},
      {".rb", "x = 1 # note", CommentedLine, true},
      {".rb", "=begin", MultiStart, true},
      {".py", "x = 1 # note", CommentedLine, false},  // no such test: false
      {".hs", "{- a", MultiStart, true},
      {".ml", "(* a", MultiStart, true},
      {".fs", "// a", Comment, true},
      {".pas", "{ a", MultiStart, true},
      {".gms", "$ontext", MultiStart, true},
      {".sql", "-- a", Comment, true},
      {".erl", "  %% a", Comment, true},
      {".erl", "% a", Comment, true},
      {".erl", "  %%% a", Comment, true},
      {".erl", "X = 1. % a", Comment, false},
      {".asp", "<% x %>", Comment, true},
      {".ps1", "<# a", MultiStart, true},
      {".vb", "  ' a", Comment, true},
      {".clj", "  ; a", Comment, true},
      {".txt", "// nothing is a comment here", Comment, false},
      {".json", "# nor here", Comment, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(rule(c.key), c.test, c.line), c.expected) << c.key << " | " << c.line;
  }
}

// The marker tests walk the line instead of searching a pattern; they must find exactly the
// lines their patterns find, whatever space, control byte or broken UTF-8 comes first.
TEST(LocoRules, MarkerTestsFindTheLinesTheirPatternsFind) {
  struct Test {
    tc::LineTest test;
    const char* pattern;
  };
  const Test tests[] = {
      {&tc::cstyle_comment, R"(^\s*//)"},         {&tc::cstyle_single_line_comment, R"(//)"},
      {&tc::cstyle_start_comment, R"(^\s*/\*)"},  {&tc::cstyle_end_comment, R"(\*/)"},
      {&tc::dash_comment, R"(^\s*#)"},            {&tc::dash_comment_after_code, R"(#)"},
  };
  const std::string lines[] = {
      "", "//", "/", "/*", "*/", "#", " \t\v\f\r// a", "\t/* a */", "x = 1; // a", "x /* a", "a */ b",
      "  # a", "x # a", std::string("\0// a", 5), "\x1c// a", "\x1f# a", "\xc2\xa0// a" /* no-break space */,
      "\xc2\x85# a" /* next line */, "\xe2\x80\x83/* a" /* em space */, "\xff// a", "\x80 # a",
      "\xe2\x80 */", "/ / a", "/ * a", "* / a", "\n// a", " \n # a",
  };
  for (const auto& t : tests) {
    const veltarion::util::Regex re(t.pattern);
    for (const auto& line : lines) {
      EXPECT_EQ(t.test(line), re.search(line)) << t.pattern << " | " << ::testing::PrintToString(line);
    }
  }
}

TEST(LocoRules, BlankLinesInEveryEntry) {
  const char* blanks[] = {"", "  \t ", "\x0b\x0c\r", "\x1c\x1f", "\xe2\x80\x83" /* em space */,
                          "\xe2\x80\xa8" /* line separator */, "\xe3\x80\x80"};
  const char* not_blank[] = {"x", "\xc2\xa0" /* no-break space */, "\xe2\x80\x87", "\xe2\x80\xaf",
                             "\xff", "  .  "};
  for (const auto& [key, entry] : tc::rule_map()) {
    for (const char* b : blanks) EXPECT_TRUE(entry->is_blank(b)) << key;
  }
  for (const char* nb : not_blank) EXPECT_FALSE(tc::blank_line(nb)) << nb;
}

TEST(LocoRules, PureTextNeverComments) {
  tc::LanguageRule r = tc::pure_text(".xyz");
  EXPECT_EQ(r.language, ".xyz");
  for (const char* line : {"// x", "# x", "/* x */", ";"}) EXPECT_FALSE(r.is_comment(line));
  EXPECT_FALSE(r.is_multi_start("/*"));
  EXPECT_TRUE(r.is_blank("  "));
}

}  // namespace
