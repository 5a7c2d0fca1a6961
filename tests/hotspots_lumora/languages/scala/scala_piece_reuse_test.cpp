// The Scala scan of an edited text from its readings of the top-level definitions it read
// before: where texts are cut into pieces, that edits between and inside definitions give the
// scan of the whole text, and that texts whose pieces cannot stand for them are scanned whole.

#include "hotspots_lumora/languages/scala/scala_piece_reuse.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The generated parser's header first: it names a rule TEST, which the test macro would take.
#include "hotspots_lumora/languages/scala/scala_listeners.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "support/piece_scan_cases.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Each piece's text (the texts here are ASCII: characters are bytes).
std::vector<std::string> pieces_of(const std::string& text) { return vx_test::piece_texts(text, hl::scala_pieces(text)); }

TEST(ScalaPieces, CutBeforeDefinitionsAtTheFirstColumnOutsideBrackets) {
  struct Case {
    std::string note;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"a file's header, its definitions, the blank and comment lines between them in none",
       "package p\n\nimport q._\n\n// A\ncase class A(a: Int)\n/* B\n */\nobject B {\n  def b = 1\n}\ntype T = Int\n\n",
       {"package p\n\nimport q._", "case class A(a: Int)", "object B {\n  def b = 1\n}\ntype T = Int"}},
      {"modifiers and annotations before the word on its line; an annotation on a line of its own is a piece",
       "@deprecated(\"x\", \"1\")\nfinal class A\nsealed abstract class B\nprivate[p] object C\n@a.b(1) @c def d = 1\n"
       "implicit class E(e: Int)\nlazy val f = 1\ncase object G\n",
       {"@deprecated(\"x\", \"1\")", "final class A", "sealed abstract class B", "private[p] object C", "@a.b(1) @c def d = 1",
        "implicit class E(e: Int)", "lazy val f = 1", "case object G"}},
      {"indented, inside brackets, strings and comments, after a token on its line, or a word that "
       "reaches a brace before a definition's word: nothing cut",
       "object A {\nclass Inner\n}\n  class Indented\nval s = \"\"\"\nclass InString\n\"\"\"\n/*\nclass InComment\n*/\n"
       "x; class AfterToken\ncase x => 1\n@a({ 1 }) class Braced\nprivate {\nclass Last\n",
       {"object A {\nclass Inner\n}\n  class Indented",
        "val s = \"\"\"\nclass InString\n\"\"\"\n/*\nclass InComment\n*/\n"
        "x; class AfterToken\ncase x => 1\n@a({ 1 }) class Braced\nprivate {\nclass Last"}},
      {"a block comment after a piece's last token runs it on into the next",
       "class A /* a\n */\nclass B\nclass C", {"class A /* a\n */\nclass B", "class C"}},
      {"CRLF line ends: the carriage return stays out of the piece", "class A\r\nclass B\r\n", {"class A", "class B"}},
      {"a last line without a line break, blank lines first", "\n\nclass A\nclass B", {"\n\nclass A", "class B"}},
      {"texts read as a whole: a specs2 import, an enum, a given, an extension",
       "import org.specs2.mutable._\nclass A\nclass B\nenum C { case D }\ngiven E: F = g\nextension (s: String) def h = 1\n", {}},
      {"one definition", "class A { }\n", {}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.note;
}

TEST(ScalaPieces, KnowTheLinesTheyStandOn) {
  EXPECT_EQ(vx_test::piece_lines(hl::scala_pieces("package p\n\nclass A {\n  def a = 1\n}\n\nobject B { }\n\n")),
            (std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {7, 7}}));
}

const vx_test::PieceScanUnderTest& under_test() {
  static const vx_test::PieceScanUnderTest s{
      "M.scala", hl::scala_piece_scan(),
      [](const std::string& text, hl::ParsedFunctions functions) {
        return vx_test::scan_left<hl::cohesion::ScalaCohesionPropertiesListener>(text, std::move(functions));
      }};
  return s;
}

const std::string kFile =
    "package shop\n\nimport scala.collection.mutable\n\n"
    "final case class Item(price: Double, var count: Int)\n\n"
    "@deprecated(\"use Ledger\", \"2.0\")\nclass OldLedger(val owner: String) {\n  private val audit = mutable.ListBuffer.empty[String]\n"
    "  def record(entry: String): Unit = {\n    if (entry != null && entry.nonEmpty) audit += entry\n  }\n"
    "  def history: List[String] = audit.toList\n}\n\n"
    "sealed trait Shape { def area: Double }\n"
    "object Shape {\n  case class Circle(r: Double) extends Shape { def area = 3.14 * r * r }\n"
    "  def largest(shapes: Seq[Shape]): Option[Shape] =\n    if (shapes.isEmpty) None else Some(shapes.maxBy(_.area))\n}\n\n"
    "object Texts {\n  val template = \"\"\"\nclass NotOne {\n\"\"\"\n  def xml = <a>{template}</a>\n}\n"
    "/* class Commented { */\n"
    "private[shop] object Pricing {\n  @tailrec def loop(n: Int, acc: Int): Int = if (n == 0) acc else loop(n - 1, acc + n)\n"
    "  def price(kind: String, amount: Double): Double = kind match {\n    case \"book\" => amount * 0.9\n    case _ => amount\n  }\n}\n"
    "class PricingSpec extends FunSuite {\n  test(\"books are cheaper\") {\n    assert(Pricing.price(\"book\", 10) < 10)\n  }\n}\n";

TEST(ScalaPieceReuse, AnEditBetweenOrInsideDefinitionsGivesTheScanOfTheWholeText) {
  vx_test::expect_edits_give_the_whole_scan(under_test(), {kFile, vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "scala" / "Shipping.scala")},
                                            {.starts = {"\nobject", "\nfinal", "\nclass"}, .added = "object Added { def added = 1 }", .between = "type Late = Int", .comment = "// more"});
}

TEST(ScalaPieceReuse, ATextWhosePiecesWereAllReadIsReadWithoutAParse) {
  vx_test::expect_read_pieces_need_no_parse(under_test(), {kFile}, "scala");
}

TEST(ScalaPieceReuse, TextsWhosePiecesCannotStandForThemAreScannedWhole) {
  using vx_test::replaced_once;
  vx_test::expect_scanned_whole(under_test(), {
      {"a definition being typed", kFile, replaced_once(kFile, "object Texts {\n", "object Texts {\n  def typed(a: Int) = {\n")},
      {"a bracket left open inside a definition", kFile, replaced_once(kFile, "audit.toList", "audit.toList((")},
      {"nothing read before", "", kFile},
      {"another text altogether", kFile, "object A { def a = 1 }\nobject B { def b = 2 }\n"},
      // A def without a body reads its return type on over the next definition's modifiers and
      // annotations (up to an '=' among an annotation's arguments): it stands for no text.
      {"a def without a body last in its piece", "object A { def a = 1 }\ndef f: Int\nobject Q { def q = 1 }\n",
       "object A { def a = 1 }\ndef f: Int\n@a(x = 1) def g = 2\nobject Q { def q = 1 }\n"},
      // Bodies written by indentation turn on the whole file's style.
      {"a body written by indentation", "object A { def a = 1 }\nobject Q { def q = 1 }\n",
       "object A { def a = 1 }\nobject B:\n  def b = 2\nobject Q { def q = 1 }\n"},
  });
}

// A word whose construct reads on to a token after its piece (a test object's `new` reads to the
// next '{', over definitions) takes, in the whole text, what follows the piece: the text is
// read as the whole text reads it.
TEST(ScalaPieceReuse, AConstructThatReadsPastItsPieceIsReadAsTheWholeTextReadsIt) {
  vx_test::expect_typed_lines_read_as_alone(
      under_test(), "object A {\n  def a = 1\n}\nobject B {\n  def b = 2\n}\nobject C {\n  def c = 3\n}\nobject D {\n}\n",
      "object B",
      {{"a test object being typed takes the next definition's body", "\"x\" in new"},
       {"a test's description being typed", "it should \"x\" in new"},
       {"a test object whose body is on its line", "\"x\" in new S { }"},
       {"a def without a body", "def f: Int"},
       {"a class without a body", "  class C extends D"},
       {"a test being typed", "test(\"t\")"},
       {"a val being typed", "val v ="}});
}

TEST(ScalaPieceReuse, ReadingsOfOneTextServeTheSameDefinitionsInAnother) {
  vx_test::expect_readings_serve_another_text(under_test(), kFile, "// other\n\n" + kFile.substr(kFile.find("sealed trait Shape")), 5  /* the trait's def has no body */);
}

}  // namespace
