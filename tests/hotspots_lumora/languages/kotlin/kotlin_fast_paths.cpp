// The fast paths of kotlin: what each stands in for and the texts it is held to.

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_complexity_grammar.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_piece_reuse.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/grammar_tokens.hpp"
#include "support/piece_reuse_entry.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/word_table_entry.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "KotlinComplexityParser.h"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

template <class Parser, class Start>
vx_test::TwoStageTree tree_of(const std::string& text, Start start) {
  return vx_test::two_stage_tree<gen::KotlinLexer, Parser>(
      text, [&start](auto& p) -> antlr4::ParserRuleContext* { return start(p); }, {"expression", "anything"});
}

vx_test::TwoStageTree predicted_tree(const std::string& text) {
  return tree_of<hl::KotlinScanParser>(text, [](gen::KotlinParser& p) { return hl::kotlin_translationunit(p); });
}

// The generated parser's tree through the row's entry, which must also be the tree of
// `translationunit` as the grammar writes it.
vx_test::TwoStageTree generated_tree(const std::string& text) {
  auto tree = tree_of<gen::KotlinParser>(text, [](gen::KotlinParser& p) { return hl::kotlin_translationunit(p); });
  const auto as_written = tree_of<gen::KotlinParser>(text, [](gen::KotlinParser& p) { return p.translationunit(); });
  if (as_written.tree != tree.tree) tree.tree += " (translationunit as written: " + as_written.tree + ")";
  return tree;
}

// Pieces of every rule of the measure lexer, and of the texts where two rules meet: quotes that
// an escape may take, triple quotes, backticks, quotes around a line break, nested and unclosed
// comments, a carriage return alone, numbers with a dot, keywords inside longer names, letters
// beyond ASCII and the characters beside them that are none.
const std::vector<std::string> kMeasureLexerWords = {
    "\"", "\"", "\"\"\"", "\\", "\\\"", "'", "'", "`", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t",
    "-", "->", ">", "<", "&", "&&", "|", "||", "?", "?:", ":", ";", "@", "(", ")", "{", "}", ".", "0", "12", "1.5",
    "a", "_", "x1", "\xC3\xA9", "\xFF", "fun", "class", "data", "object", "if", "else", "for", "forEach", "while",
    "do", "when", "catch", "throw", "return", "continue", "break", "val", "var", "constructor", "init", "in",
    "$", "${", "\"${", "}\"", "'\"'", "\"\"\"${", "δ", "größe", "名", "×", "\u2192", "\u00A0", "\uFEFF", "１", "‿",
};

// The same with the scan grammar's own literals.
const std::vector<std::string> kScanLexerWords = [] {
  std::vector<std::string> words = kMeasureLexerWords;
  for (const char* w : {"expect", "abstract", "annotation", "group", "given", "it", "private", "public", "override",
                        "interface", "final", "open", "actual", "vararg", "suspend", "out", "finally", "is", "as",
                        "=", ",", "!", "!!", "[", "]"})
    words.emplace_back(w);
  return words;
}();

// Files of top-level declarations in the forms the scan reads: functions with block,
// expression and `when` bodies, extension and generic functions, data, enum, sealed and plain
// classes with and without bodies, objects, annotations and modifiers before them, properties,
// type aliases, strings and comments holding declarations at the first column, and code, blank
// and comment lines between them.
std::vector<std::string> kotlin_files() {
  const std::vector<std::string> parts = {
      "data class Item(val name: String, val price: Double, var count: Int)\n",
      "class Basket(val items: MutableList<Item>) {\n  private val audit = mutableListOf<String>()\n"
      "  fun total(): Double {\n    return items.sumOf { it.price * it.count }\n  }\n  fun history() = audit.toList()\n}\n",
      "fun price(kind: String, amount: Double): Double {\n  if (kind == \"book\" && amount > 1) return amount * 0.9\n  return amount\n}\n",
      "fun <T> List<T>.second(): T = this[1]\n",
      "inline fun <reified T> cast(x: Any): T? = x as? T\n",
      "private fun label(n: Int) = when (n) {\n  0 -> \"zero\"\n  else -> \"many\"\n}\n",
      "@JvmStatic fun stat() = 1\n",
      "@Suppress(\"UNUSED\")\ninternal object Registry {\n  val names = mutableMapOf<String, Int>()\n  fun put(k: String) { names[k] = 1 }\n}\n",
      "enum class Color { RED, GREEN; fun dark() = this == RED }\n",
      "sealed class Shape {\n  data class Circle(val r: Double) : Shape()\n  abstract fun area(): Double\n}\n",
      "class Failure(message: String) : Exception(message)\n",
      "val top = listOf(1, 2).map { it * 2 }\n",
      "typealias Names = Map<String, Int>\n",
      "/* a comment\nfun inComment() {\n*/\n",
      "// fun inLineComment() {\n\n",
      "val template = \"\"\"\nfun inString() {\n\"\"\"\n",
      "interface Greeter {\n  fun greet(name: String): String\n}\n",
      "operator fun Int.times(s: String) = s.repeat(this)\n",
      "suspend fun fetch(url: String): String = client.get(url)\n",
      "object Spec : Spek({\n  describe(\"x\") {\n    it(\"works\") { check(true) }\n  }\n})\n",
      "fun String.shout() = uppercase() + \"!\"\n",
  };
  std::mt19937 random(20270104);
  std::vector<std::string> out;
  for (int n = 0; n < 600; ++n) {
    std::string text = random() % 2 == 0 ? "package shop\n\nimport kotlin.math.floor\n\n" : "";
    const int count = 3 + static_cast<int>(random() % 9);
    for (int k = 0; k < count; ++k) text += parts[random() % parts.size()];
    out.push_back(text);
  }
  return out;
}

const fp::Registration kotlin_fast_paths({
    // The scan from the kept readings of a text's pieces, the pieces it has not read parsed
    // alone, held to the scan of the whole text. A text whose pieces cannot stand for it (one
    // piece, a declaration being typed, a function without a body or an operator last in its
    // piece) is declined.
    fp::piece_reuse<hl::cohesion::KotlinCohesionPropertiesListener>(
        {.id = "kotlin-piece-reuse",
         .language = "kotlin",
         .reference = "the scan of the whole text (KotlinFunctionListener)",
         .serves = {"kotlin-translationunit", "kotlin-cohesion"},
         .declined = {
             // one piece; a declaration being typed; a function without a body, whose return type
             // would take the next declaration's annotation; an operator last in a piece
             "fun a() = 1\n",
             "fun a() = 1\nfun b() = 2\nclass C {\n  fun c() {\nfun d() = 4\nobject E { val e = 5 }\n",
             "fun f(): Int\nfun a() = 1\nfun b() = 2\nfun c() = 3\n",
             "fun a() = 1\nval b = 2 +\nfun c() = 3\nfun d() = 4\n",
             // an expression body ending in a type's '>', which reads the next piece's first name
             // (a modifier) as the operand after it
             "fun a() = 1\nfun b(x: Any) = x as List<Int>\ninternal fun c() = 3\nfun d() = 4\n",
         },
         .taken = {
             // data classes without bodies, annotations and modifiers before declarations,
             // strings and comments holding declarations, CRLF, a last line without a line break
             "package p\r\nimport q.r\r\ndata class A(val a: Int)\r\n@Deprecated(\"x\")\r\nobject B {\r\n"
             "  val s = \"\"\"\r\nfun x() {\r\n\"\"\"\r\n}\r\n/* fun y() { */\r\nsealed class C { abstract fun c(): Int }\r\n"
             "private fun d(x: Int) = x",
             "class Spec {\n  fun t() { check(a == b) }\n}\ndata class E(val e: Int)\n\n"
             "object F { fun f() = 1 }\ninline fun <T> g(t: T) = t\n",
         },
         .fixture_extensions = {".kt"},
         .corpus_variable = "VX_KOTLIN_CORPUS",
         .generated = {{.form = fp::Form::custom,
                        .count = 600,
                        .make = kotlin_files,
                        .least_taken_percent = 50,
                        .note = "files of top-level declarations of every form the scan reads, with code and lines between them"},
                       {.form = fp::Form::token_soup,
                        .words = {"fun", "class", "object", "data class D(val d: Int)", "val", "var", "@Ann", "@a.b(1)",
                                  "private", "internal", "inline", "override", "open", "abstract", "enum", "sealed", "{", "}",
                                  "(", ")", "[", "]", "<", ">", "=", ":", "f", "\"s\"", "\"${", "\"\"\"", "/*", "*/",
                                  "// c\n", "\n", "\nclass K {\n", "\nfun g() = 1\n", "\nfun h(): Int\n", "\n}\n",
                                  "when", "->", "+", "?", "!!", ".", ",", "it", "interface", "typealias", "\r\n", "init",
                                  "constructor", "\nobject O {\n", "group(\"g\")", "return"},
                        .count = 3000,
                        .seed = 20270104,
                        .around = {{"fun a() = 1\nclass B(b: Int) {\n  ", "\n}\nfun c() = 3\nobject D { val d = 4 }\n"},
                                   {"package p\nimport q.r\nclass A { fun a() = 1 }\n",
                                    "\nobject C { fun c() = 3 }\ndata class D(val d: Int)\nfun e() = 5\n"}},
                        .note = "soups of declaration words, modifiers, openers, strings and line breaks, inside and "
                                "between declarations"}},
         .files = {"kotlin/kotlin_piece_reuse.cpp", "kotlin/kotlin_piece_reuse.hpp"}},
        "a.kt", [](const std::string& text) { return hl::kotlin_pieces(text); }, hl::kotlin_piece_scan()),
    fp::lexer_twin<hl::KotlinMeasureLexer, gen::KotlinNestedComplexityLexer>(
        {.id = "kotlin-measure-lexer",
         .language = "kotlin",
         .reference = "generated KotlinNestedComplexityLexer",
         .serves = {"kotlin-complexity", "kotlin-nested-complexity"},
         .pinned = {
             "",
             "fun f(x: Int) { if (x > 1 && y || z) { a?.b ?: c } else when (x) { 1 -> g() } }\n",
             // a string whose closing quote an escape could take; a triple-quoted string that
             // a one-line string would end sooner; a backticked name across a line break
             "val s = \"a\\\"b\" + \"\\\\\" + \"\"\"x\n\"y\"\"\"\" + `a\nb` + \"\\\"\n",
             // character literals of any one character, a line break and a quote too; and
             // quotes that close none
             "'a' '\n' ''' '\\n' ' \"x\n",
             // comments that nest, one that never closes, one that closes at the first closer
             "a /* b /* c */ d */ e // f\r\ng /* h */ i /* j\n",
             "x /* a /* b */ c\nfun f() { }\n",
             // strings that run on through their substitutions: quotes, character literals,
             // comments and line breaks inside them; one that never closes, an escaped dollar
             "log(\"x: ${e.trace.join(\"\\n\")}${\nif (c) {\n\"by: ${e.cause}\"\n} else \"\"\n}\")\n",
             "\"\\\"${v.s(quote = '\"')}\\\"\" + \"${ /* \" */ x // \"\n}\" + \"\"\"a ${f(\"\"\"b\"\"\")} c\"\"\"\n",
             "\"${foo(\"bar\"\nx } \"\\${x\" } \"${'}'}\" \"\"\"${\"\"\" }\n",
             "1 12.5 3. 4.x .5 1.2.3 forEach foreach iffy init_ constructor dataClass\r\r\n\xC3\xA9x\n",
             // letters beyond ASCII in names, at their start and after a keyword's letters, and
             // the characters beside them that are none
             "class Größe { fun berechneGröße(a: Int) = if (a > 0) a else 0 }\nfun 计算() { çif(x); größefor(y) }\n",
             "éfun ifé funé classé whenä éelse 1é 1.5é 'é' `é` @é ªµº À×Ö÷ø a×b x→y a\u00A0b c\uFEFFd \xC2\xA0",
             "ſ∀x Ａ０ 𝐀x \xF3\xA0\x80\x81 \xF4\x8F\xBF\xBF \"${größe}\" \"$größe\"",
             // what continues a name beyond its first character (fullwidth digits among them), and
             // begins none
             "fun wert１(n１if: Int) { x１for(１); a‿b; ‿a; l·l; @Ann１ a\uFF1Ab \"$x１\" \"${n１if}\" }",
         },
         .fixture_extensions = {".kt"},
         .corpus_variable = "VX_KOTLIN_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kMeasureLexerWords, .count = 6000, .seed = 20261231,
                        .note = "strings, triple-quoted strings, backticks, character literals, nested comments, "
                                "numbers, operators and keywords"}},
         .files = {"kotlin/kotlin_lexers.cpp", "kotlin/kotlin_lexers.hpp"}}),
    fp::lexer_twin<hl::KotlinScanLexer, gen::KotlinLexer>(
        {.id = "kotlin-scan-lexer",
         .language = "kotlin",
         .reference = "generated KotlinLexer",
         .serves = {"kotlin-translationunit", "kotlin-arguments", "kotlin-cohesion"},
         .pinned = {
             "",
             "open class A<T>(val x: Int = 1, vararg y: String) : B(), I {\n  override fun f() = x!! - 1\n}\n",
             "expect abstract annotation group given it private public interface final actual suspend in out "
             "finally is as isx as_ it1 a.b[c] -> - ->> !! ! [] ,\n",
             "fun f() = \"${a(\"b\")}\" + g(\"${h { \"(\" }}\")\nfun k() { }\n",
             "object Κύκλος { private fun ändern(δ: Int) = δ }\néit isé asé privateé opené×x",
         },
         .fixture_extensions = {".kt"},
         .corpus_variable = "VX_KOTLIN_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kScanLexerWords, .count = 6000, .seed = 20261231,
                        .note = "the measure lexer's pieces with the scan grammar's own literals"}},
         .files = {"kotlin/kotlin_lexers.cpp", "kotlin/kotlin_lexers.hpp"}}),
    fp::prediction(
        {.id = "kotlin-scan-prediction",
         .language = "kotlin",
         .reference = "Kotlin grammar `translationunit` trees",
         .serves = {"kotlin-translationunit", "kotlin-cohesion", "kotlin-arguments"},
         .pinned = {
            // one-token expression bodies, defaults and return types beside braces that pair or not
            "group(\"g\") { it(\"t\") { check(a) } }\ninit { x() }\n",
            "val x = { 1 }\nval y: Int = (2)\nfun f(x: Int = 1, y: String = \"a\") = g(x) { y }\n",
            "fun f(@Named(\"x\") a: Int) = listOf({ a }, { 2 })\n",
            "fun f(cb: () -> Unit = {}, g: () -> Int = { 1 }) { }\n", "fun f(x: Int = (1)) { }\n", "{ val a = }",
            "interface I { fun f(): Int }\n", "class C {\n  fun g() = { 1 }\n  fun f(): T\n}\n",
            "interface I { fun f(): Int }\nclass A : I { override fun f(): Int { return 1 } }\n",
            "interface I {\n  fun f(): T\n}\nclass C {\n  fun k(): () -> Unit = { x() }\n}\n", "fun f() = { 1 }\n",
            "fun d(): A = {\n  x = 1\n}\ninterface I {\n  fun f(): B\n}\n",
            "sealed class R {\n  class A(val e: String) : R()\n}\nfun f() = { 1 }\n",
            "class C {\n  constructor(x: Int) : this(1)\n  constructor(b: () -> Unit = {}) : this(2)\n}\n"
            "interface I {\n  fun f(): T\n}\n",
            "interface I { fun f(): Int }\nval g = { 1 }\n",
            "interface I {\n  fun f(): T\n}\nclass C {\n  fun g() { }\n}\n"
            "object O {\n  fun k(): () -> Unit = { x() }\n}\n",
            "fun f(x: Int = (), y: Int) { }\n", "val a = )", "fun f(cb: () -> Unit = {, n: Int) { }\n",
            "class A { fun f() { }", "{ ( } )", "fun f() { } }",
             "",
             "class A {\n  fun f(x: Int): Int {\n    if (x > 1) { return 2 }\n    return 0\n  }\n}\nfun g() { }\n",
             "object O { init { a() } constructor(x: Int) { } val p = 1 }\n",
             "data class P(val x: Int) { fun f() { } }\nclass Q(val y: Int)\nfun h() { }\n",
             "class S : Spek({ group(\"g\") { it(\"t\") { f() } } })\n",
             "interface I { fun a(): Int\n fun b() { } }\nabstract class C { abstract fun d(): String }\n",
             "class A { fun f() { }\n",
             "} fun f() { }\n{ class A { } }\n",
             // the forms that may take a brace alone, or read braces one by one: one-token
             // expression bodies, lambdas in bodies and defaults, `when` bodies and subjects,
             // braces in a call's parentheses, and parentheses that do not pair inside a body
             "fun f() = { x }\nfun g() { }\n",
             "class A { fun f() = { fun g() { } }\nfun h() { } }\n",
             "class A { fun f() = }\nfun g() { }\n",
             "fun f() = {\nclass B { fun g() { } }\n",
             "fun f(a: () -> Unit = { }) { a() }\nval x = { y: Int -> y }\nfun g(b: Int = -1) { }\n",
             "fun f(x: Int) = when (x) { 1 -> { a() } else -> { b() } }\nfun g() = when { a -> { } }\n",
             "fun f() = run { a() }.let { b(it) }\nfun g() = object : T { fun h() { } }\n",
             "fun f() { g({ a ) }) { } }\nclass K(val a: Int = h({ ( })) { fun m() { } }\n",
             "fun f() { a ) b }\nfun g() { ( }\nfun h() { [ ) ] }\n} fun k() { }\n",
             "foo(a, { b() }) { c() }\nbar({ fun x() { } })\nfun y() { }\n",
             // expression bodies: operators and operands, a call's parentheses with or without a
             // block inside, a trailing block, an operator before a brace or the end, a value or
             // tail holding a word that starts a declaration, a block a parse may take alone
             "fun f() = a.b.c(d) && !e ?: g\nfun g() { }\n",
             "fun f() = -x.y!!?.z\nfun g() = (a)(b)[c]\nval v = 1\n",
             "fun f() = foo({ x }) { y }.bar(1, { z })\nfun g() = run { a() }\n",
             "class A { fun f() = a + }\nfun g() { }\n",
             "class A { fun f() = a.\n}\nfun g() = b ?:",
             "fun f() = a . it(\"t\") { b() }\nfun g() = c . init { d() }\nclass B { fun h() = e . object : T { } }\n",
             "fun f() = a . constructor(x: Int) { }\nfun g() = x\n- fun h() { }\n",
             "fun f() = a(b, fun c() { })\nfun g() = d(class E { })\nfun h() = k(val m = 1)\n",
             "class A { fun f() = a { } }\nfun g() = { x }.y\nfun h() = z\n{ }\n",
             // class and data class declarations the next tokens settle (a name, a header of
             // plain tokens, parentheses that need not pair, a body passed over), and those left
             // to the engine: no name, an annotation or a declaration word in the header, no
             // body, a body a parse may take alone
             "class A<T>(val x: T) : B(x), C where T : D { fun f() { } }\nobject O : E() { }\n",
             "class A ( ( : B ) { }\nclass C ) { fun g() { } }\nobject P { val q = 1 }\n",
             "class { fun f() { } }\nobject : T { }\nclass A @Inject constructor(x: Int = { }) { }\n",
             "class A @Ann { }\nclass B @Ann({ x }) { }\nclass C @Ann({ y }) constructor() { fun f() { } }\n",
             "class A fun f() { }\nclass B class C { }\nclass D object E { }\nclass F } { }\n",
             "class A(x: Int)\nfun g() { }\nclass B",
             "class A { fun f() = }\nclass B { fun g() = { }\n}\n",
             "data class P(val x: Int) { }\ndata class Q\ndata class { }\ndata fun f() { }\ndata class",
             "class A(x: Int = f(fun() { }), y: Int) : B(object : C { })\nclass D(val e: Int) class F\nobject G : H(\"g\") object K\n",
             "class A(val x: (Int) -> Unit) : B(x)\nfun f() { }\nclass C : D(E::class)\nclass F(class G) { }\nclass H(",
             // `fun` declarations of every signature form, each the engine's: type parameters
             // with bounds, nullable receivers, modified parameters, a return type running to the
             // body, an expression body, a receiver in parentheses or with type arguments, default
             // values, annotated parameters, function types (suspending, with a receiver or named
             // parameters, or plain); and those the one word alone reads: a signature the rules
             // do not read (a parameter without a type, an empty default, a name no rule reads, a
             // type the rules refuse), nothing after the signature that a body may follow ('where'
             // with no return type, another declaration, ':' with no type, the end), no '(' after
             // the name
             "fun <T : A<T>> f(a: T, b: List<in T>?): T where T : B { }\nfun <K, V> Map<K, V>.g() = 1\n",
             "fun <T> Array<out T>?.f() = this\nfun <T> (suspend () -> T).g() { }\nfun String?.h(): Int = 0\n",
             "fun f(@A a: Int, @p:B(\"b\") vararg b: String, crossinline c: () -> Unit = { }, d: Int = -1,) { }\n",
             "fun f(a: (Int, x: String) -> R<Int>, b: suspend S.() -> Unit, c: (() -> Unit)?, d: k.L<*>) = a\n",
             "fun f(a: Int = g(1, 2), b: M<String, Int> = m<String, Int>(), c: Int = (1) * { 2 }) { }\n",
             "fun f(x) { }\nfun g(x: Int = ) { }\nfun h(x: Int y) { }\nfun k(x: ) { }\nfun m(: Int) { }\n",
             "fun Map<K, V>.() { }\nfun f<T>() { }\nfun a.() { }\nfun (A)f() { }\nfun (A)?.f() = 1\n",
             "fun <T> f(x: T) where T : A { }\nfun g(): Int\nfun h(): Int val x = 1\nfun k():\n= 1\nfun m() { }\n",
             "fun interface I { fun f(x: Int) }\nfun { }\nfun f(): T }\nfun g() = f\nfun\n",
             "class A { fun f(): Int\n fun g() = 1\n abstract fun h(): T\n fun k(): T = 2 }\nfun m() =",
             "fun f(a: T = 1 < 2, b: T = 3 > 4) { }\nfun g(a: (T) -> U = { it }, b: T) = when (a) { }\n",
             "fun f(a: @A T) { }\nfun g(a: (a: Int = 1) -> T) { }\nfun h(vararg a: T, b: T.(U) -> V) { }\n",
             "fun f(a: suspend S<T>.() -> Unit, b: G<in T>.(x: Int) -> U, c: suspend String.(y: Int = 1) -> U) { }\n"
             "fun g(a: G<T>.(Int) -> Unit) { }\nfun h(a: suspend S.(Int) -> Unit) { }\nfun k(a: G<T>.() -> ) { }\n",
             // receivers that are member types of generic ones, with any name after them; function
             // types with a receiver before unnamed, partly named or annotated parameters, and
             // receivers no rule reads ('a.b.' after `suspend`); names that are words elsewhere
             // (`init`, `catch`, backticked); types marked nullable more than once
             "fun <T> List<T>.Companion.g(): Int = 1\nfun Map<K, V>.Entry<X>?.h() { }\nfun G<T>.`b c`() { }\n"
             "fun G<T>.forEach() { }\nfun G<T>.H<U>.() { }\nfun G<T>.init() = 2\nfun G<T>H.k() { }\n",
             "fun f(a: G<T>.(Int, String) -> Unit, b: suspend G<T>.(Int) -> U, c: (G<T>.(Int) -> Unit)?) { }\n"
             "fun g(a: S.(@A x: Int) -> U, b: a.G<T>.(Int, y: V) -> U, c: suspend a.b.(Int) -> U, d: S.(Int) -> U) { }\n"
             "fun h(a: S?.() -> U, b: G<T>?.(Int, y: V) -> U, c: suspend S?.(Int) -> U, d: S?.(x: Int = 1) -> U) { }\n",
             "fun init() { }\nfun A.init(x: Int) = 1\nfun init() = { }\nfun f(`var`: Int, catch: C, init: I) { }\n"
             "fun catch(x: Int) { }\nfun A.catch() = 1\nfun catch() = { }\nclass B { fun catch(f: () -> Unit): B { return this } }\n"
             "class C { val catch = 1\n var C.catch: Int\n fun f() = catch }\nval catch = { }\n"
             "fun g(a: Int??, b: (() -> U)??, c: L<T>?? = null) { }\nfun h(a: Int?x) { }\nfun k(a: ?\?) { }\n",
             // `when` bodies (a subject of one plain token, or of plain tokens in parentheses,
             // before a block) and expression bodies opening with `when` (no subject, a call or a
             // keyword in the subject, no block after it), all of them the engine's
             "fun f() = when (a.b) { }\nfun g() = when x { }\nfun h() = when { a -> b }\nfun k() = when (f(x)) { }\n",
             "fun f() = when () { }\nfun g() = when (open) { }\nfun h() = when (a) b\nfun k() = when\nfun m() { }\n",
             // declarations their first tokens settle, and those left to the engine or read as
             // the one word: destructuring, an initialiser without a block, bodiless words before
             // another word, Spek tests and groups with and without a literal name or block,
             // secondary constructors with and without a body or a delegation
             "class A { val x = 1\n val (a, b) = p\n var y: Int\n init { a() }\n init x\n }\n",
             "abstract fun f(): Int\nabstract class B { }\nexpect fun g()\nexpect class C\nannotation class D\nabstract val z\n",
             "it(\"t\") { a() }\nit(x) { b() }\nit(\"u\") c\ngroup(\"g\") { it(`v`) { } }\ngiven(g) { }\ngroup(\"h\")\n",
             "class A { constructor(x: Int) : this(x, 1) { a() }\n constructor(y: T) : this(y)\n fun f() { } }\n",
             "class A { constructor(x) { }\n constructor() = 1\n constructor { }\n constructor(a: Int): { } }\n",
             // names with letters beyond ASCII, and a keyword's letters inside one
             "class Größe(val wért: Int) { fun berechneGröße(a: Int): Int { if (a > 0) return a; return 0 } }\n"
             "object Κύκλος { fun ändern(δ: Int) = δ }\nfun 计算() = funé(1)\nfun Größe.ñ() { }\n",
         },
         .fixture_extensions = {".kt"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"fun f()", "{", "}", "{", "}", "(", ")", "=", "= {", ": Int", "class A",
                                  "object", "val x", "when (x)", "->", "g(", "x", "\n", "init", "data class"},
                        .count = 1500,
                        .note = "soups of declaration words and braces"},
                       {.form = fp::Form::token_soup,
                        .words = {"class A(val x: Int) {", "fun f(a: Int = 1): Int {", "}", "}\n", "fun g() = {", "= }",
                                  "g({ x ) })", "when (x) {", "1 -> { a() }", "init {", "object : T {",
                                  "fun h() = run { b }", "abstract fun k(): Int", "val p = { y: Int -> y }",
                                  "it(\"t\") {", "group(\"g\") {", "if (a) { b } else { c }", "(", ")", "\n"},
                        .count = 300,
                        .note = "fragments of declarations: bodies that open and close in other fragments, lone "
                                "braces after '=', calls whose parentheses hold braces"},
                       // brackets that all nest, where bodies are passed over, with braces a parse
                       // takes alone though they pair as written ('class D { fun u() = }')
                       {.form = fp::Form::token_soup,
                        .words = {"class A(val x: Int) { fun f() { if (a) { b } } }", "fun g() = { x }",
                                  "fun h() = run { b }.let { c }", "g({ x }) { y }",
                                  "fun w(x: Int) = when (x) { 1 -> { a() } else -> { } }", "init { a() }",
                                  "object : T { fun m() = 1 }", "val p = { y: Int -> y }", "it(\"t\") { f() }",
                                  "abstract fun k(): Int", "fun v(a: () -> Unit = { }) { a() }", "class D { fun u() = }",
                                  "class F { fun q() = { } }", "fun s() = { fun t() { } }", "data class P(val a: Int)",
                                  "group(\"g\") { it(\"u\") { } }", "\n"},
                        .count = 60,
                        .around = {{"class C {\n", "\n}"}, {"fun r() = {\n", "\n}"}},
                        .note = "whole declarations in any order, alone, inside a class and inside a one-token body"},
                       {.form = fp::Form::token_soup,
                        .words = {"fun f() =", "a", "b", ".", "?.", "!!", "?", "?:", "&&", "-", "!", "+", "(", ")",
                                  "{ x }", "{", "}", "it", "init", "object", "val y = 1", "fun g() { }", "class C {",
                                  ",", "\n"},
                        .count = 400,
                        .note = "expression bodies: operators, operands, calls, blocks and declaration words in any order"},
                       {.form = fp::Form::token_soup,
                        .words = {"fun", "f", "T", "<", ">", "(", ")", "a:", "Int", ",", "=", "1", "{ }", "{", "}",
                                  ":", "?", ".", "->", "@A", "vararg", "suspend", "where", "when", "*", "in", "out",
                                  "`n`", "val", "\n"},
                        .count = 800,
                        .note = "function signatures: type parameters, receivers, parameters, types, defaults and "
                                "bodies in any order"},
                       {.form = fp::Form::token_soup,
                        .words = {"fun", "<T>", "G<T>", "Map<K, V>", ".", "Entry", "f", "init", "catch", "`v`", "(",
                                  ")", "a:", "Int", "?", "->", "suspend", "S", ",", "{ }", "= 1", "forEach", "\n"},
                        .count = 400,
                        .note = "receivers, function types with receivers and the words that name functions and "
                                "parameters"}},
         .stop_at_first_difference = true,
         .files = {"kotlin/kotlin_scan_parser.cpp", "kotlin/kotlin_scan_parser.hpp",
                   "kotlin/kotlin_translationunit.cpp", "kotlin/kotlin_translationunit.hpp"}},
        predicted_tree, generated_tree),
    // The one-pass nesting scan, and the row (the grammar's parse where the scan declines), on
    // texts where the scan and the grammar could part: one-token bodies (a keyword, an arrow, a
    // brace), conditions holding lambdas, keywords and ';', a do with or without its while, when
    // with and without a subject, and the lines the results carry.
    fp::nesting_scan(
        {.id = "kotlin-nesting-scan",
         .language = "kotlin",
         .reference = "KotlinNestedComplexity.g4 `method`",
         .serves = {"kotlin-nested-complexity"},
         .pinned = {
             "if (a) x else y",
             "if (a) if (b) c else d",
             "if (a) return else { if (b || c) { d } }",
             "do x while (a || b)",
             "do { x } while (a &&\n b)",
             "do { x }\nval y = 1",
             "do x",
             "when { a -> b\n else -> if (c) d }",
             "when (val v = f()) { is A -> { if (v.ok && b) g() } else -> { } }",
             "when (x) 1",
             "when () { }",
             "for ((k, v) in m) { if (k || v) { } }",
             "for (i in 0 until n) for (j in xs) y()",
             "while (xs.any { it && ok }) { }",
             "while (xs.any { if (it) a else b }) z()",
             "while (xs.any { a(); b }) { c }",
             "if (a) -> b",
             "if (a) }",
             "{ if (a) } }",
             "if (a) { } }",
             "else { x }",
             "if (a)\n{\n  b\n}\nelse\n  c\n",
             // a keyword's letters inside a name with letters beyond ASCII are no keyword
             "çif (a) { b }\ngrößefor (i in xs) { if (c) d }\néwhen (x) { }\nif (été) { }",
             "x１if (a) { b }\nn１for (i in xs) { if (c) d }\n１while (x) { }",
         },
         // A long else-if chain is read in one pass.
         .taken = {"{\n  if (x == 0 && y) {\n" + fp::repeated("  } else if (x || y) {\n", 39) + "  }\n}\n"},
         .files = {"kotlin/kotlin_words.hpp"}},
        +[](std::string_view text) {
          return hl::scan_nesting_text<hl::kotlin::NestingTokens, hl::generated::KotlinNestedComplexityLexer>(text);
        },
        hc::nested_parser_for<hl::generated::KotlinNestedComplexityLexer, hl::generated::KotlinNestedComplexityParser,
                              hl::KotlinNestedComplexityCounter>("kotlin-nested-complexity-grammar"),
        ".kt"),
    // The complexity and nesting measures read the nesting lexer's tokens without a token
    // stream where every bracket pairs, and through one (which closes the openers a parse cannot
    // afford) where not: the generated lexer's tokens as the grammar's parse reads them, and the
    // complexity row counts on them the decisions the complexity grammar's parse takes (a `catch`
    // only in a try's clause, after a '}' and before a '(' and the clause's parameter).
    fp::measure_tokens(
    {.id = "kotlin-measure-tokens",
     .language = "kotlin",
     .reference = "KotlinNestedComplexity lexer and grammar, KotlinComplexity.g4 `method`",
     .serves = {"kotlin-complexity", "kotlin-nested-complexity"},
     .pinned = {
         "", "fun f() { if (a[0]) { b() } else { c({ d }) } }\n", "fun f() { if (a) {\n  b(\n", "fun f() { a) }\n}",
         "fun f() { (a] }", "x ] y [ z", "val s = \"{(\" + '{' + `(` /* { /* ( */ */ // [\n{ }", "when (x) {\r\n 1 -> {\r }\n",
         "fun f() { \"\"\"{\n\"\"\" }\n}",
         "when (x) { 1 -> if (a) b else c\n else -> d ?: e }", "xs.map { it -> it && ok }.filter { -> x || y }",
         "a-->b ->> c ?: d -> e", "val f: (Int) -> Int = { n -> if (n > 0) n else throw E() }",
         "\"->\" // -> if\n`if -> for` while (a) { continue }", "fun g() = listOf(1).forEach { for (i in it..2) break }",
         // `catch` as a clause (after a comment, a second clause) and as a name
         "try { a() } /* c */ catch (e: E) { }\n// d\ncatch(e: F) { throw e }",
         "fun f(catch: Int) { val x = catch + 1; p.catch { }; q?.catch(x); catch(1); { } catch {} catch\n}",
         // calls of catch after a block, and clauses whose parameter is annotated, backticked
         // or a word of its own, or cut short
         "run { }\ncatch(x); if (a) { } catch(catch = 1); f { } catch({ }) catch() catch(1: X)",
         "try { } catch (@A e: E) { } catch (`e`: E) { } catch (data: E) { } catch (init: E) { } catch (forEach: E) { }",
         "try { } catch (e", "} catch (e:", "} catch (", "} catch",
     },
     .fixture_extensions = {".kt", ".kts"},
     .generated = {{.form = fp::Form::token_soup,
                    .words = {"if (a)", "else", "when (x) {", "->", "for (i in xs)", "forEach", "while (b)", "do", "try", "catch (e: E)",
                              "throw E()", "catch", ".catch(", "catch:", "catch(1)", "catch(e)", "@A", "e:", "break", "continue", "?:", "&&", "||", "{", "}", "(", ")", "[", "]", "\"", "\"{\"",
                              "\"\"\"", "${", "'{'", "`if`", "//", "/*", "*/", "\n", "\r\n", "x", "fun f()", "çif (a)",
                              "größefor (i in xs)", "écatch (e: E)", "×", "x１if (a)"},
                    .count = 2000,
                    .note = "decision words and brackets that pair or not, among strings, templates, characters and comments"}},
     .files = {"kotlin/kotlin_lexers.hpp"}},
        "a.kt", [](const std::string& text) { return hl::kotlin::parsed_measure_tokens(text); },
        [](const std::string& text) {
          return hl::nesting_tokens_of<gen::KotlinNestedComplexityLexer>(text, hl::LexedOpeners::as_parsed);
        },
        [](const std::string& text, const fp::MeasureTokens&) { return vx_test::kotlin_decisions_by_grammar(text); }),
    // The scan's one tree gives the cohesion reading of the file: the cohesion measure of the
    // same text takes it, once, and it is the reading of a parse of its own; a tree the parser
    // had to repair keeps none.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::KotlinCohesionPropertiesListener>>(
        {.id = "kotlin-kept-cohesion",
         .language = "kotlin",
         .reference = "the cohesion measure's own parse and the function listener walked alone",
         .serves = {"kotlin-cohesion"},
         .pinned = {"class Repo(val items: MutableList<Int>) {\n  val size: Int get() = items.size\n"
             "  fun add(x: Int) {\n    items.add(x)\n  }\n  fun twice() = size * 2\n}\n"
             "fun helper(): Int {\n  return 1\n}\n",
             "class B {\n  val b = 1\n  fun g() { println(b) }\n}\n", "fun f(a: Int) { }\nfun g( {\n"},
         .fixture_extensions = {".kt"},
         .files = {"kotlin/kotlin_piece_reuse.cpp"}},
        "a.kt",
        {.scan_alone = fp::functions_alone(
             hl::parser_spec<gen::KotlinLexer, gen::KotlinParser, hl::KotlinFunctionListener>(
                 hl::kotlin_translationunit),
             "a.kt")}),
    // Bodies and blocks that the fast stage of the scan passes over as one run of tokens: the
    // functions the listener reads (names, spans, body texts, arguments) are those of the
    // grammar's token-by-token reading, which the same parse gives with a parse listener attached.
    fp::passed_bodies(
        {.id = "kotlin-passed-bodies",
         .language = "kotlin",
         .reference = "the scan's fast stage reading every token",
         .serves = {"kotlin-translationunit"},
         .taken = {
             // nested blocks
             "class A {\n  fun f(a: Int): Int {\n    if (a > 0) { while (a > 1) { a-- } }\n    return 0\n  }\n}\n",
             // empty bodies and blocks
             "class A { fun f() {} init { {} } constructor(x: Int) { } }",
             // braces in strings and templates
             "fun s(): String { return \"}{\" + \"${x.let { \"}\" }}\" }\nfun c() = '}'\nfun t() { val r = \"\"\"}\"\"\" }",
             // local functions, lambdas and objects in a body
             "fun f() {\n  fun local(x: Int) { g(x) }\n  list.forEach { y -> h(y) }\n  val o = object : R { override fun run() { } }\n}\n"
             "fun next(k: Long) = k",
             // a one-token body beside blocks
             "fun f() = { x }\nfun g(): () -> Unit { return { y() } }\nfun h() { }",
             // trailing lambdas at declaration level
             "val p by lazy { compute { inner() } }\nclass B { val q = run { 1 } ; fun m() { q } }\nfun main() = runBlocking { launch { } }",
             // Spek groups and tests
             "object S : Spek({ describe(\"a\") { it(\"b\") { if (x) { y() } } } })",
             // a when function
             "fun w(x: Int) = when (x) { 1 -> { a() } else -> { b() } }\nfun after() { }",
         },
         .fixture_extensions = {".kt"}},
        fp::scan_stage<hl::KotlinScanLexer, hl::KotlinScanParser>(
            [](hl::KotlinScanParser& p) { return hl::kotlin_translationunit(p); },
            {.reads = {vx_test::functions_read<hl::KotlinFunctionListener>}})),
    // The decisions every Kotlin reader counts (kotlin_words.hpp), in the nesting lexer's tokens
    // the measures count over: each word is its token, and the tokens are those the complexity
    // grammar's decision rules name.
    fp::word_table<gen::KotlinNestedComplexityLexer, gen::KotlinComplexityParser>(
        {.id = "kotlin-words",
         .language = "kotlin",
         .reference = "generated KotlinNestedComplexityLexer, KotlinComplexity.g4 `loops` `paths` `conditionals` "
                      "`branches`",
         .serves = {"kotlin-complexity", "kotlin-nested-complexity"},
         .files = {"kotlin/kotlin_words.hpp"}},
        std::vector<hl::kotlin::Word>(std::begin(hl::kotlin::kDecisions), std::end(hl::kotlin::kDecisions)),
        {hl::kotlin::kOperators},
        {gen::KotlinComplexityParser::RuleLoops, gen::KotlinComplexityParser::RulePaths,
         gen::KotlinComplexityParser::RuleConditionals, gen::KotlinComplexityParser::RuleBranches}),
},
// Served by their grammars alone: none.
{},
// The grammar's own helpers: the modifiers its predicates read, the string templates its lexers
// read.
{.language = "kotlin", .files = {"kotlin/kotlin_modifier_names.hpp", "kotlin/kotlin_templates.hpp"}});

}  // namespace
