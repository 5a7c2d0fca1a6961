// The BrightScript measures over the one grammar: the decisions of each construct, the nesting
// blocks, the parameter types and the functions and fields of a file for its cohesion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_measure_counters.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/decision_count_cases.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"
#include "support/parsed_function.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace fa = hotspots_lumora::recommendations::function_arguments;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".brs");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.brs", text);
}

TEST(BrightScriptComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      // A loop counts once: the FOR of its closer is part of the closer.
      {"for i = 0 to 10\n  x = i\nend for\n", 1},
      {"For Each item In items\n  print item\nEnd For\n", 1},
      // endif is a name, so its if counts and nothing closes.
      {"if a then\n  x = 1\nendif\n", 1},
      // if, and, or, the if of else if, elseif; end if counts nothing.
      {"if a and b or c then\n  x()\nelse if d then\n  y()\nelseif e then\n  z()\nend if\n", 5},
      {"while x\n  goto done\nend while\ntry\n  y()\ncatch e\nend try\n", 3},
      // The ternary '?' counts, '??' does not, and a?b is one name; a '?' that begins a
      // statement prints, and the loop word of exit for and continue while opens no loop.
      {"x = a ? b : c", 1},
      {"? \"x\"\nif a then ? b else ? c\nx = 1 : ? x\n", 1},
      {"for each x in xs\n  if x then exit for\n  continue for\nend for\nwhile a\n  exit while\nend while\n", 3},
      {"x = a ?? b", 0},
      {"x = a?b", 0},
      // A closer may span a line end; end function and end sub are no closers of decisions.
      {"end\nfor", 0},
      {"end function\nend sub\n", 0},
      {"' if a and b\ns = \"if a or b\"\nrem while x\n", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_FALSE(hr::has_complexity_in_global_scope(".brs"));
  EXPECT_EQ(hr::function_level("a.bs", "function f(a)\n  if a then\n    x = 1\n  end if\nend function\n"), "2");
}

// A text without decisions answers as the parse does: runaway nesting refused, interruption
// observed and cleared. The count against the grammar's parse is held by the fast-path register.
TEST(BrightScriptComplexity, APlainTextAnswersAsTheParseDoes) {
  vx_test::expect_plain_text_answers_as_lexed("a.brs", "x = 1", {"x = " + std::string(5000, '(')}, "x = 1");
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".brs", text); }

// A one-line if (a THEN with a statement after it on its line) is a level of its own line; a
// ':' (statement separator, associative-array key) and a '?' (print, ternary) open nothing.
TEST(BrightScriptNesting, Blocks) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
  };
  const std::vector<Case> cases = {
      {"x = 1\n", {}},
      {"if a then\n  for i = 0 to n\n    x = i\n  end for\nend if\n", {{5, 1}, {3, 2}}},
      {"for a\n  for b\n    x()\n  end for\nend for\n", {{5, 1}, {3, 2}}},
      // Closers of different kinds that cross: the inner opener stays plain.
      {"for a\n  while b\nend for\nend while\n", {{3, 1}}},
      // Openers without closers, empty bodies and one-word closers are plain tokens.
      {"for i = 0 to n\n  x()\n", {}},
      {"while\nend while\n", {}},
      {"if a then\n  x = 1\nendif\n", {}},
      {"For Each x In xs\n  y()\nEnd For\n", {{3, 1}}},
      {"if a then x = b ? c : d\n", {{1, 1}}},
      {"if a then b : c ? end if\n", {{1, 1}}},
      // An associative array adds no nesting, in a block or outside one.
      {"cfg = {\n  name: \"x\",\n  size: {w: 1, h: 2}\n}\n", {}},
      {"if ready then\n  m.style = { color: \"red\", size: 2 }\nend if\n", {{3, 1}}},
      {"x = 1 : y = 2\n", {}},
      // exit for leaves its loop and opens none: the next loop keeps its closer.
      {"for a\n  if x then exit for\n  y()\nend for\nfor b\n  z()\nend for\n", {{4, 1}, {1, 2}, {3, 1}}},
      {"while a\n  continue while\nend while\nwhile b\n  x()\nend while\n", {{3, 1}, {3, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    // The grammar marks no operators of conditions: never a complex conditional.
    EXPECT_TRUE(r.complex_conditionals.empty());
  }
  EXPECT_EQ(nesting("if a and b or c then\n  for i = 0 to n\n    x = i\n  end for\nend if\n").nested_complexity, "2");
}

// Each short form measures as its long form: a loop closed by `next` (or `next i`) as one
// closed by `end for`, `else if` as `elseif`, a block if printing with '?' as one printing with
// `print`: the same blocks and decisions. A one-line if is as deep as the block if it abbreviates (its
// lines are its own line).
TEST(BrightScriptNesting, ShortFormsMeasureAsTheirLongForms) {
  const std::string three_ifs = "  if a then\n    if b then\n      if c then\n        x = 1\n      end if\n    end if\n  end if\n";
  const std::vector<std::pair<std::string, std::string>> same_blocks = {
      {"for i = 0 to 10\n" + three_ifs + "next\n", "for i = 0 to 10\n" + three_ifs + "end for\n"},
      {"for i = 0 to 10\n" + three_ifs + "Next i\n", "for i = 0 to 10\n" + three_ifs + "end for\n"},
      {"for each x in xs\n" + three_ifs + "next\nfor each y in ys\n  z()\nend for\n",
       "for each x in xs\n" + three_ifs + "end for\nfor each y in ys\n  z()\nend for\n"},
      {"for i = 0 to 3 : for j = 0 to 3 : x(i, j) : next j : next i\n",
       "for i = 0 to 3 : for j = 0 to 3 : x(i, j) : end for : end for\n"},
      {"if a then\n  x()\nelse if b then\n  if c then\n    y()\n  end if\nend if\nif d then\n  z()\nend if\n",
       "if a then\n  x()\nelseif b then\n  if c then\n    y()\n  end if\nend if\nif d then\n  z()\nend if\n"},
      // A THEN followed by a comment only ends a block if's condition.
      {"if a then ' note\n  x()\nend if\n", "if a then\n  x()\nend if\n"},
      {"if a then rem note\n  x()\nend if\n", "if a then\n  x()\nend if\n"},
      {"if a then\n  x = 1\n  ? \"x\"\n  if e then\n    y = 1\n  end if\nend if\n",
       "if a then\n  x = 1\n  print \"x\"\n  if e then\n    y = 1\n  end if\nend if\n"},
  };
  for (const auto& [short_form, long_form] : same_blocks) {
    SCOPED_TRACE(short_form);
    EXPECT_EQ(nesting(short_form).nesting_shape, nesting(long_form).nesting_shape);
    EXPECT_EQ(decisions(short_form), decisions(long_form));
  }
  EXPECT_EQ(nesting("for i = 0 to 10\n" + three_ifs + "next\n").nested_complexity, "4");

  const std::vector<std::pair<std::string, std::string>> same_depths = {
      {"if a then\n  if b then return\n  if c then\n    x = 1\n  end if\nend if\nif d then\n  y = 1\nend if\n",
       "if a then\n  if b then\n    return\n  end if\n  if c then\n    x = 1\n  end if\nend if\nif d then\n  y = 1\nend if\n"},
      {"for each x in xs\n  if x then y = 1 else y = 2\n  if z then\n    w()\n  end if\nend for\nif q then\n  r()\nend if\n",
       "for each x in xs\n  if x then\n    y = 1\n  else\n    y = 2\n  end if\n  if z then\n    w()\n  end if\nend for\n"
       "if q then\n  r()\nend if\n"},
      {"if a then x() else if b then y()\nif c then\n  z()\nend if\n",
       "if a then\n  x()\nelse if b then\n  y()\nend if\nif c then\n  z()\nend if\n"},
  };
  for (const auto& [short_form, long_form] : same_depths) {
    SCOPED_TRACE(short_form);
    EXPECT_EQ(vx_test::depths(nesting(short_form)), vx_test::depths(nesting(long_form)));
    EXPECT_EQ(decisions(short_form), decisions(long_form));
  }
  EXPECT_EQ(nesting("if a then x = 1\n").nesting_shape, (std::vector<hc::ShapeEntry>{{1, 1}}));
}

// A `next` that is a name, a key, a member or a call closes nothing: the loop runs on to its
// `end for`, and a text without one has no loop.
TEST(BrightScriptNesting, NamesSpelledNextCloseNoLoop) {
  const std::vector<std::string> bodies = {
      "  x = node.next\n", "  m.next = 1\n", "  q.next()\n", "  a = {next: 1}\n", "  a = {\n    next: 1\n  }\n",
      "  next = 1\n", "  next(1)\n", "  next.x = 2\n", "  y = nextItem\n",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    const std::string text = "for i = 0 to n\n" + body + "  if a then\n    z()\n  end if\nend for\n";
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(nesting(text).nesting_shape, (std::vector<hc::ShapeEntry>{{lines, 1}, {3, 2}}));
    EXPECT_EQ(nesting("for i = 0 to n\n" + body).nesting_shape, std::vector<hc::ShapeEntry>{});
  }
}

const auto translationunit = [](gen::BrightScriptParser& p) { return p.translationunit(); };

// The generated dispatch walks every rule; the table walks by rule index. Both must agree:
// hiding enter_rule sends these through the generated walker.
struct DispatchedExtractor : hl::arguments::BrightScriptMethodArgumentsExtractor {
  void enter_rule() = delete;
};
struct DispatchedCohesion : hl::cohesion::BrightScriptCohesionPropertiesListener {
  void enter_rule() = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor> && !hl::RuleSwitchListener<DispatchedCohesion>);

template <class Extractor>
Names types_of(const std::string& text) {
  return vx_test::argument_types<gen::BrightScriptLexer, gen::BrightScriptParser, Extractor>(translationunit, "a.brs",
                                                                                              text);
}

TEST(BrightScriptArguments, TypeNames) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"function f(name as String, count = 1, flag)\n  return name\nend function\n", {"String", "dynamic", "dynamic"}},
      {"function f(opts = {a: 1, b: [2, 3]} as Object)\n  return opts\nend function\n", {"Object"}},
      // Anonymous functions of a function body follow its own parameters; in a sub body they
      // are plain tokens, while an anonymous sub there has parameters of its own.
      {"function f(a as Integer)\n  cb = function(x, y as Object)\n    return x\n  end function\nend function\n",
       {"Integer", "dynamic", "Object"}},
      {"sub s(a as Object)\n  m.cb = function(x)\n    return x\n  end function\nend sub\n", {"Object"}},
      {"sub s(a as Object)\n  delay(sub(e as Integer)\n    print e\n  end sub)\nend sub\n", {"Object", "Integer"}},
      {"function f()\n  return 1\nend function\n", {}},
      {"sub s(t as rooibos.Test, xs as Integer[], cb as Function, n = -1 as Integer)\n  x = 1\nend sub\n",
       {"rooibosTest", "Integer", "Function", "Integer"}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(types_of<hl::arguments::BrightScriptMethodArgumentsExtractor>(text), expected);
    EXPECT_EQ(types_of<DispatchedExtractor>(text), expected);
  }
}

TEST(BrightScriptArguments, PrimitiveAndStringTypesOfTheTableRow) {
  const auto stats = fa::function_level_parsing_using(
      "a.brs", "function f(a as Integer, b as String, c as Object, d as Boolean)\n  return a\nend function\n");
  EXPECT_EQ(stats.n_args, 4);
  EXPECT_EQ(stats.n_primitives, 2);
  EXPECT_EQ(stats.n_string_args, 1);
}

Names arguments_by_own_parse(const std::string& text) {
  return vx_test::argument_types<gen::BrightScriptLexer, hl::BrightScriptBlockParser,
                                 hl::arguments::BrightScriptMethodArgumentsExtractor>(translationunit, "a.brs", text);
}

// A function alone on its lines carries the arguments the scan read in its tree (those of the
// anonymous functions inside it too), the same a parse of its lines on their own gives, also
// after a member's access and override words; one that shares a line with other code (a
// comment, a word that is no modifier) carries none and is measured from its lines.
TEST(BrightScriptArguments, TheScanHandsOverTheArgumentsOfFunctionsOnTheirOwnLines) {
  const std::string text =
      "function f(a as Integer, b as String) as Integer\n"
      "  cb = function(x as Object)\n    return x\n  end function\n  return a\nend function\n"
      "sub g(c, d = 1 as Float)\n  m.x = c\nend sub\n"
      "cb = function(e as Boolean)\n  return e\nend function\n"
      "class K\n  sub new(p as Object)\n    m.p = p\n  end sub\n"
      "  private function run(t as Object, n = 2 as Integer)\n    return t\n  end function\n"
      "  Protected Override sub stop(why as String)\n    m.why = why\n  end sub\n"
      "  local function kept(u as Object)\n    return u\n  end function\nend class\n"
      "namespace N\n  function q(r as Dynamic)\n    return r\n  end function\nend namespace\n"
      "function k(z) ' a note\n  return z\nend function ' done\n";
  const auto fns = hl::parse_function_statistics("lib/a.brs", text);
  Names handed_on;
  for (const auto& fn : fns) {
    if (fn.scanned_arguments == nullptr) continue;
    handed_on.push_back(fn.name);
    Names scanned;
    for (const auto& d : *fn.scanned_arguments) scanned.push_back(d.typeName());
    EXPECT_EQ(scanned, arguments_by_own_parse(vx_test::lines_of(text, fn.start_line, fn.end_line))) << fn.name;
    EXPECT_FALSE(scanned.empty()) << fn.name;
  }
  EXPECT_EQ(handed_on, (Names{"f", "g", "cb", "new", "run", "stop", "q"}));
}

template <class Listener>
vx_test::CohesionResult cohesion_of(const std::string& text) {
  return vx_test::cohesion_result<gen::BrightScriptLexer, gen::BrightScriptParser, Listener>(translationunit, "a.brs",
                                                                                             text);
}

TEST(BrightScriptCohesion, FunctionsAndMemberAccesses) {
  const std::string text =
      "x = m.top\n"
      "function f()\n"
      "  m.count = m.count + 1\n"
      "  m.top.visible = true\n"
      "end function\n"
      "sub g()\n"
      "  M.Top.x = 1\n"
      "end sub\n"
      "cb = function()\n"
      "  m.z = 1\n"
      "end function\n";
  const Names fields = {"count", "count", "top", "Top", "z"};
  const Names functions = {"f 2-5 m.count=m.count+1m.top.visible=true", "g 6-8 M.Top.x=1", "cb 9-11 m.z=1"};
  for (const auto& r : {cohesion_of<hl::cohesion::BrightScriptCohesionPropertiesListener>(text),
                        cohesion_of<DispatchedCohesion>(text)}) {
    EXPECT_EQ(r.fields, fields);
    EXPECT_EQ(r.functions, functions);
  }
}

TEST(BrightScriptMeasures, EveryParseFunctionHasItsOwnId) {
  for (const char* ext : {".brs", ".bs"}) {
    Names ids = {hl::find_parser_row(ext)->parse_function->id, hr::complexity_parser_for(ext)->id,
                 hc::nested_complexity_parser_for(ext)->id, coh::find_cohesion_row(ext)->parser->id,
                 fa::find_argument_parser(ext)->id};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << ext;
  }
}

}  // namespace
