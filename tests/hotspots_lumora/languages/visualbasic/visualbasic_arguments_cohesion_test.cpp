// The Visual Basic argument extractor and cohesion listener over the full grammar: the type
// names of parameters, and the functions and fields of a file with their origins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_listeners.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/listener_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace fa = hotspots_lumora::recommendations::function_arguments;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

// The generated dispatch walks every rule; the table walks by rule index. Both must agree.
struct DispatchedExtractor : hl::arguments::VisualBasicMethodArgumentsExtractor {};
// Adds nothing to its base, so the two cohesion runs differ only in how the tree is walked, and a
// mismatch points at the walk rather than at the listener's own code.
struct DispatchedCohesion : hl::cohesion::VisualBasicCohesionPropertiesListener {};

// The entry rule that both helpers below hand on. Starting at translationunit makes each text
// parse as a whole file, which is why the cases are complete members or types and not fragments.
const auto start = [](gen::VisualBasicParser& p) { return p.translationunit(); };

// The extractor is a template parameter so that one text can go through the table's walk and the
// generated dispatch with the lexer, parser, start rule and file name all held equal.
template <class Extractor>
Names types_of(const std::string& text) {
  return vx_test::argument_types<gen::VisualBasicLexer, gen::VisualBasicParser, Extractor>(start, "a.vb", text);
}

TEST(VisualBasicArguments, TypeNamesInLowerCase) {
  // Expected names follow source order across the whole text, lower-cased and with inner spaces
  // dropped: `List(Of String)` becomes `list(ofstring)`. Modifiers and defaults leave no trace, so
  // `Optional ByRef y As String = Nothing` gives just `string`.
  const std::vector<std::pair<std::string, Names>> cases = {
      {"Sub S(ByVal x As Integer, Optional ByRef y As String = Nothing)\nEnd Sub\n", {"integer", "string"}},
      {"Function F(n As Long) As Long\n  Return n\nEnd Function\n", {"long"}},
      {"Sub G(ByRef s As System.String, xs As List(Of String), m As Dictionary(Of String, List(Of Integer)))\nEnd Sub\n",
       {"system.string", "list(ofstring)", "dictionary(ofstring,list(ofinteger))"}},
      // A typed lambda parameter counts; one given by name alone does not.
      {"Sub H()\n  Dim f = Function(a As Integer, b) a + b\nEnd Sub\n", {"integer"}},
      // A property's Set part has a parameter list of its own.
      {"Class C\n  Property P As Integer\n    Set(value As Integer)\n    End Set\n  End Property\nEnd Class\n",
       {"integer"}},
      // A Set part without its list has none.
      {"Class C\n  Property P As Integer\n    Set\n      x = value\n    End Set\n  End Property\nEnd Class\n", {}},
      // Type parameters and their constraints are no parameters.
      {"Function Find(Of T As IComparable)(key As String) As T\nEnd Function\n", {"string"}},
      {"Sub Put(Of K, V As {Class, System.IDisposable})(k As K, v As V)\nEnd Sub\n", {"k", "v"}},
      // Without As a parameter is an Object; types and defaults as written.
      {"Sub U(a, ByVal b, Optional c = 1)\nEnd Sub\n", {"object", "object", "object"}},
      {"Sub W(Optional ms As Integer = -1, xs As System.Collections.Generic.List(Of String), n As Long?, "
       "g As Integer(,), Optional l As List(Of Integer) = New List(Of Integer)())\nEnd Sub\n",
       {"integer", "system.collections.generic.list(ofstring)", "long?", "integer(,)", "list(ofinteger)"}},
      // Members of an interface have no bodies and are not measured.
      {"Interface I\n  Sub Run(x As Integer)\nEnd Interface\n", {}},
      {"Sub E()\nEnd Sub\n", {}},
  };
  for (const auto& [text, expected] : cases) {
    // All cases share the two checks below, so the trace puts the source text into a failure
    // message; without it the message would not say which case broke.
    SCOPED_TRACE(text);
    EXPECT_EQ(types_of<hl::arguments::VisualBasicMethodArgumentsExtractor>(text), expected);
    EXPECT_EQ(types_of<DispatchedExtractor>(text), expected);
  }
}

TEST(VisualBasicArguments, PrimitiveTypesOfTheTableRow) {
  const auto* parser = fa::find_argument_parser(".vb");
  // ASSERT ends the test here when no row is found for the extension, while the EXPECT checks
  // below let it run on and report both counts.
  ASSERT_NE(parser, nullptr);
  // Long and String count as primitives and Widget does not, so three arguments give two
  // primitives.
  const auto stats = fa::function_level_parsing_using("a.vb", "Sub S(a As Long, b As String, c As Widget)\nEnd Sub\n");
  EXPECT_EQ(stats.n_args, 3);
  EXPECT_EQ(stats.n_primitives, 2);
}

using Origin = hl::cohesion::Field::Origin;

// Turns the listener's records into plain pairs and strings. The return type does not depend on
// Listener, which lets the results of both walks be compared with the same expectations and sit in
// one braced list.
template <class Listener>
std::pair<std::vector<std::pair<std::string, Origin>>, Names> cohesion_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::VisualBasicLexer, gen::VisualBasicParser, Listener>(start);
  // The callback reads the listener once the parse has filled it, and copies names and origins
  // out, so nothing returned refers back to the listener.
  return hl::run_parse(
      grammar,
      [](auto& listener) {
        std::vector<std::pair<std::string, Origin>> fields;
        for (const auto& f : listener.getFields()) fields.emplace_back(f.name, f.origin);
        Names functions;
        for (const auto& f : listener.getFunctions()) {
          // Packs a function into one string so that name, line range and body are checked
          // together. `Add` gives `Add 21-23 (xAsInteger)a=a+x`: the body text starts at the
          // parameter list, has no spaces and stops before `End Sub`.
          functions.push_back(f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " " + f.body);
        }
        return std::make_pair(fields, functions);
      },
      "a.vb", text);
}

TEST(VisualBasicCohesion, FunctionsAndFields) {
  // Line ranges in the expectations count from 1 at `Class Account`, so a line added here shifts
  // every range after it. The class and the structure share one text to show that their functions
  // land in a single list, in source order.
  const std::string text =
      "Class Account\n"
      "  Dim a, b As Integer\n"
      "  Private count As Integer\n"
      "  Property Owner As String\n"
      "  Property Name As String\n"
      "    Get\n"
      "      Return _name\n"
      "    End Get\n"
      "  End Property\n"
      "  Sub New()\n"
      "  End Sub\n"
      "  Sub new()\n"
      "  End Sub\n"
      "  Function ToString() As String\n"
      "    Return \"\"\n"
      "  End Function\n"
      "  Sub Dispose()\n"
      "  End Sub\n"
      "  Sub Finalize()\n"
      "  End Sub\n"
      "  Sub Add(x As Integer)\n"
      "    a = a + x\n"
      "  End Sub\n"
      "End Class\n"
      "Structure Point\n"
      "  Dim x As Integer\n"
      "  Function Len() As Integer\n"
      "    Return x\n"
      "  End Function\n"
      "End Structure\n";
  // `Dim a, b` yields two fields. A one-line property such as Owner is an instance member, while
  // Name, which has a Get part, is a plain accessor. Neither `Private count` nor the structure's
  // `Dim x` is expected.
  const std::vector<std::pair<std::string, Origin>> fields = {{"a", Origin::instanceMember},
                                                              {"b", Origin::instanceMember},
                                                              {"Owner", Origin::instanceMember},
                                                              {"Name", Origin::plainAccessor}};
  // Bare names, unqualified; New, ToString, Dispose and Finalize are left out (with case).
  const Names functions = {"new 12-13 ()", "Add 21-23 (xAsInteger)a=a+x", "Len 27-29 ()AsIntegerReturnx"};
  // Both walks finish before the first check, and each is held to the same literal lists rather
  // than to the other, so an error common to both still shows.
  for (const auto& r : {cohesion_of<hl::cohesion::VisualBasicCohesionPropertiesListener>(text),
                        cohesion_of<DispatchedCohesion>(text)}) {
    EXPECT_EQ(r.first, fields);
    EXPECT_EQ(r.second, functions);
  }
}

TEST(VisualBasicMeasures, EveryParseFunctionHasItsOwnId) {
  // One id from each of the five lookups for `.vb`: parse, complexity, nested complexity, cohesion
  // and arguments. A further measure with its own parse function has to be added here to be
  // covered.
  Names ids = {hl::find_parser_row(".vb")->parse_function->id, hr::complexity_parser_for(".vb")->id,
               hc::nested_complexity_parser_for(".vb")->id, coh::find_cohesion_row(".vb")->parser->id,
               fa::find_argument_parser(".vb")->id};
  // adjacent_find compares neighbours only, so equal ids must first be brought together: b, a, b
  // would pass unsorted, but sorted to a, b, b the pair is found. Reaching the end means no id
  // occurs twice.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
