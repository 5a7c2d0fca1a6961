// The BrightScript nesting scan and function scan with their block choices predicted from
// tables of the whole text: the same trees as the generated parser's two-stage parse, on
// balanced and unbalanced texts, without the full-context stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/lexed_tokens.hpp"
#include "support/nesting_results.hpp"
#include "support/predicted_trees.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

enum class Start { kNesting, kScan };

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text, Start start = Start::kNesting) {
  if (start == Start::kNesting) {
    return vx_test::two_stage_tree<gen::BrightScriptLexer, Parser>(
        text, [](auto& p) { return p.nested_complexity(); }, {"nested_complexity_expression", "anything"});
  }
  return vx_test::two_stage_tree<gen::BrightScriptLexer, Parser>(
      text, [](auto& p) { return p.translationunit(); }, {"expression", "anything"});
}

// The same tree as the generated parser's; `fast` also asks that no full-context stage was
// needed for it.
void expect_grammars_tree(const std::string& text, Start start = Start::kNesting, bool fast = true) {
  const vx_test::TwoStageTree predicted = tree_of<hl::BrightScriptBlockParser>(text, start);
  EXPECT_EQ(predicted.tree, tree_of<gen::BrightScriptParser>(text, start).tree) << text;
  if (fast) {
    EXPECT_FALSE(predicted.full_pass) << text;
  }
}

TEST(BrightScriptNestingPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "x = 1\n",
      "if a then\n  for i = 0 to n\n    x = i\n  end for\nend if\n",
      // A block IF holding a one-line if without its '?': the inner IF stays plain.
      "if a then\n  if b then y = 1\nend if\n",
      "if a then\n  if b then y = 1\nend if\nif c then\n  z = 2\nend if\n",
      // Closers missing (while typing), at the end or in the middle.
      "sub f()\n  for i = 0 to n\n    if a then\n      x = i\n  end for\n",
      "for a\n  while b\n    x()\n  end while\n  if c then\n    y()\n",
      "while a\n  for b\n    x()\nend while\nfor c\n  y()\nend for\n",
      // Crossing closers, surplus closers, empty bodies and closers split over lines.
      "for a\n  while b\nend for\nend while\n",
      "end if\nend for\nx\nend while\n",
      "for end for\nend for\n",
      "while\nend while\n",
      "for x\nend\nfor\n",
      // One-line ifs: up to the '?' of the THEN part; ':' and END stop them.
      "if a then x = b ? c : d\n",
      "if a then b : c ? end if\n",
      "if a then ? end if\n",
      "if then x ?\n",
      "if a then if b then c ? d ? end if\n",
      "if a then x else y ?\nend if\n",
      // Associative arrays and statement separators.
      "cfg = {\n  name: \"x\",\n  size: {w: 1, h: 2}\n}\nif ready then\n  m.s = { c: 1 }\nend if\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
  // Without the tables these need the full-context stage.
  EXPECT_TRUE(tree_of<gen::BrightScriptParser>(texts[3]).full_pass);
  EXPECT_TRUE(tree_of<gen::BrightScriptParser>(texts[4]).full_pass);
}

// Token soups of the words that decide nesting.
TEST(BrightScriptNestingPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"for", "while", "if", "then", "else", "elseif", "end", "end",
                                          "x",   "x",     "?",  ":",    "\n",   "end for", "end if"};
  for (const auto& text : vx_test::token_soups(words, 400)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(BrightScriptScanPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "namespace a\nfunction f()\n  x = 1\nend function\nend namespace\n",
      // Namespaces one after another: the first one's body runs to the last closer.
      "namespace a.b\nfunction f(x as dynamic) as dynamic\n  return x\nend function\nend namespace\n"
      "namespace a.c\nsub g()\n  y()\nend sub\nend namespace\n",
      "namespace a\n  namespace b\n    sub s()\n      x()\n    end sub\n  end namespace\nend namespace\n",
      "class Player\n  function play()\n    m.state = 1\n  end function\nend class\n",
      // Closers missing (while typing), or one more than the openers.
      "namespace a\nclass B\n  sub s()\n    x()\n  end sub\nend namespace\n",
      "class A\n  function f()\n    x = 1\n\nnamespace n\nsub g()\nend sub\nend namespace\n",
      "sub a()\n  x = 1\nsub b()\n  y = 2\nend sub\nend class\n",
      "function f()\n  if a then\n    x = 1\n\nfunction g()\n  return 2\nend function\n",
      "end namespace\nclass\nend class\nnamespace end namespace\n",
      "onClick = function(e)\n  m.count = m.count + 1\nend function\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text, Start::kScan);
  EXPECT_TRUE(tree_of<gen::BrightScriptParser>(texts[1], Start::kScan).full_pass);
}

// Methods whose end the tables find (anonymous functions and subs nested, defaults, return
// and parameter types) and the forms they leave to the engine (empty bodies, a closer read on
// as an opener, array types and defaults, functions inside subs), at the top and in classes.
TEST(BrightScriptScanPrediction, GivesTheGrammarsMethods) {
  const std::vector<std::string> methods = {
      "function f(a, b = 1, c = -2.5 as float, d as object) as dynamic\n  return a\nend function\n",
      "function f()\n  cb = function(x)\n    inner = function()\n      return 1\n    end function\n"
      "  end function\n  m.top.observeField(\"x\", \"y\")\nend function\n",
      "sub s(a = \"x\")\n  g = sub(e)\n    print e\n  end sub\nend sub\n",
      // A return type and no body: the type's tokens are the body.
      "function f() as void\nend function\n",
      "function f()\nend function\n",
      "sub s()\nend sub\n",
      "function f()\n  g = function()\n  end function\nend function\n",
      // END and an anonymous method's opener: the closer may be read on past.
      "function f()\n  x = 1\nend function(a)\n  y\nend function\n",
      "function f(a = {x: 1, y: 2}, b = [1, 2]) as object\n  return a\nend function\n",
      "function f(a as string[], cb as function) as function\n  return cb\nend function\n",
      "function f(a = , b)\n  x\nend function\n",
      "function f(a = CreateObject(\"roArray\", 1))\n  x\nend function\n",
      "sub s()\n  f = function()\n    return 1\n  end function\nend sub\n",
      "sub s()\n  x = function\nend sub\n",
      "function f()\n  s = sub()\n  end sub\nend function\n",
      "function f()\n  x = function\nend function\n",
      "function f(\n  x\nend function\n",
      "function top()\n  x\nend function\n",
      "function f()\n  if a then\n    x = 1\n",
  };
  for (const auto& method : methods) {
    expect_grammars_tree(method, Start::kScan, false);
    expect_grammars_tree("class A\n" + method + "function g()\n  y\nend function\nend class\n", Start::kScan, false);
    expect_grammars_tree("namespace n\nclass A\n" + method + "end class\nend namespace\n", Start::kScan, false);
    // A class left open: the method's end does not complete the parse.
    expect_grammars_tree("class A\n" + method, Start::kScan, false);
  }
}

// Token soups of the words that decide where a method ends.
TEST(BrightScriptScanPrediction, GivesTheGrammarsMethodsOnTokenSoups) {
  const std::vector<std::string> words = {
      "function f(", "function(", "sub s(",       "sub(",      "(",     ")",  ")",   "a",    "a",    "=",
      ",",           "as",        "as integer",   "as function", "{",   "}",  "[",   "]",    "end",  "x",
      "m.",          "\n",       "end function", "end function", "end sub", "end sub", "class C", "end class"};
  for (const auto& text : vx_test::token_soups(words, 600)) {
    expect_grammars_tree(text, Start::kScan, false);
    // The soup as a method's body.
    expect_grammars_tree("class C\nfunction f(a)\n" + text + "\nend function\nend class\n", Start::kScan, false);
    expect_grammars_tree("sub s()\n" + text + "\nend sub\n", Start::kScan, false);
    if (::testing::Test::HasFailure()) break;
  }
}

// Token soups of the words that decide declarations and blocks. Some of them still need the
// full-context stage for a choice between a declaration and plain tokens, which reads no
// further than the declaration.
TEST(BrightScriptScanPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"class", "namespace", "end", "end", "x", "x", "f", "(", ")",
                                          "=",     "function",  "sub", "m.",  "as", "\n", "end class",
                                          "end namespace", "end function", "end sub", "function f()", "sub s()"};
  for (const auto& text : vx_test::token_soups(words, 400)) {
    expect_grammars_tree(text, Start::kScan, false);
    if (::testing::Test::HasFailure()) break;
  }
}

bool brightscript_file(const std::filesystem::path& path) {
  return path.extension() == ".brs" || path.extension() == ".bs";
}

// Whole files, with bodies of every kind of statement, member accesses and anonymous functions
// (whose tokens the grammar's next-token table settles in the fast stage): the fixtures, and
// the files below VX_BRIGHTSCRIPT_CORPUS where it names a folder.
TEST(BrightScriptScanPrediction, GivesTheGrammarsTreesOnFiles) {
  const auto files = vx_test::fixtures_and_corpus(brightscript_file, "VX_BRIGHTSCRIPT_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    expect_grammars_tree(text.str(), Start::kScan, false);
    expect_grammars_tree(text.str(), Start::kNesting, false);
    if (::testing::Test::HasFailure()) break;
  }
}

// What the nesting measure makes of unbalanced text: the constructs the rest of the text can
// still close, as the grammar reads them.
TEST(BrightScriptNestingPrediction, UnbalancedNesting) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
  };
  const std::vector<Case> cases = {
      // The inner FOR has lost its closer: the outer one takes it, the IF stays a block.
      {"if a then\n  for i = 0 to n\n    for j = 0 to m\n      x = i\n  end for\nend if\n", {{6, 1}, {4, 2}}},
      // An IF without its END IF before a balanced loop: the loop alone nests.
      {"if a then\n  x = 1\nfor i = 0 to n\n  y = i\nend for\n", {{3, 1}}},
      // The block IF is open at the end: nothing it holds can count on a later closer.
      {"for i = 0 to n\n  x = i\nend for\nif a then\n  while b\n    y()\n  end while\n", {{3, 1}, {3, 1}}},
      // The same text balanced again.
      {"for i = 0 to n\n  x = i\nend for\nif a then\n  while b\n    y()\n  end while\nend if\n",
       {{3, 1}, {5, 1}, {3, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vx_test::nesting_of(".brs", c.text).nesting_shape, c.shape);
    expect_grammars_tree(c.text);
  }
}

}  // namespace
