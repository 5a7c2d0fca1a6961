// The fast paths of dart: what each stands in for and the texts it is held to.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_listeners.hpp"
#include "hotspots_lumora/languages/dart/dart_words.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/dart_scan_trees.hpp"
#include "support/fast_path_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/passed_runs.hpp"
#include "support/word_tables.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The flag is a template parameter so that each value gives a function of its own taking the text
// alone. `scan_tree<true>` and `scan_tree<false>` can then be handed over by name, as the last two
// arguments of the `fp::prediction` entry below, with no lambda around them. Their order there
// matters: the answered reading comes first and the other second. Swapping them would exchange the
// roles of the two readings while the code still compiled, as both have the same signature.
template <bool answered>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  // The flag is the one thing in which the two instantiations differ. Both send the text unchanged
  // to the same builder, so when the two trees of one text part, the cause lies in what `answered`
  // switches and not in how the text was prepared. Any trimming or wrapping of the text therefore
  // belongs in the builder or in the pinned texts; added here for one value of the flag, it would
  // blur that comparison.
  return vx_test::dart_scan_tree(text, answered);
}

// 2,000 soups of `words`, each between each of `around`'s texts (and never alone).
std::function<std::vector<std::string>()> soups_within(std::vector<std::string> words,
                                                       std::vector<std::pair<std::string, std::string>> around) {
  // Both parameters are moved into the closure because it outlives this call: it is stored as the
  // `.make` of a generated set and run later, when the parameters are gone. Capturing them by
  // reference would leave it reading destroyed vectors. Calling `soups_within` thus builds no
  // text; the work is put off until the closure runs. As the lambda is not `mutable`, its captured
  // words and pairs stay as they were, so a second run starts from the same lists as the first.
  return [words = std::move(words), around = std::move(around)] {
    // A fresh list for each run of the closure, so texts do not pile up when it is called more
    // than once. It ends with one entry per soup and pair, which makes `around` a multiplier: with
    // one pair there would be 2,000 texts, with two there are 4,000, and with an empty `around`
    // there would be none at all, as no soup is added without its surroundings.
    std::vector<std::string> out;
    // Soups are the outer loop, so each is drawn once and then set in each of the surroundings in
    // turn, and its texts stand side by side in the result. With the pairs of the first set below,
    // a soup reading `int a` gives "class C {\n  int a\n}\nvoid g() {}\n" and right after it "void
    // f(int a) {}\n". The same words are so read as a class body and as a parameter list. The
    // `void g() {}` behind the class is there for soups whose brackets do not pair: what they do
    // to a following declaration becomes part of the comparison.
    for (const auto& soup : vx_test::token_soups(words, 2000))
      for (const auto& [before, after] : around) out.push_back(before + soup + after);
    // The size is 2,000 times the number of pairs. The two callers below pass two pairs each,
    // which gives the 4,000 that they also state as `.count`. The two figures are written
    // separately, so a third pair would yield 6,000 texts while `.count` went on saying 4,000:
    // change both together, and likewise when the 2,000 above changes.
    return out;
  };
}

// The decisions among the generated lexer's tokens: the `cyclomatic_complexity` island's
// loops, paths and conditionals, each one token.
int decisions_by_generated_lexer(const fp::MeasureTokens& tokens) {
  using L = hl::generated::Dart2Lexer;
  static const std::set<std::size_t> decisions = {L::FOR,     L::WHILE, L::CONTINUE, L::CATCH,       L::THROW,
                                                  L::RETHROW, L::IF,    L::CASE,     L::LOGICAL_AND, L::LOGICAL_OR};
  // Starts at zero, with nothing added for the function that holds the decisions: an empty text,
  // which is among the pinned ones, gives 0 and not 1. Whoever wants the complexity of a whole
  // function adds the one for its straight path, as the wide-letter test in
  // dart_function_scan_test.cpp does with `1 + (*decisions)(...)`. Starting at 1 here would put
  // this count one above the decision count it is compared with on every text.
  int n = 0;
  // Tokens are matched by type and not by spelling, so a keyword's letters inside a longer name
  // count for nothing: `x.ifAbsent()` and `whileTrue` are plain identifiers. Position and depth
  // play no part either. For `if (a && b || c) { for (var x in xs) { print(x); } }` the matches
  // are `if`, `&&`, `||` and `for`, which makes 4, although the loop stands inside the condition's
  // body. A set holds a type at most once, so a token adds 0 or 1.
  for (const auto& t : tokens) n += decisions.count(t.type) != 0 ? 1 : 0;
  // The last callback of the `dart-measure-tokens` entry returns this number as the reference
  // count for a text. Traced on `try { f(); } on FormatException catch (e) { g(); } catch (e) {
  // rethrow; } finally { h(); }` it is 3: two for the `catch` tokens and one for `rethrow`. On `if
  // (x) return a; else if (y) return b; else return c;` it is 2, since the last `else` brings no
  // `if` with it.
  return n;
}

// Which bodies a text's fast stage passes over: some, or none.
const std::vector<vx_test::PassedCase> kPassedCases{
      {"nested blocks", "int f(int a) {\n  if (a > 0) { while (a > 1) { a--; } }\n  return 0;\n}\n", true},
      {"methods and empty bodies", "class A {\n  void f() {}\n  int g(int x) { return x; }\n  A() { }\n}\n", true},
      {"braces in strings", "String s() { return '}{' + \"${x.map((e) { return '}'; })}\"; }\nvoid t() { }", true},
      {"closures and local functions",
       "void f() {\n  int local(int x) { return x; }\n  list.forEach((y) { print(y); });\n}\nvoid next(int k) { }", true},
      {"tests and groups in main, beside a plain function",
       "void main() {\n  group('g', () {\n    setUp(() { a(); });\n    test('t', () { if (x) { y(); } });\n"
       "    tearDown(() { b(); });\n  });\n}\nint helper(int q) { if (q > 0) { return 1; } return 0; }\n",
       true},
};

// Nothing refers to this object by name: constructing it, during the initialisation of the
// program's globals, is what hands the entries over. Globals of one source file are initialised in
// the order they are written, and the `fp::passed_bodies` entry reads `kPassedCases`, so that list
// has to stay above this definition; moved below, it would still be empty when read. Each entry
// joins a description (its id, what it is measured against, the rows it serves, its texts) with
// the callables that do the reading. Designated fields must keep the order in which their struct
// declares them, or the entry does not compile.
const fp::Registration dart_fast_paths({
    fp::lexer_twin<hl::DartLexer, hl::generated::Dart2Lexer>(
        {.id = "dart-lexer",
         .language = "dart",
         .reference = "generated Dart2Lexer",
         .serves = {"dart-compilation-unit", "dart-method-arguments", "dart-cohesion", "dart-assertion-scope"},
         .pinned = fp::joined({
             // letters beyond ASCII in names, at their start and inside, words right after one,
             // and the characters beside them that are no letters
             "int berechneGröße(int a) { } class Κύκλος { double εμβαδόν() => 1; } String 名前(List<Größe>? ö) {}",
             "çif (a) größefor(b) ñwhile(c) éclass classé ü$ $ü ß? ª.µ.º é1 1é _é r'é' ñr'x'",
             "×if(a) →for(b) \xC2\xA0while(c) \xEF\xBB\xBF" "case d a×b÷c \xE3\x80\x80if(e) �for(f)",
             // triple-quoted strings: a backslash first in the body, after a letter, after one or two
             // of its quotes, in a raw one; quotes run into the close; one left open before others
             R"('''\a''' x)", R"('''a\b''' x)", R"('''a'\b''' x)", R"('''a''\b''' x)", R"(r'''\''' x)",
             R"("""a"\""""" x)", R"('''a'''' x)", R"(''''''' x)", R"("""a"" x)", R"(r"""a\""" '''"""''' x)",
             "\"\"\" a\n'''b''' '''c\n", "'''\\\n''' '''x\\'''",
         }, fp::joined(fp::runaway_nesting_texts("(x) [y] {z} \"{\" "),
                       {"#! a\n" + fp::repeated("{", static_cast<int>(hl::kMaxBracketNesting) + 1)})),
         .fixture_extensions = {".dart"},
         .corpus_variable = "VX_DART_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "[]", "{", "}", "<", ">", ">>", "=", "==", "=>", ",", ";", ".", "..", "?", "?.", "??", "!",
                            "&&", "||", "\"", "'", "\"\"\"", "'''", "r", "r'", "r\"", "\\", "$", "${", "#", "#!", "/", "//", "/*", "*/",
                            "*", "\n", "\r", "\r\n", "\t", " ", "\f", "a", "x1", "_", "0", "9", "0x", "e", "E", "+", "-", "if", "for",
                            "class", "test", "setUp", "async", "async*", "timeout:", "super.key", "List<String>?", "String", "void",
                            "\xC3\xA9", "\x01", "`", "ß", "名", "×", "→", "\xC2\xA0", "\xEF\xBB\xBF"
                        },
                        .count = 20000,
                        .seed = 7906,
                        .note = "the pieces the lexer rules turn on, run into each other"}},
         .files = {"dart/dart_lexer.hpp", "dart/dart_lexer.cpp"}}),
    // Annotations, parameter forms and dotted names answered by the scan's parser.
    fp::prediction(
        {.id = "dart-scan-prediction",
         .language = "dart",
         .reference = "Dart2.g4 `compilationUnit` trees",
         .serves = {"dart-compilation-unit", "dart-method-arguments", "dart-cohesion"},
         .pinned = fp::joined(vx_test::dart_runs_of_tokens(), {
            // annotations
            // members of every kind after one or several annotations, with and without arguments
            "class A {\n  @override\n  int f(int x) { return x; }\n  @a @b(1) @c.d.e()\n  void g() {}\n}\n",
            "class A {\n  @override\n  int get x => 1;\n  @override\n  set x(int v) {}\n  @a\n  A();\n  @a\n  A.named() : super();\n}\n",
            "class A {\n  @a\n  factory A.of() => A();\n  @a\n  bool operator ==(Object o) => true;\n  @a\n  static void s() {}\n}\n",
            "class A {\n  @a\n  final int x;\n  @a\n  late String y;\n  @a\n  static const z = 1;\n  @a\n  external void e();\n}\n",
            "class A {\n  @a\n  const A();\n  @a static @b void f() {}\n  @a\n  void Function(int)? cb;\n}\n",
            // annotations on parameters, named ones with and without the required prefix
            "class A {\n  @a\n  void f(@b int x, {@required int y = 0, required @c int z, @d @e w}) {}\n}\n",
            "void f([@a int? x]) {}\n@a\nvoid g(@b (int, String) rec, @c(1) int y) {}\n",
            // untyped parameters in every kind of list, beside function types whose names are types
            "int add(a, b, c) {\n  return a + b + c;\n}\nvoid f(a, [b, int c = 1]) {}\nvoid g(a, {b, required c}) {}\n",
            "class A {\n  A(a, this.b);\n  void Function(a) m(covariant b, void Function(c) cb, int k(d)) {}\n}\n",
            // mixins, extensions, enums with members, top-level declarations and directives
            "mixin M on A {\n  @a\n  void m() {}\n}\nextension E on String {\n  @a\n  int get n => 1;\n}\n",
            "enum Color {\n  red, green;\n  @override\n  String toString() => 'c';\n}\n@a\nenum E { @b x, @c y }\n",
            "@a\nlibrary l;\n@b\nimport 'x.dart';\n@c\nclass A {}\n@d\ntypedef F = void Function();\n@e\nexternal void f();\n",
            "@a\nint x = 1;\n@a\nfinal y = 2;\n@a\nint get z => 3;\n@a\nvoid main() {}\n",
            // annotations with nothing after them, unclosed classes and annotations, stray '@'
            "class A {\n  @a\n}\n", "class A {\n  @a\n  void f() {}\n", "class A {\n  @a(\n  void f() {}\n}\n",
            "class A {\n  @\n  void f() {}\n}\n", "@a\n", "class A {\n  @a @\n}\nvoid g() {}\n",
            "class A {\n  @a\n  void f() {\n}\nclass B {\n  @b\n  void g() {}\n}\n",
            // parameter lists at declaration heads
            "class P {\n  final String id;\n  const P({required this.id, this.tags = const [], this.c = C.food});\n"
            "  factory P.fromJson(Map<String, dynamic> json) {\n    return P(id: json['id'] as String);\n  }\n"
            "  P copyWith({String? name, double? price}) =>\n      P(id: id);\n}\n",
            "abstract class R<T> {\n  Future<T?> find(String id);\n  Future<void> save(T item);\n  R([Iterable<T>? i]) {}\n}\n",
            "class A extends B {\n  A(int x, [int y = 0]) : z = f(x), super(y);\n  A.n(this.z) : this(z, 1);\n"
            "  A.o() : assert(g(1)), super.named();\n  factory A.r(int a) = C.of;\n  const A.k(int v);\n  int z;\n}\n",
            "class W {\n  const W({super.key, required this.title, void Function(bool)? cb});\n  final String title;\n}\n",
            "void f(int a, {bool s = false}) {}\ndouble t(List<int> p, {double d = 0}) => 1.0;\nint g(int x);\n"
            "int get h => k(1);\nset s(int v) {}\nexternal void e(int x);\n",
            "final a = f(1) > (2);\nvar b = x as (int, int);\nint c = m(n(1), (y) => y);\nfinal d = o((p) {});\n"
            "const e = q(1)(2);\nfinal r = s(t) ? u(v) : w(x);\n",
            "class B {\n  static const int m = g(1000);\n  final Map<String, int> i = h({});\n  late final j = k([1, 2]);\n"
            "  var l = (a) => a;\n  bool operator ==(Object o) => o is B;\n  @A(1) void f(@b(2) int x) {}\n}\n",
            "@JsonSerializable(explicitToJson: true)\nclass C {}\n@d(e(1))\nvoid f() {}\ntypedef L = void Function(P p);\n"
            "typedef int M(int x);\nenum E { a(1), b(2); const E(this.v); final int v; }\n",
            "extension X on S {\n  int n(int a) => a;\n}\nmixin M on A {\n  void m({int x = 1}) {}\n}\n",
            // brackets that do not nest: read as they are
            "class A {\n  void f(int x {\n  void g() {}\n}\n", "void f(int x) { g(]; }\nvoid h(int y) {}\n",
            "class A {\n  A(int x;\n  void g(int y) {}\n}\n", "void f(int a, {int b = 1) {}\nint g() => 1;\n",
            // member kinds and parameter forms
            "class A {\n  A(int x) : y = {x: 1}, super(x) {}\n  A.b() : y = 0;\n  A.c() : this(1);\n"
            "  A.d(this.y) : assert(y > 0) { f(); }\n  int y;\n}\n",
            "class B {\n  Future<void> f() async {}\n  Stream<int> g() async* { yield 1; }\n  Iterable<int> h() sync* {}\n"
            "  int get n => 1;\n  set n(int v) => _n = v;\n  bool operator ==(Object o) => o is B;\n  int operator [](int i) => i;\n}\n",
            "class C {\n  final m = {1: 2};\n  static final f = (int x) => x;\n  var g = () { return 1; };\n"
            "  late final h = [for (var i in l) i];\n  final Map<String, List<int>> k = const {};\n  (int, {String s}) r = (1, s: '');\n}\n",
            "class D {\n  factory D.a(int x) = E;\n  factory D.b() => E();\n  const D.c({int x = 1, List<int> l = const []});\n"
            "  external int e(int x);\n  abstract void f(void Function(int) cb);\n  static const int g = 1, h = 2;\n}\n",
            "void a() {}\nvoid b(int x,) {}\nvoid c(int x, [int y = 1]) {}\nvoid d(int x, {int y = 1, required int z}) {}\n"
            "void e([int x = 0, int y = 1,]) {}\nvoid f({int x = 0,}) {}\nvoid g((int, int) r, {(int, {int b}) s = (1, b: 2)}) {}\n"
            "void h(int Function(int, [int]) cb, void k(int a, {int b})) {}\nvoid i(@a(1, [2]) int x, {@b({3}) int y = 0}) {}\n",
            "enum E {\n  a, b;\n  int get n => index;\n  const E();\n}\nextension X on A {\n  int f(int x) => x;\n  int g = 1;\n}\n",
            // members and lists that do not parse
            "class F {\n  int a(int x) : ;\n  b() => ;\n  c = ;\n  d(int x, [int y], int z) {}\n  e(, int x) {}\n}\n",
            "class G {\n  H() : x => 1;\n  int y: 1;\n  int z {}\n  void w() sync {}\n}\nvoid h([int a], {int b}) {}\n",
            "class I {\n  int f(int x)\n}\n", "class J {\n  int g = \n", "void k(int a, {int b", "class L { M(;",
            // dotted names
            "import 'package:flat_buffers/flat_buffers.dart' as fb;\nclass A {\n  final fb.BufferContext _bc;\n"
            "  fb.Builder? b;\n  A(this._bc);\n  List<fb.Table<int>> all(fb.Reader<int> r, {p.T? t}) => [];\n}\n",
            "p.T f(p.U u, [q.V? v]) { return u; }\nMap<a.B, c.D<e.F>> g() => {};\n(p.A, {q.B b}) r() => (x, b: y);\n",
            "class B {\n  @a.b\n  void f() {}\n  @a.b.c(1)\n  void g() {}\n  @a.b()\n  int h = 1;\n  @c.d.e\n  late p.T t;\n}\n",
            "class C {\n  const C.named(int v);\n  const p.C(int v);\n  factory C.of(int a) = D.of;\n"
            "  factory C.to(int a) = p.D.of;\n  factory C.g(int a) = D<int>.of;\n}\n",
            "typedef L = void Function(p.P p);\ntypedef M = p.R Function(q.S);\nextension X on p.S {\n  int n() => 1;\n}\n"
            "mixin M on p.A {}\nclass D extends p.B<q.C> with p.M implements q.I {}\n",
            "void f(p.A a) {\n  final p.B b = c;\n  test('x', () { expect(p.y, 1); });\n}\n",
            // a '.' that no name follows, and texts that end or break in a dotted name
            "class E {\n  p. x;\n}\nvoid g() {}\n", "class F {\n  final p.\n", "p.", "@a.\nvoid f() {}\n",
            "class G {\n  p.T.U v;\n  void h() {}\n}\n", "p.T f(p.U u {\n}\nvoid g() {}\n",
            // static constants
            "class A {\n  static const fb.Reader<TableInC> reader = _TableInCReader();\n"
            "  static final Map<String, List<int>> m = {'a': [1, 2]};\n  static const p.T? t = p.T.of(1, 2);\n"
            "  static final f = (int x) { return x; };\n  static const d = a < b ? c : d > e;\n  static final s = 'a' 'b';\n}\n",
            "class B {\n  static const a = f(1), b = 2;\n  static final c = g(), d;\n  static const e = <String, int>{};\n"
            "  static final int Function(int) h = (x) => x;\n  static final late = 1;\n  static final List<int>? l = null;\n}\n",
            "class C {\n  static const x = ;\n  static final y = f(\n}\n",
            "class D {\n  static const int a = 1, b\n}\n",
            "class E {\n  static const a = b\n  void g() {}\n}\n",
            "class F {\n  static final Map<String, = 1;\n  static const a.b = 2;\n  static final a, = 3;\n}\n",
            "mixin M {\n  static const k = K.v;\n}\nextension X on A {\n  static final y = A();\n}\n",
            // constructor declarations
            "class A {\n  A({\n      this.a,\n      this.b});\n  A._(this._bc, this._bcOffset);\n  A.c(int x) : y = x;\n"
            "  A.d() : this._(1, 2);\n  A.e(this.x) : assert(x > 0), super(x);\n  A.f();\n}\n",
            "class B {\n  f(int x);\n  g(int x) native;\n  h(int x) native 'h';\n  k<T>(T x);\n  B.n() native;\n  m([int? y]);\n}\n",
            "class C {\n  C(this.x) = D;\n  C.a() {};\n  C.b() => 1;\n  C.c(;\n  d() : ;\n}\n",
            "class D {\n  D(this.x)\n}\n",
            "mixin M {\n  f(int x);\n}\nenum E {\n  a;\n  const E();\n  E.b();\n}\n",
         }),
         .fixture_extensions = {".dart"},
         .generated = {{.form = fp::Form::custom,
                        .count = 4000,
                        .make = soups_within({
                            "(", ")", "[", "]", "{", "}", ",", ";", "=", "=>", ":", "a", "int", "this", ".", "async", "get", "static", "final", "factory", "const", "?", "void", "required", "super", "operator", "==", "1", "\n"
                                             },
                                             {{"class C {\n  ", "\n}\nvoid g() {}\n"}, {"void f(", ") {}\n"}}),
                        .note = "member kinds and parameter forms, as a class body and as a parameter list"},
                       {.form = fp::Form::custom,
                        .count = 4000,
                        .make = soups_within({
                            "static", "const", "final", "late", "a",  "int",      "p", ".", "<",      ">",     ",",     "=",    ";",  "?",        "f", "(a, 1)", "()",     "{}",    "[a]",   "1",    "=>", "Function", "\n"
                                             },
                                             {{"class C {\n  static const ", "\n}\nvoid g() {}\n"},
                                              {"class C {\n  static final ", ";\n  int x;\n}\n"}}),
                        .note = "static constants and final fields; brackets come in pairs, so most soups nest"}},
         .stop_at_first_difference = true,
         .parts = 2,
         .files = {"dart/dart_bounded_parser.hpp"}},
        scan_tree<true>, scan_tree<false>),
    // The complexity and nesting measures read the twin lexer's tokens as the nesting island's
    // parse reads them (openers it cannot afford closed): the generated lexer's tokens so read,
    // and the complexity row counts on them the decision tokens the `cyclomatic_complexity`
    // island takes.
    fp::measure_tokens(
    {.id = "dart-measure-tokens",
     .language = "dart",
     .reference = "Dart2.g4 complexity and nesting entries over the generated Dart2Lexer",
     .serves = {"dart-cyclomatic-complexity", "dart-nested-complexity"},
     .pinned = {
         // the complexity cases
         "if (a && b || c) { for (var x in xs) { print(x); } }", "do { i++; } while (i < 10);",
         "switch (v) { case 1: f(); break; case 2: g(); break; default: h(); }",
         "try { f(); } on FormatException catch (e) { g(); } catch (e) { rethrow; } finally { h(); }",
         "if (x) return a; else if (y) return b; else return c;", "var y = a ? b : c ?? d;",
         "throw ArgumentError('if for while');", "// if a && b\n/* for */", "final s = '${a && b}';",
         "final s = '${x == 'if' ? 1 : 2}';", "'a' 'b' '''c'''", "await for (final e in stream) { if (e.isEmpty) continue; }",
         "[if (a) 1, for (var i in xs) i]", "list.forEach((x) => x.ifAbsent()); format(whileTrue);", "",
         "bool f(bool a, bool b) {\n  if (a && b) {\n    return true;\n  }\n  return false;\n}\n",
         // the nesting cases, braces that do not balance among them
         "void f() {\n  if (a) {\n    if (b) { x(); }\n  } else if (c && d) {\n    if (e) { y(); }\n  } else {\n    z();\n  }\n}\n",
         "void f() {\n  for (final x in xs) {\n    if (x.ok) {\n      while (x.busy) {\n        wait();\n      }\n    }\n  }\n}\n",
         "void f() {\n  list.forEach((e) {\n    try {\n      if (e.ok) {\n        use(e);\n      }\n    } catch (x) {}\n  });\n}\n",
         "void f() {\n  if (a && (b || c)) {\n    x();\n  }\n}\n", "void f() {\n  while (items.any((i) => i.done || i.failed)) {\n    w();\n  }\n}\n",
         "void f() {\n  x = a && b;\n  return c || d;\n}\n", "void f() {\n  do {\n    step();\n  } while (more && ok);\n}\n",
         "} else if (a && b) {", "if (a) { x;", "{ if (a) { if (b) { x; } }", "if () x; if (a) => b", "if (a (b) {}",
         "if (a { b; } while (c) {}", "if (m.containsKey('}')) {\n  g();\n}", "for (;;) {}",
         "void f() {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n",
         // a keyword's letters inside a name with letters beyond ASCII are no decision
         "void f() {\n  çif (a) { x(); }\n  größefor (b) { y(); }\n  if (été && ü) { z(); } ×while (c) {}\n}\n",
     },
     .fixture_extensions = {".dart"},
     .generated = {{.form = fp::Form::token_soup,
                    .words = {"if (a)", "else", "for (x in xs)", "while (b)", "do", "continue", "try", "catch (e)", "throw E()",
                              "rethrow", "switch (x) {", "case 1:", "&&", "||", "?", "??", "{", "}", "(", ")", "[", "]", "'", "\"",
                              "'${a && b}'", "'''", "r'", "/*", "*/", "//", "\n", "\r\n", "x", "ifx", "\xC3\xA9", "ß",
                              "×", "\xC2\xA0"},
                    .count = 2000,
                    .seed = 20261231,
                    .note = "decision words and brackets that pair or not, among strings, interpolations and comments"}},
     .files = {"dart/dart_lexer.hpp"}},
        "a.dart", [](const std::string& text) { return hl::dart::parsed_measure_tokens(text); },
        [](const std::string& text) {
          // The reference side has to come from the generated lexer: with the twin here as well,
          // the comparison would hold the twin to itself. `as_parsed` matters just as much. The
          // side under test returns tokens as the island's parse takes them, so the generated
          // tokens need the same treatment of openers before they are compared. With another
          // reading, the two could part on a deeply nested text, such as the pinned one with 3,000
          // opening braces, even though both lexers had cut it into the same tokens.
          return hl::nesting_tokens_of<hl::generated::Dart2Lexer>(text, hl::LexedOpeners::as_parsed);
        },
        [](const std::string&, const fp::MeasureTokens& tokens) { return decisions_by_generated_lexer(tokens); }),
    // The one-pass nesting scan, and the row (the island's parse where the scan declines), on
    // the texts where the two could part: one-token bodies, conditions holding ';', closures,
    // keywords and braces, do with and without its while, braces that do not balance.
    fp::nesting_scan(
        {.id = "dart-nesting-scan",
         .language = "dart",
         .reference = "Dart2.g4 `nested_complexity_entry`",
         .serves = {"dart-nested-complexity"},
         .pinned = {
             "if (a) { f(); } else if (b) { g(); } else { h(); }", "} else if (a && b) {", "if (a) return b; c = 1;",
             "if (a) if (b) c();", "do step(); while (more);", "do ; while (x);", "do {\n  x();\n} while (a &&\n b);",
             "do { x(); }\nfinal y = 1;", "[for (final x in xs) if (x.ok) x]", "if (a) { x;", "{ if (a) { if (b) { x; } }",
             "if () x; if (a) => b", "if (a && (b || c)) {}", "for (var i = 0; i < n && ok; i++) {\n  if (xs[i] || ys[i]) { f(); }\n}",
             "for (var i = 0; i < n; i++) x += i;", "while (xs.any((x) { if (x) return a && b; return c; })) { w(); }",
             "if (m.containsKey('}')) {\n  g();\n}", "final v = switch (x) {\n  1 => 'a',\n  _ => 'b',\n};",
             "switch (x) {\n  case 1:\n    if (a || b) { y(); }\n    break;\n}", "if (a) {\n  f();\n}\nelse\n  g();",
             "if (a) => b; while (c) {}", "if (a (b) {}", "for (;;) {}",
         },
         // A condition left open declines rather than read on to the end at every keyword.
         .declined = {"if (a { b; } while (c) {}"},
         // A long else-if chain is read in one pass.
         .taken = {"{\n  if (x == 0 && y) {\n" + fp::repeated("  } else if (x || y) {\n", 39) + "  }\n}\n"},
         .files = {"dart/dart_lexer.hpp"}},
        +[](std::string_view text) { return hl::scan_nesting_text<hl::DartNestingTokens, hl::generated::Dart2Lexer>(text); },
        hr::complexity::make_nested_parser<hl::generated::Dart2Lexer, hl::DartBoundedParser, hl::Dart2NestedComplexityCounter>(
            "dart-nested-complexity-grammar", [](hl::generated::Dart2Parser& p) { return p.nested_complexity_entry(); }),
        ".dart"),
    // The scan grammar passes over a body's tokens to its pairing brace in the fast stage: what
    // the scan's listener reads of the tree is the token-by-token reading's.
    fp::passed_bodies(
        {.id = "dart-scan-bodies",
         .language = "dart",
         .reference = "Dart2.g4 `compilationUnit` read token by token",
         .serves = {"dart-compilation-unit", "dart-method-arguments", "dart-cohesion"},
         .fixture_extensions = {".dart"},
         .corpus_variable = "VX_DART_CORPUS"},
        fp::scan_stage<hl::DartLexer, hl::DartScanParser>(
            [](hl::DartScanParser& p) { return p.compilationUnit(); },
            {.reads = {vx_test::functions_read<hl::Dart2FunctionListener>}}),
        kPassedCases),
    // The words the decision count and the nesting scan take from the table, as the lexer reads
    // them, and its sets as the islands' rules name them.
    fp::word_table(
        {.id = "dart-words",
         .language = "dart",
         .reference = "the Dart2Lexer's words, Dart2.g4 `complexity` and `nested_complexity`",
         .serves = {"dart-cyclomatic-complexity", "dart-nested-complexity"},
         .files = {"dart/dart_words.hpp"}},
        [] {
          using L = hl::generated::Dart2Lexer;
          // The word tables are templates over the class that supplies the token types. Here they
          // are instantiated with the lexer, to hold their words to what it reads, and in the next
          // callback with the parser, to hold their types to the grammar's rules. Both callbacks
          // list the tables under the same names and in the same order. A further table in
          // dart_words.hpp is held to nothing until it is added to both lists, as neither is
          // derived from the header.
          return std::vector<fp::TableWords>{fp::table_words<L>("decisions", hl::dart::kDecisions<L>),
                                             fp::table_words<L>("nesting words", hl::dart::kNestingWords<L>)};
        },
        [] {
          using P = hl::generated::Dart2Parser;
          // The parser gets no token stream because it is asked for its vocabulary and its ATN
          // alone, the grammar's tables, which do not depend on any input. No rule method may be
          // called on it, as there would be no tokens to read. It is static because the sets
          // returned below carry the address of its vocabulary beyond this call, so what they
          // point to must not end with the lambda. Being local, it is also built on the first call
          // and not while the entries are being registered.
          static const P parser(nullptr);
          // Each set puts the types listed in the table beside the types drawn from the grammar's
          // ATN, so no second list of tokens is kept here by hand: when a rule gains or loses a
          // token, the expected side follows the regenerated parser and the table has to follow
          // too. The two are drawn differently. The decisions come from the tokens of the
          // `complexity` rule, the nesting words from the tokens that can begin
          // `nested_complexity`. Using the first way for both would compare the nesting words with
          // tokens from further inside that rule as well.
          return std::vector<fp::TableSet>{
              {"decisions", &parser.getVocabulary(), fp::types_of(hl::dart::kDecisions<P>),
               fp::rule_tokens(parser.getATN(), {P::RuleComplexity}, true)},
              {"nesting words", &parser.getVocabulary(), fp::types_of(hl::dart::kNestingWords<P>),
               fp::first_tokens_of(parser.getATN(), P::RuleNested_complexity)},
          };
        }),
});

}  // namespace
