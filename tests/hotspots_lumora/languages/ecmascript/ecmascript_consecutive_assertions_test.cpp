// The JavaScript/TypeScript consecutive-assertion grammar and its listener: which statements
// form a run, and the strings each run becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

// Looks the parser up by extension as callers would, so the tests below cover the ".ts" lookup as
// well as the grammar. Each inner list of the result is one run, and its strings are that run's
// statements.
hl::AssertionGroups groups_of(const std::string& body) {
  const hl::AssertionParser* parser = hl::find_assertion_parser(".ts");
  EXPECT_NE(parser, nullptr);
  return parser->parse("a.test.ts", body);
}

// Keeps only the length of each run, in order: runs of three statements and of one give {3, 1},
// and a body without assertions gives an empty list.
std::vector<std::size_t> sizes(const hl::AssertionGroups& groups) {
  std::vector<std::size_t> out;
  for (const auto& g : groups) out.push_back(g.size());
  return out;
}

TEST(EcmaScriptConsecutiveAssertions, StatementsBecomeStringsWithoutBlanks) {
  // The ';' that ends a statement is left out of its string, and a line break between statements
  // does not end the run.
  EXPECT_EQ(groups_of("assert(a);\nassert.ok(b);\nexpect(c).to.be.true;"),
            (hl::AssertionGroups{{"assert(a)", "assert.ok(b)", "expect(c).to.be.true"}}));
  // One statement over four lines.
  EXPECT_EQ(groups_of("assert.equal(\n  a,\n  b\n);"), (hl::AssertionGroups{{"assert.equal(a,b)"}}));
  // A ';' inside a string splits its statement; blanks in strings go too.
  EXPECT_EQ(groups_of("assert.equal(s, 'a; b');"), (hl::AssertionGroups{{"assert.equal(s,'a", "b')"}}));
}

TEST(EcmaScriptConsecutiveAssertions, WhichStatementsFormARun) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::size_t> runs;
  };
  // In "the example", foo() ends the first run after three statements, so expect(y) starts a
  // second: {3, 1}. A one-line block comment splits a run because the lexer reads it as a regular
  // expression, which matches the same length and wins.
  const std::vector<Case> cases = {
      {"none", "const x = f();", {}},
      {"the example", "const x = f(); assert(x); assert.equal(x, 1); expect(x).to.be.ok; foo(); expect(y).to.exist;",
       {3, 1}},
      {"a statement without its ';'", "assert(a); assert.ok(b) expect(c).to.be.true;", {3}},
      {"a second ';' separates", "assert(a);; assert(b);", {1, 1}},
      {"line comments separate nothing", "assert(a); // note\nassert(b);", {2}},
      {"a one-line block comment is a token", "assert(a); /* note */ assert(b);", {1, 1}},
      {"a group holds one element", "assert(a); assert.equal(f(x, y), 1); assert(b);", {1, 1}},
      {"empty assert arguments", "assert();", {1}},
      {"empty expect arguments", "expect().to.be.ok;", {}},
      {"a call after expect's arguments", "expect(x).toBe(1);", {}},
      {"test chains", "test.strictEqual(a, b); test.assert(x);", {2}},
      {"a require of assert", "const assert = require('assert');", {}},
      {"should chains", "x.should.equal(1);", {}},
      {"the inner assert of a failed call", "assert.equal(f(x, y), assert(b));", {1}},
  };
  // A mismatch does not stop the loop, so the label tells which body failed.
  for (const auto& c : cases) EXPECT_EQ(sizes(groups_of(c.body)), c.runs) << c.what;
}

TEST(EcmaScriptConsecutiveAssertions, AllSevenExtensions) {
  // Checks the lookup alone; nothing is parsed here.
  for (const char* ext : {".js", ".sj", ".ts", ".jsx", ".mjs", ".tsx", ".vue"}) {
    EXPECT_NE(hl::find_assertion_parser(ext), nullptr) << ext;
  }
}

}  // namespace
