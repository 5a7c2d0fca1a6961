// The function-argument measures: classification by a language's type sets, the segment
// summary with its thresholds, and the measures run over Java functions end to end.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/log_capture.hpp"
#include "veltarion/util/cancellation.hpp"

namespace fa = hotspots_lumora::recommendations::function_arguments;
namespace hl = hotspots_lumora::languages;
using hotspots_lumora::recommendations::FnArgs;
using hotspots_lumora::recommendations::brivance::default_penalty_point_thresholds;

namespace {

// A null kind leaves function_type unset, which makes a plain function. The lines are always 1 to
// 9, so tests can check that they reach the listed entries unchanged.
fa::MeasuredFunction measured(std::string name, std::int64_t n_args, const char* kind = nullptr,
                              std::int64_t n_primitives = 0, std::int64_t n_strings = 0) {
  fa::MeasuredFunction m;
  m.name = std::move(name);
  m.start_line = 1;
  m.end_line = 9;
  if (kind != nullptr) m.function_type = kind;
  m.statistics = {true, n_args, n_primitives, n_strings};
  return m;
}

FnArgs summary(const std::vector<fa::MeasuredFunction>& fns) {
  return fa::summarize_function_argument_metrics(default_penalty_point_thresholds(), fns);
}

// An entry's name is optional; "?" stands in for a missing one, so a comparison fails visibly
// instead of throwing.
std::vector<std::string> names_of(const std::vector<hotspots_lumora::recommendations::FunctionEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name.value_or("?"));
  return out;
}

hl::ParsedFunction java_fn(std::string name, std::string text, const char* kind = nullptr) {
  hl::ParsedFunction fn;
  fn.name = std::move(name);
  fn.start_line = 3;
  fn.end_line = 5;
  fn.body = std::move(text);
  if (kind != nullptr) fn.function_type = kind;
  return fn;
}

// A whole-file reader of this test: one operation per line "name n-args n-primitives";
// a line "bad" is a malformed file.
std::vector<fa::MeasuredFunction> read_operations(std::string_view /*path*/, std::string_view text) {
  std::vector<fa::MeasuredFunction> out;
  // The stream needs a string of its own, because a string_view cannot be assumed to end in a null
  // character.
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // The whole line must be "bad"; an operation whose name merely starts with it is read as
    // usual.
    if (line == "bad") throw std::runtime_error("malformed model");
    std::istringstream fields(line);
    std::string name;
    std::int64_t n = 0, p = 0;
    // "open 2 1" gives the name open with two arguments, one of them primitive. String arguments
    // are not part of the format and stay 0.
    fields >> name >> n >> p;
    out.push_back(measured(name, n, nullptr, p));
  }
  return out;
}

// The row is added while the program's static objects are set up, before a test can look up the
// extension. Its key is in lower case.
const fa::SpecialCaseArgumentsRegistration test_model_rows({{".argmodel", read_operations}});

}  // namespace

TEST(ArgumentStatistics, JavaTypeSetsClassifyExactNames) {
  // The lookup returns a pointer that is null for an unknown table name; the dereference relies on
  // the Java table being there.
  const fa::PrimitiveTypes& java = *fa::primitive_types("Java-primitive-types");
  struct Case {
    std::vector<std::string> types;
    fa::ArgumentStatistics expected;
  };
  const std::vector<Case> cases = {
      {{}, {true, 0, 0, 0}},
      {{"String", "int", "Foo"}, {true, 3, 2, 1}},  // String is primitive and string
      {{"string"}, {true, 1, 0, 0}},                // case matters
      {{"int", "int"}, {true, 2, 2, 0}},            // duplicates count each time
      {{"generic", "unknown"}, {true, 2, 0, 0}},    // fallback words are no type
  };
  for (const auto& c : cases) {
    std::vector<fa::ArgumentRecord> records;
    // The statistics depend on the type alone, so the record's second field stays empty.
    for (const auto& t : c.types) records.push_back({t, ""});
    // For String, int and Foo the total is 3. String and int are primitives, giving 2, and String
    // counts once more as a string, giving 1, so the three numbers overlap and do not add up to
    // the total.
    EXPECT_EQ(fa::statistics_for(records, java), c.expected) << testing::PrintToString(c.types);
  }
}

TEST(ArgumentStatistics, TablesByName) {
  EXPECT_EQ(fa::primitive_types("no-such-table"), nullptr);
  const auto* groovy = fa::primitive_types("Groovy-primitive-types");
  const auto* java = fa::primitive_types("Java-primitive-types");
  ASSERT_NE(groovy, nullptr);
  EXPECT_EQ(groovy->primitives, java->primitives);
  EXPECT_TRUE(fa::primitive_types("Rust-primitive-types")->string_types.contains("str"));
  EXPECT_FALSE(fa::primitive_types("Rust-primitive-types")->primitives.contains("String"));
  // Type names of several words are stored without spaces, so a caller has to join "unsigned char"
  // before looking it up.
  EXPECT_TRUE(fa::primitive_types("Cpp-primitive-types")->string_types.contains("unsignedchar"));
  struct Member {
    const char* table;
    const char* type;
    bool primitive;
    bool string;
  };
  // Being primitive and being a string are separate properties: the C++ char has both, the
  // BrightScript String is a string without being primitive, and the lower-case Apex string has
  // neither.
  for (const Member m : {Member{"CSharp-primitive-types", "Int32", true, false},
                         Member{"CSharp-primitive-types", "int", true, false},
                         Member{"Apex-primitive-types", "string", false, false},
                         Member{"BrightScript-primitive-types", "String", false, true},
                         Member{"Cpp-primitive-types", "char", true, true},
                         Member{"Cpp-primitive-types", "unsigned", true, false},
                         Member{"Cpp-primitive-types", "signed", true, false},
                         Member{"Cpp-primitive-types", "signedlong", true, false},
                         Member{"ObjectiveC-primitive-types", "longlong", true, false},
                         Member{"VisualBasic-primitive-types", "long", true, false},
                         Member{"TypeScript-primitive-types", "number", true, false}}) {
    const auto* t = fa::primitive_types(m.table);
    // Stopping here keeps a misspelt table name from being dereferenced below.
    ASSERT_NE(t, nullptr) << m.table;
    EXPECT_EQ(t->primitives.contains(m.type), m.primitive) << m.table << " " << m.type;
    EXPECT_EQ(t->string_types.contains(m.type), m.string) << m.table << " " << m.type;
  }
  // Languages without declared types have tables that exist but are empty. Their arguments are
  // still counted, with no primitives or strings, and callers get no null to handle.
  for (const char* dynamic : {"empty-set-for-dynamic-languages", "Perl-primitive-types", "Tcl-primitive-types"}) {
    EXPECT_TRUE(fa::primitive_types(dynamic)->primitives.empty()) << dynamic;
    EXPECT_TRUE(fa::primitive_types(dynamic)->string_types.empty()) << dynamic;
  }
}

TEST(ArgumentSummary, NoFunctionsGivesZerosAndUnknownNames) {
  // With no functions the mean is 0.0, so the division by the number of functions must not take
  // place.
  const FnArgs a = summary({});
  EXPECT_EQ(a.n_args, 0);
  EXPECT_EQ(a.n_primitives, 0);
  EXPECT_EQ(a.n_string_args, 0);
  EXPECT_EQ(a.mean_args, hotspots_lumora::recommendations::Number(0.0));
  EXPECT_EQ(a.max_args, 0);
  EXPECT_EQ(a.max_arg_name, "<unknown>");
  EXPECT_EQ(a.max_ctor_args, 0);
  EXPECT_EQ(a.max_ctor_arg_name, "<unknown>");
  EXPECT_TRUE(a.fns_with_many_args.empty());
  EXPECT_TRUE(a.ctors_with_many_args.empty());
}

TEST(ArgumentSummary, DefaultThresholdsListAboveFourArgumentsAndAboveFiveForConstructors) {
  // Both limits are exclusive: "four" stays out at 4 and "five" goes in. The constructor "Five"
  // has the same 5 arguments but is held to the constructor limit, which 6 is the first to exceed.
  const FnArgs a = summary({measured("four", 4), measured("five", 5), measured("Five", 5, "Constructor"),
                            measured("Six", 6, "Constructor")});
  EXPECT_EQ(names_of(a.fns_with_many_args), std::vector<std::string>{"five"});
  EXPECT_EQ(names_of(a.ctors_with_many_args), std::vector<std::string>{"Six"});
  ASSERT_EQ(a.ctors_with_many_args.size(), 1u);
  // A listed entry carries its own argument count and lines, so a reader can find the function
  // without the measured list.
  EXPECT_EQ(a.ctors_with_many_args[0].n_args, 6);
  EXPECT_EQ(a.ctors_with_many_args[0].start_line, 1);
  EXPECT_EQ(a.ctors_with_many_args[0].end_line, 9);
}

TEST(ArgumentSummary, MeanCountsEveryFunction) {
  // The constructor takes part in the mean: (2 + 3 + 4) / 3 = 3.
  EXPECT_EQ(summary({measured("a", 2), measured("b", 3), measured("C", 4, "Constructor")}).mean_args,
            hotspots_lumora::recommendations::Number(3.0));
  // 3 arguments over 2 functions must give 1.5, so the division may not be done on integers.
  EXPECT_EQ(summary({measured("a", 1), measured("b", 2)}).mean_args, hotspots_lumora::recommendations::Number(1.5));
}

TEST(ArgumentSummary, ConstructorsApartFromPlainFunctions) {
  // A bigger constructor counts in the sums but not in max-args.
  const FnArgs a = summary({measured("f", 2, nullptr, 1, 1), measured("Big", 7, "Constructor", 3, 2),
                            measured("g", 2, "MemberFn"), measured("h", 1, "constructor")});
  EXPECT_EQ(a.max_args, 2);
  EXPECT_EQ(a.max_arg_name, "f");  // the first of the tie
  EXPECT_EQ(a.max_ctor_args, 7);
  EXPECT_EQ(a.max_ctor_arg_name, "Big");
  EXPECT_EQ(a.n_args, 12);
  EXPECT_EQ(a.n_primitives, 4);
  EXPECT_EQ(a.n_string_args, 3);
  EXPECT_TRUE(a.ctors_with_many_args.size() == 1 && a.fns_with_many_args.empty());
}

TEST(ArgumentSummary, ZeroArgumentsStillNamesTheFirstFunction) {
  // A maximum of 0 still has an owner once a plain function exists, and a tie keeps the earlier
  // one. Code that updated the name just for counts above 0 would leave "<unknown>" here.
  const FnArgs a = summary({measured("first", 0), measured("second", 0)});
  EXPECT_EQ(a.max_args, 0);
  EXPECT_EQ(a.max_arg_name, "first");
  // There is no constructor, so the constructor side keeps its starting name even though functions
  // were measured.
  EXPECT_EQ(a.max_ctor_arg_name, "<unknown>");
}

TEST(ArgumentSummary, RepositoryThresholdsApply) {
  // auto makes a copy, so lowering the limit below does not change the defaults the other tests
  // use.
  auto ths = default_penalty_point_thresholds();
  ths.set(hotspots_lumora::recommendations::brivance::Th::max_fn_args, hotspots_lumora::recommendations::Number(1));
  const FnArgs a = fa::summarize_function_argument_metrics(ths, std::vector{measured("one", 1), measured("two", 2)});
  // With the limit set to 1, one argument is still allowed and two are listed.
  EXPECT_EQ(names_of(a.fns_with_many_args), std::vector<std::string>{"two"});
}

TEST(FunctionArgumentMetrics, JavaFunctionsEndToEnd) {
  const hl::ParsedFunctions fns = {
      java_fn("greet", "public void greet(String name, int times, Foo foo) { }"),
      java_fn("Widget", "Widget(final String... names, Map<K, V> m, int[] xs, long a, long b, long c) { }",
              "Constructor"),
      java_fn("none", "void none() { return; }"),
  };
  // The file's text can be empty because a Java file is measured from the functions' bodies. The
  // upper-case extension must still select the Java parser.
  const auto a = fa::function_argument_metrics("src/Widget.JAVA", "", fns, default_penalty_point_thresholds());
  ASSERT_TRUE(a.has_value());
  // greet brings 3, Widget 6 and none 0.
  EXPECT_EQ(a->n_args, 9);
  // String, int; String, int (from int[]), long x3
  EXPECT_EQ(a->n_primitives, 7);
  // The two strings are greet's name and Widget's names; the variadic dots do not change the type
  // that is looked up.
  EXPECT_EQ(a->n_string_args, 2);
  EXPECT_EQ(a->max_args, 3);
  EXPECT_EQ(a->max_arg_name, "greet");
  EXPECT_EQ(a->max_ctor_args, 6);
  // Six arguments are above the constructor limit of 5, so Widget is listed.
  EXPECT_EQ(names_of(a->ctors_with_many_args), std::vector<std::string>{"Widget"});
}

// The function scan hands over the arguments it read only for functions whose lines hold
// nothing else, and those agree with the measure's own parse of the lines; the summary is the
// same whichever way each function was read.
TEST(FunctionArgumentMetrics, ArgumentsReadByTheScanAgreeWithTheMeasuresOwnParse) {
  struct Case {
    const char* path;
    std::string text;
    // The functions stand in the order in which the scan returns them, since the loop below
    // compares by position. The flag is true where the scan must hand over arguments and false
    // where the measure has to parse the lines itself.
    std::vector<std::pair<std::string, bool>> scanned;  // function, carries the scan's arguments
  };
  // Two functions sharing a line, a comment beside the code or a syntax error anywhere in the file
  // turn the flag off. Blanks do not: A.Inner.inner ends in a tab and a carriage return and keeps
  // its scanned arguments.
  const std::vector<Case> cases = {
      {"src/A.java",
       "class A {\n"
       "    public void clean(String s, int i) {\n"
       "        s.length();\n"
       "    }\n"
       "    void one(int a) { } void two(long b, String c) { }\n"
       "    /* a comment\n"
       "       ending here */ void afterComment(int x) { }\n"
       "    @Override\n"
       "    public String annotated(final Map<K, V> m, byte b[]) { return null; } // trailing\n"
       "    class Inner {\n"
       "        void inner(double d) { }\t\r\n"
       "    }\n"
       "}\n",
       {{"clean", true}, {"one", false}, {"two", false}, {"afterComment", false}, {"annotated", false},
        {"A.Inner.inner", true}}},
      // After a syntax error the tree is a repair: no function takes its arguments from it.
      {"src/B.java", "class B {\n    void f(int a, String b) { }\n}\n}\n", {{"f", false}}},
      // PHP methods stand on their own lines after their modifiers, which a parse of the lines
      // alone reads as filler.
      {"src/A.php",
       "<?php\n"
       "class A {\n"
       "    public function clean(int $s, $i = 1) {\n"
       "        return $s;\n"
       "    }\n"
       "    public static function two(?string $a, array $b = []): string { return ''; }\n"
       "    function one($a) { } function pair(int $b) { }\n"
       "    #[Required] public function attributed(Foo $f) { }\n"
       "    /* c */ public function commented(int $x) { }\n"
       "    final protected function typed(int|string $u, \\App\\Model ...$m) { } // trailing\n"
       "    public $x = 1; public function afterField(int $y) { }\n"
       "}\n"
       "function top(float $f) {\n"
       "}\n"
       "$handler = function (int $z) { };\n",
       {{"A.clean", true}, {"A.two", true}, {"A.one", false}, {"A.pair", false}, {"A.attributed", false},
        {"A.commented", false}, {"A.typed", false}, {"A.afterField", false}, {"top", true}, {"$handler", false}}},
      {"src/B.php", "<?php\nclass B {\n    public function f(int $a) { }\n}\n}\n", {{"B.f", false}}},
      // Rust functions stand on their own lines after their qualifiers; an attribute, `pub(crate)`
      // or an ABI string before `fn` holds more than a word.
      {"src/a.rs",
       "struct S { v: Vec<u8> }\n"
       "impl S {\n"
       "    pub fn clean(&self, s: &str, i: i32) -> usize {\n"
       "        s.len()\n"
       "    }\n"
       "    pub const unsafe fn raw(p: *const u8, n: usize) { }\n"
       "    fn one(a: u8) { } fn two(b: u16) { }\n"
       "    #[inline] fn attributed(f: f64) { }\n"
       "    pub(crate) fn scoped(mut x: String, cb: fn(u8) -> u8) { }\n"
       "    /* c */ fn commented(x: u32) { } // trailing\n"
       "}\n"
       "async fn top<T: Clone>(t: T, (a, b): (u8, u8)) -> T\n"
       "where T: Send {\n"
       "    t\n"
       "}\n"
       "extern \"C\" fn ffi(c: i32) { }\n",
       {{"S.clean", true}, {"S.raw", true}, {"S.one", false}, {"S.two", false}, {"S.attributed", false},
        {"S.scoped", false}, {"S.commented", false}, {"top", true}, {"ffi", false}}},
      {"src/b.rs", "impl B {\n    fn f(a: u8) { }\n}\n}\n", {{"B.f", false}}},
      // Visual Basic members, a property's Set parameter and a lambda's parameters included.
      {"src/C.vb",
       "Public Class C\n"
       "    Public Sub Add(ByVal name As String, Optional ByVal count As Integer = -1)\n"
       "        Dim f = Function(x As Integer) x * 2\n"
       "    End Sub\n"
       "    Property Size As Long\n"
       "        Get\n"
       "            Return s\n"
       "        End Get\n"
       "        Set(value As Long)\n"
       "            s = value\n"
       "        End Set\n"
       "    End Property\n"
       "    Sub One(a As Integer) : End Sub : Sub Two(b As System.Exception, c)\n"
       "    End Sub\n"
       "End Class\n",
       {{"C.Add", true}, {"C.Size", true}, {"C.One", false}, {"C.Two", false}}},
      {"src/D.vb", "Class D\n  Sub F(a As Integer)\n  End Sub\nEnd Sub\nEnd Class\n", {{"D.F", false}}},
      // C# members: attributes, generic and tuple parameters, defaults and modifiers. A head
      // below a directive line starts after it, so its lines are not the tree's; a constructor
      // with an initialiser starts at its name, after its modifiers, and a head behind an
      // attribute with arguments at the attribute's `]`: both lines read the same on their own.
      {"src/E.cs",
       "namespace N {\n"
       "  public class E {\n"
       "    [Test]\n"
       "    public void Clean(int a, string b = \"x\", params object[] rest) {\n"
       "      a++;\n"
       "    }\n"
       "    internal static T Pick<T>(List<T> xs, (int, int) t, ref int? n) where T : class => xs[0];\n"
       "    public E(int size) : base(size) { }\n"
       "    [TestCase(1, \"a\")] public void Cased(int a) { }\n"
       "    ~E() { }\n"
       "    void One(int a) { } void Two(long b) { }\n"
       "    /* c */ void Commented(System.IO.Stream s) { }\n"
       "    public static bool operator ==(E a, E b) { return true; } // trailing\n"
       "#nullable disable\n"
       "    public int Root(int a) { return a; }\n"
       "  }\n"
       "}\n",
       {{"Clean", true}, {"Pick", true}, {"E", true}, {"Cased", true}, {"~E", true}, {"One", false}, {"Two", false},
        {"Commented", false}, {"operator==", false}, {"Root", false}}},
      {"src/F.cs", "class F {\n    void f(int a, string b) { }\n}\n}\n", {{"f", false}}},
      // Apex methods and constructors, an attribute line above one.
      {"src/G.cls",
       "public with sharing class G {\n"
       "    public G(Integer size) {\n"
       "        this.size = size;\n"
       "    }\n"
       "    @TestVisible\n"
       "    private static List<Account> load(Set<Id> ids, String[] names, Schema.SObjectType t) {\n"
       "        return [SELECT Id FROM Account WHERE Id IN :ids];\n"
       "    }\n"
       "    public Integer total { get { return total; } set; }\n"
       "    void one(Integer a) { } void two(Map<Id, Account> m) { }\n"
       "    public class Inner {\n"
       "        public Boolean check(Decimal d) { return d > 0; } // trailing\n"
       "    }\n"
       "}\n",
       {{"G", true}, {"load", true}, {"total", false}, {"one", false}, {"two", false}, {"check", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto fns = hl::parse_function_statistics(c.path, c.text);
    // Cutting the bodies keeps the arguments the scan attached to a function, so the results below
    // carry both the text to parse and the arguments already read.
    auto raw_fns = hotspots_lumora::recommendations::code_by_function_name(
        hotspots_lumora::recommendations::split_lines(c.text), fns);
    // Stopping on a wrong number of functions keeps the loop from indexing past the expected list.
    ASSERT_EQ(raw_fns.size(), c.scanned.size());
    for (std::size_t i = 0; i < raw_fns.size(); ++i) {
      SCOPED_TRACE(raw_fns[i].name);
      EXPECT_EQ(raw_fns[i].name, c.scanned[i].first);
      EXPECT_EQ(raw_fns[i].scanned_arguments != nullptr, c.scanned[i].second);
      // function_level may use the scanned arguments, while the other call sees nothing but the
      // body. For a function without scanned arguments both sides come from a parse.
      EXPECT_EQ(fa::function_level(c.path, raw_fns[i]).statistics,
                fa::function_level_parsing_using(c.path, raw_fns[i].body));
    }
    const auto& ths = default_penalty_point_thresholds();
    // This summary has to be made before the loop below clears the scanned arguments in the same
    // list.
    const auto from_scan = fa::function_argument_metrics(c.path, c.text, raw_fns, ths);
    // Without the scanned arguments the second summary must parse each body, which makes it the
    // reference for the first one.
    for (auto& fn : raw_fns) fn.scanned_arguments.reset();
    const auto parsed = fa::function_argument_metrics(c.path, c.text, raw_fns, ths);
    ASSERT_TRUE(from_scan.has_value() && parsed.has_value());
    // Both records must exist before their fields are read, which the assertion above ensures. tie
    // compares the fields by reference in a single check.
    EXPECT_EQ(std::tie(from_scan->n_args, from_scan->n_primitives, from_scan->n_string_args, from_scan->max_args,
                       from_scan->max_arg_name),
              std::tie(parsed->n_args, parsed->n_primitives, parsed->n_string_args, parsed->max_args,
                       parsed->max_arg_name));
  }
}

TEST(FunctionArgumentMetrics, UnsupportedFileTypesHaveNoRecord) {
  // The default capture level is not relied on: the message checked at the end is written at debug
  // level.
  vx_test::LogCapture log(spdlog::level::debug);
  // The extension is taken from the file name: the dot in the directory "src.d" gives Makefile
  // none, and "a.tar.gz" does not become supported through its several dots.
  for (const char* path : {"notes.txt", "Makefile", "src.d/Makefile", "a.tar.gz"}) {
    EXPECT_FALSE(
        fa::function_argument_metrics(path, "", {java_fn("f", "void f(int a) {}")}, default_penalty_point_thresholds())
            .has_value())
        << path;
    // Asking for a single function of such a file gives the default statistics and does not throw.
    EXPECT_EQ(fa::function_level_parsing_using(path, "void f(int a) {}"), fa::ArgumentStatistics{}) << path;
  }
  // notes.txt is the first path of the loop, so its message is the first line. It is written
  // before the file type turns out to be unsupported.
  EXPECT_EQ(log.lines().front(), "debug|Analyzing function arguments for notes.txt");
}

TEST(FunctionArgumentMetrics, RecoveredSyntaxErrorsStillCount) {
  // The last '}' has no partner. The recovered parse still counts as calculated, unlike the
  // failure of a text nested too deeply, which throws.
  const auto s = fa::function_level_parsing_using("A.java", "void f(int a, String b) { } }");
  EXPECT_TRUE(s.calculated);
  EXPECT_EQ(s.n_args, 2);
}

TEST(FunctionArgumentMetrics, AFailedParseEndsTheSegmentWithParseException) {
  vx_test::LogCapture log(spdlog::level::err);
  // The braces are balanced, so this is no syntax error to recover from. It is the 5000 nested
  // blocks that make the parse fail.
  const std::string too_deep = "void f(int a) {" + std::string(5000, '{') + std::string(5000, '}') + "}";
  try {
    // The function that parses comes first, so its result is already there when the second one
    // fails. No partial record is returned; the exception ends the measure for the file.
    fa::function_argument_metrics("src/A.java", "", {java_fn("ok", "void ok(int a) {}"), java_fn("deep", too_deep)},
                                  default_penalty_point_thresholds());
    FAIL() << "expected a ParseException";
  } catch (const hl::ParseException& e) {
    // The message names the file and not the function that failed.
    EXPECT_STREQ(e.what(), "Lumora arguments failed to parse src/A.java");
  }
  // The failure is also logged at error level, in addition to being thrown.
  EXPECT_NE(log.text().find("Lumora arguments failed to parse"), std::string::npos);
}

TEST(FunctionArgumentMetrics, InterruptionPassesThroughUnlogged) {
  vx_test::LogCapture log(spdlog::level::err);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  // The token is cancelled after the scope has been entered, so the parse has to look at its
  // current state and not at the one it had on entry.
  token->cancel();
  EXPECT_THROW(fa::function_level_parsing_using("A.java", "void f(int a) {}"), veltarion::util::Interrupted);
  // An interruption is a request and not a failed parse, so it must leave no error line, unlike
  // the failure tested above.
  EXPECT_TRUE(log.lines().empty());
}

TEST(FunctionArgumentMetrics, MemoKeysSeparateParsersAndTexts) {
  const fa::ArgumentParser* java = fa::find_argument_parser(".java");
  ASSERT_NE(java, nullptr);
  // Both parsers share the same parse function and differ in the id alone, so a different key
  // below can come only from the id. Two measures over one text would otherwise read each other's
  // stored results.
  const fa::ArgumentParser other{"other-arguments", java->parse};
  const auto key = fa::argument_memo_key(*java, "a/A.java", "void f(int a) {}");
  EXPECT_EQ(fa::argument_memo_key(*java, "b/B.java", "void f(int a) {}"), key);  // shared across files
  EXPECT_NE(fa::argument_memo_key(other, "a/A.java", "void f(int a) {}"), key);
  // The two texts have the same length and the same statistics, yet they need separate keys: the
  // key follows the text and not its result.
  EXPECT_NE(fa::argument_memo_key(*java, "a/A.java", "void f(int b) {}"), key);
}

TEST(FunctionArgumentMetrics, WholeFileReadersMeasureTheInputOnce) {
  // The text is read as a whole and the function passed beside it is ignored: 2 + 7 = 9 arguments
  // and 1 + 3 = 4 primitives. The upper-case extension still finds the row registered in lower
  // case.
  const auto a = fa::function_argument_metrics("model/Shop.ARGMODEL", "open 2 1\npay 7 3\n", {java_fn("ignored", "")},
                                               default_penalty_point_thresholds());
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->n_args, 9);
  EXPECT_EQ(a->n_primitives, 4);
  EXPECT_EQ(a->max_arg_name, "pay");
  // pay has 7 arguments, above the limit of 4, so operations from a whole-file reader go through
  // the same summary and thresholds as parsed functions.
  EXPECT_EQ(names_of(a->fns_with_many_args), std::vector<std::string>{"pay"});
  // Support for a file type means a parser for single functions, so callers cannot use this answer
  // to tell whether a file gets a record.
  EXPECT_FALSE(fa::supports_file_type("model/Shop.argmodel"));  // no per-function parser
  vx_test::LogCapture log(spdlog::level::err);
  // The reader throws a runtime_error, and the measure turns it into the same ParseException as a
  // failed function parse, so callers have one type to handle.
  EXPECT_THROW(fa::function_argument_metrics("model/Bad.argmodel", "bad\n", {}, default_penalty_point_thresholds()),
               hl::ParseException);
}
