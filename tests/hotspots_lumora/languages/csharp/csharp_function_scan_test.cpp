// The C# function scan end to end through the parse entry: names and their qualification,
// kinds, lines and bodies, over small sources and a realistic fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/open_at_end_cases.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Expected = vx_test::ExpectedFunction;
using vx_test::expect_functions;

hl::ParsedFunctions scan(const std::string& text) { return hl::parse_function_statistics("src/Sample.cs", text); }

TEST(CSharpFunctionScan, NamesKindsAndQualification) {
  struct Case {
    const char* text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases{
      {"class Empty { int x; }", {}},
      {"class Account { public Account() { } public void Close() { } }",
       {{"Account", 1, 1, "", true}, {"Close", 1, 1, ""}}},
      {"class Account { static Account() { x = 1; } ~Account() { } }",
       {{"Account", 1, 1, "x=1;", true}, {"~Account", 1, 1, ""}}},
      // Only the innermost open class decides what is a constructor.
      {"class Outer { class Inner { Inner() { } Outer() { } } }",
       {{"Inner", 1, 1, "", true}, {"Outer", 1, 1, ""}}},
      {"struct Pair { Pair(int a) { } }", {{"Pair", 1, 1, "", true}}},
      // Namespaces and classes never qualify; enclosing functions do.
      {"namespace N { class C { void Run() { int Twice(int x) { int Inner() { return 1; } return x; } } } }",
       {{"Run", 1, 1, "intTwice(intx){intInner(){return1;}returnx;}"},
        {"Run.Twice", 1, 1, "intInner(){return1;}returnx;"},
        {"Run.Twice.Inner", 1, 1, "return1;"}}},
      {"class C { void IDisposable.Dispose() { } }", {{"IDisposable.Dispose", 1, 1, ""}}},
      // An expression body makes a function at class level and inside a function alike; the
      // functions after a local one are qualified by the enclosing function, not by it.
      {"class C { int Size() => count; }", {{"Size", 1, 1, "=>count;"}}},
      {"class C { void M() { int Size() => count; void After() { } } }",
       {{"M", 1, 1, "intSize()=>count;voidAfter(){}"}, {"M.Size", 1, 1, "=>count;"}, {"M.After", 1, 1, ""}}},
      // Local functions in nested blocks and lambdas.
      {"class C { void M() { if (a) { void L() { } } Action f = () => { int G(int v) { return v; } }; } }",
       {{"M", 1, 1, "if(a){voidL(){}}Actionf=()=>{intG(intv){returnv;}};"}, {"M.L", 1, 1, ""}, {"M.G", 1, 1, "returnv;"}}},
      // Generic methods with constraints and a constructor calling base.
      {"class C<T> : B where T : new() { public C(int s) : base(s) { } public U Find<U>(string k) where U : class, new() { return null; } }",
       {{"C", 1, 1, "", true}, {"Find", 1, 1, "returnnull;"}}},
      // An initialiser block of a field is no function, whatever its type.
      {"class C { List<int> xs = new List<int>() { 1, 2 }; Shape s = new Shapes.Circle() { R = 1 }; }", {}},
      // A constructor's initialiser ends at its closing parenthesis, whatever body follows.
      {"class W { public W(int s) : base(s) => Init(s); void M() { } W() : this(Make(1, 2)) { } }",
       {{"W", 1, 1, "=>Init(s);", true}, {"M", 1, 1, ""}, {"W", 1, 1, "", true}}},
      // Braces in its arguments (an array, a lambda's block) are the arguments', not a body.
      {"class L { L(K k) : this(new K[] { k }, true) { Init(); } L(Func<int> f) : base(() => { return f(); }) { } "
       "L() : this(new K { A = { 1 } }) => Done(); void M() { } }",
       {{"L", 1, 1, "Init();", true}, {"L", 1, 1, "", true}, {"L", 1, 1, "=>Done();", true}, {"M", 1, 1, ""}}},
      // Symbol operators are named by their symbols; a tuple return type leaves the name first.
      {"class C { public static Money operator +(Money a, Money b) { return a; } (int, int) P(int[,] g) { } }",
       {{"operator+", 1, 1, "returna;"}, {"P", 1, 1, ""}}},
      // "<" and ">" operators side by side are two functions, not one with a type-parameter list.
      {"class C { static bool operator <(A a, A b) { return a; } static bool operator >(A a, A b) { return b; } }",
       {{"operator<", 1, 1, "returna;"}, {"operator>", 1, 1, "returnb;"}}},
      {"class C { public static A operator checked -(A a) => a; static bool operator true(A a) => a.T; }",
       {{"operatorchecked-", 1, 1, "=>a;"}, {"true", 1, 1, "=>a.T;"}}},
      {"class C { public static implicit operator decimal(Money m) { return 0; } }", {{"decimal", 1, 1, "return0;"}}},
      // Interfaces read as brace blocks: a method with a body there is a local function of no one.
      {"interface IShape { double Area(); double Twice() { return 2 * Area(); } }", {{"Twice", 1, 1, "return2*Area();"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(scan(c.text), c.functions);
  }
}

TEST(CSharpFunctionScan, LocalFunctionsInBodies) {
  struct Case {
    const char* body;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases{
      {"static int Sq(int x) { return x * x; }", {"M", "M.Sq"}},
      {"async Task<int> LoadAsync() { return 1; }", {"M", "M.LoadAsync"}},
      {"Dictionary<string, int> Count(string s) { return null; }", {"M", "M.Count"}},
      {"int[,] Grid() { return null; } int? Find() { return null; }", {"M", "M.Grid", "M.Find"}},
      // A tuple return type ends in ")", so no local function begins before the name.
      {"(int, int) MinMax(int[] xs) { return (0, 0); }", {"M"}},
      {"var p = new Person { Name = a }; var list = Make<int>(3); Foo<Bar>(x);", {"M"}},
      {"if (ok) { Run(); } else if (done) { Stop(); } foreach (var i in xs) { } lock (o) { }", {"M"}},
      // The #if branch is read as tokens, the #else branch as code.
      {"\n#if A\nvoid Inner() { }\n#else\nvoid Other() { }\n#endif\n", {"M", "M.Other"}},
      {"\n#if A\nx();\n#elif B\nvoid Y() { }\n#else\nvoid Z() { }\n#endif\n", {"M", "M.Z"}},
      // A statement with a parenthesised header and a block is no local function, whatever
      // stands before it.
      {"switch (k) { case Kind.Date: using (var w = Make(64)) { w.Write(); } break; }", {"M"}},
      {"switch (k) { default: fixed (byte* p = buf) { Use(p); } break; }", {"M"}},
      {"if (a) { } else using (var r = Open()) { r.Read(); } else if (x * y) { }", {"M"}},
      {"case 1: int Twice(int v) { return v * 2; }", {"M", "M.Twice"}},
      // An expression body makes a local function as a block does; lambdas make none.
      {"static int Twice(int c) => c * 2; var x = Twice(1);", {"M", "M.Twice"}},
      {"T Id<T>(T t) where T : class => t; string? Name(int? i) => null;", {"M", "M.Id", "M.Name"}},
      {"int Outer(int a) { int Inner(int b) => b; return Inner(a); }", {"M", "M.Outer", "M.Outer.Inner"}},
      {"Func<int, int> f = x => x * 2; var g = (int y) => y; Func<Task> h = async () => { }; xs.Select(v => v);",
       {"M"}},
      {"var r = p switch { Point(int a, int b) => a + b, _ => 0 }; var s = int (int z) => z;", {"M"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    std::vector<std::string> names;
    for (const auto& f : scan(std::string("class C { void M() { ") + c.body + " } }")) names.push_back(f.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST(CSharpFunctionScan, RecordsAndStructsWithPrimaryConstructorsKeepTheirMembers) {
  struct Case {
    const char* text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases{
      {"record Point(int X, int Y) { public int Sum() { return X + Y; } }", {{"Sum", 1, 1, "returnX+Y;"}}},
      {"public record Point(int X, int Y) { public int Sum() { return X + Y; } }", {{"Sum", 1, 1, "returnX+Y;"}}},
      {"[Serializable] record Point(int X) { Point() : this(0) { } }", {{"Point", 1, 1, "", true}}},
      {"public readonly struct Size(int w, int h) { public int Area() => w * h; }", {{"Area", 1, 1, "=>w*h;"}}},
      {"public record struct Pair(int A, int B) { public Pair Swap() { return new(B, A); } }",
       {{"Swap", 1, 1, "returnnew(B,A);"}}},
      {"internal sealed record Box(int V) : IBox { public int Get() { return V; } }", {{"Get", 1, 1, "returnV;"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(scan(c.text), c.functions);
  }
}

TEST(CSharpFunctionScan, LinesRunFromTheFirstTokenOfTheHeaderToTheClosingBrace) {
  std::string text;
  for (int line = 1; line < 10; ++line) text += "\n";
  text += "public static\nint Count()\n{\n";
  for (int line = 13; line < 20; ++line) text += "  x++;\n";
  text += "}\n";
  const auto fns = scan("class C {" + text + "}");
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].start_line, 10);
  EXPECT_EQ(fns[0].end_line, 20);
}

TEST(CSharpFunctionScan, RealisticFile) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/Accounts.cs");
  expect_functions(
      hl::parse_function_statistics("Bank/Accounts.cs", text),
      {
          {"Account", 11, 14, "count=0;", true},
          {"Account", 16, 16, "Log(\"loaded\");", true},
          {"~Account", 18, 18, ""},
          {"Size", 20, 20, "=>count;"},
          // The attribute opens the header; the expression-bodied local Half is a function of its own.
          {"Balance", 22, 34, "decimalsum=0;foreach(varvinvalues){sum+=v;}intHalf(intx)=>x/2;returnsum;"},
          {"Balance.Half", 32, 32, "=>x/2;"},
          {"Run", 36, 44, "intTwice(intx){intInner(inty){returny;}returnInner(x)*2;}Twice(count);"},
          {"Run.Twice", 38, 42, "intInner(inty){returny;}returnInner(x)*2;"},
          {"Run.Twice.Inner", 40, 40, "returny;"},
          {"IDisposable.Dispose", 46, 46, ""},
          {"Ledger", 52, 52, "", true},
          {"Account", 53, 53, ""},
          // The line feed inside the verbatim string leaves the body.
          {"Log", 56, 57, "Console.WriteLine(@\"{\"+text);"},
          {"Sum", 62, 62, "returnX+Y;"},
          {"Pixel", 66, 66, "", true},
      });
}

// Every method shape of the fixture is a function, each with its own decisions; directive
// lines above a method leave its start on its own first line.
TEST(CSharpFunctionScan, MethodShapesOfRealCode) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/Conversions.cs");
  expect_functions(hl::parse_function_statistics("Shapes/Conversions.cs", text),
                   {
                       {"bool?", 9, 9, "if(v==null)returnnull;returntrue;"},
                       {"operator==", 10, 10, "if(a.Equals(b))returntrue;returnfalse;"},
                       {"operator!=", 11, 11, "=>!(a==b);"},
                       {"operator<", 12, 12, "returna;"},
                       {"operator>", 13, 13, "returnb;"},
                       {"Amount", 14, 14, "if(@operator>0)X=1;", true},
                       {"CopyTo", 15, 15, "if(a==null)return;"},
                       {"Widen", 16, 16, "if(from==to)returntrue;returnfalse;"},
                       {"Make", 17, 17, "returndefault;"},
                       {"Last", 18, 18, "return1;"},
                       {"Jagged", 23, 23, "returnrows.Length;"},
                       {"Peek", 24, 24, "return*p;"},
                       {"Query", 25, 25, "returnselect+where;"},
                       {"Root", 27, 31, "if(a>0)returna;return0;"},
                       {"Newer", 33, 36, "returna;"},
                       {"Write", 39, 51, "switch(k){caseKind.Date:using(varw=Make(64)){w.Write();}break;}return0;"},
                   });
}

TEST(CSharpFunctionScan, DirectiveLinesNeverStartTheMethodBelowThem) {
  struct Case {
    const char* text;
    int start;
  };
  const std::vector<Case> cases{
      {"class C {\n#nullable disable\npublic int Root(int a) { return a; } }", 3},
      {"class C {\n#if A && !B\npublic int Root(int a) { return a; }\n#endif\n}", 3},
      {"class C {\n#if !(A || B)\n[Test] public void T() { }\n#endif\n}", 3},
      {"class C { void F() { }\n#elif B\n#warning old\nstatic\nvoid G() { } }", 4},
      {"class C {\n#nullable enable\n  [Obsolete]\n  void G() { } }", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto fns = scan(c.text);
    ASSERT_FALSE(fns.empty());
    EXPECT_EQ(fns.back().start_line, c.start);
  }
}

// A directive line is dropped whole: a backslash ending a #define's comment continues
// nothing, and a brace in a #warning's message closes no class.
TEST(CSharpFunctionScan, DirectiveLinesHoldNoCode) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/Directives.cs");
  const auto full_before = hl::full_context_pass_count().load();
  expect_functions(hl::parse_function_statistics("Logs/Directives.cs", text),
                   {
                       {"Writer", 7, 10, "if(level>0)Level(level);", true},
                       {"Level", 12, 16, "if(a>0)returna;return0;"},
                   });
  EXPECT_EQ(hl::full_context_pass_count().load(), full_before);
}

// The functions of a fixture under tests/fixtures/csharp, which must need no recovery.
hl::ParsedFunctions scan_fixture(const std::string& name) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/" + name);
  const auto full_before = hl::full_context_pass_count().load();
  auto fns = hl::parse_function_statistics("Cases/" + name, text);
  EXPECT_EQ(hl::full_context_pass_count().load(), full_before) << name;
  return fns;
}

// Heads that differ between the branches of a conditional: each definition is read from its
// last branch's head, the members after it keep their names, and no parse needs recovery.
// A branch that closes what it opens is read as declarations as before (Trace).
TEST(CSharpFunctionScan, HeadsInConditionalBranchesAreOneDefinitionFromTheLastHead) {
  const auto fns = scan_fixture("BranchHeads.cs");
  expect_functions(fns, {
                            {"GetCases", 18, 27,
                             "ArrayListcases=newArrayList();#endifforeach(objectsinSources()){if(s!=null&&width>0)"
                             "cases.Add(s);}returncases;"},
                            {"Sources", 29, 33, "if(width>0)returnnewobject[width];returnnewobject[0];"},
                            {"Matches", 39, 44, "if(width>1)returntrue;returnfalse;"},
                            {"Trace", 47, 47, "if(width>2)width--;"},
                            {"MoveNext", 59, 63, "if(inner==null)returnfalse;returninner.MoveNext();"},
                            {"Last", 66, 66, "returnwidth;"},
                        });
  // The shared body's arguments are its own head's, not both heads' together.
  ASSERT_EQ(fns.size(), 6u);
  ASSERT_NE(fns[2].scanned_arguments, nullptr);
  std::vector<std::string> types;
  for (const auto& a : *fns[2].scanned_arguments) types.push_back(a.typeName());
  EXPECT_EQ(types, (std::vector<std::string>{"bool", "int"}));
}

// Constructor initialisers holding braces of their own, or standing under a conditional, keep
// their constructors, in the fast parse.
TEST(CSharpFunctionScan, ConstructorInitialisersWithBracesOrUnderAConditional) {
  const auto fns = scan_fixture("Initialisers.cs");
  expect_functions(fns, {
                            {"Amount", 10, 17, "if(value<0)value=-value;lo=value;", true},
                            {"Amount", 19, 23, "if(mid>0)this.lo++;", true},
                            {"Amount", 25, 29, "this.parts=parts;", true},
                            {"Sum", 31, 34, "returnlo;"},
                        });
  // The guarded constructor's arguments are its parameters'.
  ASSERT_EQ(fns.size(), 4u);
  ASSERT_NE(fns[0].scanned_arguments, nullptr);
  ASSERT_EQ(fns[0].scanned_arguments->size(), 1u);
  EXPECT_EQ((*fns[0].scanned_arguments)[0].typeName(), "int");
}

// A vararg method's `__arglist` is a parameter of its list; in a body it reads the arguments
// or passes them on, as any token: every member keeps its lines and decisions.
TEST(CSharpFunctionScan, VarargMethodsWithArglist) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/Varargs.cs");
  EXPECT_EQ(vx_test::function_complexities("src/Varargs.cs", text),
            (std::vector<vx_test::FunctionComplexity>{{"W", 5, 10, "3"}, {"Count", 12, 12, "1"}, {"Call", 14, 18, "2"}}));
  const auto fns = hl::parse_function_statistics("src/Varargs.cs", text);
  ASSERT_EQ(fns.size(), 3u);
  ASSERT_NE(fns[0].scanned_arguments, nullptr);
  std::vector<std::string> types;
  for (const auto& d : *fns[0].scanned_arguments) types.push_back(d.typeName());
  EXPECT_EQ(types, (std::vector<std::string>{"string", "__arglist"}));
}

// Names take letters beyond ASCII (Latin-1, Greek, Cyrillic, CJK, a verbatim one too) wherever
// ASCII ones may stand: every function keeps its whole name, its lines and its decisions, and a
// keyword's letters inside such a name (`çif`, `größefor`) are no decision.
TEST(CSharpFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/WideNames.cs");
  EXPECT_EQ(vx_test::function_complexities("src/WideNames.cs", text),
            (std::vector<vx_test::FunctionComplexity>{{"Größe", 9, 9, "2"},
                                                      {"berechneGröße", 11, 17, "3"},
                                                      {"Πλάτος", 19, 19, "2"},
                                                      {"Площадь", 24, 28, "3"},
                                                      {"合計", 33, 37, "3"},
                                                      {"Done", 40, 40, "1"}}));
}

// An #else of closing braces alone, the #if branch closing a type and opening another: the
// #if branch's definitions are kept, and those after the conditional too, in the fast parse.
TEST(CSharpFunctionScan, AnElseOfClosingBracesAloneIsPassedOver) {
  expect_functions(scan_fixture("ClosingElse.cs"), {
                                                     {"Parse", 7, 11, "if(a>offset){returna;}return0;"},
                                                     {"TimeType", 16, 19, "if(offset<0)offset=0;", true},
                                                     {"Run", 27, 27, ""},
                                                 });
}

// Conditionals whose branches close every brace they open are read as declarations, in the
// fast parse: nested blocks and an #else with definitions of its own never make the reading
// of branch heads win.
TEST(CSharpFunctionScan, ConditionalsOfWholeDefinitionsStayInTheFastParse) {
  struct Case {
    const char* text;
    const char* names;
  };
  const std::vector<Case> cases{
      {"class C {\n#if P\n void W()\n {\n  if (a) { b(); }\n }\n#endif\n}", "W"},
      {"class C {\n#if P\n void W() { if (a) { b(); } }\n#else\n void W() { c(); }\n#endif\n}", "W W"},
      {"class C {\n#if P\n class D { void V() { { } } }\n#else\n int x;\n#endif\n void U() { }\n}", "V U"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto full_before = hl::full_context_pass_count().load();
    std::string names;
    for (const auto& f : scan(c.text)) names += (names.empty() ? "" : " ") + f.name;
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(hl::full_context_pass_count().load(), full_before);
  }
}

TEST(CSharpFunctionScan, BrokenFilesStillGiveTheirFunctions) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/Broken.cs");
  // The stray brace is skipped; the #if branch is read as content and the #else branch as code.
  expect_functions(hl::parse_function_statistics("Broken.cs", text),
                   {{"Before", 3, 3, ""}, {"After", 8, 15, "#ifDEBUGTrace();#elseRun();#endif"}});
}

// A text being typed ends inside a body: its blocks are read as closed at the end, so the fast
// pass reads it whole (the recovery's full-context pass read on to the end of the text at many
// decisions, over ten times the closed time on a large buffer), and the open method runs to the
// last line.
TEST(CSharpFunctionScan, ATextEndingInsideABodyKeepsWhatComesBefore) {
  const std::string before = "using System;\nnamespace N\n{\n" +
                             vx_test::numbered(12, "  abstract class C#\n  {\n    public abstract int Size();\n"
                                                   "    public int Twice(int x)\n    {\n      if (x > 0) { return x * 2; }\n"
                                                   "      return 0;\n    }\n  }\n") +
                             "}\n";
  vx_test::expect_open_endings_in_one_pass(
      "src/Sample.cs", before, 12,
      {
          {"class Z {\n  void F(int x) {\n    if (x > 0) {\n", "}}}", "F", "if(x>0){"},
          {"class Z {\n  int F(int x) {\n    return x;\n", "}}", "F", "returnx;"},
          {"namespace M {\n  class D {\n    int G(List<int> a) {\n      foreach (var b in a) {\n        if (b > 0) { c = \"{\";",
           "}}}}}}", "G", "foreach(varbina){if(b>0){c=\"{\";"},
          {"class E {\n  void H(int e) {\n    Log(e); // {\n", "}}", "H", "Log(e);"},
      },
      {"}\nclass Z { void F() {\n", "class D {\n  void G() { return; }\n\nclass E { void H() { } }\n"});
}

}  // namespace

namespace {

// A lambda assigned to a field or passed in a field's initialiser is no function, with or
// without `async` before its parameters: `async ()` read as a member named async took the
// lambda's body. A method marked async and a constructor of a type named async stay.
TEST(CSharpFunctionScan, AsyncLambdasInFieldsAreNoFunctions) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/FieldLambdas.cs");
  expect_functions(hl::parse_function_statistics("src/FieldLambdas.cs", text),
                   {
                       {"TearDown", 13, 17, "Func<Task>act=async()=>{awaitPrepare();};if(ready){awaitact();}"},
                       {"async", 21, 21, "=>Prepare();", true},
                   });
}

}  // namespace
