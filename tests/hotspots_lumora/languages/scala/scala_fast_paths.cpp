// The fast paths of scala: what each stands in for and the texts it is held to.

#include <random>
#include <string>
#include <vector>

#include "ScalaComplexityBaseListener.h"
#include "ScalaComplexityLexer.h"
#include "ScalaComplexityParser.h"
#include "ScalaConsecutiveAssertionsLexer.h"
#include "ScalaLexer.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaMethodArgumentsParser.h"
#include "ScalaNestedComplexityLexer.h"
#include "ScalaNestedComplexityParser.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_listeners.hpp"
#include "hotspots_lumora/languages/scala/scala_piece_reuse.hpp"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/piece_reuse_entry.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/word_table_entry.hpp"
#include "hotspots_lumora/languages/scala/scala_words.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace hr = hotspots_lumora::recommendations;

// The complexity grammar's decisions: one per `complexity` node of its tree.
class ScalaGrammarDecisions
    : public hl::DecisionCounter<gen::ScalaComplexityBaseListener, gen::ScalaComplexityParser> {};

// Over the token stream of a parse, which the row's entry mends before reading it (bodies
// written by indentation braced, blocks left open closed).
template <class Parser, class Start>
vx_test::TwoStageTree tree_of(const std::string& text, Start start) {
  return vx_test::two_stage_tree<gen::ScalaLexer, Parser, hl::ParseTokenStream>(
      text, [&start](auto& p) -> antlr4::ParserRuleContext* { return start(p); }, {});
}

// The tree through the row's entry (braces marked), then the tree of `translationunit` as the
// grammar writes it: the help must give both as the generated parser does.
template <class Parser>
vx_test::TwoStageTree both_trees(const std::string& text) {
  const auto marked = tree_of<Parser>(text, [](gen::ScalaParser& p) { return hl::scala_translationunit(p); });
  const auto as_written = tree_of<Parser>(text, [](gen::ScalaParser& p) { return p.translationunit(); });
  return {.tree = "marked: " + fp::tree_outcome(marked) + "\nas written: " + fp::tree_outcome(as_written)};
}

// The pieces the lexers' rules turn on, run into each other: quotes of every form, escapes,
// interpolated strings and their substitutions, nesting comments, XML markup after the
// characters it may follow, names ending in operators, operator runs and the literals and
// keywords that tie with them. Letters beyond ASCII among them (Latin-1, Greek, CJK, a
// letterlike math symbol and an emoji that stay letters), and the characters beyond ASCII that
// are no letters: the times and not signs, the reserved arrows, math and other symbols, the
// no-break space, the byte-order mark and the replacement character.
const std::vector<std::string> kLexerWords = {
    "\"", "\"", "\"\"\"", "s\"\"\"", "${", "$$", "$", "}", "{", "'", "'", "\\", "\\\"", "/", "*", "/*", "*/",
    "//", "\n", "\r", "\r\n", " ", "\t", "<", "<?", "?>", "<!--", "-->", "<![CDATA[", "]]>", "<!", "(", ")", "[", "]",
    "_", "a_", "=", "=>", ">", ">>", ",", ":", ".", "+", "-", "%", "^", "!", "|", "||", "&", "&&", "@", ";", "~",
    "#", "?", "<:<", "#::", "->", "**", "'\"'",
    "if", "else", "for", "foreach", "to", "yield", "while", "do", "match", "throw", "return", "class", "object",
    "def", "val", "in", "it", "test", "extends", "forSome", "org.scalatest", ".specs2", "x", "u", "0", "9",
    "\xC3\xA9", "\xFF", "\u00F6", "\u03C3", "\u540D", "\u00D7", "\u2192", "\u21D2", "\u2190", "\u2264", "\u2200",
    "\u00A0", "\uFEFF", "\u22B9", "\u00AC", "\u2118", "\U0001F600", "\uFFFD", "unary_", "\u2264\u2265",
    "then", "\n  ", "\n    ",
};

// A body nested one level past what the scan keeps.
std::string nested_past_the_scan() {
  const auto levels = static_cast<int>(hl::kMaxScanNesting) + 1;
  return fp::repeated("{ ", levels) + fp::repeated("} ", levels);
}

// A lexer twin entry of Scala: the twin's tokens held to its generated lexer's.
// A grammar's own words join the shared pieces and pinned texts.
template <class Twin, class Generated>
fp::Entry scala_lexer(std::string id, std::string reference, std::vector<std::string> serves, std::string note,
                      const std::vector<std::string>& own_words = {}, const std::vector<std::string>& own_pinned = {}) {
  std::vector<std::string> words = kLexerWords;
  words.insert(words.end(), own_words.begin(), own_words.end());
  fp::Entry entry = fp::lexer_twin<Twin, Generated>(
      {.id = std::move(id),
       .language = "scala",
       .reference = std::move(reference),
       .serves = std::move(serves),
       .pinned = {"s\"\"\"a ${ val ok = \"\"\"[x]\"\"\"; f(\"}\") } b\"\"\"\" + 1", "s\"\"\"${ \"\"\" }\"\"\"\nx",
                  "s\"\"\"${ \"\"\" \"\"\"", "f\"\"\"$${ \"\"\" }\"\"\"", " <?pi && {{ ?> }", "(<!-- { --> )",
                  "{<![CDATA[ } ]]>}", "a<?b ?> {", "<?unclosed {", "x_= y", "a_+/*c*/", "=>>", "==>", "'\\'' '\"'",
                  "/* /* */ { */ }", "/* {", "org.scalatestx .specs2 ..specs2",
                  // Operator runs: names, the rules whose whole text a run may spell, and the
                  // comment openers and markup a run meets.
                  "def <(o: T) = 1", "def #::(x: A) = x", "x <:< y", "a/*c*/b", "x +/* c */ y", "x +// c\ny",
                  "x //+ c\ny", "**/ */ /**/ //", "=>> >>> >> => ** *= *", "@@ @ .. . ,, , :: : == =",
                  "(<!--x-->) <!--y--> a<!--z--> <?", "\\ \\\\ \\@ &+ +.specs2",
                  // Character literals before quotes and decisions.
                  "'\"' if (a) \"", "'\\'' && b \"", "'\\\"' || c \"",
                  // Letters beyond ASCII inside names, at their start, before a keyword's
                  // letters and an operator suffix; the arrows and math symbols Scala 2 writes
                  // ('⇒', '←', '→', '≤', '∀') and the blanks beyond ASCII stay characters of
                  // their own.
                  "def berechneGröße(a: Int) = if (a > 0) a else 0", "val σ_+ = 1; ñame_= x; 名前 ≤ b",
                  "çif (a) { b } größefor (c) { d } éwhile ümatch übermatch _ö ö_ 1ö",
                  "for (x ← xs) yield x ⇒ y → z; ∀ ≤ ∀x x≤y", "a\u00A0if (b) \uFEFFc \u00D7 d×e ª µ º À÷ÿ",
                  "größe\"\"\"${ \"\"\" }\"\"\" x",
                  // Operator names of symbols beyond ASCII: alone, in runs with ASCII's operator
                  // characters, after a name's '_', before comments and markup; the reserved '⇒'
                  // alone and in runs, '←' beside '<-'; the symbols that stay letters and the
                  // replacement character that stays a character of its own.
                  "def ≤(that: Ops[T]): Boolean = { if (x > 1) true else false }\ndef ⊹(that: Ops[T]) = that",
                  "unary_¬ within_≤ a_≤≥ b_⇒ c_←→ x_=≤ y_≤= z_≤, w_≤.v _≤ __≤",
                  "⇒ ⇒⇒ =⇒ ⇒= =>⇒ ⇒> >⇒ ← ←← <-← → x⇒y (⇒) [⇒]",
                  "a≤b a ≤/* c */ b ≤// c\n ≤/≤ /≤ ≤/ ≤*/ */≤ ≤, ≤. .≤ ,≤ ≤: :≤ ≤@ ≤.specs2",
                  " ≤<!-- x --> ≤ <!-- y --> (<!--≤-->) <?≤ ?> ≤<?pi ?>", "℘ 😀 ¬x x¬ ×× \uFFFD\uFFFD ≤\uFFFD≤ \uFFFC",
                  // A ',' or '.' ends an operator run: after a type named by symbols, before a
                  // selection, in runs of their own.
                  "def f(h: ⊕, k: ~,m: ≤≥.x) = a.+(b) ,. ~. .~ ,~ ..= x.type ⊕,⊕ a_≤, +.specs2"},
       .fixture_extensions = {".scala"},
       .corpus_variable = "VX_SCALA_CORPUS",
       .generated = {{.form = fp::Form::random_words, .words = std::move(words), .count = 6000, .seed = 20261231,
                      .note = std::move(note)}},
       .files = {"scala/scala_measure_lexers.cpp", "scala/scala_measure_lexers.hpp"}});
  entry.pinned.insert(entry.pinned.end(), own_pinned.begin(), own_pinned.end());
  return entry;
}

// Files of top-level definitions in the forms the scan reads: case classes with and without
// bodies, classes, objects and traits with members, annotations and modifiers on the line
// before or beside, tests, top-level defs and values, strings and comments holding definitions
// at the first column, and code, blank and comment lines between them.
std::vector<std::string> scala_files() {
  const std::vector<std::string> parts = {
      "final case class Item(price: Double, var count: Int)\n",
      "case class Box[A](a: A) {\n  def get: A = a\n}\n",
      "class Ledger(val owner: String) {\n  private val audit = new Buffer\n  def record(e: String): Unit = {\n    if (e != null) audit += e\n  }\n  def history: List[String] = audit.toList\n}\n",
      "object Shipping {\n  val Express = 4.5\n  def price(a: Int, b: Int) = if (a > b) a else b\n  def abstractLike: Int\n}\n",
      "sealed trait Shape { def area: Double }\n",
      "@deprecated(\"old\", \"1.0\")\nobject Old { def f(x: Int) = x match { case 1 => 2 case _ => 3 } }\n",
      "@tailrec final def loop(n: Int): Int = if (n == 0) 0 else loop(n - 1)\n",
      "private[shop] object Hidden extends Base with Mix {\n  override def toString = \"h\"\n}\n",
      "implicit class RichInt(val i: Int) extends AnyVal { def twice = i * 2 }\n",
      "abstract class Spec extends FunSuite {\n  test(\"adds\") {\n    assert(1 + 1 == 2)\n  }\n  it should \"work\" in { x }\n}\n",
      "val top = 1\n",
      "def helper(a: Int)(b: Int): Int = {\n  a + b\n}\n",
      "type Alias = Map[String, Int]\n",
      "/* a comment\nclass InComment {\n*/\n",
      "// class InLineComment {\n\n",
      "object S { val s = \"\"\"\nclass InString {\n\"\"\"; val x = <a>{s}</a> }\n",
      "trait Ops[T] {\n  def <(o: T): Boolean\n  def ≤(o: T) = !(o < this)\n}\n",
      "lazy val cached = compute()\n",
      "class Outer {\n  class Inner { def g = 1 }\n  object Companion\n}\n",
      "package object util {\n  def clamp(x: Int) = x max 0\n}\n",
  };
  std::mt19937 random(20270103);
  std::vector<std::string> out;
  for (int n = 0; n < 600; ++n) {
    std::string text = random() % 2 == 0 ? "package shop\n\nimport scala.collection.mutable\n\n" : "";
    const int count = 3 + static_cast<int>(random() % 9);
    for (int k = 0; k < count; ++k) text += parts[random() % parts.size()];
    out.push_back(text);
  }
  return out;
}

const fp::Registration scala_fast_paths({
    // The scan from the kept readings of a text's pieces, the pieces it has not read parsed
    // alone, held to the scan of the whole text. A text whose pieces cannot stand for it (one
    // piece, a definition being typed, a def without a body last in its piece, a text read as
    // a whole) is declined.
    fp::piece_reuse<hl::cohesion::ScalaCohesionPropertiesListener>(
        {.id = "scala-piece-reuse",
         .language = "scala",
         .reference = "the scan of the whole text (ScalaMethodListener)",
         .serves = {"scala-functions", "scala-cohesion"},
         .declined = {
             // one piece; a definition being typed; a def without a body, whose return type would
             // take the next definition's annotation; given bodies, named by the file's other
             // functions; bodies written by indentation
             "object A { def a = 1 }\n",
             "object A { def a = 1 }\nobject B { def b = 2 }\nclass C {\n  def c = {\nobject D { def d = 4 }\nobject E { val e = 5 }\n",
             "def f: Int\nobject A { def a = 1 }\nobject B { def b = 2 }\nobject C { def c = 3 }\n",
             "object A { def a = 1 }\nobject B { given Ordering[Int] with { def compare(x: Int, y: Int) = 0 } }\nobject C { def c = 3 }\n",
             "object A:\n  def a = 1\nobject B:\n  def b = 2\nobject C { def c = 3 }\n",
             // a test object's type being typed, which reads on over the next definition to its '{'
             "object A { def a = 1 }\n\"x\" in new\nobject B { def b = 2 }\nobject C { def c = 3 }\n",
         },
         .taken = {
             // case classes without bodies, annotations and modifiers before definitions, strings
             // and comments holding definitions, CRLF, a last line without a line break
             "package p\r\nimport q._\r\nfinal case class A(a: Int)\r\n@deprecated(\"x\", \"1\")\r\nobject B {\r\n"
             "  val s = \"\"\"\r\nclass X {\r\n\"\"\"\r\n}\r\n/* class Y { */\r\nsealed trait C { def c: Int }\r\n"
             "private[p] object D { def d(x: Int) = x }",
             "class Spec extends FunSuite {\n  test(\"t\") { assert(a == b) }\n}\ncase class E(e: Int)\n\n"
             "object F { def f = 1 }\nimplicit class G(val g: Int) { def h = g }\n",
         },
         .fixture_extensions = {".scala"},
         .corpus_variable = "VX_SCALA_CORPUS",
         .generated = {{.form = fp::Form::custom,
                        .count = 600,
                        .make = scala_files,
                        .least_taken_percent = 50,
                        .note = "files of top-level definitions of every form the scan reads, with code and lines between them"},
                       {.form = fp::Form::token_soup,
                        .words = {"class", "object", "trait", "def", "val", "var", "case class C(c: Int)", "@ann", "@a.b(1)",
                                  "sealed", "final", "private[p]", "implicit", "override", "lazy", "abstract", "{", "}", "(",
                                  ")", "[", "]", "=", ":", "f", "\"s\"", "\"\"\"", "/*", "*/", "// c\n", "\n",
                                  "\nclass K {\n", "\ndef g = 1\n", "\ndef h: Int\n", "\n}\n", "extends", "with", "test(\"t\")",
                                  "it", "should", "in", "import", "org.scalatest", ".specs2", "enum", ":\n  ", "\r\n", "type",
                                  "\nobject O {\n", "<a>", "</a>", "match", "case", "=>"},
                        .count = 3000,
                        .seed = 20270103,
                        .around = {{"object A { def a = 1 }\nclass B(b: Int) {\n  ", "\n}\ntrait C { def c = 3 }\nobject D { val d = 4 }\n"},
                                   {"package p\nimport q._\nclass A { def a = 1 }\n",
                                    "\nobject C { def c = 3 }\ncase class D(d: Int)\nobject E { def e = 5 }\n"}},
                        .note = "soups of definition words, modifiers, openers, strings and line breaks, inside and between "
                                "definitions"}},
         .files = {"scala/scala_piece_reuse.cpp", "scala/scala_piece_reuse.hpp"}},
        "a.scala", [](const std::string& text) { return hl::scala_pieces(text); }, hl::scala_piece_scan()),
    scala_lexer<hl::ScalaScanLexer, gen::ScalaLexer>(
        "scala-scan-lexer", "generated ScalaLexer", {"scala-functions", "scala-cohesion"},
        "quotes, interpolations, comments, markup, names ending in operators, operator runs, keywords"),
    scala_lexer<hl::ScalaArgumentsLexer, gen::ScalaMethodArgumentsLexer>(
        "scala-arguments-lexer", "generated ScalaMethodArgumentsLexer", {"scala-method-arguments"},
        "the scan lexer's pieces, with this grammar's literals ('.' among them)"),
    scala_lexer<hl::ScalaNestingLexer, gen::ScalaNestedComplexityLexer>(
        "scala-nesting-lexer", "generated ScalaNestedComplexityLexer", {"scala-nested-complexity"},
        "quotes, interpolations, character literals, comments, markup, the nesting keywords and the "
        "braces of bodies written by indentation",
        {"do", "else", "match", "for", "if", "(", ")", "{", "}"},
        // Bodies written by indentation: after each opener, ended by a line further left, a
        // closer of an outer bracket, the end of the text; a string over lines as a body's last
        // token; openers that open none.
        {"if a then\n  x\n  y\nelse\n  z\n", "while a do\n  s\"\"\"x\n\"\"\" \nx",
         "for\n  x <- xs\ndo\n  f(x)", "x match\n  case 1 =>\n    y\n", "f(if a then\n    x\n  else y)\n",
         "if a then\n  (b\n)\n  c } d", "if a then\nb\nelse\n  c", "if (a) x\nelse\n  y", "do\n  x\nwhile (c)",
         "if a then { x }\n  y", "g(x match\n    case _ => 1)\n", "if a then\n    x\n  y\nz"}),
    scala_lexer<hl::ScalaComplexityLexer, gen::ScalaComplexityLexer>(
        "scala-complexity-lexer", "generated ScalaComplexityLexer", {"scala-complexity"},
        "quotes, character literals, comments, markup, the decision words and end markers",
        {"end", "end ", "end\t", "end if", "end for", "end while", "end match", "endif", "xend", "\n  end if\n"},
        {"end if\n  end  while  \nend\tfor // c\nend match\r\nend foreach\nend forx\nend ifx\nendif\nend\nif\nx end if",
         "until end if p\nend \"if\"\n/* */ end for\nend /* c */ match\n end\t\tmatch\n\t end while/ x\nend if"}),
    scala_lexer<hl::ScalaAssertionLexer, gen::ScalaConsecutiveAssertionsLexer>(
        "scala-assertion-lexer", "generated ScalaConsecutiveAssertionsLexer", {"scala-consecutive-assertions"},
        "the shared pieces with the assertion words and the operator runs of this grammar",
        {"assert", "assertResult", "assume", "assertCompiles", "assertTypeError", "assertDoesNotCompile", "asserts",
         "_assert", "assert_", "1", "::", "%+", "/=", "a1"},
        {"assert(a == b); assertResult(2) { f(1) }\nassume(x)\nassertCompiles(\"val x = 1\")\n",
         "assertTypeError(\"a\") assertDoesNotCompile(\"b\") asserts _assert assert_x assert1 assertResultX",
         "a :: b : c %+,-./:=^ x//c\ny /=/* z */ 12ab _1 [x] ;"}),
    fp::nesting_scan(
        {.id = "scala-nesting-scan",
         .language = "scala",
         .reference = "ScalaNestedComplexity.g4 `method`",
         .serves = {"scala-nested-complexity"},
         .declined = {"{ { }", "}{", "{ x } }", "foo({ x }) match { case _ => 1 }", "{ if (a } b) c",
                      nested_past_the_scan(), fp::repeated("else ", 500) + "x",
                      // a '}' in a condition's parentheses, before `then` too
                      "{ if (a } b) then c", "{ if a (b } c) then d"},
         .taken = {
             "", "{ }", "def f(a: Int) = a + 1", "{\n  val x = { y => { z } }\n  g(x) && h(x) || k\n}",
             // strings, comments and markup hide keywords and braces
             "{ \"if (a) {\" + s\"\"\"${ \"\"\" while \"\"\" }\"\"\" } // else {\n",
             "{ <?pi for {{ ?> /* match { */ 'x' }", "ifx forSome doIt matches elsewhere(whiles) to yield",
             // if, else if and else: braced, plain lines, chains, operators over lines
             "{\n  if (a && b) {\n    while (c) {\n      x\n    }\n  } else {\n    y\n  }\n}",
             "if (a) x else if (b || c) y else z", "if (a)\n  f(x)\nelse\n  g(y)\n",
             "if (a &&\n  (b || c)) { if (d) e }", "if (a) if (b) if (c) d", "if (a) else b", "else if x",
             // constructs that are single tokens: no condition, a condition holding a brace or a
             // keyword, no body
             "if x { y }", "if () { }", "if (xs.exists { x => x }) { y }", "if (a == (if (b) 1 else 2)) c",
             "while (a)", "{ if (a) }", "{ else }",
             // loops: counting, generators, comprehensions, foreach both ways, do-while
             "for (i <- 0 to n) { if (i > 0 && ok) x }", "for (i <- (0 to n)) { x }", "for (i <- 0 until n) x",
             "for (x <- xs) { y }", "for (x <- xs if x > 0 && y) { z }", "for (x <- xs; y = a || b) { z }",
             "for (x <- xs) yield x", "for { x <- xs\n  if p(x) } yield {\n  x\n}", "for { x <- xs } { y }",
             "for (i <- 0 to n) yield i", "for (a to b to c) { }", "for ((a, b) <- m to (n)) { }",
             "xs foreach { x => if (x) y }", "xs.foreach(x => if (x) y)", "xs foreach f",
             "do { x } while (a && b)", "do x while (a)", "do { x } y", "do while (a)",
             // match: a name, a call up to its first ')', none
             "x match { case 1 => if (a) b }", "f(a, b) match { case _ => }", "f(g(x)) match { case _ => }",
             "(a, b) match { case _ => }", "x.y match {\n  case _ =>\n}", "x match y", "foo({ x }) y match { }",
             // a keyword's letters inside a name with letters beyond ASCII are no keyword; arrows are none
             "{ çif (a) { b } größefor (x ← xs) { y } if (été) { z } ümatch { } x ⇒ { if (≤) w } }",
             // operators of symbols beyond ASCII in conditions, heads and bodies
             "{\n  if (a ≤ b && c ≥ d) {\n    for (x ← xs) { y ⇒ z }\n  } else if (¬e || f ⊹ g) h\n"
             "  while (i ≠ j) k\n}",
             // Scala 3: conditions without parentheses before `then` and `do`, heads without
             // brackets, bodies on one line, braced and written by indentation
             "if a && b then x else if c || d then y else z", "if (a) then x", "if (a) && b then c", "{ if a then }",
             "if () then x", "if then x", "while a do { b }", "while (a) do b", "{ while (a) do }", "do x while (a) do y",
             "for x <- xs do y", "for x <- xs if x > 0 && y do { z }", "for (x <- xs) do y", "{ for (i <- 0 to n) do }",
             "for { x <- xs } do y", "for x <- xs yield x", "for (a) b yield c", "for x <- (xs) if (p(x)) yield x",
             "{ for x <- xs yield }", "if f(x, (y && z)) then a",
             "{\n  if a then\n    if b then\n      x\n    else\n      y\n  else\n    z\n}\n",
             "{\n  for\n    x <- xs\n  do\n    x match\n      case 1 =>\n        if a then b\n}\n",
         },
         .generated = {{.form = fp::Form::nesting_soup,
                        .words = {"if", "else", "for", "foreach", "while", "do", "match", "yield", "to", "(", ")",
                                  "{", "}", "x", "f", "&&", "||", "<-", "=>", "case", ";", "\n", "then", "\n  ",
                                  "\n    "},
                        .count = 3000,
                        .seed = 20261231,
                        .least_taken_percent = 60,
                        .note = "the construct words and the brackets their rules turn on, paired"}},
         .files = {"scala/scala_listeners.hpp", "scala/scala_registration.cpp"}},
        hl::scan_scala_nesting,
        hc::nested_parser_for<gen::ScalaNestedComplexityLexer, gen::ScalaNestedComplexityParser,
                              hl::ScalaNestedComplexityCounter>("scala-nested-complexity-grammar"),
        ".scala"),
    fp::prediction(
        {.id = "scala-scan-prediction",
         .language = "scala",
         .reference = "Scala grammar `translationunit` trees",
         .serves = {"scala-functions", "scala-cohesion", "scala-method-arguments", "scala-nested-complexity"},
         .pinned = {
             // scopes with and without parameters, parents and nesting
             "class A(val x: Int, y: String) extends B with C {\n  def f(a: Int) = a + x\n}\n",
             "object O {\n  trait T {\n    def area: Double\n  }\n  class I extends T {\n    def area = 1.0\n  }\n}\n",
             "package p\nimport q._\nsealed trait S\ncase class K(a: Int) extends S\ncase object N extends S { def g = 1 }\n",
             "abstract class A[T <: B](f: (Int) => Int = { x => x }) extends X[T] {\n  override def toString = \"a\"\n}\n",
             "class A { class B { object C { def f = { 1 } } } }\nobject D extends App { println(1) }\n",
             // scopes whose header ends without a block, or at a word that begins another one
             "class A(x: Int)\nclass B extends A(1) { def g = 2 }\n", "trait T extends U with V\ndef f = 1\n",
             "object O extends P with Q\nobject R { }\n", "class A extends B def f = {1}\n",
             // tests inside scopes, a trait mixed into a test class, a describe block
             "class S extends FunSuite {\n  test(\"adds\") {\n    assert(1 + 1 == 2)\n  }\n}\n",
             "class Spec extends WordSpec {\n  \"a stack\" should {\n    \"pop\" in {\n      s.pop()\n    }\n  }\n}\n",
             "trait T extends A with B\nclass D extends FunSpec {\n  describe(\"x\") {\n    it(\"y\") { f() }\n  }\n}\n",
             // unbalanced and broken texts: a block left open, extra closers, no name
             "class A {\n  def f = {\n    1\n}\n", "class A {\n}\n}\nclass B { def g = 1 }\n", "class { def f = 1 }\n",
             "object O }\nclass C { def h = 1 }\n", "trait T { def f: Int }\nclass C(val a: Int) { def g = a }\n",
             "class A {", "class A", "object", "class A extends B { def f = {\n",
             // the member decisions read a block at their top level as if its closer came next;
             // a block inside parentheses or square brackets, and every block of a text whose
             // braces do not pair, is read token by token
             // bodies holding defs, classes, tests and nested blocks; bodies that run on after a block
             "object O {\n  def f(a: Int) = {\n    def g = { a }\n    class L { def h = 2 }\n    g\n  }\n  def k = 1\n}\n",
             "class A {\n  def f = if (x) { 1 } else { 2 }\n  def g = try { h() } catch { case e: E => 0 } finally { c() }\n}\n",
             "class A {\n  def f = (a) && { b }\n  def g = (xs).map { x => x } match { case _ => 1 }\n  def h = xs map { y => y }\n}\n",
             "trait T {\n  def f: Int\n  def g: Map[String, Int]\n  val v = { 1 }\n  def h(implicit c: C): T[t] forSome { type t } = { c }\n}\n",
             "class S extends FunSuite {\n  def setUp() { a = { 1 } }\n  test(\"t\") { def q = { 2 }; assert(q == 2) }\n}\n",
             "object O { def f = 1 }\n{ def g = { 2 } }\ndef h = { case class K(a: Int) }\ndef i = 3\n",
             // blocks inside parameter lists, defaults and arguments: commas in them split nothing;
             // a list ending with a comma
             "object O {\n  def a(\n    path: String,\n    secure: Boolean,\n  ): Int = 1\n}\n",
             "class A(x: Int = { 1 }, y: B = { a, b }) { def f(p: Int = { 2 }, q: Seq[Int] = { s, t }) = { p } }\n",
             "def f(g: Int => Int = { x => x })(implicit c: C) = run(a, new S { def z = 1 }) match { case _ => { 0 } }\n",
             "def f[T <: { def close(): Unit }](t: T) = { t.close() }\nclass B[X <: { val v: Int }] { def g = 1 }\n",
             "def f = (xs.map { x => x }, { 1 })\ndef g = { (1, { 2 }) }\n",
             // texts whose brackets do not nest: a block after a stray parenthesis or square
             // bracket, and every block where the braces do not pair, read as it stands
             "class A { def f = { ( } }\ndef g = { 1 }\n", "def f(a: Int = { ) = { 1 }\nclass B { def g = 2 }\n",
             "object O { def f = [ { 1 } }\n", "class A {\n  def f = {\n    1\n}\ndef g = { 2 }\n",
             "class A {\n}\n}\nclass B { def g = { 1 } }\n", "def f = { { }\n",
             // braces that pair around parentheses and square brackets that do not: the defs'
             // heads and bodies are still chosen from the tokens where their own brackets nest
             // (an interpolation holding quotes spills its brackets into the code around it)
             "class A {\n  def f(m: S) = {\n    val p = s\"$f(${ m.ps map (_ map (_ => \"_\") mkString \",\") mkString \")(\" })\"\n"
             "    p\n  }\n  def g(a: Int) = (a, b)\n  def h: T[(A)] = g(1)\n  def i: Int\n}\n",
             "class A {\n  def f = { ) }\n  def g(a: Int): Int = (a)\n  def h(b: (Int) => Int) = b(1) + (2)\n}\n",
             "def f = { ( }\ndef g(a: Int): Int = a\ndef h = (x) + 1\ndef i[A](a: A): A\n",
             "def f(a: (Int) = 1\ndef g = ( ] )\ndef h[A](a: A) = { ] }\ndef i: (A, B) = (1, 2)\n",
             "def f = { x ) ( y }\ndef g(a: Int)(b: ( ]) = 1\ndef h: (A, B = 1\ndef j: A\n",
             "def f = (a, { ) }, b)\ndef g: A[ { ] } ] = 1\ndef h = g((x), [y)\ndef i = (1)\n",
             "trait T {\n  def f: (A, B\n  def g: Int\n}\nclass C { def h = ( ( ) }\ndef i(a: Int) = (a)\n",
             "def f: ( ] [ ) = 1\ndef g[A(] = 2\ndef h: A[(]) = 3\ntrait T { def i: ( ] [ )\n def j: [ ( ] ) }\n",
             // a def whose head plainly parses is chosen at its first word and at its parameter
             // lists; any other head, its type parameters and its return type are the engine's
             // heads of every part, and names of every kind
             "class A {\n  def f[T](a: T)(implicit c: C[T]): Map[String, T] = { a }\n  def ==(o: Any): Boolean = true\n}\n",
             "class A(x: Int) {\n  def this() = this(1)\n  def g(): Unit = println(x)\n  def h(a: Int, b: (Int, Int) => Int = (_, _) => 0) { b(a, a) }\n}\n",
             "object O { def f[F[_], G[_]](x: F[Int]): G[Int] = g(x); def k[A <: (B)] = 1 }\n",
             "trait T {\n  def f: Int\n  def g: T[A, B]\n  def h(a: Int): Unit\n}\nclass C { def i: Int = 1 }\n",
             "class A { def f: (Int) => Int = { x => x }\n def g: T[t] forSome { type t } = 1\n def h: Int }\n",
             "def f = (a, b)\ndef g = (a) match { case _ => 1 }\ndef h: String = \"x\" + \"y\"\ndef i = {\n}\n",
             // heads that do not reach a body, or hold words that end them
             "def f(a: Int): Int def g = 1\n", "def f: val = 1\n", "def f: = 1\n", "def f(a: Int) g\n", "def = 1\n",
             "def f(,) = 1\ndef g() = 2\n", "def f: (Int = 1\n", "def f: Int) = 1\n", "def f: ]] = 1\n", "def f[] = 1\n",
             "def f[A { }] = 1\n", "class A { def f: Int }\n", "def f(a: Int) = \n}\n", "def f\n", "def",
             // return types read on to their '=' or '{': with a second ':', a singleton type, a
             // projection, brackets, a refinement, a body without '=' after them
             "def f: (a: Int) => Int = x\ndef g: A#B = 1\ndef h: this.type = this\n",
             "class A { def f: Map[String, (Int, Int)] { }\n def g: x.type\n def h: T { val v: Int } = 1 }\n",
             "def f: Int x\ndef g: F[_] forSome { type X } = 1\ndef h: a.type.b = 2\ndef i: a type = 3\n",
             "class A { def f: T { val v: Int } = { 1 }\n def g: T { } = = 2\n def h: T { } =\n}\ndef i: T { } { 3 }\n",
             // abstract defs with type parameters and parameter lists, and heads the engine keeps:
             // type parameters holding brackets, a type that 'forSome' or a block goes on, a list
             // that does not close before the type
             "trait T {\n  def f[A, B <: C](a: A)(b: B): D\n  def g[F[_]](x: F[Int]): Int\n  def h(a: Int)(b: Int): T forSome { type t }\n"
             "  def i(a: Int): A {\n  }\n  def j[A](a: A)(b: A)\n  def k[A](a: (A, A)): (A, A)\n  def l[A](a: A): A }\n",
             "abstract class A { def f[A](a: A): A\n def g(a: Int)(b: Int): Int = 1\n def h[B](b: B): B\n}\ndef i[A](a: A): A",
             "trait T { def f[A](a: A, b: (A): A\n def g(a: Int): Int\n}\n",
             // the def's own return type decision, the engine's: a later type token that can begin
             // a body, a '}' or a type alias's word after the type (both of which may go on the def)
             "def f: (Int, Int) => Int\ndef g: Int private\nval v = 1\ndef h: a.type\nclass C { def i: Int }\nx = 1\n}\n",
             "trait T { def f: Int }\ndef g: a type = 1\ndef h: Int\ntype X = Int\ndef i: A @b\nobject O\n",
             "trait T { def f: T forSome { type t }\n def g: Int\n def i:\n def k: Int }\nval x = (def f: Int)\nval y = [def g: Int]\n",
             "trait T { def f[A { }]: Int\n def g: Int {\n }\n def h: Int\n}\n}\ndef i(a: Int): Int\n}\n",
             // imports: of a test framework, with a '.specs2' later on, ended by each word
             // that ends them, and with a '}' on the way (left to the engine)
             "import org.scalatest._\nimport a.b.specs2\nimport a.{b, c}\nimport d.e\nclass C { import f.g }\n",
             "object O {\n  import a.b\n  def f = 1\n  import c.d.specs2\n}\nimport e.f\nimport g x .specs2 class D\nimport h",
             "class C {\n  import a._\n}\nimport b.specs2 } import c\n", "import", "import }\nimport x",
             "import x } { import .specs2 }\n",
             // type parameters holding square brackets, abstract and with a body
             "trait T {\n  def f[CC[X] <: Seq[X], A](c: CC[A]): CC[A]\n  def g[F[_[_]]]: Int = 1\n  def h[A[B[C]]](a: A) { }\n}\n",
             // parenthesised bodies applied to a block, and a block on the line after one
             "def f = (a corresponds b) { case (x, y) => x }.map { z => z }\ndef g = (a)\n{ b }\ndef h = 1\n",
             // long constructor parameter lists: without a body at the end of the text, with a
             // trailing comma before a later scope, and with a body
             "object Bar extends App\nclass Bar(\n" + fp::repeated("_1: Int, ", 300) + "_2: Int)\n",
             "case class P(" + fp::repeated("val a: Int, ", 200) + "b: (Int, Int) => Int = { x => x },)\n"
             "object O { def f = 1 }\n",
             "class A(" + fp::repeated("a: Int, ", 200) + "var b: T) extends B { def g = a }\n",
             // operator names of symbols beyond ASCII: defs, a field, a scope; '⇒' alone is the
             // arrow, which begins no call chained onto a block, where '→' does
             "class ⊕(x: Int) {\n  val ≤≤ = 1\n  def ≤(o: ⊕): Boolean = { x ≤ o.x }\n  def unary_¬ : ⊕ = this\n"
             "  def ⇒⇒(f: Int ⇒ Int) = f(x) match { case n ⇒ n }\n}\n",
             "def f = { a } ⇒ g { b }\ndef h = { a } → g { b }\ndef i: A ⇒ B = { c }\ndef → = 1\ndef ⇒ = 2\n",
             // bodies written by indentation: scopes, extensions, givens and defs, ended by a line
             // as far left, an end marker, a closer of an outer bracket or the end of the text
             "object M:\n  def f(x: Int): Int =\n    if x > 0 then 1\n    else 2\n\n  extension (s: String)\n"
             "    def shout: String =\n      s\n\n  given Ordering[Int] with\n    def compare(a: Int, b: Int): Int =\n"
             "      if a < b then -1 else 1\n  def after = 1\n",
             "class A {\n  object B:\n    def f =\n      1\n}\ndef g = 2\n",
             "object O:\n  def f =\n    1\n  end f\n  given T with\n    def g = 2\n  end given\nend O\ndef h = 3\n",
             "trait T:\n  def a: Int\n  def b(\n    x: Int\n  ): Int =\n    x match\n      case 1 => 2\nenum E:\n  case A, B\n",
             "object O:\n  def f =\n    x)\n    y\n  def g = 1\n", "object O:\n  def f =\n    if a then\n",
             "object O:\n  def f = g(1,\n2)\n  def h =\n    \"\"\"a\n  b\"\"\"\n  extension [T](x: T)\n    inline def g = x\n",
             // defs' bodies written by indentation in a file with no other body written so: local
             // definitions at the body's level, members further right than the def before them
             "def f(x: Int) =\n  val y = x\n  if y > 0 then\n    y\n  else 0\n\ndef g =\n  def h = 1\n  h\n"
             "object O {\n  def i =\n    lazy val z = 1\n    z\n}\n",
             "object O {\n def f =\n    1\n  def g = 2\n  def h =\n    x = 1\n\n    private def k = 2\n}\n",
             "def f(a: Int)(b: (Int, Int) = (1, 2)): Int =\n  @inline def g = a\n  g\n  import x.y\ndef h =\n  {\n    val q = 1\n  }\n",
         },
         .fixture_extensions = {".scala"},
         .corpus_variable = "VX_SCALA_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"class", "object", "trait", "A",  "B",    "extends", "with", "{", "{",
                                          "}",     "}",      "(",     ")",  "def",  "f",       "=",    ":", "Int",
                                          "val",   "case",   "\"t\"", "in", "test", "should",  ",",    ";", "\n"},
                        .count = 2000,
                        .around = {{"object O {\n  ", "\n}\nclass C { def g = 1 }\n"}},
                        .note = "soups of scope words, alone and inside a scope"},
                       {.form = fp::Form::token_soup,
                        .words = {"class", "object", "A",     "extends", "def",          "f",    "=",
                                          ":",     "Int",    "val",   "case",    "match",        "if",   "else",
                                          "{ }",   "{ def g = 1 }", "{ class C { } }", "( a , { b } )", "( )", "[ T ]",
                                          "def f", "def g ( a : Int )", "[ F [ _ ] ]", "( x ) =", ": Int", ": T [ A ] =",
                                          "{ ( x ) }", "forSome { type t }", "\"t\" in { }", "test ( \"t\" ) { }", ",", "\n"},
                        .count = 2000,
                        .around = {{"object O {\n  ", "\n}\nclass C { def g = { 1 } }\n"}},
                        .note = "soups of pieces whose brackets nest, so that the member decisions pass over "
                                "their blocks, alone and inside a scope"},
                       {.form = fp::Form::token_soup,
                        .words = {"import", "import", "a", ".", "_", "org.scalatest", ".specs2", "class", "C", "{",
                                  "}", "(", ")", "def", "f", "=", "1", "val", "\n"},
                        .count = 1000,
                        .around = {{"object O {\n  ", "\n}\nimport b.c\n"}},
                        .note = "soups of imports and the words that end them, alone and inside a scope"},
                       {.form = fp::Form::token_soup,
                        .words = {"def f", "def g ( a : Int )", "def h [ A ]", "=", "= ( x )", ": Int", ": ( A , B )",
                                  ": T [ A ] =", "{ ) }", "{ ( }", "{ ] [ }", "( { ) } )", "( a )", "(", ")", "[ T ]",
                                  "{ }", "{ def g = ( 1 ) }", "class A", "val", "match", "{ case x => ( y ) }", ",",
                                  "\n"},
                        .count = 1500,
                        .seed = 20261230,
                        .around = {{"object O {\n  ", "\n}\nclass C { def g = { 1 } }\n"}},
                        .note = "soups of heads and bodies around blocks whose parentheses and square brackets "
                                "do not pair, alone and inside a scope"},
                       {.form = fp::Form::token_soup,
                        .words = {"object O :", "class C ( a : Int ) :", "given T with", "extension ( x : Int )",
                                  "def f =", "def g ( a : Int ) : Int =", "def h : Int", "end f", "end O", "if a then",
                                  "else", "x match", "case _ => 1", "while a do", "x", "(", ")", "{", "}", "\n",
                                  "\n  ", "\n    ", "\n      "},
                        .count = 1500,
                        .seed = 20270102,
                        .around = {{"object M:\n  ", "\n  def z = 1\n"}},
                        .note = "soups of bodies written by indentation, their openers, end markers and lines of "
                                "every depth, alone and inside a scope written so"},
                       {.form = fp::Form::token_soup,
                        .words = {"def f =", "def g ( a : Int ) : Int =", "val v = 1", "lazy val w =", "def h = 1",
                                  "private def p =", "if a then", "else", "x", "(", ")", "{", "}", "\n", "\n  ",
                                  "\n    ", "\n      "},
                        .count = 1000,
                        .seed = 20270103,
                        .around = {{"object O {\n  ", "\n}\n"}},
                        .note = "soups of defs whose bodies are written by indentation and hold local definitions, "
                                "in a file with no other body written so, alone and inside a braced scope"}},
         .stop_at_first_difference = true,
         .files = {"scala/scala_scan_parser.cpp", "scala/scala_scan_parser.hpp", "scala/scala_translationunit.cpp",
                   "scala/scala_translationunit.hpp"}},
        both_trees<hl::ScalaScanParser>, both_trees<gen::ScalaParser>),
    // Every decision of the complexity grammar is one token, so the row counts the decision
    // tokens of the twin of its lexer in one pass (a text without a decision word unlexed):
    // the grammar's count on every text.
    fp::decision_count(
        {.id = "scala-decision-tokens",
         .language = "scala",
         .reference = "ScalaComplexity.g4 `method`",
         .serves = {"scala-complexity"},
         .pinned = {
             "if (a && b || c) x else if (d) y", "x match { case 1 => a case 2 => b case _ => c }",
             "xs.foreach(f); xs.forall(p); xs.forEach(f); for (x <- xs) f(x)", "do { step() } while (more); throw new Error(e)",
             "case 1 | 2 => a; a ||| b; a &&& b; a & b | c", "iffy; elif; matches; throwable; dowhile; 1if; $if; `if`",
             "s = \"if a && b\" // for c || d\n/* while */ t = 'x'", "s = \" if (a) b",
             "\"\"\"\nif (a) b\n\"\"\"", "s\"\"\"if \"a\" && b\nwhile (c) \"\n\"\"\"\" + (if (d) 1 else 2)",
             "x = \"\"\" if (a) b", "/** {{{ def f(a: A /* no */) = if (a) b }}} */ if (c) d",
             "if (c == '\"') \"quote\" else if (a || b) \"x\"",
             "c match { case '\\\"' => \"q\" case '\\'' => if (d) \"'\" else \"x\" }",
             "s\"a ${if (b) c else d} e\" + f\"${x}%d ${ s\"${ while (y) z }\" }\"", "", "if",
             // keywords' letters inside names with letters beyond ASCII; arrows and math symbols beside them
             "çif (a) b; größefor (x) y; ïwhile; σmatch; throwÆ; if (é) x ⇒ y ≤ z; for (a ← b) c → d",
             // operator names of symbols beyond ASCII beside decisions
             "if (a ≤ b && c) x; unary_¬ || d; ⊹if ≥for; within_≤ match { case e ⇒ f }; g_≤&& h",
             // end markers hide their construct's word; `end foreach` is a call
             "if a then b\nend if\nwhile c do d\n  end  while // c\nfor (i <- 0 until end if p(i)) y\nend\tfor x\nend\nif x",
             // Scala 3's control syntax
             "if a && b then\n  c\nelse if d then e\nwhile f do\n  g\nfor x <- xs if x > 0 do h\nfor y <- ys yield y",
         },
         .fixture_extensions = {".scala"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"if", "for", "foreach", "while", "match", "throw", "&&", "||", "|||", "&", "(", ")",
                                  "{", "}", "x", "x.if", "`while`", "\"", "\"if\"", "\"\"\"", "s\"", "${", "$x", "'",
                                  "'\"'", "'\\''", "//", "/*", "*/", "\n", "\\", "iffy", "1if", "ç", "名", "⇒"},
                        .count = 2000,
                        .note = "decision words among strings, interpolations, character literals and nested comments, "
                                "opened and left open"}},
         .files = {"scala/scala_registration.cpp"}},
        "a.scala", [](const std::string& text) {
          static const auto grammar =
              hr::cc_parser_for<gen::ScalaComplexityLexer, gen::ScalaComplexityParser, ScalaGrammarDecisions>(
                  "scala-complexity-grammar");
          return (*grammar)("a.scala", text);
        }),
    // The scan's one tree gives the cohesion reading of the file: the cohesion measure of the
    // same text takes it, once, and it is the reading of a parse of its own.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::ScalaCohesionPropertiesListener>>(
        {.id = "scala-kept-cohesion",
         .language = "scala",
         .reference = "the cohesion measure's own parse and the function listener walked alone",
         .serves = {"scala-cohesion"},
         .pinned = {"class A(val x: Int) {\n  val z = 1\n  def area = x * z\n  def f(y: Int): Int = { y + 1 }\n}\n"
             "object O {\n  def g = 2\n}\n",
             "trait T {\n  var w = 0\n  def h = w\n}\n"},
         .fixture_extensions = {".scala"},
         .files = {"scala/scala_piece_reuse.cpp"}},
        "a.scala",
        {.scan_alone = fp::functions_alone(
             hl::parser_spec<gen::ScalaLexer, gen::ScalaParser, hl::ScalaMethodListener>(hl::scala_translationunit),
             "a.scala")}),
    // Function bodies and blocks that the fast stage of the scan passes over as one run of
    // tokens, whether their '}' is marked or not: the functions the listener reads (names, spans,
    // body texts, arguments), tests among them, are those of the grammar's token-by-token
    // reading, which the same parse gives with a parse listener attached.
    fp::passed_bodies(
        {.id = "scala-passed-bodies",
         .language = "scala",
         .reference = "the scan's fast stage reading every token",
         .serves = {"scala-functions"},
         .taken = {
             // nested blocks
             "object A {\n  def f(a: Int): Int = {\n    if (a > 0) { while (a > 1) { a -= 1 } }\n    0\n  }\n}\n",
             // local defs, closures and anonymous classes in a body
             "class B {\n  def g(xs: List[Int]) = {\n    def local(y: Int) = { y + 1 }\n    xs.map { x => local(x) }\n"
             "    new Runnable { def run() = { () } }\n  }\n  def h = { 1 }\n}\n",
             // braces in strings and interpolations
             "object C { def s = { \"}{\" + s\"${ {1} }\" }\n def t(k: Long) = { k } }",
             // a body after match and chained calls
             "object D { def m(x: Any) = x match { case 1 => { a() } case _ => { b() } }\n"
             "  def c = xs.foldLeft(0) { (s, x) => { s + x } }\n  def after() = { } }",
             // test styles with bodies
             "class S extends FunSpec { describe(\"a\") { it(\"b\") { if (x) { y() } } }\n"
             "  test(\"c\") { z() }\n  \"d\" should \"e\" in { w() } }",
         },
         .fixture_extensions = {".scala"}},
        fp::scan_stage<hl::ScalaScanLexer, hl::ScalaScanParser>(
            [](hl::ScalaScanParser& p) { return hl::scala_translationunit(p); },
            {.reads = {vx_test::functions_read<hl::ScalaMethodListener>}})),
    // The decisions every Scala reader counts (scala_words.hpp): each word is its token in the
    // complexity lexer, and the tokens are those the complexity grammar's decision rules name.
    fp::word_table<gen::ScalaComplexityLexer, gen::ScalaComplexityParser>(
        {.id = "scala-words",
         .language = "scala",
         .reference = "generated ScalaComplexityLexer, ScalaComplexity.g4 `loops` `paths` `conditionals`",
         .serves = {"scala-complexity"},
         .files = {"scala/scala_words.hpp"}},
        std::vector<hl::scala::Word>(std::begin(hl::scala::kDecisions), std::end(hl::scala::kDecisions)), {},
        {gen::ScalaComplexityParser::RuleLoops, gen::ScalaComplexityParser::RulePaths,
         gen::ScalaComplexityParser::RuleConditionals}),
},
// Served by their grammars alone: none.
{},
// The grammar's own helpers: end markers, quoting and the braces of bodies written by
// indentation, which its lexers and its parse entry read.
{.language = "scala", .files = {"scala/scala_end_markers.hpp", "scala/scala_indentation.cpp",
                                "scala/scala_indentation.hpp", "scala/scala_nesting_regions.hpp",
                                "scala/scala_quoting.hpp"}});

}  // namespace
