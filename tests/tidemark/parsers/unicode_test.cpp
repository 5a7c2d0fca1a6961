// Decoding git's quoted paths.
#include "tidemark/parsers/unicode.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "tidemark/mining/vcs.hpp"

namespace tidemark::parsers::unicode {
namespace {

TEST(QuotedPaths, EnsureUnicode) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"("caf\303\251.txt")", "caf\xc3\xa9.txt"},
      {R"("\360\237\221\215")", "\xf0\x9f\x91\x8d"},  // one character outside the BMP
      {R"(dir\303\251\12)", R"(dir\303\251\12)"},       // unquoted: unchanged
      {R"("plain name")", "plain name"},
      {R"("a\"b\\c\td")", "a\"b\\c\td"},               // git's other escapes
      {R"("x\\\303\251")", "x\\\xc3\xa9"},             // an octal escape right behind an escaped backslash
      {R"("odd\qescape")", R"(odd\qescape)"},          // not an escape git writes: kept
      {R"("\377")", "\xEF\xBF\xBD"},                   // a lone byte that is no UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(tidemark::mining::vcs::ensure_unicode(std::string(c.in)), c.out) << c.in;
  EXPECT_EQ(tidemark::mining::vcs::ensure_unicode(std::string(R"("\400x")")), std::string("\0x", 2));
}

TEST(QuotedPaths, BuildingBlocks) {
  EXPECT_TRUE(quotes_present("\"a"));
  EXPECT_TRUE(quotes_present("a\""));
  EXPECT_FALSE(quotes_present("a"));
  EXPECT_FALSE(quotes_present(""));
  EXPECT_EQ(trim_quotes_simple("\"a\""), "a");
  EXPECT_EQ(trim_quotes_simple("\"a"), "a");
  EXPECT_EQ(unescape_octals(R"(a\303\"\\\251)"), "a\xc3\\\"\\\\\xa9");  // only octal escapes decoded
}

TEST(QuotedPaths, TrimQuotesOfRenamePatterns) {
  struct Case {
    const char* in;
    const char* out;
    const char* logged;
  };
  const Case cases[] = {
      {R"("old a" => "new b")", "old a => new b", "both"},
      {R"("old" => new)", "old => new", "first"},
      {R"(old => "new")", "old => new", "last"},
      {"old => new", "old => new", "none"},
      {R"("single")", "single", "single"},
      {"plain", "plain", "else"},
  };
  for (const auto& c : cases) {
    vx_test::LogCapture log;
    EXPECT_EQ(trim_quotes(c.in), c.out) << c.in;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string("trace|") + c.logged + ": <" + c.out + ">"}));
  }
}

}  // namespace
}  // namespace tidemark::parsers::unicode
