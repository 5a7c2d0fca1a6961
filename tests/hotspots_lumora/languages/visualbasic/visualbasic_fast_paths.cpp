// The fast paths of visualbasic: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "VisualBasicComplexityBaseListener.h"
#include "VisualBasicComplexityLexer.h"
#include "VisualBasicComplexityParser.h"
#include "VisualBasicLexer.h"
#include "VisualBasicNestedComplexityLexer.h"
#include "VisualBasicNestedComplexityParser.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The body statement predicted with full context at every token, as the engine reads it.
class FullContextStatements : public hl::FullContextRulePredictions {
 public:
  FullContextStatements(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : FullContextRulePredictions(parser, atn, dfa, cache, {gen::VisualBasicParser::RuleFunction_body_statement}) {}
};
using EngineParser = hl::PredictingParser<gen::VisualBasicParser, FullContextStatements>;

// The complexity grammar's count: a decision for each `complexity` node.
class ComplexityGrammarCounter
    : public hl::DecisionCounter<gen::VisualBasicComplexityBaseListener, gen::VisualBasicComplexityParser> {};

template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return vx_test::two_stage_tree<gen::VisualBasicLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

// The scan parse reading every member body through at the member decisions.
vx_test::TwoStageTree read_through_tree(const std::string& text) {
  return vx_test::two_stage_tree<gen::VisualBasicLexer, hl::VisualBasicScanParser>(
      text,
      [](auto& p) -> antlr4::ParserRuleContext* {
        p.template getInterpreter<hl::VisualBasicPredictions>()->pass_over_bodies(false);
        return p.translationunit();
      },
      {});
}

// Stitched texts are mostly broken: there a fast stage that the lambdas' lines carried through
// where the engine's met an error is allowed, and so is a fast stage whose error sends the text
// to the second stage, which reads as the engine's and gives its tree.
std::string engines_tree_on_broken_text(const std::string&, const fp::Outcome& predicted, const fp::Outcome& engine) {
  if (engine.ends_with(" (full-context pass)") && predicted.ends_with(" (fast pass)"))
    return fp::without_stage(predicted).ends_with(" errors 0")
               ? ""
               : "a fast stage with errors where the engine needed the second";
  return fp::without_stage(predicted) == fp::without_stage(engine) ? "" : "differs";
}

// The scan twin's tokens as a parser reads them (with their texts), then the nesting twin's.
fp::Outcome visualbasic_twin_tokens(const std::string& text) {
  return fp::tokens_outcome<hl::VisualBasicScanLexer>(text) + "\n" +
         vx_test::show(hl::lex_visualbasic_nesting(text), true);
}

fp::Outcome visualbasic_generated_tokens(const std::string& text) {
  return fp::tokens_outcome<gen::VisualBasicLexer>(text) + "\n" +
         vx_test::show(hl::lex_tokens<gen::VisualBasicNestedComplexityLexer>(text, vx_test::lexed), true);
}

// A table of the words the nesting scan and its tables read, held to the nesting grammar.
fp::Entry nesting_words(std::string id, std::string reference, std::span<const hl::TableWord> words,
                        std::optional<std::size_t> rule) {
  return fp::word_table<gen::VisualBasicNestedComplexityLexer, gen::VisualBasicNestedComplexityLexer,
                        gen::VisualBasicNestedComplexityParser>({.id = std::move(id),
                                                                 .language = "visualbasic",
                                                                 .reference = std::move(reference),
                                                                 .serves = {"visualbasic-nested-complexity"},
                                                                 .files = {"visualbasic/visualbasic_words.hpp"}},
                                                                words, rule);
}

const fp::Registration visualbasic_fast_paths({
    fp::nesting_scan(
        {.id = "visualbasic-nesting-scan",
         .language = "visualbasic",
         .reference = "VisualBasicNestedComplexity.g4 `method`",
         .serves = {"visualbasic-nested-complexity"},
         .pinned = {
            "If a Then x = 1\nIf b Then\n  If c Then y = 2 Else y = 3\nEnd If\n",
            "While a\n  Do\n    x()\n  Loop Until b\n  Do\n    y()\n  Loop While c\nEnd While\n",
            "ElseIf a Then\nElseIf\n",
         },
         .declined = {fp::repeated("If a Then\n", 450) + fp::repeated("End If\n", 450)},
         .taken = {
            "", "x = 1\n", "Function F() As Integer\n  Return 0\nEnd Function\n",
            "If a AndAlso b Then\n  For i = 0 To n\n    x = i\n  Next\nEnd If\n",
            // single-line Ifs beside block ones, inside and after them; an If with nothing after Then
            "If a Then x = 1\nIf b Then\n  If c Or d Then y = 2 Else y = 3\nEnd If\n", "If a Then", "If a Then x",
            "If Then x\nEnd If\n",
            // ElseIf lines: their operators a conditional of their own, inside an If or not
            "If a Then\n  If b Then\n    y()\n  End If\n  If c Then z()\nElseIf d Or e Then\n  w()\nElse\n"
            "  v()\nEnd If\n",
            "If a And b Then\n  x()\nElseIf c OrElse d AndAlso e Then\n  y()\nElseIf f Then\nEnd If\n",
            "ElseIf a Or b Then\nElseIf\n", "While a\n  ElseIf b And c Then\nEnd While\n",
            // every loop and Select Case, Do with either closer
            "While a And b\n  Do\n    x()\n  Loop Until b\n  Do\n    y()\n  Loop While c\nEnd While\n",
            "Do While a\n  Do Until b\n    x()\n  Loop\nLoop\n",
            "For Each x In xs\n  Select Case x\n    Case 1\n      For i = 1 To 2 Step 1\n      Next\n"
            "  End Select\nNext\n",
            "Do\n  x()\nLoop\nWhile a\nIf a Then x = 1",
            // closers missing while typing, crossing and surplus closers
            "Function F()\n  For i = 0 To n\n    If a Then\n      x = i\n  Next\n",
            "For Each a In b\n  While c\n    x()\n  End While\n  If d Then\n    y()\n",
            "While a\n  For Each b In c\n    x()\nEnd While\nNext\n", "End If\nNext\nx\nEnd While\nLoop\n",
            // conditions across lines, For heads without To, keywords named after a dot
            "If a _\n  And b Then\n  x()\nEnd If\n", "For x\nNext\nFor To\nNext\nFor i = 1 To\nNext\n",
            "If x.If And y.Next Then\n  z = AttributeTargets.Class Or UserDefinedOperator.Or\nEnd If\n",
            // strings and comments hide keywords, and XML literals' text; their embedded expressions
            // are code
            "If a Then\n  s = \"End If\" ' Next\n  ' If b Then\nEnd If\n",
            "If a Then\n  x = <a>\n    End If\n    While b\n  </a>\nEnd If\n",
            "If f(<a><%= b And c %>If</a>) Then\n  x = <b><%= If(d, <c>Next</c>, e) %></b>\nEnd If\n",
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",           "\n",          "\n",          "If ",         "Then",          " Then\n",     "Else\n",
                            "ElseIf ",     "End If\n",    "While ",      "End While\n", "Do\n",          "Do While ",   "Do Until ",
                            "Loop\n",      "Loop While ", "Loop Until ", "For ",        "For Each x In ", "i = 0 To n", " To ",
                            "Next\n",      "Select Case ", "Case 1\n",   "End Select\n", " And ",         " OrElse ",    "x",
                            "f(a)\n",      "\"End If\"",  "' Next\n",    " _\n",        "If a Then x = 1\n",
                            "\u00DCIf ",  "Gr\u00F6\u00DFeFor ", "\u540D",   "\u00D7",     "[Gr\u00F6\u00DFe]"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}},
         .files = {"visualbasic/visualbasic_nesting_scan.hpp", "visualbasic/visualbasic_nesting_scan.cpp"}},
        hl::scan_visualbasic_nesting_text, hl::visualbasic_nesting_grammar_parser("visualbasic-nested-complexity-grammar"), ".vb"),
    // The scan tokens as a parser reads them (with their texts), and the nesting tokens.
    fp::lexer_outcomes(
        {.id = "visualbasic-lexers",
         .language = "visualbasic",
         .reference = "generated VisualBasic lexers",
         .serves = {"visualbasic-translationunit", "visualbasic-arguments", "visualbasic-cohesion", "visualbasic-complexity"},
         .pinned = {
            "",
            "Public Sub Main()\n  If a AndAlso b OrElse c Then x = 1 Else y = 2\nEnd Sub\n",
            // literals: doubled quotes, over lines, unclosed; apostrophes as comments and literals
            "\"a\"\"b\" x", "\"\"\"", "\"open x", "\"a\nb\" c", "x = 'a''\n", "x 'word'", "x '\n' next\n", "''' x",
            "'x'", "''", "'", "'ab'c'\r\n'd'", "x '\r\n' next item\n", "\" ' \" ' \"", "'''", "'x'\r\n",
            // interpolated strings: words and quotes in their holes' strings, doubled braces and
            // quotes, groups in holes, holes over lines, never closed, empty, and left open many times
            "$\"{If(n > 0, \"Sub\", \"x\")}\" Sub", "$\"{a & \"End Function\"}\"", "$\"a{{b}}\"\"{ {1, \"}\"} }\"\"c\" x",
            "$\"a\"\"b", "$\"{x\" Sub", "$\"{}\" $\"{\n}\" $ x", "$\"{\"\"}\"}\"", "$\"{{\" $\"}\" $\"{ { }\"", "$$\"{1}\"",
            "$\"{\"a\"\"\"}\"", "$\"{x}\"\"", "$\"{\n\"x\n\"}\"", "$", "$\"", "$\"{", fp::repeated("$\"{", 50),
            fp::repeated("$\"{\"", 50), fp::repeated("$\"{ {", 50) + "}\"",
            // XML literals: text over lines with quotes, apostrophes and end phrases; attributes,
            // children, comments, CDATA sections, instructions, a declaration; embedded expressions
            // with strings and literals in them; where an operand may begin and where not; end
            // tags missing or of another name; expressions holding a comment or an interpolated
            // string; literals and expressions left open, many times
            "x = <a b=\"1\" c='>'>it's \"End Sub\"\n' x\n<b/><!-- <c> --><![CDATA[<]]><?p x?></a > y",
            "Return <?xml version=\"1.0\"?>\n<!-- c --><r>End If</r>", "f(<a><%= If(b, \"%>\") %>x<%=%><%= %></a>)",
            "x = <a><%= <b><%= c %></b> %><%= From y In z Select <c/> %></a>", "d = {<a/>, <b k=<%= 1 %>/>} & <c/> + <d/>",
            "x = a <b>c</b> Or x.<b>d</b> x...<e>f</e> x.@g <Out> y", "<Serializable> Sub F(<Out> ByRef x)\ns = \"</Out>\"",
            "x = <a>b</c> x = <a><b></a></b> x = <a>< b</a> x = < a></a> x = <a b></a> x = <a b=c></a>",
            "x = <a><%= y ' %></a>", "x = <a><%= $\"%>\" %></a>", "x = <a><%= <![CDATA[%>]]> %></a>", "x = <a><%= \" %></a>",
            "x = _\n  <a>Sub</a>", "Select <a/> In <b/> Yield <c/> Await <d/> x.Select <e/> [In] <f/> Returns <g/>",
            "x = <", "x = <a", "x = <a>", "x = <a><%=", "x = <a><%= y", "x = <a k='", "x = <?xml", "x = <a><!--",
            fp::repeated("= <a>", 300), fp::repeated("= <a><%= ", 300), fp::repeated("= <a></b>", 300),
            fp::repeated("x = <a><%= y %>", 300) + fp::repeated("</a>", 300),
            // CDATA, operators, numbers and names
            "<![CDATA[x]]]> y", "<![cdata[x]]>", "<![CDATA[ open", "<> => <<= >> >= < > = == &H1F 123abc caf\xc3\xa9",
            "[Error] [End] [If]x [1] [a b] [ab [_x] []", "a\rb \r\r\n\n\t \t",
            // keywords: case, two words, inside and after words, after a dot
            "EndIf ElseIf elseif Else If AndAlsoX", "End If End   If End\tIf End\nIf End Iffy Exit Format Exit Function",
            "Do While Do  Until Loop While Loop Until DoWhile Do\tWhile Select Case SelectCase Select\nCase",
            "End Class End Structure End Sub End Function End Operator End Property End Get End Set End Interface",
            "End While End Select Exit Sub Exit While Exit Do Exit Loop Exit For Exit Function Exit Select",
            "x.End Sub x.Class y.If .Sub a.b.c x. If x .If", "AS of DIM each STRUCTURE property GET set interface then",
            "to step next case and or return delegate mustoverride declare Delegate Sub D() MustOverride Function F()",
            "Public public PUBLIC PublicX Publicity a = b == c x.y(a, b) {} ,.{}",
            "_ __ _1 a_b A1 9x x9 \xFF\xFE \xED\xA0\x80 \xE2\x82\xAC",
            // letters beyond ASCII in names, at their start and inside, keywords right after one, in
            // brackets, and the characters beside them that are no letters: x sign, arrow, no-break
            // space, byte-order mark
            "Function BerechneGröße(a) As Integer\n  ÜIf a Then Größefor = 1\nEnd Function\n",
            "[Größe] [Κύκλος]x [計算] [é b] [×] éEnd If End Größe x.Größe ÄSub Sub Ä",
            "a\u00D7b c\u2192d \u00A0e\uFEFFf ªµº Ifé Endé If",
            // runaway nesting, refused alike, of brackets and of keyword blocks; brackets that
            // close as they go, never refused
            fp::repeated("(", hl::kMaxBracketNesting + 1),
            "Sub F()\n" + fp::repeated("If x Then\n", hl::kMaxBracketNesting + 1),
            fp::repeated("a < b (x) ", hl::kMaxBracketNesting + 1),
         },
         .fixture_extensions = {".vb"},
         .corpus_variable = "VX_VISUALBASIC_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"",   "\"",     "'",   "'",    "\n",      "\r",   "\r\n",   " ",      "\t",     "End",      "end ",
                            "END\t", "If",    "Sub", "Function", "Class", "Select", "Case", "While", "Do",     "Loop",     "Until",
                            "Exit", "For",    "Else", "ElseIf", "And",  "Also", "AndAlso", "Or",     "OrElse", "Public",   "public",
                            "Delegate", "Declare", "MustOverride", "Get", "Set", "Property", "x", "_",  "9",      "[",        "]",
                            "(",    ")",      ".",   ",",    "{",       "}",    "=",      "<",      ">",      "&",        "<![CDATA[",
                            "]]>",  "\xC3\xA9", "\xFF", ":", "$\"", "$\"{", "{{", "\"\"",
                            // XML literals and what may stand before them
                            "= <a>", "</a>", "<b/>", "<%=", "%>", "<!--", "-->", "<?xml ?>", " k='v'", "Return ", "x.<a>",
                            "<", "/", "%",
                            // letters beyond ASCII, which names take, and characters beyond ASCII that are none
                            "\u00F6", "\u00DF", "\u03BB", "\u540D", "\u00D7", "\u2192", "\u00A0", "\uFEFF",
                        },
                        .count = 6000,
                        .seed = 20261229,
                        .note = "quotes, apostrophes, two-word keywords, brackets and line ends"}},
         .files = {"visualbasic/visualbasic_lexers.hpp", "visualbasic/visualbasic_lexers.cpp",
                   "visualbasic/visualbasic_xml_literals.hpp"}},
        visualbasic_twin_tokens, visualbasic_generated_tokens),
    // The complexity row counts the complexity grammar's decisions, one token each, over the
    // nesting lexer's tokens (the complexity lexer's but for the line breaks).
    fp::decision_count({.id = "visualbasic-decision-count",
                        .language = "visualbasic",
                        .reference = "VisualBasicComplexity.g4 `method`",
                        .serves = {"visualbasic-complexity"},
                        .pinned = {"", "If a Then b Else c\n", "x = a And b Or c OrElse d AndAlso e\n",
                                   "Do\n  y()\nLoop Until x\nDo While x\nLoop\n", "[If] = [Else] And a.For\n",
                                   "' If a\ns = \"If a Or b\"\nSelect Case x\nCase Else\nEnd Select\n",
                                   "x = <a k=<%= If(b, 1, 2) %>>If And <%= c OrElse d %><b/></a> Or e\n"},
                        .fixture_extensions = {".vb"},
                        .corpus_variable = "VX_VISUALBASIC_CORPUS",
                        .generated = {{.form = fp::Form::stitched,
                                       .words = {" ", "\n", "If", "Then", "Else", "ElseIf", "End If", "While", "Until",
                                                 "Loop", "Loop Until", "Do", "For", "Each", "Next", "Select Case",
                                                 "Case", "And", "AndAlso", "Or", "OrElse", "x", ".", "[", "]", "'",
                                                 "\"", "_", "\u00F6"},
                                       .count = 2000,
                                       .seed = 20270103,
                                       .note = "decision words, two-word keywords, members, strings and comments"}},
                        .files = {"visualbasic/visualbasic_registration.cpp"}},
                       "a.vb", [](const std::string& text) {
                         static const auto grammar =
                             hr::cc_parser_for<gen::VisualBasicComplexityLexer, gen::VisualBasicComplexityParser,
                                               ComplexityGrammarCounter>("visualbasic-complexity-grammar");
                         return (*grammar)("a.vb", text);
                       }),
    // Lambdas told single-line or multi-line by their lines: the same trees, syntax errors and
    // second stages as the parse that predicts that decision with full context.
    fp::prediction(
        {.id = "visualbasic-scan-prediction",
         .language = "visualbasic",
         .reference = "VisualBasic grammar `translationunit` trees with the body statement predicted with full context",
         .serves = {"visualbasic-translationunit"},
         .pinned = {
            "Sub Main()\n  Dim f = Function(x As Integer)\n    Return x\n  End Function\n  f(1)\nEnd Sub\n",
            "Sub Main()\n  Dim g = Function(x) x * 2\n  items.ForEach(Sub(x)\n    total += x\n  End Sub)\nEnd Sub\n",
            "Function F() As Integer\n  Dim a = xs.Where(Function(x) x.IsActive).Select(Function(x) x.Id)\n"
            "  Dim b = Function() As Integer\n    Return 1\n  End Function\n  Return a.Count\nEnd Function\n",
            // A single-line lambda continued on the next line, and one whose body is no expression.
            "Sub S()\n  Dim f = Function(x) _\n    x + 1\n  Dim g = Sub() Console.WriteLine(\"x\")\nEnd Sub\n",
            "Sub S()\n  Dim t = Function() \"text\"\n  AddHandler b.Click, Sub(s, e) Run()\nEnd Sub\n",
            // Nested lambdas, and lambdas in a field, a module and a property.
            "Class C\n  Private f As Func(Of Integer) = Function()\n    Dim g = Function(y) y + 1\n    Return g(1)\n"
            "  End Function\n  Sub Later()\n    Run(Sub()\n      Dim h = Sub(z) z.Go()\n    End Sub)\n  End Sub\nEnd Class\n",
            "Class P\n  Property Items As List(Of Integer)\n    Get\n      Return xs.Where(Function(x) x > 0).ToList()\n"
            "    End Get\n  End Property\nEnd Class\n",
            // Properties without a type, with Get, Set or both, parameters, and one with neither part.
            "Class C\n  Public ReadOnly Property Remaining\n    Get\n      Return 3\n    End Get\n  End Property\n"
            "  Property Both(i)\n    Get\n      Return b\n    End Get\n    Set(value)\n    End Set\n  End Property\n"
            "  Property Auto\n  Sub Later()\n  End Sub\nEnd Class\n",
            // Broken: a header at the end, an unclosed list, a lambda with no End.
            "Sub S()\n  Dim f = Function(", "Sub S()\n  Dim f = Function(x\nEnd Sub\n", "Sub S()\n  Dim f = Sub()\n    Run()\n",
            "Sub S()\n  Dim f = Function(x)\nEnd Sub\n", "Function(x) x\nSub(", "End Sub\nSub() End Sub",
            // A parameter's type suffix read from its caller, and an Interface block ended at the text's
            // last End Interface.
            // Array, nullable and generic suffixes of parameters, type arguments and constraints.
            "Class C\n  Sub S(ByVal p1 As Byte(), p2 As Integer?, p3 As List(Of String)(), Optional p4 As Integer = 0)\n"
            "    Dim n As Integer = 0\n  End Sub\n  Function F(Of T As {IComparable(Of T), New})(xs As T(,)) As T\n"
            "    Return xs(0, 0)\n  End Function\nEnd Class\n",
            "Sub S(m As Dictionary(Of String, List(Of Integer()))(), f As Func(Of Integer?, String))\n  Go()\nEnd Sub\n",
            "Dim f = Sub(a As Integer(), b As Char?) Go(a, b)\nSub L()\n  Run(Function(x As Byte()) x.Length)\nEnd Sub\n",
            // Qualified names in parameters, type arguments, constraints and before `(Of`.
            "Class C\n  Sub S(ByVal w As System.IO.TextWriter, ByRef m As Global.System.Collections.Generic.List(Of "
            "System.Text.StringBuilder), Optional f As System.Int32 = System.Int32.MaxValue)\n    w.Write(m)\n  End Sub\n"
            "  Function F(Of T As {System.IComparable(Of T), A.B.C})(x As A.B(Of C.D, E.F)()) As N.T\n    Return x\n"
            "  End Function\nEnd Class\n",
            "Dim g = Sub(a As System.Object, b As X.Y?) a.Go(b)\nSub L(p As A.B.C(,), q As A.\nEnd Sub\n",
            // A one-line property's qualified type, and a `.` that no name follows, stay the engine's.
            "Class P\n  Property Items As System.Collections.ArrayList\n  .Count\n  Property Q As A.B.\n"
            "  Sub S(a As X.Y)\n  End Sub\nEnd Class\n",
            "Class P\n  Sub S(a As X.(1), b As X..Y)\n  End Sub\nEnd Class\n",
            "Sub S(p As A.B\nEnd Sub\n", "Sub S(p As A.B.", "Function F(Of T As A.)(x As T) As T\nEnd Function\n",
            // A one-line property's type, which `anything` may follow, stays the engine's.
            "Class P\n  Property Items As Integer()\n  (1)\n  Property Flag As Boolean?\n  ? x\n"
            "  Sub S(a As Integer)\n  End Sub\nEnd Class\n",
            // Broken: a suffix left open, a suffix then a stray group, an End inside a suffix.
            "Sub S(p As Byte(\nEnd Sub\n", "Sub S(p As Byte() (1))\nEnd Sub\n", "Sub S(p As Byte(End Sub)\n",
            "Sub S(p As List(Of Integer(\nEnd Sub\nSub T()\nEnd Sub\n", "Function F(Of T As X(", "Sub S(p As Byte()?",
            // Interface blocks before members, and one in a class.
            "Public Interface I\n  Sub A(x As Integer)\nEnd Interface\nInterface J\n  Function B() As Integer\n"
            "End Interface\nClass C\n  Sub A(x As Integer)\n    Go()\n  End Sub\nEnd Class\n",
            "Class C\n  Interface K\n    Property P As Integer\n  End Interface\n  Function F() As Integer\n"
            "    Return 1\n  End Function\nEnd Class\n",
            // Where ending at an End Interface fails later, the block may take it as one of its tokens.
            "Interface I\n  Sub A()\nEnd Interface\nEnd Sub\nEnd Interface\nSub B()\nEnd Sub\n",
            "Interface I\n  Sub A()\nEnd Interface\nEnd Sub\n", "Interface I\nEnd Interface\nEnd Interface\n",
            // Structure blocks end at their End Structure: nested, in classes, before a stray one,
            // left open, and one whose End Structure some other reading would need.
            "Structure S\n  Dim a As Integer\n  Structure T\n    Sub Go()\n    End Sub\n  End Structure\nEnd Structure\n"
            "Class C\n  Structure U\n    Function F() As Integer\n      Return 1\n    End Function\n  End Structure\n"
            "  Sub M(x As U)\n  End Sub\nEnd Class\n",
            "Structure S\nEnd Structure\nEnd Structure\nSub A()\nEnd Sub\n", "End Structure\nStructure S\n",
            "Class C\n  Structure S\n  End Structure\n  End Structure\nEnd Class\n", "Structure S\n  x\nEnd Class\n",
            "Structure\nEnd Structure\n", "Structure S(Of T)\n  Sub A()\n  End Structure\nEnd Sub\nEnd Structure\n",
            "Class C\nInterface I\nEnd Interface\n", "Interface I\n  Sub A()\n", "End Interface\nInterface I\n",
            // names with letters beyond ASCII, in brackets too, and a keyword's letters inside one
            "Class Größe\n  Function BerechneGröße(ä As Integer) As Integer\n    ÜIf ä Then Return 1\n    Return ä\n"
            "  End Function\n  Sub [Κύκλος](x As Straße)\n  End Sub\nEnd Class\n",
         },
         .fixture_extensions = {".vb"},
         .corpus_variable = "VX_VISUALBASIC_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "Sub M()\n", "End Sub\n", "Function F() As Integer\n", "End Function\n", "Class C\n", "End Class\n",
                            "  Dim f = Function(x) x + 1\n", "  Dim g = Function(x)\n", "    Return x\n", "  End Function\n",
                            "  Run(Sub()\n", "  End Sub)\n", "  xs.ForEach(Sub(x) x.Go())\n", "  Dim h = Sub(a As Integer) Go(a)\n",
                            "  Dim k = Function() As Integer\n", "  If a Then b()\n", "  Dim t = Function() \"s\"\n", "  Return 0\n",
                            "Property P As Integer\n", "  Get\n", "  End Get\n", "End Property\n", "Function(", ")", "_\n",
                            "Sub N(a As Byte(), b As Integer?)\n", "  Property Q As List(Of Integer)()\n", "(", "?",
                            "Interface I\n", "End Interface\n", "Sub Q(a As System.Text.StringBuilder, b As X.Y(Of A.B))\n",
                            "  Property R As A.B\n", ".", "Function G(Of T As N.I)(x As N.T) As N.T\n", "Structure S\n",
                            "End Structure\n",
                        },
                        .count = 1500,
                        .seed = 20261229,
                        .note = "members holding lambdas, type suffixes, interfaces and structures",
                        .agrees = engines_tree_on_broken_text}},
         .stop_at_first_difference = true,
         .files = {"visualbasic/visualbasic_parser.hpp", "visualbasic/visualbasic_parser.cpp"}},
        scan_tree<hl::VisualBasicScanParser>, scan_tree<EngineParser>),
    // Member bodies passed over (lambdas in them included): the same trees and stages as the
    // parse that reads every body through.
    fp::prediction(
        {.id = "visualbasic-body-passing",
         .language = "visualbasic",
         .reference = "VisualBasic grammar `translationunit` trees read through every member body",
         .serves = {"visualbasic-translationunit"},
         .pinned = {
            "Sub A(x As Integer)\n  Dim y = (x + 1) * 2\n  Console.WriteLine(y)\nEnd Sub\nSub B()\nEnd Sub\n",
            "Class C\n  Function F(Of T)(x As T) As T\n    Return x\n  End Function\n  Dim n As Integer\n"
            "  Public Shared Operator +(a As C, b As C) As C\n    Return a\n  End Operator\nEnd Class\n",
            // Bodies holding lambdas: one-line, multi-line, nested, inside parentheses, typed.
            "Sub A()\n  Run(Sub() Go())\n  Dim f = Function(x) x\nEnd Sub\nSub B()\n  z = 1\nEnd Sub\n",
            "Sub A()\n  xs.ForEach(Sub(x)\n    Dim g = Function(y As Integer) As Integer\n      Return y\n    End Function\n"
            "    total += g(x)\n  End Sub)\nEnd Sub\nFunction F() As Integer\n  Dim h = Sub(a, b)\n    Go(a)\n  End Sub\n"
            "  Return 1\nEnd Function\n",
            "Class C\n  Function F(Of T)(x As T) As Func(Of T)\n    Return Function()\n      Return x\n    End Function\n"
            "  End Function\n  Sub S(ByVal k As Integer)\n    Run(Sub(ByVal p As List(Of Integer)) p.Clear())\n  End Sub\nEnd Class\n",
            // A one-line lambda last in a Sub, whose End Sub a reading outside the member may take.
            "Sub A()\n  Dim f = Sub(x) Go(x)\nEnd Sub\nSub B()\n  Dim g = Sub() Run()\nEnd Sub\nEnd Class\n",
            // Lambdas that leave the body to the engine: empty, ended by the other End, left open, with
            // an End inside their parameters, closing a parenthesis opened before them.
            "Sub A()\n  Dim f = Sub()\n  End Sub\nEnd Sub\nSub B()\nEnd Sub\n",
            "Function A()\n  Dim f = Sub()\n    Go()\n  End Function\nEnd Sub\nEnd Function\n",
            "Sub A()\n  Dim f = Function(x)\n    Return x\nEnd Sub\nSub B()\nEnd Sub\n",
            "Sub A()\n  Run(Sub(x End Sub)\n    Go()\n  End Sub)\nEnd Sub\n",
            "Sub A()\n  Run(Sub()\n    Go())\n  End Sub\nEnd Sub\n",
            // Bodies that are not passed over: Exit Sub, a property, a type inside, open parentheses.
            "Sub A()\n  If x Then Exit Sub\nEnd Sub\nSub B()\n  Dim f = Function(x) x\nEnd Sub\n",
            "Class C\n  Sub A()\n    Get\n  End Sub\n  Property P As Integer\n    Get\n      Return 1\n    End Get\n"
            "  End Property\nEnd Class\n",
            "Sub A()\n  Class D\nEnd Sub\nEnd Class\n", "Sub A()\n  Go(\nEnd Sub\nSub B()\n  x)\nEnd Sub\n",
            // A Delegate line before a member, a body ending at the wrong End, a member left open.
            "Delegate Sub H(x As Integer)\n  y = 1\nEnd Sub\n", "Function F()\n  Return 1\nEnd Sub\nEnd Function\n",
            "Sub A()\n  Dim y = 1\n", "Structure S\n  Sub A()\n    y = 2\n  End Sub\nEnd Structure\n",
            // XML literals whose text holds member words and end phrases, with embedded lambdas
            "Sub A()\n  x = <a>End Sub\nSub B()</a>\nEnd Sub\nFunction F()\n  Return <f><%= Function(y) y %>End Function</f>\n"
            "End Function\n",
            "Interface I\n  Sub A()\n  y = 1\n  End Sub\nEnd Interface\nSub B()\n  z = 1\nEnd Sub\n",
         },
         .fixture_extensions = {".vb"},
         .corpus_variable = "VX_VISUALBASIC_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "Sub M(x As Integer)\n", "End Sub\n", "Function F(Of T)(a As T) As T\n", "End Function\n", "Class C\n",
                            "End Class\n", "  Dim y = (x + 1)\n", "  Return x\n", "  Dim g = Function(x)\n", "  Run(Sub() Go())\n",
                            "Operator +(a As C, b As C) As C\n", "End Operator\n", "Delegate Sub D(x)\n", "  Exit Sub\n",
                            "Property P As Integer\n", "  Get\n", "  End Get\n", "End Property\n", "Structure S\n",
                            "End Structure\n", "Interface I\n", "End Interface\n", "  Dim n, m As Integer\n", "(", ")",
                            "  Run(Sub(x)\n", "  End Sub)\n", "  Dim f = Function() As Integer\n", "  Dim h = Sub(a) Go(a)\n",
                        },
                        .count = 1500,
                        .seed = 20261229,
                        .note = "members, bodies and the blocks around them"},
                       {.form = fp::Form::token_soup,
                        .words = {"Sub", "Function", "Operator", "End Sub", "End Function", "End Operator", "F", "x", "(", ")", "(", ")",
      "\n", "As", "Of", "Dim", "Class", "End Class", "Get", "End Get", "Property", "End Property",
      "Delegate", "=", "+", "Return", "Exit Sub", "Structure", "End Structure", "Interface", "End Interface"},
                        .count = 2000,
                        .around = {{"Class C\n", "\nEnd Class\n"}},
                        .note = "the words that decide where a member and its body end, alone and in a class"}},
         .stop_at_first_difference = true,
         .files = {"visualbasic/visualbasic_parser.hpp", "visualbasic/visualbasic_parser.cpp"}},
        scan_tree<hl::VisualBasicScanParser>, read_through_tree),
    // The words the complexity count, the nesting scan and its tables read, each as the
    // grammar whose rules count it lexes it: the decisions those of the complexity grammar (the
    // count reads the nesting lexer's types), the constructs and operators the nesting grammar's.
    fp::word_table<gen::VisualBasicNestedComplexityLexer, gen::VisualBasicComplexityLexer,
                   gen::VisualBasicComplexityParser>({.id = "visualbasic-decision-words",
                                                      .language = "visualbasic",
                                                      .reference = "VisualBasicComplexity.g4 `complexity`",
                                                      .serves = {"visualbasic-complexity"},
                                                      .files = {"visualbasic/visualbasic_words.hpp"}},
                                                     hl::visualbasic::kDecisions,
                                                     gen::VisualBasicComplexityParser::RuleComplexity),
    nesting_words("visualbasic-construct-words", "VisualBasicNestedComplexity.g4 `complexity`",
                  hl::visualbasic::kConstructOpeners, gen::VisualBasicNestedComplexityParser::RuleComplexity),
    nesting_words("visualbasic-condition-words", "VisualBasicNestedComplexity.g4 `conditional_operator`",
                  hl::visualbasic::kConditionOperators,
                  gen::VisualBasicNestedComplexityParser::RuleConditional_operator),
    nesting_words("visualbasic-closer-words", "generated VisualBasicNestedComplexityLexer",
                  hl::visualbasic::kConstructClosers, std::nullopt),
}, {}, {.language = "visualbasic", .files = {"visualbasic/visualbasic_member_names.hpp"}});

}  // namespace
