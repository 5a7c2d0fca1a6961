// The Java consecutive-assertion grammar and its listener: which statements form a block,
// and the strings each block becomes (the token pass is held to the grammar's own parse by
// the fast-path register).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "veltarion/util/cancellation.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

hl::AssertionGroups groups_of(const std::string& body) {
  const hl::AssertionParser* parser = hl::find_assertion_parser(".java");
  EXPECT_NE(parser, nullptr);
  return parser->parse("FooTest.java", body);
}

std::vector<std::size_t> sizes(const hl::AssertionGroups& groups) {
  std::vector<std::size_t> out;
  for (const auto& g : groups) out.push_back(g.size());
  return out;
}

TEST(JavaConsecutiveAssertions, BlocksOfConsecutiveStatements) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::size_t> blocks;
  };
  const std::vector<Case> cases = {
      {"one line", "assert x == 1; assert y == 2;", {2}},
      {"two lines", "assert x == 1;\nassert y == 2;", {2}},
      {"comments separate nothing", "assert x == 1; /* note */ // more\n  assert y == 2;", {2}},
      {"a statement between", "assert x == 1; x++; assert y == 2;", {1, 1}},
      {"a second semicolon between", "assert x == 1;; assert y == 2;", {1, 1}},
      {"longer names", "assertEquals(a, b);\nassertTrue(c);", {2}},
      {"Assert. stands between", "Assert.assertEquals(1, a);\nAssert.assertEquals(2, b);", {1, 1}},
      {"inside a name", "int assertions = 0;", {1}},
      {"inside a longer name", "reassert(x);", {1}},
      {"nothing between assert and ;", "assert;", {}},
      {"no semicolon before the end", "assert a; assert b", {1}},
      {"two assert tokens in one statement", "assert a assert b;", {1}},
      {"a character literal is skipped", "assertEquals(';', c);", {1}},
      {"a lambda body ends the statement early", "assertThrows(E.class, () -> { run(); });\nassertEquals(1, a);", {1, 1}},
      {"lone carriage returns are tokens", "assert a;\rassert b;\r", {1, 1}},
      {"a string between ends the block", "assert a;\n\"text\";\nassert b;", {1, 1}},
      {"a commented assertion is nothing", "// assertEquals(1, a);\nint x;", {}},
      // One block of three statements; its strings are then cut at every ";", those in strings too.
      {"semicolons in strings end no statement",
       "assertEquals(\"a;b\", x); assertEquals(\"\"\"\nassert;\n\"\"\", y); assertEquals(@\"v;\"\"w\", z);", {6}},
      {"empty body", "", {}},
      {"upper-case ASSERT is not the word", "ASSERT(x);", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sizes(groups_of(c.body)), c.blocks);
  }
}

TEST(JavaConsecutiveAssertions, BlockStringsLoseWhitespaceAndSemicolons) {
  EXPECT_EQ(groups_of("assertEquals(1, list.size()); // first\n  assertTrue(list.isEmpty());"),
            (hl::AssertionGroups{{"assertEquals(1,list.size())", "assertTrue(list.isEmpty())"}}));
  // Spaces inside a string literal go too, so such assertions compare equal.
  EXPECT_EQ(groups_of("assertEquals(\"a b\", x);"), groups_of("assertEquals(\"a  b\" , x);"));
  // A one-character literal leaves no trace; an escaped one is read character by character.
  EXPECT_EQ(groups_of("assertEquals('a', c);"), (hl::AssertionGroups{{"assertEquals(,c)"}}));
  EXPECT_EQ(groups_of("assertEquals('\\n', c);"), (hl::AssertionGroups{{"assertEquals('\\n',c)"}}));
  // Characters on both sides of a skipped literal or a blank keep their order, the gap closed.
  EXPECT_EQ(groups_of("assertEquals(ab'c'de, f g);"), (hl::AssertionGroups{{"assertEquals(abde,fg)"}}));
  // A ";" inside a string literal splits the statement's string.
  EXPECT_EQ(groups_of("assertEquals(\"a;b\", x);"), (hl::AssertionGroups{{"assertEquals(\"a", "b\",x)"}}));
}

TEST(AssertionParsers, TheJavaRowAndTheExtensionRule) {
  EXPECT_TRUE(hl::supports_assertions("src/test/FooTest.JAVA"));
  EXPECT_FALSE(hl::supports_assertions("src/test/foo_test.py"));
  EXPECT_FALSE(hl::supports_assertions("lib.old/README"));
  EXPECT_EQ(hl::find_assertion_parser(".kt"), nullptr);
}

TEST(AssertionParsers, GroupFormHelpers) {
  EXPECT_EQ(hl::split_dropping_trailing_empty("a;;b;;", ';'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(hl::split_dropping_trailing_empty("ab", ';'), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(hl::split_dropping_trailing_empty("", ';'), (std::vector<std::string>{""}));
  EXPECT_EQ(hl::without_whitespace(" a\t\n\v\f\rb "), "ab");
  // Line form: a blank line between two assertions is an empty string; CR and spaces stay.
  EXPECT_EQ(hl::line_form_group("assert a == \"x y\"\r\n\r\nassert b\r\n"),
            (std::vector<std::string>{"assert a == \"x y\"\r", "\r", "assert b\r"}));
  EXPECT_EQ(hl::statement_form_group({"expect(a) ;", "assert b;c;"}), (std::vector<std::string>{"expect(a);", "assertb;c;"}));
  EXPECT_EQ(hl::statement_form_group({"expect(a) ;", "assert b;c;"}, true),
            (std::vector<std::string>{"expect(a)", "assertb", "c"}));
}

TEST(JavaConsecutiveAssertions, TheTokenPassObservesCancellation) {
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  // The parse lock is free, so the pass itself notices.
  EXPECT_THROW(hl::java_assertion_groups("assert x;"), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
  EXPECT_EQ(hl::java_assertion_groups("assert x;").size(), 1u);
}

// A body without the word holds no group, and interruption and runaway nesting still end it.
TEST(JavaConsecutiveAssertions, ABodyWithoutTheWordAnswersAsALexedOne) {
  EXPECT_TRUE(hl::java_assertion_groups("x = f(a, b);\n").empty());
  EXPECT_THROW(hl::java_assertion_groups(std::string(5000, '(')), hl::NestingTooDeep);
  EXPECT_THROW(hl::java_assertion_groups("assert x;\n" + std::string(5000, '{')), hl::NestingTooDeep);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(hl::java_assertion_groups("x = 1;"), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
}

}  // namespace
