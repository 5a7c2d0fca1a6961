// The Dart function scan through the parse entry: members named within their class, kinds,
// lines and bodies, top-level functions, test blocks named within their groups, the script
// line, and what is no function.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::optional<std::string> kind = std::nullopt;
  std::string body = "";  // empty: not checked
};

const std::optional<std::string> kConstructor = "Constructor";

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) out += "[" + f.name + "] ";
  return out;
}

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  const auto actual = hl::parse_function_statistics("lib/a.dart", text);
  ASSERT_EQ(actual.size(), expected.size()) << text << "\n-> " << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(text + "\n-> " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_EQ(actual[i].function_type, expected[i].kind);
    if (!expected[i].body.empty()) EXPECT_EQ(actual[i].body, expected[i].body);
  }
}

TEST(DartFunctionScan, MembersAreNamedWithinTheirClass) {
  expect_functions(
      "class Point {\n"
      "  int _x = 0;\n"
      "  Point(int x) { }\n"
      "  Point.origin() { }\n"
      "  factory Point.parse(String s) { return Point(0); }\n"
      "  Point.zero() : this(0);\n"
      "  int get x => _x;\n"
      "  set x(int v) { _x = v; }\n"
      "  bool operator ==(Object o) => true;\n"
      "  void move();\n"
      "  compute() { }\n"
      "}\n",
      {{"Point.Point", 3, 3, kConstructor, "{}"},
       {"Point.Point", 4, 4, kConstructor},
       {"Point.Point", 5, 5, kConstructor, "{returnPoint(0);}"},
       {"Point.x", 7, 7, std::nullopt, "=>_x;"},
       {"Point.x", 8, 8, std::nullopt, "{_x=v;}"},
       {"Point.==", 9, 9, std::nullopt, "=>true;"},
       // Without a return type a method reads as a constructor signature, which comes first.
       {"Point.compute", 11, 11, kConstructor}});
}

// Names take letters beyond ASCII (Latin, Greek, Cyrillic, CJK) wherever an ASCII letter may
// stand: functions, classes, members and types keep their whole names, with the decisions of
// their bodies; a keyword's letters inside such a name ('çif', 'größefor') are no decision.
TEST(DartFunctionScan, NamesWithWideLettersKeepTheFunctionAndItsName) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/dart/wide_letter_names.dart");
  const auto fns = hl::parse_function_statistics("lib/wide_letter_names.dart", text);
  const auto decisions = hr::complexity_parser_for(".dart");
  ASSERT_NE(decisions, nullptr);
  std::string got;
  for (const auto& f : hr::parsed_fn_to_newline_preserving(text, fns)) {
    got += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " cc " +
           std::to_string(1 + (*decisions)("lib/wide_letter_names.dart", f.body)) + "; ";
  }
  EXPECT_EQ(got,
            "berechneGröße 1-1 cc 2; Κύκλος.εμβαδόν 3-3 cc 3; Κύκλος.作成 4-4 cc 3; привет 6-6 cc 3; "
            "çif 7-7 cc 1; after 8-8 cc 2; ");
}

TEST(DartFunctionScan, TopLevelFunctionsMixinsAndAliases) {
  expect_functions(
      "import 'dart:math';\n"
      "\n"
      "@pragma('vm:entry-point')\n"
      "void main() {\n"
      "  print(1);\n"
      "}\n"
      "class B = A with M;\n"
      "mixin Logging {\n"
      "  void log(String m) => print(m);\n"
      "}\n"
      "abstract class Shape<T extends num> extends Base with Logging implements Comparable<Shape> {\n"
      "  @override\n"
      "  Future<List<int>> area({required int scale, String? unit}) async {\n"
      "    return [];\n"
      "  }\n"
      "  static Stream<int> ticks() async* { yield 1; }\n"
      "}\n"
      "Map<String, int> counts() => {'a': 1};\n"
      "int get answer => 42;\n",
      {// The annotation above a top-level function is part of its signature.
       {"main", 3, 6, std::nullopt, "{print(1);}"},
       {"Logging.log", 9, 9},
       // ... and the one above a member belongs to the class.
       {"Shape.area", 13, 15, std::nullopt, "async{return[];}"},
       {"Shape.ticks", 16, 16},
       {"counts", 18, 18, std::nullopt, "=>{'a':1};"}});
}

TEST(DartFunctionScan, NullableAndModernSignaturesKeepTheRestOfTheFile) {
  expect_functions(
      "class Parser {\n"
      "  int count(String text) { return text.length; }\n"
      "  void validate(bool ok, [List<String>? source]) { print(ok); }\n"
      "  int total(List<int> xs) { return xs.length; }\n"
      "}\n"
      "void main() { print(1); }\n",
      {{"Parser.count", 2, 2}, {"Parser.validate", 3, 3}, {"Parser.total", 4, 4}, {"main", 6, 6}});
  expect_functions(
      "class Counter extends StatelessWidget {\n"
      "  const Counter({super.key, required this.title});\n"
      "  final String title;\n"
      "  void tap({void Function(bool)? cb}) { cb?.call(true); }\n"
      "}\n"
      "void main() { }\n",
      {{"Counter.tap", 4, 4}, {"main", 6, 6}});
  // Extensions, mixins on a superclass and enums with members name their methods as classes do.
  expect_functions(
      "extension Shout on String {\n  String shout() { return toUpperCase(); }\n}\n"
      "mixin Walker on Animal {\n  void walk() { }\n}\n"
      "enum Color {\n  red('r'), green('g');\n  const Color(this.code);\n  final String code;\n"
      "  String label() { return code; }\n}\n"
      "void main() { }\n",
      {{"Shout.shout", 2, 2}, {"Walker.walk", 5, 5}, {"Color.label", 11, 11}, {"main", 13, 13}});
}

// Forms of formatted and current Dart that real files are full of: each keeps every function
// of its text, read in the fast stage (a syntax error would send the file to the full-context
// pass and read what follows it through error recovery).
TEST(DartFunctionScan, FormattedAndCurrentDeclarationsParseWhole) {
  struct Case {
    std::string text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases = {
      // A positional parameter list that spans lines ends with a ','.
      {"class A {\n  void f(\n    int a,\n    int b,\n  ) {\n    print(a);\n  }\n  void g() {}\n}\n",
       {{"A.f", 2, 7}, {"A.g", 8, 8}}},
      // '[]' is one token: empty lists as defaults, in annotations and in initialisers.
      {"@DriftDatabase(tables: [])\nclass A {\n  static final List<String> logs = [];\n"
       "  void f([List<int> xs = const []]) {}\n}\nvoid g({List<int> ys = const []}) {}\n",
       {{"A.f", 4, 4}, {"g", 6, 6}}},
      // Field initialisers with calls, collection literals, closures and type arguments.
      {"class A {\n  final p = Point(1, 2);\n  final c = StreamController<int>.broadcast();\n"
       "  final m = <String, int>{'a': 1, 'b': 2};\n  var l = [1, 2], n = a < b;\n"
       "  final cb = () { print(1); };\n  void f() {}\n}\n",
       {{"A.f", 7, 7}}},
      // Redirecting factories (generated data classes) and late fields.
      {"@freezed\nclass User with _$User {\n  const factory User({\n    required String id,\n    String? name,\n"
       "  }) = _User;\n  factory User.fromJson(Map<String, dynamic> json) =>\n      _$UserFromJson(json);\n}\n"
       "class S {\n  late final AnimationController c;\n  late String s = '';\n  static late int n;\n"
       "  final Widget Function(BuildContext)? builder;\n  void f() {}\n}\n",
       {{"User.User", 7, 8, kConstructor}, {"S.f", 15, 15}}},
      // Class modifiers and type aliases of Dart 3.
      {"sealed class Shape {\n  double area() => 0;\n}\nfinal class Sq extends Shape {}\nbase class B {}\n"
       "abstract interface class I {}\nmixin class M {}\ntypedef Ints = List<int>;\ntypedef F<T> = T Function(T);\n"
       "void f() {}\n",
       {{"Shape.area", 2, 2}, {"f", 10, 10}}},
      // Top-level variables of every kind, annotated declarations and import forms.
      {"import 'a.dart' deferred as a;\nimport 'b.dart' if (dart.library.io) 'c.dart';\nvar x = 1;\nint y = 2;\n"
       "late final z = f(1, 2);\n@visibleForTesting\nfinal w = 1;\n@JS()\nexternal void g();\nvoid f() {}\n",
       {{"f", 10, 10}}},
      {"part of 'main.dart';\nvoid f() {}\n", {{"f", 2, 2}}},
      // The parameters of a function type may be types alone, generic and nullable ones too.
      {"class P {\n  void a({void Function(String?)? cb}) { print(1); }\n"
       "  void b({void Function(List<String>)? cb}) { print(2); }\n  void c(int x) { print(3); }\n}\n"
       "void main() { print(4); }\n",
       {{"P.a", 2, 2}, {"P.b", 3, 3}, {"P.c", 4, 4}, {"main", 6, 6}}},
      {"class P {\n  void b(void Function(List<String>) cb, Map<String, int> Function(Set<int>?, {int n}) g) {}\n"
       "  final void Function(Map<String, List<int>>)? h;\n  void c() {}\n}\n",
       {{"P.b", 2, 2}, {"P.c", 4, 4}}},
      // An extension type names its members as a class does.
      {"extension type const Id._(int value) implements Object {\n  int next() => value + 1;\n}\nvoid f() {}\n",
       {{"Id.next", 2, 2}, {"f", 4, 4}}},
  };
  for (const auto& c : cases) {
    const auto before = hl::full_context_pass_count().load();
    expect_functions(c.text, c.functions);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << c.text;
  }
}

// An import, an export or a part directive after the declarations it should precede (a file
// being edited, or one that mixes them) keeps the functions after it, read in the fast stage.
TEST(DartFunctionScan, DirectivesAfterDeclarationsKeepTheRestOfTheFile) {
  struct Case {
    std::string text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases = {
      {"import 'a.dart';\nvoid a() { print(1); }\nexport 'b.dart';\nvoid f() { print(2); }\n"
       "class C {\n  void m() {}\n}\n",
       {{"a", 2, 2}, {"f", 4, 4}, {"C.m", 6, 6}}},
      // Annotated, with combinators and a configuration.
      {"class A {\n  void m() {}\n}\n@Deprecated('use c')\nexport 'b.dart' show B, C hide D;\n"
       "export 'c.dart' if (dart.library.io) 'd.dart';\nint g() => 1;\n",
       {{"A.m", 2, 2}, {"g", 7, 7}}},
      // A part directive after a declaration, and an export after a part.
      {"void a() {}\nclass A {}\npart 'b.dart';\nvoid f() {}\n", {{"a", 1, 1}, {"f", 4, 4}}},
      {"import 'a.dart';\npart 'p.dart';\nexport 'b.dart';\nvoid f() {}\n", {{"f", 4, 4}}},
      // Imports after declarations and after calls written at the top level.
      {"void a() {}\nimport 'a.dart';\nvoid f() {}\n", {{"a", 1, 1}, {"f", 3, 3}}},
      {"foo(a, b);\nfoo(a, b);\nimport 'dart:math' as m show max;\nint g() => 1;\n", {{"g", 4, 4}}},
  };
  for (const auto& c : cases) {
    const auto before = hl::full_context_pass_count().load();
    expect_functions(c.text, c.functions);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << c.text;
  }
}

TEST(DartFunctionScan, TestsReplaceTheFunctionThatHoldsThem) {
  expect_functions(
      "void main() {\n"
      "  group('Calc', () {\n"
      "    setUp(() {});\n"
      "    test('adds', () {\n"
      "      expect(1 + 1, 2);\n"
      "    });\n"
      "    tearDown(() async {});\n"
      "    group('a', () { test('b', () async {}, timeout: Timeout(Duration(minutes: 2))); });\n"
      "    test('arrow', () => expect(1, 1));\n"
      "    test('skipped', () {}, skip: true);\n"
      "  });\n"
      "}\n"
      "String format(int v) => '$v';\n",
      {{"'Calc'.setUp", 3, 3, std::nullopt, "{}"},
       {"'Calc'.'adds'", 4, 6, std::nullopt, "{expect(1+1,2);}"},
       {"'Calc'.tearDown", 7, 7},
       {"'Calc'.'a'.'b'", 8, 8},
       {"'Calc'.'skipped'", 10, 10},
       {"format", 13, 13}});
}

// Defaults, static initialisers and the arguments of annotations and enum values hold any
// expression (records, spreads, collection for and if): none of them loses a function or its
// scope.
TEST(DartFunctionScan, DefaultsInitialisersAndArgumentsOfAnyFormKeepTheirFunctions) {
  expect_functions("class A {\n  void f([(int, int) p = (1, 2)]) {}\n}\n", {{"A.f", 2, 2}});
  expect_functions("class A {\n  void f({Map<String, int> m = const {...base}}) {}\n}\n", {{"A.f", 2, 2}});
  expect_functions("class A {\n  static const r = (1, 2);\n  void g() {}\n}\n", {{"A.g", 3, 3}});
  expect_functions("@Tagged(pair: (1, 2))\nvoid h() {}\nvoid i() {}\n", {{"h", 1, 2}, {"i", 3, 3}});
  expect_functions(
      "enum E {\n  a(xs: [for (var x in ys) x]);\n  const E({required this.xs});\n  final List<int> xs;\n"
      "  int n() => xs.length;\n}\n",
      {{"E.n", 5, 5}});
}

// A long name is written as adjacent strings, over lines: they name the test or group together.
TEST(DartFunctionScan, TestsAndGroupsNamedByAdjacentStrings) {
  expect_functions(
      "void main() {\n"
      "  group('Transport ' 'reads', () {\n"
      "    test(\n"
      "        'header in pieces '\n"
      "        'and body too', () async {\n"
      "      expect(1, 1);\n"
      "    });\n"
      "    test('one', () {});\n"
      "  });\n"
      "}\n",
      {{"'Transport ''reads'.'header in pieces ''and body too'", 3, 7},
       {"'Transport ''reads'.'one'", 8, 8}});
}

// Named arguments after a test's body (a timeout, skip, tags) keep the test.
TEST(DartFunctionScan, TestsWithOptionsAreTests) {
  expect_functions(
      "void main() {\n"
      "  test('a', () {\n    expect(1, 1);\n  }, skip: 'not yet');\n"
      "  test('b', () async {\n    expect(2, 2);\n  }, tags: ['fast'], timeout: Timeout(Duration(seconds: 1)));\n"
      "  group('g', () {\n    test('c', () {});\n  }, skip: true);\n"
      "}\n",
      {{"'a'", 2, 4}, {"'b'", 5, 7}, {"'g'.'c'", 9, 9}});
}

TEST(DartFunctionScan, TestsInsideAClassMethodFollowIt) {
  expect_functions(
      "class A {\n"
      "  void run() {\n"
      "    test('t', () {});\n"
      "  }\n"
      "}\n"
      "void later() {}\n",
      {{"A.run", 2, 4}, {"A.'t'", 3, 3}, {"later", 6, 6}});
}

TEST(DartFunctionScan, CallsThatAreNoTestBlocks) {
  expect_functions(
      "void main() {\n"
      "  group('g', () async { test('t', () {}); });\n"
      "  setUpAll(() {});\n"
      "  var test = 1; print(test);\n"
      "}\n",
      // The async group is no group: its test stands alone; main still holds a test.
      {{"'t'", 2, 2}});
  expect_functions("void main() {\n  testWidgets('w', (tester) async {});\n}\n", {{"main", 1, 3}});
}

TEST(DartFunctionScan, BracesInStringsAndCommentsDoNotCount) {
  expect_functions(
      "void f() { print('{'); }\n"
      "void g() { var s = '${m['k']}'; }\n"
      "void h() { // }\n"
      "}\n"
      "int k(List<int> xs) => xs.map((x) { return x * 2; }).reduce(max);\n",
      {{"f", 1, 1}, {"g", 2, 2}, {"h", 3, 4}, {"k", 5, 5, std::nullopt, "=>xs.map((x){returnx*2;}).reduce(max);"}});
}

// A script line is analysed as if it were not there: the functions and their lines are those
// of the rest of the file.
TEST(DartFunctionScan, TheScriptLineChangesNothing) {
  expect_functions("#!/usr/bin/env dart\nvoid main() {}\n", {{"main", 2, 2, std::nullopt, "{}"}});
  expect_functions("#!/usr/bin/env -S dart --enable-asserts\r\nimport 'a.dart';\nvoid main() {}\n",
                   {{"main", 3, 3}});
  const std::string body = "import 'dart:io';\nclass A {\n  void run() {}\n}\nvoid main() {\n  A().run();\n}\n";
  EXPECT_EQ(hl::parse_function_statistics("bin/a.dart", "#!/usr/bin/env dart\n" + body).size(),
            hl::parse_function_statistics("bin/a.dart", body).size());
}

// A member's annotations belong to the class body, so a member function begins at its head; a
// top-level function begins at its first annotation. Every annotated member is found, bodies
// and complexity included, whatever follows it in the class.
TEST(DartFunctionScan, AnnotatedMembersBeginAtTheirHead) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/dart/annotated_members.dart");
  expect_functions(text, {{"Inventory.total", 12, 17},
                          {"Inventory.isEmpty", 21, 21, std::nullopt, "=>counts.isEmpty;"},
                          {"Inventory.label", 24, 24},
                          {"Inventory.dispose", 27, 31},
                          {"Inventory.limit", 34, 36},
                          {"main", 39, 42}});
}

// Words that begin directives and test calls are names in a signature: no member is lost and
// the test calls in main are still tests.
TEST(DartFunctionScan, DirectiveAndTestWordsAreNames) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/dart/built_in_names.dart");
  expect_functions(text, {{"ReportTest.setUp", 6, 8},
                          {"ReportTest.tearDown", 10, 12},
                          {"ReportTest.export", 14, 16},
                          {"ReportTest.expect", 18, 20},
                          {"setUp", 24, 26},
                          {"'exports'", 27, 29}});
  expect_functions("part of my.lib;\nvoid add(int part, {int export = 0}) {}\nexport() => 1;\n",
                   {{"add", 2, 2}, {"export", 3, 3}});
}

// Declarations the grammar does not know, and directives out of their place, end the scan or
// are skipped by error recovery; what comes before them is still found.
TEST(DartFunctionScan, WhereTheScanStops) {
  expect_functions("extension E on String {\n  int get len => length;\n}\nvoid f() {}\n", {{"E.len", 2, 2}, {"f", 4, 4}});
  expect_functions("class A {}\nimport 'b.dart';\nvoid f() {}\n", {{"f", 3, 3}});
  expect_functions("var x = 1;\nvoid f() {}\n", {{"f", 2, 2}});
  expect_functions("class A {}\n}\nclass B { void b() {} }\n", {});
  expect_functions("part of x;\nclass A {}\n}\nclass B { void b() {} }\n", {{"B.b", 4, 4}});
  expect_functions("set answer(int v) {}\nvoid set other(int v) {}\n", {{"answer", 1, 1}});
  expect_functions("{ test('adds', () { expect(1 + 1, 2); }); }\n", {{"'adds'", 1, 1}});
}

TEST(DartFunctionScan, PartFilesAndLibraryDirectives) {
  expect_functions(
      "part of my.lib;\n"
      "void helper() {}\n",
      {{"helper", 2, 2}});
  expect_functions(
      "library my.lib;\n"
      "import 'package:a/a.dart' as a show b, c;\n"
      "export 'src/b.dart' hide d;\n"
      "part 'src/c.dart';\n"
      "enum Color { red, green, }\n"
      "typedef int Cmp(Object a, Object b);\n"
      "final limit = 3;\n"
      "void run() {}\n",
      {{"run", 8, 8}});
}

}  // namespace
