// The Kotlin scan of an edited text from its readings of the top-level declarations it read
// before: where texts are cut into pieces, that edits between and inside declarations give the
// scan of the whole text, and that texts whose pieces cannot stand for them are scanned whole.

#include "hotspots_lumora/languages/kotlin/kotlin_piece_reuse.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "support/piece_scan_cases.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Each piece's text (the texts here are ASCII: characters are bytes).
std::vector<std::string> pieces_of(const std::string& text) { return vx_test::piece_texts(text, hl::kotlin_pieces(text)); }

// Compares whole lists of pieces, so a missing, extra or misplaced cut fails alike. An empty list
// means the text was not cut: even a text holding one complete declaration gives no pieces, not a
// single piece covering it.
TEST(KotlinPieces, CutBeforeDeclarationsAtTheFirstColumnOutsideBrackets) {
  struct Case {
    std::string note;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"a file's header and properties, its declarations, the blank and comment lines between them in none",
       "package p\n\nimport q.r\n\nval x = 1\n// A\ndata class A(val a: Int)\n/* B\n */\nfun b() {\n  c()\n}\n"
       "typealias T = Int\nval y = 2\n\n",
       {"package p\n\nimport q.r\n\nval x = 1", "data class A(val a: Int)", "fun b() {\n  c()\n}\ntypealias T = Int\nval y = 2"}},
      {"modifiers and annotations before the word on its line; an annotation on a line of its own is a piece",
       "@Deprecated(\"x\")\nclass A\nprivate inline fun b() = 1\n@file:JvmName(\"C\") @Suppress(\"u\") object C\n"
       "enum class D { E }\nsealed class F\ninternal open class G\n",
       {"@Deprecated(\"x\")", "class A", "private inline fun b() = 1", "@file:JvmName(\"C\") @Suppress(\"u\") object C",
        "enum class D { E }", "sealed class F", "internal open class G"}},
      {"indented, inside brackets, strings and comments, after a token on its line, an interface, or a word "
       "that reaches a brace before the declaration's word: nothing cut",
       "object A {\nfun inner() = 1\n}\n  fun indented() = 2\nval s = \"\"\"\nfun inString() {\n\"\"\"\n/*\nfun inComment()\n*/\n"
       "x; fun afterToken() = 3\ninterface I\n@A({ 1 }) fun braced() = 4\nval l = listOf(\nfun last() = 5\n",
       {}},
      {"a block comment after a piece's last token runs it on into the next",
       "fun a() = 1 /* a\n */\nfun b() = 2\nfun c() = 3", {"fun a() = 1 /* a\n */\nfun b() = 2", "fun c() = 3"}},
      {"CRLF line ends: the carriage return stays out of the piece", "fun a() = 1\r\nfun b() = 2\r\n",
       {"fun a() = 1", "fun b() = 2"}},
      {"one declaration", "class A { }\n", {}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.note;
}

// Everything the shared helpers need to run their checks on Kotlin, built on the first call and
// then shared by the tests below, so none of them may rely on changing it.
const vx_test::PieceScanUnderTest& under_test() {
  static const vx_test::PieceScanUnderTest s{
      "M.kt", hl::kotlin_piece_scan(),
      [](const std::string& text, hl::ParsedFunctions functions) {
        // The functions come in by value, so they can be moved on. The listener named here is what
        // ties the shared helper to Kotlin.
        return vx_test::scan_left<hl::cohesion::KotlinCohesionPropertiesListener>(text, std::move(functions));
      }};
  return s;
}

// The tests below look up exact snippets of this text: `object Texts {` with its line end,
// `audit.toList()` and `fun <T> List<T>.second`. Keep each of them, once, when editing it. The raw
// string holds a `fun` at the first column with a brace that never closes, and a comment holds
// another open brace; neither may count as a declaration or a bracket.
const std::string kFile =
    "package shop\n\nimport kotlin.math.floor\n\n"
    "val surcharge = if (System.getenv(\"E\") != null) 7.5 else 5.0\n\n"
    "data class Item(val name: String, val price: Double, var count: Int)\n\n"
    "@Deprecated(\"use Basket\")\nclass OldBasket(val items: MutableList<Item>) {\n  private val audit = mutableListOf<String>()\n"
    "  fun total(): Double {\n    return items.sumOf { it.price * it.count }\n  }\n  fun history() = audit.toList()\n}\n\n"
    "fun <T> List<T>.second(): T = this[1]\n"
    "private fun label(n: Int) = when (n) {\n  0 -> \"zero\"\n  else -> \"many\"\n}\n\n"
    "object Texts {\n  val template = \"\"\"\nfun notOne() {\n\"\"\"\n  fun render(x: Int) = \"v=${x + 1}\"\n}\n"
    "/* fun commented() { */\n"
    "sealed class Shape {\n  data class Circle(val r: Double) : Shape()\n  abstract fun area(): Double\n}\n"
    "fun price(kind: String, amount: Double): Double {\n  if (kind == \"book\" && amount > 1) return amount * 0.9\n"
    "  return amount\n}\n";

TEST(KotlinPieceReuse, AnEditBetweenOrInsideDeclarationsGivesTheScanOfTheWholeText) {
  // Each start begins with a line end, so it matches only at the first column: `\nfun` finds `fun
  // price` but neither `private fun label` nor the indented `fun total`. The added `fun` is a
  // declaration that starts a piece of its own, whereas the `val` put between declarations starts
  // none and joins the piece before it.
  vx_test::expect_edits_give_the_whole_scan(under_test(), {kFile, vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "kotlin" / "Shipping.kt")},
                                            {.starts = {"\nfun", "\nclass", "\nval"}, .added = "fun added() = 1", .between = "val late = 2", .comment = "// more"});
}

// Equal results alone would not show that earlier readings were used, since a full parse gives the
// same scan; hence a check on the parse itself.
TEST(KotlinPieceReuse, ATextWhosePiecesWereAllReadIsReadWithoutAParse) {
  vx_test::expect_read_pieces_need_no_parse(under_test(), {kFile}, "kotlin");
}

TEST(KotlinPieceReuse, TextsWhosePiecesCannotStandForThemAreScannedWhole) {
  using vx_test::replaced_once;
  // Each row holds a note, the text read before and the edited text. In the last three, the piece
  // before the new declaration keeps its exact text, yet what follows it changes how it reads:
  // `val b = c +` stays as it was, but now takes `internal` as its operand. Matching a piece by
  // its text is therefore not enough.
  vx_test::expect_scanned_whole(under_test(), {
      {"a declaration being typed", kFile, replaced_once(kFile, "object Texts {\n", "object Texts {\n  fun typed(a: Int) {\n")},
      {"a bracket left open inside a declaration", kFile, replaced_once(kFile, "audit.toList()", "audit.toList((")},
      {"nothing read before", "", kFile},
      {"another text altogether", kFile, "fun a() = 1\nfun b() = 2\n"},
      // A function without a body reads its return type on over the next declaration's
      // annotation: it stands for no text.
      {"a function without a body last in its piece", "fun a() = 1\nfun f(): Int\nfun q() = 1\n",
       "fun a() = 1\nfun f(): Int\n@A(x) fun g() = 2\nfun q() = 1\n"},
      // An operator last in a piece takes the next piece's first name; an expression body reads
      // a type's '>' as one.
      {"an operator last in a piece", "fun a() = 1\nval b = c +\nfun q() = 1\n",
       "fun a() = 1\nval b = c +\ninternal fun g() = 2\nfun q() = 1\n"},
      {"a type's '>' last in a piece", "fun a() = 1\nfun b(x: Any) = x as List<Int>\nfun q() = 1\n",
       "fun a() = 1\nfun b(x: Any) = x as List<Int>\ninternal fun g() = 2\nfun q() = 1\n"},
  });
}

// A head being typed after a declaration: read as the whole text reads it, with what follows.
TEST(KotlinPieceReuse, AConstructThatReadsPastItsPieceIsReadAsTheWholeTextReadsIt) {
  // None of these lines starts a piece: they are indented, or begin with `val` or `it`. Each thus
  // ends up in the piece of a declaration before it, and its unfinished construct can read on into
  // the next `fun`.
  vx_test::expect_typed_lines_read_as_alone(
      under_test(), "fun a() {\n}\nfun b() {\n  1\n}\nfun c() {\n  2\n}\nfun d() {\n  3\n}\n", "fun b",
      {{"a class's head", "  class C : D"},
       {"a function without a body", "  fun f(): Int"},
       {"an expression body being typed", "  fun f() = when"},
       {"a property being typed", "val v ="},
       {"an extension property being typed", "val String."},
       {"a test being typed", "it(\"t\")"},
       {"a guarded body being typed", "  fun g(x: Int) = when (x)"}});
}

TEST(KotlinPieceReuse, ReadingsOfOneTextServeTheSameDeclarationsInAnother) {
  vx_test::expect_readings_serve_another_text(under_test(), kFile, "// other\n\n" + kFile.substr(kFile.find("fun <T> List<T>.second")), 3);
}

}  // namespace
