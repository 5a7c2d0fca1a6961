// The JavaScript/TypeScript argument extractor: the names and types it reads from one
// function's text, and the parameters that are not the function's own.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ECMAScriptLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/arguments/own_span_arguments.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_listeners.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace fa = hotspots_lumora::recommendations::function_arguments;

namespace {

using Args = std::vector<std::pair<std::string, std::string>>;

// The extractor without its rule switch: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::ECMAScriptMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor>);

template <class Extractor>
Args arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ECMAScriptLexer, gen::ECMAScriptParser, Extractor>(
      [](gen::ECMAScriptParser& p) { return p.function_level_expressions(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Args out;
        for (const auto& d : extractor.arguments()) out.emplace_back(d.typeName(), d.getArgumentName());
        return out;
      },
      "a.ts", text);
}

struct Case {
  std::string text;
  Args expected;
};

class EcmaScriptArguments : public ::testing::TestWithParam<Case> {};

TEST_P(EcmaScriptArguments, NamesAndTypes) {
  EXPECT_EQ(arguments_of<hl::arguments::ECMAScriptMethodArgumentsExtractor>(GetParam().text), GetParam().expected)
      << GetParam().text;
  // The rule switch skips subtrees; the full dispatch must read the same.
  EXPECT_EQ(arguments_of<DispatchedExtractor>(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, EcmaScriptArguments,
    ::testing::Values(
        Case{"function f(a, b) { }", {{"dynamic", "a"}, {"dynamic", "b"}}},
        Case{"function f(a: string, b?: number) { }", {{"string", "a"}, {"number", "b"}}},
        Case{"function f(...args) { }", {{"unknown", ""}}},
        Case{"function f(async, generator) { }", {{"dynamic", "async"}, {"dynamic", "generator"}}},
        Case{"function f({x, y}) { }", {{"destructured", ""}}},
        Case{"function f(a: {x: string}) { }", {{"{x:string}", "a"}}},
        Case{"const f = (private x: Foo, $: string, $el) => { }",
             {{"Foo", "privatex"}, {"string", "$"}, {"dynamic", "$el"}}},
        Case{"constructor(public readonly a: A, private readonly b: B, protected readonly c) { }",
             {{"A", "publicreadonlya"}, {"B", "privatereadonlyb"}, {"dynamic", "protectedreadonlyc"}}},
        // a decorated parameter is the parameter it decorates
        Case{"constructor(@Inject(TOKEN) private readonly a: A, @Optional() b?: B, @Body c) { }",
             {{"A", "privatereadonlya"}, {"B", "b"}, {"dynamic", "c"}}},
        Case{"function f(cb: (err: Error) => void, m: Map<string, Array<number>>) { }",
             {{"(err:Error)=>void", "cb"}, {"Map<string,Array<number>>", "m"}}},
        Case{"function f(x = make(), [a, b], y: number = f(1, 2), z = (q) => q()) { }",
             {{"dynamic", "x"}, {"destructured", ""}, {"number", "y"}, {"dynamic", "z"}}},
        Case{"function f(a: Set<P> | undefined, b: A | B | C, c: X & Y) { }",
             {{"Set<P>|undefined", "a"}, {"A|B|C", "b"}, {"X&Y", "c"}}},
        // not the function's own: nested declarations and function types of the return type
        Case{"function f(a) { function g(b) { } const h = (c) => { }; }", {{"dynamic", "a"}}},
        Case{"function f(a): (x: number) => void { }", {{"dynamic", "a"}}},
        // test callbacks in the body stand at the function's own depth
        Case{"function f(a) { it('works', (done) => { }); }", {{"dynamic", "a"}, {"dynamic", "done"}}},
        // an accessor is a member function, a declaration level of its own as a method is: the
        // parameters of declarations inside it are not its own
        Case{"get x() { function g(b) { } }", {}},
        Case{"get x() { if (c) { function g(b) { } } }", {}},
        Case{"get [k]() { return { at(i) { return i; } }; }", {}},
        Case{"m(a) { function g(b) { } }", {{"dynamic", "a"}}}, Case{"function f() { }", {}}));

TEST(EcmaScriptArguments, EveryExtensionCountsTypeScriptsPrimitives) {
  for (const char* ext : {".js", ".sj", ".ts", ".jsx", ".mjs", ".tsx", ".vue"}) {
    const fa::ArgumentParser* parser = fa::find_argument_parser(ext);
    ASSERT_NE(parser, nullptr) << ext;
    const auto stats = parser->parse("a", "function f(a: string, b: number, c: Foo, d: string[]) { }");
    EXPECT_EQ(stats, (fa::ArgumentStatistics{true, 4, 3, 2})) << ext;
  }
}

// What a review measures: each function the scan finds, read from its own source lines (not
// from the scan's body text, which has lost its name and blanks), as counts of arguments,
// primitives and strings.
struct Measured {
  std::string name;
  fa::ArgumentStatistics statistics;
};

std::vector<Measured> measured_functions(const std::string& path, const std::string& text) {
  std::vector<Measured> out;
  const auto fns = hl::parse_function_statistics(path, text);
  for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(text, fns)) {
    out.push_back({f.name, fa::function_level(path, f).statistics});
  }
  return out;
}

std::string describe(const std::vector<Measured>& fns) {
  std::string out;
  for (const auto& f : fns) {
    out += f.name + " " + std::to_string(f.statistics.n_args) + "/" + std::to_string(f.statistics.n_primitives) +
           "/" + std::to_string(f.statistics.n_string_args) + "; ";
  }
  return out;
}

struct ReviewCase {
  std::string path;
  std::string text;
  // name, arguments, primitives, strings of each function in order
  std::vector<std::tuple<std::string, int, int, int>> expected;
};

class EcmaScriptReviewedArguments : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(EcmaScriptReviewedArguments, CountsEachFunctionsOwnParameters) {
  const auto& c = GetParam();
  const auto actual = measured_functions(c.path, c.text);
  std::vector<std::tuple<std::string, int, int, int>> got;
  for (const auto& f : actual) {
    EXPECT_TRUE(f.statistics.calculated) << f.name;
    got.emplace_back(f.name, static_cast<int>(f.statistics.n_args), static_cast<int>(f.statistics.n_primitives),
                     static_cast<int>(f.statistics.n_string_args));
  }
  EXPECT_EQ(got, c.expected) << c.text << "\n-> " << describe(actual);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EcmaScriptReviewedArguments,
    ::testing::Values(
        ReviewCase{"a.js", "function add(a, b) {\n  return a + b;\n}\n", {{"add", 2, 0, 0}}},
        // a typed 'this' says what the function is called on: no argument
        ReviewCase{"a.ts", "function onClick(this: HTMLElement, ev: MouseEvent) {\n  return ev;\n}\n",
                   {{"onClick", 1, 0, 0}}},
        ReviewCase{"a.ts", "function f(this: Window) {\n  return 1;\n}\nfunction g(self, x: number) {\n  return x;\n}\n",
                   {{"f", 0, 0, 0}, {"g", 2, 1, 0}}},
        ReviewCase{"a.ts", "class A {\n  constructor(protected override readonly log: Log, override n: number) {\n  }\n}\n",
                   {{"A.constructor", 2, 1, 0}}},
        // a field holding a function expression, named by a computed key or a name
        ReviewCase{"a.ts",
                   "class A {\n  [key] = function (a: number) {\n    return a;\n  };\n"
                   "  static [k2] = async function (b, c: string) {\n    return b;\n  };\n"
                   "  close = async function (x: Conn): Promise<void> {\n    await x.end();\n  };\n}\n",
                   {{"A.[key]", 1, 1, 0}, {"A.[k2]", 2, 1, 1}, {"A.close", 1, 0, 0}}},
        ReviewCase{"a.js", "function pad(text, width = 8, fill = ' ') {\n  return text;\n}\n", {{"pad", 3, 0, 0}}},
        ReviewCase{"a.js",
                   "function draw({ x, y }, scale, ...rest) {\n  return x;\n}\n",
                   {{"draw", 3, 0, 0}}},
        ReviewCase{"a.ts",
                   "export function send(to: string, retries: number, urgent?: boolean,\n"
                   "                     body: Message, tags: string[] = []) {\n  return to;\n}\n",
                   {{"send", 5, 4, 2}}},
        ReviewCase{"a.ts",
                   "const total = (items: Item[], rate: number): number => {\n  return rate;\n};\n"
                   "export const label = async (name: string) => {\n  return name;\n};\n",
                   {{"total", 2, 1, 0}, {"label", 1, 1, 1}}},
        ReviewCase{"a.ts",
                   "class Cart {\n"
                   "  constructor(private readonly store: Store, public owner: string) {\n  }\n"
                   "  add(item: Item, count: number): void {\n    this.items.push(item);\n  }\n"
                   "  get size() {\n    return 0;\n  }\n"
                   "}\n",
                   {{"Cart.constructor", 2, 1, 1}, {"Cart.add", 2, 1, 0}, {"Cart.getsize", 0, 0, 0}}},
        // members named by keywords keep their parameters, read as no statement's head
        ReviewCase{"a.ts",
                   "class Thenable {\n"
                   "  catch(reject: Handler, label: string) {\n    return reject(label);\n  }\n"
                   "  static if(a) {\n    return a;\n  }\n"
                   "}\n"
                   "const steps = {\n"
                   "  for: function (rows, n) {\n    return rows;\n  },\n"
                   "  while() {\n    return 0;\n  },\n"
                   "};\n",
                   {{"Thenable.catch", 2, 1, 1}, {"Thenable.if", 1, 0, 0}, {"for", 2, 0, 0}, {"while", 0, 0, 0}}},
        ReviewCase{"a.ts",
                   "const guards = {\n"
                   "  if(a: number, b) {\n    return a;\n  },\n"
                   "  catch(e, label: string, n) {\n    return e;\n  },\n"
                   "};\n",
                   {{"if", 2, 1, 0}, {"catch", 3, 1, 1}}},
        // callbacks and inner functions are not the function's own parameters
        ReviewCase{"a.js",
                   "function run(jobs) {\n  jobs.forEach((job, i) => {\n    job(i);\n  });\n"
                   "  const log = (m) => {\n    print(m);\n  };\n}\n",
                   {{"run", 1, 0, 0}}},
        // an arrow's one parameter without parentheses counts as with them; an inner arrow's
        // parameters are the inner function's
        ReviewCase{"a.js",
                   "const chalkFactory = options => {\n  return options;\n};\n"
                   "export const load = async (path) => {\n  const f = x => {\n    return x;\n  };\n  return f(path);\n};\n",
                   {{"chalkFactory", 1, 0, 0}, {"load", 1, 0, 0}}},
        // a type predicate narrowing to a function or an object type is a return type
        ReviewCase{"a.ts",
                   "export function isFunction(value: any): value is (...args: any[]) => any {\n"
                   "  return typeof value === 'function';\n}\n"
                   "function hasLift(source: any, n: number): source is { lift: L } {\n  return n;\n}\n",
                   {{"isFunction", 1, 0, 0}, {"hasLift", 2, 1, 0}}},
        // a member that reads as a member on its own lines (type parameters, an accessor) is a
        // declaration level of its own: its body's object members' parameters are not its own
        ReviewCase{"a.ts",
                   "class S {\n"
                   "  expect<T>(obs, marbles = null) {\n"
                   "    return {\n"
                   "      toBe(m, values, err) {\n        return m;\n      },\n"
                   "      toEqual: (other) => {\n        return other;\n      },\n"
                   "    };\n"
                   "  }\n"
                   "  get size() {\n    return { at(i) {\n      return i;\n    } };\n  }\n"
                   "}\n",
                   {{"S.expect", 2, 0, 0}, {"S.getsize", 0, 0, 0}}},
        // the members of an object given to a call count their own parameters
        ReviewCase{"a.js",
                   "const C = defineComponent({\n  name: 'C',\n"
                   "  setup(props, { attrs, slots }) {\n    return attrs;\n  },\n"
                   "  run: (a, b, c) => {\n    return a;\n  },\n});\n",
                   {{"setup", 2, 0, 0}, {"run", 3, 0, 0}}}));

// A factory's head is measured on its lines up to its first inner function: its body is left
// open there, and its parameters still count.
TEST(EcmaScriptReviewedArguments, AFactorysHeadKeepsTheFactorysParameters) {
  std::string text = "export function createQueue(name: string, limit: number, log, clock, store, extra) {\n"
                     "  const items = [];\n";
  for (const char* inner : {"push", "pop"}) {
    text += "  function " + std::string(inner) + "(item) {\n";
    for (int i = 0; i < 14; ++i) text += "    items.push(item);\n";
    text += "  }\n";
  }
  text += "  return { push, pop };\n}\n";
  const auto actual = measured_functions("a.ts", text);
  ASSERT_EQ(actual.size(), 3u) << describe(actual);
  EXPECT_EQ(actual[0].name, "createQueue (top-level context)");
  EXPECT_EQ(actual[0].statistics, (fa::ArgumentStatistics{true, 6, 2, 1}));
  EXPECT_EQ(actual[1].statistics, (fa::ArgumentStatistics{true, 1, 0, 0}));
}

TEST(EcmaScriptArguments, OpenBracesAreClosedAtTheEndAndBalancedTextIsKept) {
  const auto with_open_braces_closed = hl::with_open_braces_closed_as<hl::EcmaScriptScanLexer>;
  EXPECT_EQ(with_open_braces_closed("function f(a) { g(); }"), "function f(a) { g(); }");
  EXPECT_EQ(with_open_braces_closed("function f(a) {\n  if (a) { // {"), "function f(a) {\n  if (a) { // {\n}}");
  // braces in literals do not count; nor does a '}' that closes nothing of the text
  EXPECT_EQ(with_open_braces_closed("} f(a) { s = '{';"), "} f(a) { s = '{';\n}");
  EXPECT_EQ(with_open_braces_closed(""), "");
  // Braces typed inside a call, given up at its ')': a few are closed at the end, as the parse
  // keeps them open; more the parse closes where they stand, so that a closer at the end would
  // close nothing.
  const auto typed = [](int n) {
    std::string text = "function f(a) {\n  g(a, {\n";
    for (int i = 0; i < n; ++i) text += "if (x) { ";
    return text + "\n  });\n}\n";
  };
  EXPECT_EQ(with_open_braces_closed(typed(3)), typed(3) + "\n}}}");
  EXPECT_EQ(with_open_braces_closed(typed(12)), typed(12));
  EXPECT_EQ(with_open_braces_closed(typed(300)), typed(300));
}

// A line of openers typed inside a call of a function: each function keeps its own
// parameters, and every text is read at once, without the full-context pass. (Closed where
// they stand, enough "fn() { }" make the function a factory of them, its head keeping its
// parameters.)
TEST(EcmaScriptReviewedArguments, OpenersTypedInsideACallLeaveEachFunctionItsParameters) {
  for (const char* opener : {"if (x) { ", "fn() { "}) {
    for (const int n : {10, 30, 300}) {
      std::string text = "function f(a) {\n  g(a, {\n    k: 1,\n";
      for (int i = 0; i < n; ++i) text += opener;
      text += "\n    b\n  });\n  if (a) {\n    h();\n  }\n}\nfunction m(p, q) {\n  return p;\n}\n";
      const auto full_passes = hl::full_context_pass_count().load();
      const auto actual = measured_functions("a.js", text);
      EXPECT_EQ(hl::full_context_pass_count().load(), full_passes) << n << " x " << opener;
      std::vector<std::tuple<std::string, int>> got;
      for (const auto& f : actual) {
        if (f.name != "f.fn") got.emplace_back(f.name, static_cast<int>(f.statistics.n_args));
      }
      const std::string head = std::string(opener) == "fn() { " && n >= 30 ? "f (top-level context)" : "f";
      EXPECT_EQ(got, (std::vector<std::tuple<std::string, int>>{{head, 1}, {"m", 2}})) << n << " x " << opener;
    }
  }
}

// Where a declaration stands on lines of its own after a clean parse, the scan reads its
// arguments from its own tree; that reading must be the one the measure makes of the lines.
TEST(EcmaScriptArguments, TheScanHandsOverTheArgumentsOfDeclarationsOnTheirOwnLines) {
  const auto& scan = *hl::find_parser_row(".ts")->parse_function;
  std::string text =
      "export function send<T>(to: string, retries: number, body?: T, ...rest: any[]): number {\n"
      "  const inner = (x: number) => { return x; };\n  return 1;\n}\n"
      "const total = (items: Item[], { rate } = {}) => {\n  return rate;\n}\n"
      "export const label = async function (name: string) {\n  return name;\n}\n"
      "class Cart {\n"
      "  add(item: Item, count: number): void {\n    const f = (c) => {\n      return c;\n    }\n  }\n"
      "  static async load(path: string) {\n    return path;\n  }\n"
      "  onDone = (event) => {\n    return event;\n  }\n"
      "  get size() {\n    return 0;\n  }\n"
      "  pick<T>(a: T) {\n    return a;\n  }\n"
      "}\n"
      "function createQueue(name, limit) {\n  const items = [];\n";
  for (const char* inner : {"push", "pop"}) {
    text += "  function " + std::string(inner) + "(item: Item, at = 0) {\n";
    text += "    const check = (y) => { return y; };\n";
    for (int i = 0; i < 13; ++i) text += "    items.push(item);\n";
    text += "  }\n";
  }
  text += "  return { push, pop };\n}\n";
  // An object's methods end in ',' and a statement may end in ';' (Vue's options objects).
  text += "export default {\n  methods: {\n    init(el, opts) {\n      return el;\n    },\n"
          "    onScroll(e) {\n      return e;\n    }\n  },\n};\n"
          "const send = (to) => {\n  return to;\n};\n";
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::string line;
    for (const char c : text) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }();
  const auto fns = scan.parse("src/a.ts", text, nullptr);
  std::vector<std::string> handed;
  for (const auto& fn : fns) {
    if (fn.scanned_arguments == nullptr) continue;
    handed.push_back(fn.name);
    std::string own;
    for (int l = fn.start_line; l <= fn.end_line; ++l) own += lines[static_cast<std::size_t>(l - 1)] + "\n";
    Args scanned;
    for (const auto& a : *fn.scanned_arguments) scanned.emplace_back(a.typeName(), a.getArgumentName());
    EXPECT_EQ(scanned, arguments_of<hl::arguments::ECMAScriptMethodArgumentsExtractor>(own)) << fn.name << "\n" << own;
  }
  // A factory's head stops inside its body: it is measured from its lines, braces closed.
  // Accessors and members with type parameters read as members on their own lines, and are
  // measured from them.
  EXPECT_EQ(handed, (std::vector<std::string>{"send", "total", "label", "Cart.add", "Cart.load", "Cart.onDone",
                                              "createQueue.push", "createQueue.pop", "init", "onScroll", "send"}));

  // Anything else on a declaration's lines, or a tree the parser had to recover or whose
  // openers it closed with closers of its own (braces typed inside a call), hands nothing over
  // to the measure, which reads those lines whole.
  std::string closed_by_the_parse = "function f(a) {\n  g(a, {\n";
  for (int i = 0; i < 30; ++i) closed_by_the_parse += "if (x) { ";
  closed_by_the_parse += "\n  });\n}\n";
  // the same in a member of a class in a member, both of which hold those closers
  std::string nested_closed = "class A {\n  m(p) {\n    class B {\n      n(q) {\n        g(q, {\n";
  for (int i = 0; i < 30; ++i) nested_closed += "if (x) { ";
  nested_closed += "\n        });\n      }\n    }\n  }\n}\n";
  for (const std::string& other : std::vector<std::string>{
           "x = 1; function f(a) {\n  return a;\n}\n", "function f(a) {\n  return a;\n} // c\n",
           "const f = (a) => {\n  return a;\n}; g();\n", "const f = (a) => {\n  return a;\n};;\n",
           "x = {\n  f(a) {\n    return a;\n  }, g: 1 };\n",
           "function f(a) {\n  return a;\n}\nfunction g(b) {\n  if (b) {\n", closed_by_the_parse,
           nested_closed}) {
    const auto parsed = scan.parse("src/a.js", other, nullptr);
    for (const auto& fn : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(other, parsed)) {
      EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name << " in " << other;
    }
  }
}

// Where functions share lines (minified code), the scan reads each one's arguments from its
// own text. They reach the measure only where its body is cut to that text at both ends (the
// lines' other ends are other functions'), and there they are what a parse of the body reads;
// a function whose line keeps other code at an uncut end is parsed as before.
TEST(EcmaScriptArguments, FunctionsSharingLinesHandOverTheArgumentsOfTheirOwnText) {
  const std::string text =
      "function a(x,y){return x+y}function b(s:string,n:number){return s}const f=(p,q,r)=>{return p};\n"
      "let k=1;function d(v,w){\nreturn v}\n"
      "function e(t){return t}g();function h(u,{z}){\nreturn u}\n";
  const auto fns = hl::parse_function_statistics("a.ts", text);
  // d and h were read too, from their own texts, which are not their lines.
  for (const auto& f : fns) {
    if (f.name == "d" || f.name == "h") EXPECT_TRUE(hl::arguments::read_from_own_span(f.scanned_arguments)) << f.name;
  }
  std::vector<std::string> handed;
  for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(text, fns)) {
    if (f.scanned_arguments == nullptr) continue;
    handed.push_back(f.name);
    Args scanned;
    for (const auto& a : *f.scanned_arguments) scanned.emplace_back(a.typeName(), a.getArgumentName());
    EXPECT_EQ(scanned, arguments_of<hl::arguments::ECMAScriptMethodArgumentsExtractor>(f.body)) << f.name << "\n" << f.body;
  }
  EXPECT_EQ(handed, (std::vector<std::string>{"a", "b", "f", "e"}));
  EXPECT_EQ(describe(measured_functions("a.ts", text)), "a 2/0/0; b 2/2/1; f 3/0/0; d 2/0/0; e 1/0/0; h 2/0/0; ");
}

}  // namespace
