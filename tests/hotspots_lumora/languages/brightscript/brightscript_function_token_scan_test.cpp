// The one-pass BrightScript function scan against the scan's own parse: the same functions
// (names, lines, columns, bodies, arguments handed on) and the same kept cohesion reading on
// hand-made texts, token soups of the words that decide declarations, texts stitched from
// fragments, the fixtures and the files below VX_BRIGHTSCRIPT_CORPUS; the parse's answer
// through the registered parser wherever the pass declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/brightscript/brightscript_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"
#include "support/lexed_tokens.hpp"
#include "support/predicted_trees.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace rc = hotspots_lumora::recommendations::cohesion;

namespace {

using Kept = hl::KeptCohesion<hl::cohesion::BrightScriptCohesionPropertiesListener>;

std::string arguments_text(const hl::ParsedFunction& f) {
  if (f.scanned_arguments == nullptr) return "(not handed on)";
  std::string out;
  for (const auto& a : *f.scanned_arguments) out += a.typeName() + ",";
  return out;
}

// Everything a scan's function carries, the parts outside its equality included.
std::string described(const hl::ParsedFunctions& functions) {
  std::string out;
  for (const auto& f : functions) {
    out += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " cols " +
           std::to_string(f.start_column.value_or(-1)) + "-" + std::to_string(f.end_column.value_or(-1)) + " [" +
           f.body + "] args " + arguments_text(f) + "\n";
  }
  return out;
}

std::string described(const std::optional<rc::CohesionProperties>& p) {
  if (!p) return "(no reading kept)";
  std::string out = "fields";
  for (const auto& field : p->fields) out += " " + field;
  return out + "\n" + described(p->functions);
}

// Whether the pass read `text` (it declined otherwise); where it did, every part of its
// reading must be the parse's.
bool expect_pass_agrees(const std::string& text) {
  static const hl::ParseFunctionPtr grammar = hl::brightscript_grammar_scan();
  SCOPED_TRACE(text);
  hl::ParsedFunctions parsed;
  try {
    parsed = grammar->parse("x.brs", text, nullptr);
  } catch (const hl::NestingTooDeep&) {
    EXPECT_THROW(hl::scan_brightscript_functions(text), hl::NestingTooDeep);
    return false;
  }
  const std::optional<rc::CohesionProperties> parsed_cohesion = Kept::take(text);
  const std::optional<hl::BrightScriptScanReading> scanned = hl::scan_brightscript_functions(text);
  if (!scanned) return false;
  EXPECT_EQ(described(scanned->functions), described(parsed));
  EXPECT_EQ(described(scanned->cohesion), described(parsed_cohesion));
  return true;
}

class BrightScriptFunctionPassAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(BrightScriptFunctionPassAgrees, WithTheScansParse) {
  EXPECT_TRUE(expect_pass_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, BrightScriptFunctionPassAgrees,
    ::testing::Values(
        "", "x = 1\n", "function add(a, b) as Integer\n  return a + b\nend function\n",
        "sub init()\n  m.count = 0\n  m.top.x = m.y\nend sub\n",
        "onClick = function(event)\n  print event\nend function\n",
        "handler = function(evt as object) as void\n  print evt\nend function\n",
        "m.handler = function(evt as object) as void\n  m.x = evt\nend function\n",
        "Function goHome()\n  x = 1\nEND FUNCTION\nSUB RunIt()\n  y = 2\nEnd Sub\n",
        // classes and namespaces, one after another and nested, members with modifiers
        "class Player\n  private function play(a as string)\n    m.x = 1\n  end function\nend class\n",
        "namespace ui.list\n  sub render()\n    x = 1\n  end sub\nend namespace\n",
        "class A\n  function f()\n    x = 1\n  end function\nend class\nclass B\n  override sub s()\n    y = 2\n"
        "  end sub\nend class\n",
        "namespace app\n  class Store\n    function load(key as string) as object\n      return m.cache[key]\n"
        "    end function\n  end class\nend namespace\nnamespace b\n  function g()\n    m.z = 1\n  end function\n"
        "end namespace\n",
        // anonymous methods in bodies: their parameters follow the method's own
        "function f(a as rooibos.Test, b = -1, c = \"x\" as object, d as function)\n"
        "  return function(x as integer, y)\n    m.w = x\n  end function\nend function\n",
        "sub notify(event as object)\n  delay(sub(e as object)\n    print e\n  end sub, event)\nend sub\n",
        "function g()\n  onFinally(d, sub(context)\n    m.done(context)\n  end sub, {a: 1})\nend function\n",
        // return types: the longest dotted one that leaves the body a token, else the body
        "function f() as integer\nend function\n", "function f() as a.b\nend function\n",
        "function f() as a.b.c\n  x = 1\nend function\n", "function f() as 5\n  x\nend function\n",
        // a method sharing its lines with other tokens hands no arguments on
        "x = 1 : function f(a)\n  y\nend function\n", "function f(a)\n  y\nend function : z = 2\n",
        "  function f(a)\n  y\nend function ' tail\n",
        // words that open nothing here, and strings and comments that hold them
        "function()\nend function\nsub\nx = function\n", "end function\nend sub\nclass\nend class\n",
        "function f()\n  s = \"end function\" ' end function\n  rem end function\nend function\n",
        "function f()\n  s = `a\nb`\n  u = \"\xc3\xa9\"\nend function\n",
        "class\n  function f()\n    x\n  end function\n", "namespace n\n  x = 1\n",
        // methods no reading can close are plain tokens: an empty body, a body that never ends,
        // an opener in a body without its parameter list; the methods after them still count
        "function f()\n  ' only a comment\nend function\nfunction g()\n  x\nend function\n",
        "x = function(a)\n  y\nsub s()\n  z\nend sub\n", "function f()\n  y = function\nend function\n",
        "sub s()\n  x = sub\nend sub\nsub t(a = 1)\n  m.k = a\nend sub\n",
        // defaults of empty brackets end where every reading of them does
        "function f(a = {} as object, b = [], c = {})\n  return function(d = [] as object)\n    x\n"
        "  end function\nend function\n"));

// Forms the tables do not follow are the parse's.
TEST(BrightScriptFunctionPass, DeclinesWhereTheParseWouldAskItsEngine) {
  std::string deep;
  for (int i = 0; i < 450; ++i) deep += "class c" + std::to_string(i) + "\n";
  for (int i = 0; i < 450; ++i) deep += "end class\n";
  for (const std::string& text : {
           // a function in a sub's body may be a plain token or an anonymous function
           std::string("sub s()\n  m.cb = function(x)\n    return x\n  end function\nend sub\n"),
           // array types, defaults holding brackets, a callback return type
           std::string("function f() as object[]\n  x\nend function\n"),
           std::string("function f(a = [1, 2])\n  x\nend function\n"),
           std::string("function f() as function\n  x\nend function\n"),
           // brackets that do not pair, and nesting past the depth the parse gives up at
           std::string("function f()\n  x = g(\nend function\n"), deep}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(hl::scan_brightscript_functions(text).has_value());
    // The registered parser answers there as the parse does.
    EXPECT_EQ(hl::parse_function_statistics("x.brs", text), hl::brightscript_grammar_scan()->parse("x.brs", text, nullptr));
    Kept::take(text);
  }
}

TEST(BrightScriptFunctionPass, RefusesRunawayNestingAsTheParseDoes) {
  std::string brackets(1200, '(');
  brackets += std::string(1200, ')');
  EXPECT_THROW(hl::scan_brightscript_functions(brackets), hl::NestingTooDeep);
  EXPECT_THROW(hl::brightscript_grammar_scan()->parse("x.brs", brackets, nullptr), hl::NestingTooDeep);
}

TEST(BrightScriptFunctionPass, AgreesWithTheParseOnTokenSoups) {
  const std::vector<std::string> words = {"function f()", "sub s(a)",   "x = function(b as c.d)", "end function",
                                          "end sub",      "class k",    "end class",             "namespace n",
                                          "end namespace", "as integer", "m.x",                  "m.top",
                                          "\n",           "\n",         "x",                     "sub(e)",
                                          "function(y = 1)", ":",       "g(1)",                   "private"};
  int read = 0;
  for (const auto& text : vx_test::token_soups(words, 3000)) {
    if (expect_pass_agrees(text)) ++read;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(read, 1000) << "the soups are the parse's, not the pass's";
}

TEST(BrightScriptFunctionPass, AgreesWithTheParseOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ",          "\n",        "\n",          "function ", "sub ",     "f",           "(",          ")",
      "(a, b)",     "(a as object)", " as ",   "integer",   "a.b",      "end function\n", "end sub\n", "m.",
      "top",        "x",         " = ",         "class ",    "end class\n", "namespace ", "end namespace\n",
      "\"s\"",      "' c\n",     "rem c\n",     ":",         "private ", "{a: 1}",      "[1]",        "end",
  };
  int read = 0;
  for (const auto& text : vx_test::stitched_texts(fragments, 3000, 20261229)) {
    if (expect_pass_agrees(text)) ++read;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(read, 1000) << "the texts are the parse's, not the pass's";
}

// Whole files of real code, through the registered parser too.
TEST(BrightScriptFunctionPass, AgreesWithTheParseOnFiles) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& p) { return p.extension() == ".brs" || p.extension() == ".bs"; },
      "VX_BRIGHTSCRIPT_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const std::string text = vx_test::read_file(file);
    EXPECT_TRUE(expect_pass_agrees(text));
    EXPECT_EQ(hl::parse_function_statistics(file.string(), text),
              hl::brightscript_grammar_scan()->parse(file.string(), text, nullptr));
    Kept::take(text);
  }
}

}  // namespace
