// The BrightScript function scan end to end through the parse entry: functions, subs and
// anonymous functions assigned to a name, with bare names, lines and bodies, and the
// malformed declarations that dissolve into plain tokens without hiding the ones after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Case {
  std::string text;
  std::vector<vx_test::ExpectedFunction> expected;
};

void expect_cases(const std::string& path, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vx_test::expect_functions(hl::parse_function_statistics(path, c.text), c.expected);
  }
}

TEST(BrightScriptFunctionScan, FunctionsSubsAndAssignedFunctions) {
  expect_cases("source/main.brs", {
      {"function add(a, b) as Integer\n  return a + b\nend function\n", {{"add", 1, 3, "returna+b"}}},
      {"sub init()\n  m.count = 0\nend sub\n", {{"init", 1, 3, "m.count=0"}}},
      {"onClick = function(event)\n  print event\nend function\n", {{"onClick", 1, 3, "printevent"}}},
      {"handler = function(evt as object) as void\n  print evt\nend function\n", {{"handler", 1, 3, "printevt"}}},
      // Keywords in any case; names keep their own.
      {"Function goHome()\n  x = 1\nEND FUNCTION\nSUB RunIt()\n  y = 2\nEnd Sub\n",
       {{"goHome", 1, 3, "x=1"}, {"RunIt", 4, 6, "y=2"}}},
      // Declarations in class and namespace blocks keep their bare names.
      {"class Player\n  function play()\n    x = 1\n  end function\nend class\n", {{"play", 2, 4, "x=1"}}},
      {"namespace ui.list\n  sub render()\n    x = 1\n  end sub\nend namespace\n", {{"render", 2, 4, "x=1"}}},
      {"class A\n  function f()\n    x = 1\n  end function\nend class\nclass B\n  sub s()\n    y = 2\n  end sub\n"
       "end class\n",
       {{"f", 2, 4, "x=1"}, {"s", 7, 9, "y=2"}}},
  });
}

TEST(BrightScriptFunctionScan, BodyTexts) {
  expect_cases("source/main.brs", {
      // An anonymous function in a body is part of that body, in a function and in a sub.
      {"function f()\n  return function(x)\n    return x\n  end function\nend function\n",
       {{"f", 1, 5, "returnfunction(x)returnxendfunction"}}},
      {"sub init()\n  m.cb = function(x)\n    return x\n  end function\nend sub\n",
       {{"init", 1, 5, "m.cb=function(x)returnxendfunction"}}},
      {"sub notify(event as object)\n  delay(sub(e as object)\n    print e\n  end sub, event)\nend sub\n",
       {{"notify", 1, 5, "delay(sub(easobject)printeendsub,event)"}}},
      // Both comment forms leave nothing; a name beginning with rem is code.
      {"function f()\n  ' note\n  rem note\n  x = 1 ' tail\nend function\n", {{"f", 1, 5, "x=1"}}},
      {"function removeItem(x)\n  m.top.removeChild(x)\nend function\n", {{"removeItem", 1, 3, "m.top.removeChild(x)"}}},
      // A return type with nothing after it is the body.
      {"function f() as integer\nend function\n", {{"f", 1, 2, "asinteger"}}},
      // A template over two lines loses its line feed.
      {"function f()\n  s = `a\nb`\nend function\n", {{"f", 1, 4, "s=`ab`"}}},
      {"function f(a = [1, [2, 3]], b = {x: 1, y: {z: 2}, w: [4]}, c = invalid)\n  return a\nend function\n",
       {{"f", 1, 3, "returna"}}},
  });
}

// Parameters typed with a namespaced class, an array or a callback, and defaults of several
// tokens, keep their functions (and the function assigned inside stays part of the body).
TEST(BrightScriptFunctionScan, ParameterListsOfEveryShape) {
  expect_cases("source/main.bs", {
      {"function onThen(promise as dynamic, callback as Function, context = \"x\" as object) as dynamic\n"
       "  return promise\nend function\n",
       {{"onThen", 1, 3, "returnpromise"}}},
      {"sub notify(test as rooibos.Test, tags as string[], done as sub)\n  print test\nend sub\n",
       {{"notify", 1, 3, "printtest"}}},
      {"sub delay(duration = 0.0001 as float, index = -1, owner = m.top, name = \"a\" + \"b\")\n  x = 1\nend sub\n",
       {{"delay", 1, 3, "x=1"}}},
      {"function make() as rooibos.Test\n  return invalid\nend function\n", {{"make", 1, 3, "returninvalid"}}},
      {"function f(d = -1)\n  cb = function()\n    x = 1\n  end function\nend function\n",
       {{"f", 1, 5, "cb=function()x=1endfunction"}}},
  });
}

TEST(BrightScriptFunctionScan, WhatIsNoFunction) {
  expect_cases("source/main.brs", {
      {"", {}},
      {"' only a comment\n", {}},
      {"print x\n", {}},
      // An empty body, and a closer written as one word.
      {"function f()\nend function\n", {}},
      {"function f()\n  x = 1\nendfunction\n", {}},
      // top is a keyword, not a name.
      {"function top()\n  x = 1\nend function\n", {}},
      // A function without its closer hides neither the next one nor a function inside it.
      {"function f()\n  x = 1\nfunction g()\n  y = 2\nend function\n", {{"g", 3, 5, "y=2"}}},
      {"function a()\n  x = 1\n  function b()\n    y = 2\n  end function\nend function\n", {{"b", 3, 5, "y=2"}}},
  });
}

TEST(BrightScriptFunctionScan, BrighterScriptFilesReadAlike) {
  expect_cases("source/main.bs", {
      {"namespace app\n  class Store\n    function load(key as string) as object\n      return m.cache[key]\n"
       "    end function\n  end class\nend namespace\n",
       {{"load", 3, 5, "returnm.cache[key]"}}},
  });
}

}  // namespace
