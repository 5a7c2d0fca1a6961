// The C and C++ consecutive-assertion grammar and its listener: which statements form a run,
// and the strings each run becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

hl::AssertionGroups groups_of(const std::string& body) {
  const hl::AssertionParser* parser = hl::find_assertion_parser(".cpp");
  EXPECT_NE(parser, nullptr);
  return parser->parse("a_test.cpp", body);
}

struct Case {
  const char* body;
  hl::AssertionGroups groups;
};

class CppConsecutiveAssertions : public ::testing::TestWithParam<Case> {};

TEST_P(CppConsecutiveAssertions, Runs) { EXPECT_EQ(groups_of(GetParam().body), GetParam().groups) << GetParam().body; }

INSTANTIATE_TEST_SUITE_P(
    Bodies, CppConsecutiveAssertions,
    ::testing::Values(
        // blanks, line breaks and comments do not part two statements; any token does
        Case{"EXPECT_EQ(a, 1);\n\n// note\nASSERT_TRUE(b); /* c */ EXPECT_NE(x, y);",
             {{"EXPECT_EQ(a,1)", "ASSERT_TRUE(b)", "EXPECT_NE(x,y)"}}},
        Case{"ASSERT_EQ(a, 1);\nint x = 2;\nASSERT_EQ(x, 2);", {{"ASSERT_EQ(a,1)"}, {"ASSERT_EQ(x,2)"}}},
        Case{"EXPECT_TRUE(a);\rEXPECT_TRUE(b);\r\nEXPECT_TRUE(c);", {{"EXPECT_TRUE(a)"}, {"EXPECT_TRUE(b)", "EXPECT_TRUE(c)"}}},
        Case{"EXPECT_CALL(m, f()).Times(1);\nx = ASSERT_OK;", {{"EXPECT_CALL(m,f()).Times(1)"}, {"ASSERT_OK"}}},
        // Catch2 names need their parenthesis
        Case{"CHECK(x);\nREQUIRE /* y */ (y == 2);", {{"CHECK(x)", "REQUIRE(y==2)"}}}, Case{"CHECK x;", {}},
        Case{"CHECK_FALSE(x);", {{"CHECK_FALSE(x)"}}}, Case{"CHECKPOINT(x);", {}},
        // plain ASSERT and the Microsoft names (a qualification in front is other tokens)
        Case{"ASSERT(p != nullptr);", {{"ASSERT(p!=nullptr)"}}}, Case{"ASSERT;", {}}, Case{"CHECK(;", {}},
        Case{"Assert::AreEqual(1, x);\nMicrosoft::VisualStudio::CppUnitTestFramework::Assert::IsTrue(b);",
             {{"Assert::AreEqual(1,x)"}, {"Assert::IsTrue(b)"}}},
        Case{"Assert :: AreEqual(1, x);", {}}, Case{"assert(x);", {}},
        // a start name inside a longer word still starts a statement; a body without any is
        // answered without lexing, the same
        Case{"MY_EXPECT_TRUE(a);", {{"EXPECT_TRUE(a)"}}}, Case{"if (x) {\n  f(g(y));\n}\nreturn check(z);", {}},
        // semicolons in strings and character literals end no statement (the group's text is
        // still cut at every ';')
        Case{"EXPECT_EQ(s, \"a;b\") << x;", {{"EXPECT_EQ(s,\"a", "b\")<<x"}}}, Case{"EXPECT_EQ(c, ';');", {{"EXPECT_EQ(c,)"}}},
        // a start without a ';' after it forms nothing; the runs before it stay
        Case{"EXPECT_TRUE(a);\nEXPECT_TRUE(b)", {{"EXPECT_TRUE(a)"}}}, Case{"", {}}));

TEST(CppConsecutiveAssertions, AllNineExtensions) {
  for (const char* ext : {".c", ".h", ".cc", ".cpp", ".hh", ".ipp", ".cxx", ".hxx", ".hpp"}) {
    EXPECT_NE(hl::find_assertion_parser(ext), nullptr) << ext;
  }
}

}  // namespace
