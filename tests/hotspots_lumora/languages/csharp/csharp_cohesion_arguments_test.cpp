// The C# cohesion and argument grammars with their listener and extractor: which members of
// which classes become fields and functions, how function bodies are bounded, and the type
// names read from parameter lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CSharpCohesionLexer.h"
#include "CSharpCohesionParser.h"
#include "CSharpMethodArgumentsLexer.h"
#include "CSharpMethodArgumentsParser.h"
#include "hotspots_lumora/languages/csharp/csharp_listeners.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/handed_over_arguments.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace fa = hotspots_lumora::recommendations::function_arguments;
using Field = hl::cohesion::Field;
using Origin = Field::Origin;

namespace {

struct Function {
  std::string name;
  int start = 0;
  int end = 0;
  std::string body;
  bool operator==(const Function&) const = default;
};

struct Found {
  std::vector<std::pair<std::string, Origin>> fields;
  std::vector<Function> functions;
};

// The listener without its rule switch: walked by the generated listener dispatch.
struct DispatchedListener : hl::cohesion::CSharpCohesionPropertiesListener {
  void enter_rule(int) = delete;
};
static_assert(hl::RuleSwitchListener<hl::cohesion::CSharpCohesionPropertiesListener> &&
              !hl::RuleSwitchListener<DispatchedListener>);

template <class Listener = hl::cohesion::CSharpCohesionPropertiesListener>
Found found_in(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::CSharpCohesionLexer, gen::CSharpCohesionParser, Listener>(
      [](gen::CSharpCohesionParser& p) { return p.translationunit(); });
  return hl::run_parse(
      grammar,
      [](auto& listener) {
        Found out;
        for (const auto& f : listener.getFields()) out.fields.emplace_back(f.name, f.origin);
        for (const auto& f : listener.getFunctions()) out.functions.push_back({f.name, f.startLine, f.endLine, f.body});
        return out;
      },
      "A.cs", text);
}

std::vector<std::string> function_names(const Found& f) {
  std::vector<std::string> out;
  for (const auto& fn : f.functions) out.push_back(fn.name);
  return out;
}

struct DispatchedExtractor : hl::arguments::CSharpMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(hl::RuleSwitchListener<hl::arguments::CSharpMethodArgumentsExtractor> &&
              !hl::RuleSwitchListener<DispatchedExtractor>);

template <class Extractor = hl::arguments::CSharpMethodArgumentsExtractor>
std::vector<std::string> types_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::CSharpMethodArgumentsLexer, gen::CSharpMethodArgumentsParser, Extractor>(
      [](gen::CSharpMethodArgumentsParser& p) { return p.singlefunctionscope(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        std::vector<std::string> out;
        for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
        return out;
      },
      "A.cs", text);
}

}  // namespace

TEST(CSharpCohesionGrammar, TokenAndRuleNumbering) {
  EXPECT_EQ(gen::CSharpCohesionLexer::T__0, 1);
  EXPECT_EQ(gen::CSharpCohesionLexer::PRIVATE, 26);
  EXPECT_EQ(gen::CSharpCohesionLexer::SHARP, 29);
  EXPECT_EQ(gen::CSharpCohesionLexer::RightBrace, 62);
  EXPECT_EQ(gen::CSharpCohesionLexer::SEMICOLON, 63);
  EXPECT_EQ(gen::CSharpCohesionLexer::ANY_CHAR, 73);
  const auto rules = gen::CSharpCohesionParser(nullptr).getRuleNames();
  ASSERT_EQ(rules.size(), 73u);
  EXPECT_EQ(rules[12], "function_body");
  EXPECT_EQ(rules[17], "any_statement");
  EXPECT_EQ(rules[18], "anything");
  EXPECT_EQ(rules[62], "pre_proc_condition");
  EXPECT_EQ(gen::CSharpMethodArgumentsLexer::T__21, 22);
  EXPECT_EQ(gen::CSharpMethodArgumentsLexer::ANY_CHAR, 71);
  const auto argument_rules = gen::CSharpMethodArgumentsParser(nullptr).getRuleNames();
  ASSERT_EQ(argument_rules.size(), 67u);
  EXPECT_EQ(argument_rules[2], "function_name");
  EXPECT_EQ(argument_rules[21], "fun_arg");
  EXPECT_EQ(argument_rules[56], "any_statement");
}

TEST(CSharpCohesion, FieldsPropertiesAndFunctionsOfClasses) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, Origin>> fields;
    std::vector<std::string> functions;
  };
  const std::vector<Case> cases = {
      {"fields only", "class A { int x; int y = 1; }", {{"x", Origin::instanceMember}, {"y", Origin::instanceMember}}, {}},
      {"only the last of a list", "struct S { int a, b; }", {{"b", Origin::instanceMember}}, {}},
      {"a header with base list and constraints", "class A : B, C<int> where T : class { int x; }",
       {{"x", Origin::instanceMember}}, {}},
      {"a property with accessor bodies", "class A { public int P { get { return p; } set { p = value; } } }",
       {{"P", Origin::plainAccessor}}, {}},
      {"an access modifier before get", "class A { int P { private get; set; } }", {{"P", Origin::plainAccessor}}, {}},
      {"protected before get is a block", "class A { int P { protected get; set; } }", {}, {}},
      {"an expression-bodied property", "class A { public int P => p; }", {{"p", Origin::instanceMember}}, {}},
      {"an object-initialised field", "class A { Foo f = new Foo() { A = 1 }; }", {{"f", Origin::instanceMember}}, {}},
      {"new with a generic type reads as a function", "class A { List<int> f = new List<int>() { 1 }; }",
       {{"f", Origin::instanceMember}}, {"List"}},
      {"a constructor is left out", "class Account { Account() { } void Save() { } }", {}, {"Save"}},
      {"a nested class records nothing", "class A { class B { int x; void M() { } } int y; }",
       {{"y", Origin::instanceMember}}, {}},
      {"a record inside a class reads as a function", "class A { record R(int X) { int y; } }", {}, {"R"}},
      {"a top-level record is filler", "record R(int X) { int y; void M() { } }", {}, {}},
      {"nothing at namespace level is a member", "namespace N { int x; void M() { } class A { void N() { } } }", {}, {"N"}},
      {"a file-scoped namespace", "namespace N;\nclass A { void M() { } }", {}, {"M"}},
      {"a method under #if", "class A {\n#if DEBUG\n  void Trace() { }\n#endif\n}", {}, {"Trace"}},
      {"a local function is part of its method", "class A { void M() { int Add(int a) => a; } }", {}, {"M"}},
      {"get and set are no names", "class A { int get; void set() { } }", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Found found = found_in(c.text);
    EXPECT_EQ(found.fields, c.fields) << c.text;
    EXPECT_EQ(function_names(found), c.functions) << c.text;
    const Found dispatched = found_in<DispatchedListener>(c.text);
    EXPECT_EQ(dispatched.fields, found.fields);
    EXPECT_EQ(function_names(dispatched), function_names(found));
  }
}

TEST(CSharpCohesion, ShortGettersAreFieldsAndBodiesAreBounded) {
  // A declaration starting with "get" spanning three lines is a field, four lines a function.
  const Found found = found_in(
      "class A {\n"
      "  getValue() {\n"
      "    return v;\n"
      "  }\n"
      "  getOther() {\n"
      "    var x = 1;\n"
      "    return x;\n"
      "  }\n"
      "  int Twice() => x + 1;\n"
      "  int Pick() => v switch { 1 => 2, _ => 3 };\n"
      "  void Run() => Go(() => { a(); b(); });\n"
      "}\n");
  EXPECT_EQ(found.fields, (std::vector<std::pair<std::string, Origin>>{{"getValue", Origin::plainAccessor}}));
  EXPECT_EQ(found.functions, (std::vector<Function>{{"getOther", 5, 8, "varx=1;returnx;"},
                                                    {"Twice", 9, 9, "=>x+1;"},
                                                    {"Pick", 10, 10, "=>vswitch{1=>2,_=>3};"},
                                                    {"Run", 11, 11, "=>Go(()=>{a();b();});"}}));
  // A modifier in front: the text begins with it, so a short public getter is a function.
  EXPECT_EQ(function_names(found_in("class A { public int getX() { return x; } }")), (std::vector<std::string>{"getX"}));
  // A line feed inside a verbatim string is removed from the body.
  EXPECT_EQ(found_in("class A {\n  void M() {\n    s = @\"a\nb\";\n    t();\n    u();\n  }\n}").functions,
            (std::vector<Function>{{"M", 2, 7, "s=@\"ab\";t();u();"}}));
}

// Types nested two deep and class constraints inside nested types are valid code: the fast
// pass reads them, with the members of the outer class intact.
TEST(CSharpCohesion, DeeplyNestedTypesParseWithoutRecovery) {
  const std::vector<std::string> texts{
      "class A { class B { class C { int z; } } int y; void N() { y++; } }",
      "class A { struct B { void M<T>() where T : class { } } int y; void N() { y++; } }",
      "class A { class B { class C { class D { } } void M() { } } int y; void N() { y++; } }",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const auto before = hl::full_context_pass_count().load();
    const Found found = found_in(text);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
    EXPECT_EQ(found.fields, (std::vector<std::pair<std::string, Origin>>{{"y", Origin::instanceMember}}));
    EXPECT_EQ(function_names(found), (std::vector<std::string>{"N"}));
  }
}

// Heads that differ between the branches of a conditional: the class keeps its fields and
// every function after them, each function read from its last head, without recovery. The
// nested type whose head differs by branch stays one brace block, its members not the outer
// class's.
TEST(CSharpCohesion, HeadsInConditionalBranchesKeepTheClassWhole) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/BranchHeads.cs");
  const auto before = hl::full_context_pass_count().load();
  const Found found = found_in(text);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  EXPECT_EQ(found.fields, (std::vector<std::pair<std::string, Origin>>{{"width", Origin::instanceMember}}));
  EXPECT_EQ(function_names(found), (std::vector<std::string>{"GetCases", "Sources", "Matches", "Trace", "Last"}));
  ASSERT_EQ(found.functions.size(), 5u);
  EXPECT_EQ(found.functions[2].body, "if(width>1)returntrue;returnfalse;");
}

TEST(CSharpCohesion, ThroughTheCohesionTable) {
  const auto props = coh::extract_cohesion_properties(
      "src/Account.CS",
      "namespace Bank {\n"
      "  public class Account {\n"
      "    private decimal balance;\n"
      "    public string Owner { get; set; }\n"
      "    public Account(string owner) { Owner = owner; }\n"
      "    public void Deposit(decimal amount) { balance += amount; }\n"
      "    public decimal Balance() => balance;\n"
      "  }\n"
      "}\n");
  EXPECT_EQ(props.fields, (std::vector<std::string>{"balance", "Owner"}));
  ASSERT_EQ(props.functions.size(), 2u);
  EXPECT_EQ(props.functions[0].name, "Deposit");
  EXPECT_EQ(props.functions[1].name, "Balance");
  // Two unrelated pairs of functions and fields are two groups.
  EXPECT_EQ(coh::lcom4_value_of("Pair.cs",
                                "class Pair {\n"
                                "  int a;\n  int b;\n"
                                "  void SetA() {\n    a = 1;\n    a++;\n    a--;\n  }\n"
                                "  int GetA() {\n    var x = a;\n    x++;\n    return x;\n  }\n"
                                "  void SetB() {\n    b = 1;\n    b++;\n    b--;\n  }\n"
                                "  int GetB() {\n    var y = b;\n    y++;\n    return y;\n  }\n"
                                "}\n"),
            2);
}

TEST(CSharpArguments, TypeNamesOfParameters) {
  struct Case {
    std::string text;
    std::vector<std::string> types;
  };
  const std::vector<Case> cases = {
      {"void F() { }", {}},
      {"void F(int a, string b, bool c) { }", {"int", "string", "bool"}},
      {"void F(int count = 10, string name = null) { }", {"int", "string"}},
      {"void F(ref int x, int? y, int[] xs, params int[] ys) { }", {"int", "int", "int", "int"}},
      {"void F(out var b, [NotNull] string s, System.Text.StringBuilder sb) { }", {"var", "string", "System.Text.StringBuilder"}},
      {"void F(List<int> xs, Dictionary<string, int> map, (int x, int y) point) { }", {"generic", "generic", "generic"}},
      {"static int Count(this string s) => s.Length;", {"string"}},
      {"static int Count<T>(this IEnumerable<T> source) => 0;", {"generic"}},
      {"T Max<T>(T a, T b) where T : IComparable<T> => a;", {"T", "T"}},
      {"[Obsolete] public static int Sum(int a, int b) { return a + b; }", {"int", "int"}},
      {"public Point(int x) : this(x, 0) { }", {"int"}},
      {"~Resource() { Dispose(false); }", {}},
      {"int Sum(int a, int b) { int Twice(int v) => v * 2; return Twice(a) + b; }", {"int", "int", "int"}},
      // A using statement is no local function, so its declaration is no parameter.
      {"void F() { await using (var conn = Open()) { Use(conn); } }", {}},
      {"void F(KeyValuePair<string, int>[] pairs, int[,] grid, int* p, Type from, string where) { }",
       {"generic", "int", "int", "Type", "string"}},
      {"public static bool operator ==(Money a, Money b) => true;", {"Money", "Money"}},
      {"void F(CancellationToken token = default(CancellationToken)) { }", {"CancellationToken"}},
      {"void F(int) { }", {}},
      // A vararg method's __arglist is a parameter; passed on in a call it is none.
      {"public static void W(string f, __arglist) { if (f == null) { } }", {"string", "__arglist"}},
      {"static int Count(__arglist) { return new ArgIterator(__arglist).GetRemainingCount(); }", {"__arglist"}},
      {"void F() { W(\"{0}\", __arglist(1, \"two\")); }", {}},
      {"void F(int a) { } }", {"int"}},
      {"void F(int a) { return a;", {"int"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(types_of(c.text), c.types);
    EXPECT_EQ(types_of<DispatchedExtractor>(c.text), c.types);
  }
}

TEST(CSharpArguments, PrimitiveAndStringTypesThroughTheArgumentTable) {
  const auto stats = fa::function_level_parsing_using(
      "src/Shop.cs", "void F(Int32 a, int b, String s, string t, List<int> xs, Order o) { }");
  EXPECT_TRUE(stats.calculated);
  EXPECT_EQ(stats.n_args, 6);
  EXPECT_EQ(stats.n_primitives, 4);
  EXPECT_EQ(stats.n_string_args, 2);
}

// A function the scan hands its arguments over for is read the same by the measure's parse of
// its lines on their own: modifiers before a constructor's name on its line (the head with an
// initialiser list leaves them out of the declaration) are single tokens to both.
TEST(CSharpArguments, HandedOverReadingsAreTheMeasuresOwn) {
  struct Case {
    const char* text;
    std::vector<std::string> handed_over;
  };
  const std::vector<Case> cases{
      {"class E : B\n{\n    public E(string m)\n        : this(m, false)\n    {\n    }\n"
       "    internal protected E(string m, bool b) : base(m) { }\n    static extern unsafe E(int* p) : base(p) { }\n}\n",
       {"E", "E", "E"}},
      {"class C\n{\n    public static void F(int a, string b)\n    {\n    }\n}\n", {"F"}},
      // An attribute with arguments on the head's line: the declaration starts at its `]`.
      {"class T\n{\n    [Fact]\n    [Skip(Reason = \"slow\", On = Os.Linux)] public static void F(int a)\n    {\n    }\n"
       "    [Theory, Data(1, 2)]\n    internal void G(string s) { }\n}\n",
       {"F", "G"}},
      // Anything else before the name on its line keeps the measure's own parse.
      {"class T\n{\n    [Skip(\"{\")] public void F(int a) { }\n    /* c */ [Skip(\"x\")] void G(int a) { }\n}\n", {}},
      {"class E : B\n{\n    [Obsolete] public E(int a) : base(a) { }\n    int x; E(long a) : base(a) { }\n}\n", {}},
      {"class E : B\n{\n    E(int a) : base(a) { } public E(long a) : base(a) { }\n}\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vx_test::expect_handed_over_as_parsed("src/A.cs", c.text, types_of<>), c.handed_over);
  }
}

// Over the fixtures (and the folder VX_CSHARP_CORPUS names, where set), every reading the scan
// hands over is the one the measure makes of the function's lines. A definition with heads in
// the branches of a conditional is left out: it takes its last head's arguments, which its lines
// on their own (a directive after the head) do not show.
TEST(CSharpArguments, HandedOverReadingsAreTheMeasuresOwnOnFiles) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& path) { return path.extension() == ".cs"; }, "VX_CSHARP_CORPUS");
  const auto heads_in_branches = [](const std::string& lines) {
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1)) {
      const std::size_t word = lines.find_first_not_of(" \t", at + 1);
      if (word != std::string::npos && lines.compare(word, 2, "#e") == 0) return true;
    }
    return false;
  };
  std::size_t handed_over = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    handed_over += vx_test::expect_handed_over_as_parsed("src/A.cs", vx_test::read_file(file), types_of<>,
                                                         heads_in_branches)
                       .size();
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(handed_over, 0u);
}
