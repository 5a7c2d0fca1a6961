// The Python measures over the full grammar: complexity decisions, nesting blocks and
// conditionals (after the shift to column 0), argument names and cohesion functions and fields.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/python/python_listeners.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".py");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.py", text);
}

TEST(PythonComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"if a:\n    x\nelif b:\n    y\nelif c:\n    z\nelse:\n    w\n", 4},
      {"while a:\n    x\nelse:\n    y\n", 1},
      {"try:\n    x\nexcept A:\n    y\nexcept B:\n    z\nfinally:\n    w\n", 2},
      {"r = [x for x in xs if x]\n", 1},
      {"r = {k: v for k in a for v in b}\n", 2},
      {"if a and b or c:\n    pass\n", 3},
      {"x = a if b else c\n", 0},
      {"raise ValueError()\n", 1},
      {"for x in y:\n    pass\nelse:\n    pass\n", 1},
      {"with a as b:\n    assert not c\n", 0},
      {"match x:\n    case 1:\n        pass\n", 0},
      {"f = lambda: a and b\n", 1},
      {"'if a and b'\n# if c or d\n", 0},
      // A method cut out of its class keeps its indentation.
      {"    def m(self):\n        if a:\n            return 1\n", 1},
      // Syntax errors: the recovering parse is counted.
      {"if a:\n    x = = 1\nfor b in c:\n    pass\n", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

std::string fixture_text(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/python/" + name);
}

// Each function of a fixture file with its complexity, as the review measures it from the
// function's own lines.
std::map<std::string, std::string> complexity_of_functions(const std::string& fixture) {
  const std::string text = fixture_text(fixture);
  const auto fns = hl::parse_function_statistics("a.py", text);
  std::map<std::string, std::string> out;
  for (const auto& m : hr::by_functions_in_file("a.py", hr::split_lines(text), fns)) out[m.function.name] = m.cc;
  return out;
}

// match and case are names wherever they do not begin a match statement or a case block: a
// bound .match, a parameter called case, an assignment to either word. A parse that took
// them for keywords recovered with only part of the function's decisions.
TEST(PythonComplexity, MatchAndCaseAsNamesKeepEveryDecision) {
  EXPECT_EQ(complexity_of_functions("SoftKeywords.py"),
            (std::map<std::string, std::string>{
                {"Reader.scan", "18"}, {"Reader.flat", "9"}, {"load", "9"}, {"dispatch", "2"}}));
  const std::vector<std::pair<const char*, int>> cases = {
      {"if not A.match(x):\n    if not B.match(x):\n        y = 1\nif a and b: pass\n", 4},
      {"r = [m for m in x if P.match(m)]\nmatch = case = 1\nif match or case: pass\n", 3},
      {"def f(case):\n    if case.match: pass\n", 1},
      // The keywords still open a match statement, nested ones included.
      {"match x:\n    case [a, b] if a:\n        match b:\n            case 1:\n                if a: pass\n", 1},
      {"match (x):\n    case {'k': v}:\n        for y in v: pass\n    case _:\n        raise E\n", 2},
      // A line that begins with match but opens no case block is an expression statement.
      {"match (x)\nmatch[x]: int = 1\nif a: pass\n", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

// The positional-only marker, and defaults or names that once made the signature fail.
TEST(PythonComplexity, PositionalOnlyParametersAndDefaults) {
  EXPECT_EQ(complexity_of_functions("PositionalOnly.py"),
            (std::map<std::string, std::string>{{"only", "10"},
                                                {"bound", "4"},
                                                {"named_match", "3"},
                                                {"named_case", "3"},
                                                {"lambda_default", "3"},
                                                {"defaults_before_marker", "3"}}));
  EXPECT_EQ(decisions("key = lambda a, /, b: a and b\n"), 1);
}

// Brackets left open while typing end at the next line that only a statement can begin: the
// decisions after it count where they stand, in the functions they belong to.
TEST(PythonComplexity, BracketsLeftOpenKeepTheDecisionsAfterThem) {
  EXPECT_EQ(complexity_of_functions("Unclosed.py"),
            (std::map<std::string, std::string>{{"Loader.__init__", "1"},
                                                {"Loader.scan", "5"},
                                                {"Loader.load", "2"},
                                                {"Loader.fetch", "2"},
                                                {"report", "6"}}));
  const std::vector<std::pair<const char*, int>> cases = {
      {"x = f(a,\nwhile b:\n    if c: pass\n", 2},
      {"x = [\ndef g(a):\n    if a: return b\n", 1},
      // The for of a comprehension could stand in the brackets: the raise line ends them.
      {"f(f(f(f(\nfor x in y:\n    raise\nif a: pass\n", 3},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

// await and the async of loops and with statements read like the plain forms.
TEST(PythonComplexity, AsyncForms) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"async def f():\n    async for x in y:\n        if await x: pass\n", 2},
      {"async with a as b, c:\n    r = [await v async for v in b if v]\n", 1},
      {"x = await f(a and b)\nreturn await g() or h\n", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

TEST(PythonComplexity, FunctionsAndWholeFiles) {
  EXPECT_EQ(hr::function_level("a.py", "def f(a):\n    if a:\n        return 1\n"), "2");
  EXPECT_TRUE(hr::has_complexity_in_global_scope(".py"));
  EXPECT_TRUE(hr::has_complexity_in_global_scope(".pyi"));
  EXPECT_EQ(hr::total_in_file("a.py", "import os\nif os.name:\n    pass\ndef f():\n    while 1:\n        pass\n"), 2);
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".py", text); }

using vx_test::depths;

TEST(PythonNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    std::vector<hc::ConditionalEntry> conditionals;
  };
  const std::vector<Case> cases = {
      {"x = 1\nreturn x\n", {}, {}},
      // Branches are siblings, not a staircase.
      {"if a:\n    x\nelif b:\n    y\nelse:\n    z\n", {{2, 1}, {2, 1}, {2, 1}}, {}},
      // A one-line suite ends with the NEWLINE on the next statement's line.
      {"if a: x\ny\n", {{2, 1}}, {}},
      {"if a and b or c:\n    pass\n", {{2, 1}}, {{1, 1, 2}}},
      {"if (a and\n        b):\n    pass\n", {{3, 1}}, {{1, 2, 1}}},
      {"x = y if a and b else z\n", {{1, 1}}, {{1, 1, 1}}},
      {"return y if a and b else z\n", {}, {}},
      {"x = (y if a and b else z)\n", {}, {}},
      // The except clause is its header only; the handler body stays at the try's depth.
      {"try:\n    x\nexcept E as e:\n    if a:\n        y\n", {{1, 1}, {2, 1}}, {}},
      {"for x in y:\n    a\nelse:\n    b\nwhile c:\n    d\nelse:\n    e\n", {{4, 1}, {4, 1}}, {}},
      {"x = a and b\nassert c or d\nreturn e and f\n", {}, {}},
      {"if any(p and q for p in r):\n    pass\n", {{2, 1}}, {{1, 1, 1}}},
      {"with a:\n    pass\nmatch b:\n    case 1:\n        pass\ntry:\n    c\nfinally:\n    d\n", {}, {}},
      {"def g():\n    pass\nclass C:\n    pass\nf = lambda: 1\nr = [x for x in y if x]\n", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
  }
}

// Forms of valid code the grammar reads without the full-context pass (which means a syntax
// error): soft keywords as names, the positional-only marker, trailing commas after starred
// parameters, unpacking in dictionary displays, await and async loops, string prefixes in
// either order and grouped digits.
TEST(PythonMeasures, ModernFormsNeedNoFullContextPass) {
  const std::vector<std::string> texts = {
      fixture_text("SoftKeywords.py"),
      fixture_text("PositionalOnly.py"),
      "def f(\n    self, *, a=None,\n    b=2,\n):\n    return {**a, 'k': b, **{'x': 1}}\n",
      "def g(a, **kw,):\n    h = lambda *x, **y,: 0\n    return f(*a, *kw, c=1, **kw)\n",
      "async def f(s):\n    async with s as t:\n        async for x in t:\n            await x\n"
      "    return [await y async for y in s if await y]\n",
      "x = fr'{a}' + Rf'b' + rb'c' + Br'd' + 1_000 + 0x_ff + 1_0.5e1_0\n",
  };
  for (const auto& text : texts) {
    const auto before = hl::full_context_pass_count().load();
    (void)nesting(text);
    (void)coh::extract_cohesion_properties("a.py", text);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << text;
  }
}

// A function's text as the scan cuts it from the file reads without the full-context pass:
// a one-line definition with a comment, comment and string lines less indented than the
// code, a text cut on the first line of its last string (a docstring-only function).
TEST(PythonNesting, FunctionTextsAsCutNeedNoFullContextPass) {
  struct Case {
    const char* text;
    std::vector<int> depths;
  };
  const std::vector<Case> cases = {
      {"    def f(self): raise NotImplementedError  # NoQA", {}},
      {"    def f(self):\n        if a:\n# b()\n            c()\n", {1}},
      {"    def f(self):\n        for x in y:\n            s = \"\"\"\\\nText at\ncolumn 0\n\"\"\"\n        return s", {1}},
      {"def f():\n    \"\"\"Example function.", {}},
      {"    def f(self):\n        while a:\n            b()\n        expected = \"\"\"\\", {1}},
  };
  for (const auto& c : cases) {
    const auto before = hl::full_context_pass_count().load();
    EXPECT_EQ(depths(nesting(c.text)), c.depths) << c.text;
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << c.text;
  }
}

TEST(PythonNesting, AForWithAnIfElseHoldingAnIf) {
  const auto r = nesting(
      "    def f(self):\n"
      "        for x in y:\n"
      "            if a:\n"
      "                b\n"
      "            else:\n"
      "                if c:\n"
      "                    d\n");
  EXPECT_EQ(depths(r), (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(r.nested_complexity, "3");
}

using Names = std::vector<std::string>;

Names arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::Python3Lexer, gen::Python3Parser, hl::arguments::PythonMethodArgumentsExtractor>(
      [](gen::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) {
          EXPECT_EQ(d.getArgumentName(), "");
          out.push_back(d.typeName());
        }
        return out;
      },
      "a.py", text);
}

TEST(PythonArguments, ParameterNamesWithoutTheReceiver) {
  const std::vector<std::pair<const char*, Names>> cases = {
      {"    def f(self, a, b: int = 1, *args, key, **kwargs):\n        pass\n", {"a", "b", "args", "key", "kwargs"}},
      {"    def f(cls):\n        pass\n", {}},
      {"\tdef f(self):\n\t\tpass\n", {}},
      // Only a method's first parameter is its receiver: the same names elsewhere are parameters.
      {"def dump(obj, fp, *, skipkeys=False, cls=None):\n    pass\n", {"obj", "fp", "skipkeys", "cls"}},
      {"def f(self, a):\n    pass\n", {"self", "a"}},
      {"    def f(a, self, cls):\n        pass\n", {"a", "self", "cls"}},
      {"    def f(*cls, **self):\n        pass\n", {"cls", "self"}},
      {"    def f(x, y=lambda self: self):\n        pass\n", {"x", "y"}},
      {"def f():\n    pass\n", {}},
      {"def f(*, key):\n    pass\n", {"key"}},
      {"def f(x):\n    def g(y):\n        pass\n    h = lambda z: z\n", {"x"}},
      {"def f(Self, this):\n    pass\n", {"Self", "this"}},
      {"    async def f(self, a) -> int:\n        return a\n", {"a"}},
      {"def f(a, /, b=W.match, *, case):\n    pass\n", {"a", "b", "case"}},
      {"def f(match=None, /):\n    await g(match)\n", {"match"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
  // Annotations, defaults and the lambdas in them hold no parameters of the function.
  const std::vector<std::pair<const char*, Names>> scanned = {
      {"def f(a: Dict[str, int] = {1: 2}, b=lambda x, y: (x, y), *, c: int = g(d, e)):\n    pass\n",
       {"a", "b", "c"}},
      {"@dec(p, q)\ndef f[T](a: T, b=x if y else z) -> Tuple[a, b]:\n    return lambda m, n: m\n", {"a", "b"}},
      {"def f(a, b):\n    class C:\n        def g(self, c):\n            pass\n", {"a", "b"}},
  };
  for (const auto& [text, expected] : scanned) EXPECT_EQ(arguments_of(text), expected) << text;
}

// The function scan hands the argument measure the names it read off each header, where
// they are certain to be what the measure reads off the function's own lines; elsewhere it
// hands nothing and the measure parses the lines.
TEST(PythonArguments, TheScanReadsEachHeadersParameters) {
  const std::string text =
      "def f(self, a, b: int = 1, *args, key, **kwargs):\n    pass\n"
      "@dec(p, q)\ndef g[T](a: T, b=x if y else z, c=lambda m, n: m) -> Tuple[a, b]:\n    pass\n"
      "class C:\n    async def h(self, /, d={1: 2}, *, e=f(g, h), **k):\n        def inner(z):\n            pass\n"
      "    def m(self, a=1 ** 2, b=[i for i in j], c=(d := 3),):\n        return a\n"
      "def w(a, b=await_(x)):\n    pass\n"
      "x = 1; y = 2\ndef one(p, q): return p\n"
      "def dump(obj, fp, *, skipkeys=False, cls=None):\n    pass\n"
      "class D:\n    def m(a, cls):\n        pass\n    def n(cls, *self):\n        pass\n";
  const auto functions = hl::parse_function_statistics("a.py", text);
  const auto lines = hr::split_lines(text);
  int scanned = 0;
  for (const auto& fn : functions) {
    if (fn.scanned_arguments == nullptr) continue;
    ++scanned;
    std::string own;
    for (int l = fn.start_line; l <= fn.end_line; ++l) own += std::string(lines[static_cast<std::size_t>(l - 1)]) + "\n";
    Names names;
    for (const auto& d : *fn.scanned_arguments) names.push_back(d.typeName());
    EXPECT_EQ(names, arguments_of(own)) << fn.name;
  }
  EXPECT_EQ(scanned, static_cast<int>(functions.size()));
  // A header the two lexers could read apart: a word the full lexer hides.
  for (const auto& fn : hl::parse_function_statistics("a.py", "async def f(a, b=await g()):\n    pass\n")) {
    EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
  }
}

Names field_names(const coh::CohesionProperties& p) {
  Names out = p.fields;
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PythonCohesion, FieldsAreSelfAssignmentsInInit) {
  const auto props = coh::extract_cohesion_properties(
      "a.py",
      "class A:\n"
      "    def __init__(self, y):\n"
      "        self.x = 1\n"
      "        self.c += 1\n"
      "        self.d == y\n"
      "        self.a.b = 1\n"
      "        myself.e = 1\n"
      "        self.f: int = 0\n"
      "        self.g, self.h = 1, 2\n"
      "    def __str__(self):\n"
      "        return ''\n"
      "    def __private(self):\n"
      "        return self.x\n"
      "class B:\n"
      "    def __init__(self):\n"
      "        self.x = 2\n");
  // A comparison counts as an assignment: the pattern stops at the first "=".
  EXPECT_EQ(field_names(props), (Names{"self.d", "self.e", "self.h", "self.x"}));
  ASSERT_EQ(props.functions.size(), 1u);
  EXPECT_EQ(props.functions[0].name, "__private");
}

TEST(PythonCohesion, FunctionsBodiesAndNesting) {
  const auto props = coh::extract_cohesion_properties(
      "a.py",
      "def outer():\n"
      "    def a():\n"
      "        pass\n"
      "    def outer():\n"
      "        pass\n"
      "    def b():\n"
      "        pass\n"
      "@dec\n"
      "def later():\n"
      "    a = 1\n"
      "    b = 2\n"
      "def one(): return 1\n");
  Names names;
  for (const auto& f : props.functions) names.push_back(f.name);
  // Leaving the inner outer closes the outer one, so b is recorded on its own.
  EXPECT_EQ(names, (Names{"outer", "b", "later", "one"}));
  EXPECT_EQ(props.functions[0].start_line, 1);
  EXPECT_EQ(props.functions[2].start_line, 9);
  EXPECT_EQ(props.functions[2].body, "a=1 b=2");
  EXPECT_EQ(props.functions[3].body, "return1");
}

// The measure takes the reading the scan kept once (that it is the full grammar's reading the
// register's python-kept-cohesion entry holds); a text the scan did not read is parsed.
TEST(PythonCohesion, TheScansReadingIsTakenOnce) {
  const std::string text = "class A:\n    def __init__(self):\n        self.x = 1\n    def get(self):\n"
                           "        return self.x\n";
  (void)hl::parse_function_statistics("other.py", "x = 1\n");
  const auto full = coh::extract_cohesion_properties("a.py", text);
  (void)hl::parse_function_statistics("a.py", text);
  EXPECT_EQ(coh::extract_cohesion_properties("a.py", text).functions, full.functions);
  EXPECT_FALSE(hl::KeptCohesion<hl::PythonCohesionReadingTag>::take(text).has_value());
  EXPECT_FALSE(full.functions.empty());
}

TEST(PythonCohesion, FieldMatcherOfPy) {
  const auto* row = coh::find_cohesion_row(".py");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->field_detector.has_value());
  const auto matches = [&](const std::string& body) {
    hl::ParsedFunction fn;
    fn.body = body;
    return row->field_detector->reference_to("self.count", fn);
  };
  EXPECT_TRUE(matches("f(self.count)"));
  EXPECT_TRUE(matches("return self.count"));
  // The dot matches any character and nothing is required before the name.
  EXPECT_TRUE(matches("self_count = 1"));
  EXPECT_TRUE(matches("myself.count + 1"));
  EXPECT_FALSE(matches("self.counter"));
  const auto* pyi = coh::find_cohesion_row(".pyi");
  ASSERT_NE(pyi, nullptr);
  EXPECT_FALSE(pyi->field_detector.has_value());
}

std::string deep_ifs(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += std::string(static_cast<std::size_t>(i), ' ') + "if x:\n";
  text += std::string(static_cast<std::size_t>(levels), ' ') + "pass\n";
  return text;
}

TEST(PythonMeasures, DeepIndentationIsTooDeepNotAStackOverflow) {
  const std::string deep = deep_ifs(3000);
  EXPECT_THROW((*hr::complexity_parser_for(".py"))("deep.py", deep), hl::NestingTooDeep);
  EXPECT_THROW((*hc::nested_complexity_parser_for(".py"))("deep.py", deep), hl::NestingTooDeep);
  EXPECT_THROW(coh::extract_cohesion_properties("deep.py", deep), hl::ParseException);
  EXPECT_EQ(decisions(deep_ifs(100)), 100);
}

TEST(PythonMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hr::complexity_parser_for(".py")->id, hc::nested_complexity_parser_for(".py")->id,
                                  coh::find_cohesion_row(".py")->parser->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(hr::complexity_parser_for(".py"), hr::complexity_parser_for(".pyi"));
}

}  // namespace

namespace hotspots_lumora::languages::python {
namespace {

TEST(PythonMeasureParser, ShortcutDecisionsAreTheGrammarsDecisions) {
  const auto& atn = Python3MeasureParser(nullptr).getATN();
  const auto rule_and_alts = [&](std::size_t d) {
    const auto* state = atn.decisionToState.at(d);
    return std::make_pair(state->ruleIndex, state->transitions.size());
  };
  using S = Python3PredictionShortcuts;
  using Decision = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(rule_and_alts(S::kTestlistStarExprFirst), Decision(P3::RuleTestlist_star_expr, 3));
  EXPECT_EQ(rule_and_alts(S::kTestlistStarExprNext), Decision(P3::RuleTestlist_star_expr, 3));
  EXPECT_EQ(rule_and_alts(S::kStarExpr), Decision(P3::RuleStar_expr, 2));
  EXPECT_EQ(rule_and_alts(S::kExprlistFirst), Decision(P3::RuleExprlist, 2));
  EXPECT_EQ(rule_and_alts(S::kExprlistNext), Decision(P3::RuleExprlist, 2));
}

}  // namespace
}  // namespace hotspots_lumora::languages::python
