// The Java function scan end to end through the parse entry: names, kinds, lines and bodies
// over fixture files, and what the scan deliberately does not report.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/nesting_results.hpp"
#include "support/reviewed_arguments.hpp"
#include "support/temp_dir.hpp"
#include "support/wide_names.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Expected = vx_test::ExpectedFunction;
using vx_test::expect_functions;

std::string fixture(const std::string& name) { return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/" + name); }

TEST(JavaFunctionScan, ClassesNestedClassesAndConstructors) {
  expect_functions(hl::parse_function_statistics("demo/Classes.java", fixture("Classes.java")),
                   {
                       {"Outer", 8, 10, "this.size=size;", true},
                       {"size", 12, 12, "returnsize;"},
                       {"Outer.Inner.Inner", 15, 15, "", true},
                       {"Outer.Inner.m", 16, 18, "if(size>0){run();}"},
                       {"Outer.Inner.Deeper.m", 20, 20, ""},
                       {"after", 24, 24, ""},
                       // Named like a nested class, but the innermost scope is Outer.
                       {"Inner", 26, 26, "return0;"},
                       {"overload", 28, 28, ""},
                       {"overload", 29, 29, ""},
                   });
}

TEST(JavaFunctionScan, EnumsInterfacesRecordsAnonymousClassesAndAnnotations) {
  expect_functions(
      hl::parse_function_statistics("Kinds.java", fixture("Kinds.java")),
      {
          // The method in the body of enum constant RED is named as the enum's own are.
          {"paint", 2, 2, ""},
          {"next", 4, 4, "returnRED;"},
          // The body-less interface method is not reported; the class in the interface
          // counts as top level because interface names never enter the scope.
          {"hello", 8, 8, "greet(\"hi\");"},
          {"help", 9, 9, ""},
          // The compact constructor is a constructor like the one after it.
          {"Point", 12, 14, "if(x<0)thrownewIllegalArgumentException();", true},
          {"Point", 15, 15, "this(x,0);", true},
          {"sum", 16, 16, "returnx+y;"},
          // The anonymous class of a field initialiser adds no scope.
          {"run", 20, 20, "go();"},
          // Annotations before the modifiers are filler: the declaration starts at public.
          {"copy", 23, 25, "returnsrc;"},
          // An annotation between modifier and return type belongs to the declaration.
          {"old", 26, 28, ""},
          {"toString", 29, 29, "return\"w\";"},
          {"total", 30, 30, ""},
          // Abstract methods, initialiser blocks, lambdas and classes inside bodies: none.
          {"lambdas", 34, 38,
           "Runnableq=()->{go();};Objecto=newObject(){voidhidden(){}};classLocal{voidalsoHidden(){}}"},
      });
}

// A record's compact constructor is found, named and counted as an explicit one is; an escaped quote inside a text block ends nothing. Each form is followed by a plain
// method, so that a form that swallows code shows.
TEST(JavaFunctionScan, CompactConstructorsAndEscapedQuotesInTextBlocks) {
  const std::string text = fixture("ModernForms.java");
  const auto fns = hl::parse_function_statistics("ModernForms.java", text);
  expect_functions(fns, {
                            {"Point", 2, 4, "if(x<0)thrownewIllegalArgumentException();", true},
                            {"sum", 5, 5, "returnx+y;"},
                            // Its modifiers and annotations are filler, as an explicit constructor's are.
                            {"Pair", 8, 10, "if(first==null||second==null)thrownewNullPointerException();", true},
                            {"compareTo", 11, 11, "return0;"},
                            {"Outer.Inner.Inner", 15, 17, "if(b<0)thrownewIllegalArgumentException();", true},
                            {"Outer.Inner.inner", 18, 18, "returnb;"},
                            // An enum constant's body inside a record is no constructor; its
                            // method is named as the enum's own are.
                            {"Outer.Kind.f", 20, 20, "return1;"},
                            {"outer", 21, 21, "returna;"},
                            {"quoted", 24, 30,
                             "return\"\"\"            He said \\\"\"\" if (x) { and            a line \\"
                             "            joined, \"quoted\" \"\" and \\\\            \"\"\";"},
                            {"plain", 31, 31, "if(x>0)return1;return2;"},
                        });
  EXPECT_EQ(vx_test::function_complexities("ModernForms.java", text),
            (std::vector<vx_test::FunctionComplexity>{{"Point", 2, 4, "3"},
                                                      {"sum", 5, 5, "1"},
                                                      {"Pair", 8, 10, "4"},
                                                      {"compareTo", 11, 11, "1"},
                                                      {"Outer.Inner.Inner", 15, 17, "3"},
                                                      {"Outer.Inner.inner", 18, 18, "1"},
                                                      {"Outer.Kind.f", 20, 20, "1"},
                                                      {"outer", 21, 21, "1"},
                                                      // The `if` and brace inside the text block are text.
                                                      {"quoted", 24, 30, "1"},
                                                      {"plain", 31, 31, "2"}}));
}

// What the measures read of each function, as a review reads it: its lines, cyclomatic
// complexity, the depths of its blocks and its arguments, which are the same whether the scan
// hands them on or the argument grammar reads the function's own text.
struct MeasuredJava {
  std::string name;
  int start;
  int end;
  std::string cc;
  std::vector<int> depths;
  std::int64_t arguments;
  bool operator==(const MeasuredJava&) const = default;
};

void PrintTo(const MeasuredJava& m, std::ostream* os) {
  *os << m.name << " " << m.start << "-" << m.end << " cc " << m.cc << " depths "
      << testing::PrintToString(m.depths) << " args " << m.arguments;
}

std::vector<MeasuredJava> measured(const std::string& file, const std::string& text) {
  namespace fa = hotspots_lumora::recommendations::function_arguments;
  std::vector<MeasuredJava> out;
  const auto fns = hl::parse_function_statistics(file, text);
  const auto own_texts = hotspots_lumora::recommendations::code_by_function_name(
      hotspots_lumora::recommendations::split_lines(text), fns);
  const auto complexities = vx_test::function_complexities(file, text);
  EXPECT_EQ(own_texts.size(), fns.size());
  EXPECT_EQ(complexities.size(), fns.size());
  for (std::size_t i = 0; i < fns.size() && i < own_texts.size() && i < complexities.size(); ++i) {
    const auto& fn = own_texts[i];
    const std::int64_t arguments = fa::function_level(file, fn).statistics.n_args;
    EXPECT_EQ(fa::function_level_parsing_using(file, fn.body).n_args, arguments) << fn.name << " " << fn.start_line;
    out.push_back({fn.name, fn.start_line, fn.end_line, std::get<3>(complexities[i]),
                   vx_test::depths(vx_test::nesting_of(".java", vx_test::lines_of(text, fn.start_line, fn.end_line))),
                   arguments});
  }
  return out;
}

// The methods of an enum constant's body (after arguments, empty parentheses or none) are
// functions named as the enum's own methods are, with their decisions, blocks and arguments;
// empty parentheses make no function of the constant, and the constructors after the `;`
// stay constructors. Each form is followed by a plain method, so that one that swallows
// code shows.
TEST(JavaFunctionScan, MethodsOfEnumConstantBodies) {
  const std::string text = fixture("EnumConstantBodies.java");
  EXPECT_EQ(measured("EnumConstantBodies.java", text),
            (std::vector<MeasuredJava>{
                {"apply", 3, 8, "2", {1}, 2},
                {"apply", 11, 16, "2", {1}, 2},
                {"paint", 19, 19, "3", {1}, 1},
                // After an annotation and arguments holding a lambda's block.
                {"apply", 23, 23, "1", {}, 2},
                {"Op", 26, 26, "1", {}, 1},
                {"Op", 27, 27, "1", {}, 2},
                {"Op", 28, 28, "1", {}, 0},
                {"plain", 29, 29, "1", {}, 0},
                {"Outer.Inner.f", 34, 34, "2", {}, 1},
                {"after", 37, 37, "1", {}, 0},
                {"end", 41, 41, "1", {}, 0},
            }));
  std::vector<std::string> constructors;
  for (const auto& fn : hl::parse_function_statistics("EnumConstantBodies.java", text)) {
    if (fn.function_type == "Constructor") constructors.push_back(fn.name + ":" + std::to_string(fn.start_line));
  }
  EXPECT_EQ(constructors, (std::vector<std::string>{"Op:26", "Op:27", "Op:28"}));
}

// An annotation's arguments of any form (signed and suffixed numbers, class literals of arrays,
// array initialisers, none, named values, nested annotations) leave the method, parameter or
// record component that holds them what it is: each lost its method or record before, or
// moved a method's start past the modifier before it.
TEST(JavaFunctionScan, AnnotationArgumentsOfAnyForm) {
  const std::string text = fixture("AnnotationArguments.java");
  EXPECT_EQ(measured("AnnotationArguments.java", text),
            (std::vector<MeasuredJava>{
                {"signed", 2, 2, "2", {1}, 1},
                {"plain1", 3, 3, "1", {}, 0},
                {"arrayClass", 4, 4, "1", {}, 1},
                {"plain2", 5, 5, "1", {}, 0},
                {"strings", 6, 6, "1", {}, 2},
                {"plain3", 7, 7, "1", {}, 0},
                {"empty", 8, 8, "1", {}, 1},
                {"plain4", 9, 9, "1", {}, 0},
                {"named", 10, 10, "1", {}, 1},
                {"plain5", 11, 11, "1", {}, 0},
                {"modifiers", 12, 14, "1", {}, 0},
                {"plain6", 15, 15, "1", {}, 0},
                {"nested", 16, 16, "1", {}, 1},
                {"plain7", 17, 17, "1", {}, 0},
                {"Range", 20, 22, "3", {1}, 0},
                {"span", 23, 23, "1", {}, 0},
            }));
}

TEST(JavaFunctionScan, SyntaxErrorStillYieldsTheKnownFunctions) {
  const auto fns = hl::parse_function_statistics("Broken.java", fixture("Broken.java"));
  std::vector<std::string> names;
  for (const auto& f : fns) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ok", "later"}));
}

struct SnippetCase {
  const char* label;
  std::string source;
  std::vector<std::pair<std::string, int>> functions;  // name, start line
};

class JavaSnippets : public testing::TestWithParam<SnippetCase> {};

TEST_P(JavaSnippets, FindsExactlyTheseFunctions) {
  const auto& c = GetParam();
  const auto fns = hl::parse_function_statistics("Snippet.java", c.source);
  std::vector<std::pair<std::string, int>> actual;
  for (const auto& f : fns) actual.emplace_back(f.name, f.start_line);
  EXPECT_EQ(actual, c.functions);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, JavaSnippets,
    testing::Values(
        SnippetCase{"empty", "", {}},
        SnippetCase{"comments_only", "// a\n/* b { */\n", {}},
        SnippetCase{"constructor_modifier_is_filler", "class A {\npublic\nA(int x) {}\n}", {{"A", 3}}},
        SnippetCase{"two_modifiers_start_at_the_last", "class A {\npublic\nstatic\nfinal\nvoid f() {}\n}", {{"f", 4}}},
        SnippetCase{"annotation_before_modifier", "class A {\n@Override\npublic String n() { return x; }\n}", {{"n", 3}}},
        SnippetCase{"generic_method",
                    "class A {\npublic <T> List<T> f(List<T> xs) { return xs; }\n}", {{"f", 2}}},
        SnippetCase{"nested_generics_and_arrays",
                    "class A { Map<String, Map<String, List<Integer>>> m(int[][] a, final @X String... r) {} }",
                    {}},
        SnippetCase{"annotated_params_and_throws",
                    "class A { void m(@NonNull final String s, int[]... x) throws IOException, java.sql.SQLException, E {} }",
                    {{"m", 1}}},
        // `record` declares a record only before a type name; as a method or parameter name it is
        // an ordinary identifier
        SnippetCase{"method_or_parameter_named_record_is_a_method",
                    "class A { void record() {} void f(int record) {}\nstatic A record(String name, Record record) {} }",
                    {{"record", 1}, {"f", 1}, {"record", 2}}},
        // array brackets after the name or after type arguments, varargs too, are parameters
        // like any other; a blank inside the brackets is still no parameter
        SnippetCase{"c_style_array_parameter", "class A { void f(int a[]) {} }", {{"f", 1}}},
        SnippetCase{"generic_array_parameter", "class A { void f(List<String>[] xs) {} }", {{"f", 1}}},
        SnippetCase{"array_parameter_shapes",
                    "class A {\nvoid f(byte b[], int off) {}\nvoid g(Node<K,V>[] tab, Class<?>[]... types) {}\n"
                    "void h(final long m[][], Map<K, V> maps[]) {}\nvoid i(String[ ] a) {}\n}",
                    {{"f", 2}, {"g", 3}, {"h", 4}}},
        SnippetCase{"non_ascii_name_is_whole", "class A { void gr\xc3\xb6\xc3\x9f" "e() {} }", {{"gr\xc3\xb6\xc3\x9f" "e", 1}}},
        SnippetCase{"dollar_is_part_of_a_name",
                    "class A$B { void reflected$lookup() {} A$B(int $x) {} void $() {} }",
                    {{"reflected$lookup", 1}, {"A$B", 1}, {"$", 1}}},
        // an anonymous class with an empty body is an initialiser, not a method named after its type
        SnippetCase{"empty_anonymous_class_is_no_function",
                    "class A {\nSocketAddress a = new SocketAddress() {};\nRunnable r = new Runnable() { };\nvoid g() {}\n}",
                    {{"g", 4}}},
        SnippetCase{"lone_carriage_return_before_brace", "class A { void f()\r{} }", {}},
        SnippetCase{"braces_in_literals_and_comments",
                    "class A { void f() { s = \"}\"; c = '}'; /* } */ // }\n t = \"\"\"\n}\n\"\"\"; }\nvoid g() {} }",
                    {{"f", 1}, {"g", 5}}},
        SnippetCase{"anonymous_class_with_type_arguments_is_a_block",
                    "class A { Comparator<String> c = new Comparator<String>() { public int compare(String a, String b) { return 0; } }; }",
                    {}},
        SnippetCase{"anonymous_class_with_untyped_argument_is_a_block",
                    "class A { Foo f = new Foo(x) { void run() {} }; }", {}},
        SnippetCase{"generic_record_holds_its_methods", "record Pair<A, B>(A a, B b) { int f() { return 0; } }", {{"f", 1}}},
        // a name with a body at once is a compact constructor among a record's members only
        SnippetCase{"compact_constructor_on_one_line", "record R(int a) { R { check(a); } int f() { return a; } }",
                    {{"R", 1}, {"f", 1}}},
        // a number as an annotation's argument leaves the head, and a record, what it was
        SnippetCase{"number_in_annotation_arguments",
                    "class A {\nvoid f(@Min(0) int a) {}\n@Size(2) void g() {}\nrecord R(@Min(0) int a) {\nR { }\nint h() { return a; }\n}\n}",
                    {{"f", 2}, {"g", 3}, {"A.R.R", 5}, {"A.R.h", 6}}},
        SnippetCase{"name_and_body_outside_a_record_is_no_function",
                    "class A {\nA { }\nenum E { X { } }\nrecord R() {\nenum F { Y { } }\n}\nvoid g() {}\n}", {{"g", 7}}},
        SnippetCase{"class_literals_start_no_class",
                    "class A { Object o = Foo.class; Object p = String[].class; void f() {} }", {{"f", 1}}},
        SnippetCase{"scoped_function_name", "class A { void a.b() {} }", {{"a.b", 1}}},
        SnippetCase{"top_level_method", "void f() {}\n", {{"f", 1}}}),
    [](const testing::TestParamInfo<SnippetCase>& info) { return std::string(info.param.label); });

TEST(JavaFunctionScan, BodyTextKeepsCarriageReturnsOfTextBlocksAndDropsLineFeeds) {
  const std::string source = "class A {\r\n  void f() {\r\n    s = \"\"\"\r\n  x\r\n  \"\"\";\r\n  }\r\n}\r\n";
  const auto fns = hl::parse_function_statistics("A.java", source);
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].body, "s=\"\"\"\r  x\r  \"\"\";");
  EXPECT_EQ(fns[0].start_line, 2);
  EXPECT_EQ(fns[0].end_line, 6);
}

TEST(JavaFunctionScan, ByteOrderMarkAndInvalidUtf8DoNotShiftLinesOrFail) {
  const std::string source = "\xEF\xBB\xBF" "class A {\n  void f() { s = \"\xff\xfe\"; }\n  void g() {}\n}\n\xe2\x82";
  const auto fns = hl::parse_function_statistics("A.java", source);
  ASSERT_EQ(fns.size(), 2u);
  EXPECT_EQ(fns[0].name, "f");
  EXPECT_EQ(fns[0].start_line, 2);
  EXPECT_EQ(fns[0].body, "s=\"\xEF\xBF\xBD\xEF\xBF\xBD\";");
  EXPECT_EQ(fns[1].start_line, 3);
}

// Names take letters beyond ASCII (Latin-1, Greek, CJK) wherever an ASCII letter stands: the
// scan keeps each function's whole name, and a keyword's letters inside such a name are no
// construct of the complexity and nesting measures.
TEST(JavaFunctionScan, NamesTakeLettersBeyondAscii) {
  vx_test::expect_wide_names("java/WideNames.java", "src/WideNames.java",
                             {{"berechneGröße", 4, 9, "2"},
                              {"ñame$Tag", 11, 18, "4"},
                              {"Größenrechner.Κύκλος.εμβαδόν", 21, 23, "2"},
                              {"计算", 26, 31, "2"},
                              {"çif", 33, 35, "1"},
                              {"after", 37, 39, "2"}},
                             ".java", "void f() {\n  çif (a) { x(); }\n  ëwhile (b) { y(); }\n  if (été) { z(); }\n}", {1});
}

}  // namespace
