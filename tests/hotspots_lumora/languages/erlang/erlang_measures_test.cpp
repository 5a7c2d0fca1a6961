// The Erlang measures: complexity decisions, nesting blocks and conditionals, argument
// patterns and the cohesion functions, all over the one Erlang grammar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/languages/erlang/erlang_measure_counters.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".erl");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.erl", text);
}

TEST(ErlangComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"f(X) -> X.", 0},
      // Each case clause counts; its own guard does not.
      {"f(X) -> case X of a -> 1; B when B > 0 -> 2 end.", 2},
      {"f(X) when X > 0 -> X.", 1},
      // Ifs directly in a body count one per clause ...
      {"f(X) -> if X > 0 -> a; true -> b end.", 2},
      // ... and nothing inside a case clause, which counts once itself.
      {"f(X) -> case X of a -> if X > 0 -> a; true -> b end end.", 1},
      // Nor inside a receive or a try-of clause, however deep.
      {"f() -> receive M -> [fun(Y) when Y > 0 -> Y end || _ <- M] end.", 1},
      {"f() -> try g() of V -> V catch error:E -> E; throw:T -> T end.", 3},
      {"f() -> maybe {ok, A} ?= g(), A else error -> 0 end.", 1},
      // An 'else' atom is no clause.
      {"f(L) -> case lists:keyfind(else, 1, L) of {else, E} -> E; false -> else end.", 2},
      // After a case clause the function's next guard counts again.
      {"f(X) -> case X of a -> 1 end, if X -> 2 end.", 2},
      {"f(A, B) -> A or B.", 1},
      {"f(A, B) -> A orelse B.", 0},
      {"f(A, B) -> A and B.", 1},
      {"f(A, B) -> A band B, A xor B, A andalso B.", 0},
      // Operators of types count as well.
      {"f(A) -> A.\n-type t() :: 1 or 2.", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

TEST(ErlangComplexity, ASubtractionWithoutSpacesKeepsTheDecisionsAfterIt) {
  const std::string cases = "    case X of\n        1 -> a; 2 -> b; 3 -> c; 4 -> d;\n"
                            "        5 -> e; 6 -> f; 7 -> g; 8 -> h;\n        _ -> M\n    end.\n";
  EXPECT_EQ(decisions("f(N, X) ->\n    M = N-1,\n" + cases), decisions("f(N, X) ->\n    M = N - 1,\n" + cases));
  EXPECT_EQ(decisions("f(N, X) ->\n    M = N-1,\n" + cases), 9);
}

TEST(ErlangComplexity, AMacroAmongStringsKeepsTheDecisionsAfterIt) {
  const std::string cases = "    case X of\n        1 -> a; 2 -> b; 3 -> c; 4 -> d;\n"
                            "        5 -> e; 6 -> f; 7 -> g; 8 -> h;\n        _ -> M\n    end.\n";
  EXPECT_EQ(decisions("f(X) ->\n    M = \"by \" ?MODULE_STRING \"!\",\n" + cases), 9);
  EXPECT_EQ(decisions("f(X) ->\n    M = ?PREFIX \"ready\",\n" + cases), 9);
}

TEST(ErlangComplexity, EachClauseOfAFunctionIsMeasuredAlone) {
  // The text of a clause ends in ';' instead of '.': the repaired tree still counts.
  const std::string text = "-module(m).\nf(X) when X > 0 ->\n  a;\nf(_) ->\n  case x of a -> 1; b -> 2 end.\n";
  const auto fns = hl::parse_function_statistics("m.erl", text);
  ASSERT_EQ(fns.size(), 2u);
  const auto lines = hr::split_lines(text);
  const auto measured = hr::by_functions_in_file("m.erl", lines, fns);
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].cc, "2");
  EXPECT_EQ(measured[1].cc, "3");
}

TEST(ErlangComplexity, ClausesSharingALineAreEachMeasuredInTheFastPass) {
  // Each clause is cut at its own columns, without the ';' or '.' after it, and none takes
  // a neighbour's decisions.
  const std::string text =
      "-module(m).\n"
      "hex(0) -> $0; hex(1) -> case x of a -> 1; b -> 2 end; hex(X) when X > 3 -> $x;\n"
      "hex(_) -> if true -> a end. dm(1) -> 0;    dm(2) ->  31.\n";
  const auto fns = hl::parse_function_statistics("m.erl", text);
  ASSERT_EQ(fns.size(), 6u);
  const auto lines = hr::split_lines(text);
  const auto before = hl::full_context_pass_count().load();
  const auto measured = hr::by_functions_in_file("m.erl", lines, fns);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  std::vector<std::string> cc;
  for (const auto& m : measured) cc.push_back(m.cc);
  EXPECT_EQ(cc, (std::vector<std::string>{"1", "3", "2", "2", "1", "1"}));
  // The measures' own reading of one such cut text.
  EXPECT_EQ(decisions("hex(X) when X > 3 -> $x"), 1);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".erl", text); }

TEST(ErlangMeasures, AClauseEndingInItsSemicolonParsesInTheFastPass) {
  // The text of a clause that another clause follows ends in ';': it is read as a whole form,
  // with the decisions of the same clause ending in '.'.
  const std::string clause = "area({square, S}) when S > 0 ->\n    case S of 1 -> one; _ -> many end;";
  const auto before = hl::full_context_pass_count().load();
  EXPECT_EQ(decisions(clause), 3);
  EXPECT_EQ(hc::as_int(nesting(clause).nested_complexity), 1);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  EXPECT_EQ(decisions("area({square, S}) when S > 0 ->\n    case S of 1 -> one; _ -> many end."), 3);
}

// Clauses as they stand while being typed: the '.' the lexer adds at their end is where error
// recovery stands, and the token it reports missing is built from that '.'s source.
TEST(ErlangMeasures, AClauseBeingTypedEndsInAResult) {
  const std::vector<std::string> texts = {
      "f() -> (",
      "v(X) -> case X of _ ->",
      "-module(g).\nv(X) when X > 0 andalso X < 9 -> case X of 1 -> a; _ ->%% note",
  };
  for (const auto& text : texts) {
    try {
      EXPECT_GE(decisions(text), 0) << text;
      (void)nesting(text);
      (void)hr::function_arguments::find_argument_parser(".erl")->parse("a.erl", text);
    } catch (const hl::ParseException&) {
    }
  }
}

TEST(ErlangMeasures, FormsOfValidCodeParseInTheFastPass) {
  const std::vector<std::string> texts = {
      "f(S) -> S#?MODULE.?FUNCTION_NAME.\n",
      "-type q() :: ?QUEUE:?QUEUE() | queue:?T(integer()).\nq() -> ok.\n",
      "-callback g(rabbit_types:maybe(pid())) -> ok.\ng(P) -> P.\n",
      "h() -> #{a => {1, 2}, b => [x, y], c := f(1, 2)}.\n",
      "i() -> io:format(\"~p\" ?NL \"!\", []).\n",
  };
  for (const auto& text : texts) {
    const auto before = hl::full_context_pass_count().load();
    EXPECT_FALSE(hl::parse_function_statistics("src/fast.erl", text).empty()) << text;
    EXPECT_EQ(decisions(text), 0) << text;
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << text;
  }
}

TEST(ErlangNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    std::vector<hc::ConditionalEntry> conditionals;
    int depth;
  };
  const std::vector<Case> cases = {
      {"f(X) ->\n    X + 1.\n", {}, {}, 0},
      // A function-head guard: a conditional of its own, no block.
      {"\n\nf(X) when X > 0 andalso X < 9 -> X.\n", {}, {{3, 3, 1}}, 0},
      // The guards of one case whose clause bodies hold no nested construct add up to one
      // conditional from the line of the case to the last guard.
      {"f(X) ->\n\n\n\n    case X of\n        A when A > 1 orelse A < -1 ->\n            big;\n"
       "        B when B == 0 orelse B == 1 -> small\n    end.\n",
       {{5, 1}},
       {{5, 8, 2}},
       1},
      // A called name holding "orelse" counts as one.
      {"f(X) when is_orelse(X) -> X.\n", {}, {{1, 1, 1}}, 0},
      // Separators and the operators and, or are no branches.
      {"f(X) when X > 0, X < 9; X == 20 -> X;\nf(X) when X and true or false -> X.\n", {}, {}, 0},
      {"f(X) ->\n    if X > 0 andalso X < 9 -> a;\n       true -> b\n    end.\n", {{3, 1}}, {{2, 2, 1}}, 1},
      // A case inside a receive: two levels; a later head guard again stands alone.
      {"f() ->\n    receive\n        M ->\n            case M of\n                a -> 1;\n                _ -> 2\n"
       "            end\n    end.\ng(X) when X orelse true -> X.\n",
       {{7, 1}, {4, 2}},
       {{9, 9, 1}},
       2},
      // fun, begin, maybe and comprehensions are no levels.
      {"f(L) ->\n    begin\n        [fun() -> maybe ok end end || _ <- L]\n    end.\n", {}, {}, 0},
      {"f() ->\n    try\n        g()\n    catch\n        _:_ -> ok\n    end.\n", {{5, 1}}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
    EXPECT_EQ(hc::as_int(r.nested_complexity), c.depth);
  }
}

TEST(ErlangNesting, OperatorWordsAreCountedWithoutOverlap) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"", 0}, {"a", 0}, {"andalso", 1}, {"XorelseYandalsoZ", 2}, {"andalsorelse", 1}, {"orelseorelse", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(hl::logical_operator_count(text), expected) << text;
}

Names arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ErlangLexer, gen::ErlangParser, hl::arguments::ErlangMethodArgumentsExtractor>(
      [](gen::ErlangParser& p) { return p.forms(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) {
          EXPECT_EQ(d.getArgumentName(), "");
          out.push_back(d.typeName());
        }
        return out;
      },
      "a.erl", text);
}

TEST(ErlangArguments, PatternsOfTheFirstClause) {
  const std::vector<std::pair<std::string, Names>> cases = {
      // Only the first clause is read.
      {"g(0, Y) -> Y; g(X, Y) -> X + Y.", {"0", "Y"}},
      {"f() -> ok.", {}},
      {"area({square, Side}, Scale) when Side > 0 -> Side * Scale; area(_, _) -> 0.", {"{square,Side}", "Scale"}},
      {"h([H | T], #{k := V} = M, <<B:8>>) -> ok.", {"[H|T]", "#{k:=V}=M", "<<B:8>>"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(ErlangArguments, MeasuredThroughTheTable) {
  const auto stats =
      hr::function_arguments::function_level_parsing_using("a.erl", "f(Name, N, \"text\", 1) -> ok.\n");
  EXPECT_EQ(stats.n_args, 4);
  EXPECT_EQ(stats.n_primitives, 0);
  EXPECT_EQ(stats.n_string_args, 0);
}

TEST(ErlangCohesion, EveryClauseIsAFunctionAndThereAreNoFields) {
  const auto props = coh::extract_cohesion_properties(
      "a.erl", "-module(a).\n-record(state, {n}).\nf(1) -> a;\nf(2) -> b;\nf(_) -> c.\ng() -> f(1).\n");
  ASSERT_EQ(props.functions.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(props.functions[i].name, "f");
  EXPECT_EQ(props.functions[3].name, "g");
  EXPECT_EQ(props.functions[3].start_line, 6);
  EXPECT_TRUE(props.fields.empty());
}

TEST(ErlangMeasures, OneParseServesTheMeasuresOfAClauseInAnyOrder) {
  // Each measure of a text gives what it gives alone, whichever measure parsed the text and
  // whatever other texts were measured in between.
  const std::string a = "f(X, Y) when X > 0 ->\n    case Y of 1 -> a; _ -> b end.\n";
  const std::string b = "g(L) ->\n    if L == [] -> none; true -> some end.\n";
  const auto& nesting = *hc::nested_complexity_parser_for(".erl");
  const auto args = [](const std::string& text) {
    return hr::function_arguments::function_level_parsing_using("a.erl", text).n_args;
  };
  const auto nesting_a = nesting("a.erl", a);
  const auto nesting_b = nesting("a.erl", b);
  const int args_b = args(b);
  const int cc_a = decisions(a);
  EXPECT_EQ(args(a), 2);
  EXPECT_EQ(cc_a, 3);
  EXPECT_EQ(decisions(b), 2);
  EXPECT_EQ(args_b, 1);
  EXPECT_EQ(nesting("a.erl", a), nesting_a);
  EXPECT_EQ(nesting("a.erl", b), nesting_b);
  EXPECT_EQ(decisions(a), cc_a);
  EXPECT_EQ(hc::as_int(nesting_a.nested_complexity), 1);
}

// The scan's own readings of each clause, taken from what it kept for each clause's text as a
// measure is given it; `kept` says for which clauses the scan kept them.
void expect_scan_readings_equal_clause_parses(const std::string& text, const std::vector<bool>& kept) {
  SCOPED_TRACE(text.substr(0, 60));
  const auto fns = hl::find_parser_row(".erl")->parse_function->parse("a.erl", text, nullptr);
  const auto cut = hr::parsed_fn_to_newline_preserving(text, fns);
  ASSERT_EQ(cut.size(), kept.size());
  for (std::size_t i = 0; i < cut.size(); ++i) {
    SCOPED_TRACE(cut[i].body);
    const auto reading = hl::take_kept_clause_readings(cut[i].body);
    ASSERT_EQ(reading.has_value(), kept[i]);
    if (!reading) continue;
    const auto parsed = hl::parse_erlang_clause("a.erl", cut[i].body);
    EXPECT_EQ(reading->decisions, parsed.decisions);
    EXPECT_EQ(reading->nesting, parsed.nesting);
    const auto patterns = [](const auto& arguments) {
      std::vector<std::string> out;
      for (const auto& a : arguments) out.push_back(a.typeName() + " " + a.getArgumentName());
      return out;
    };
    EXPECT_EQ(patterns(reading->arguments), patterns(parsed.arguments));
  }
}

TEST(ErlangMeasures, TheScanReadsEachClauseOnItsOwnLinesAsItsLinesParseAlone) {
  // Guards over several lines with `andalso` on later lines of the file, nested blocks, a
  // comment after the separator, a ';' on a line of its own, CRLF line ends.
  const std::vector<std::pair<std::string, std::vector<bool>>> cases = {
      {"-module(a).\n\n%% head\nf(X, Y)\n  when X > 0 andalso\n       Y < 2 ->\n    case Y of\n"
       "        1 when X > 1 orelse X < -1 -> if X > 3 -> a; true -> b end;\n        _ -> c\n    end; % one\n"
       "f(_, _) ->\n    receive {m, Z} when Z andalso Z -> Z after 10 -> ok end\n;\ng() -> try x() of 1 -> a catch _:_ -> b end.\n",
       {true, true, true}},
      {"-module(a).\r\nf(A) when A andalso A ->\r\n    case A of 1 -> a; _ -> b end;\r\nf(_) -> c.\r\n", {true, true}},
      // Clauses without a branch word, whose readings the scan gives without a walk: words
      // that only look like one (a quoted 'case', 'orelse' and 'andalso' outside any guard, names
      // that start with one), a fun, a block and a comprehension without a guard.
      {"-module(a).\nf(X) ->\n    X andalso 'case' orelse cases(iffy),\n    F = fun(Y) -> Y + 1 end,\n"
       "    begin [F(E) || E <- [tryout, receiver]] end;\nf(_) -> whenever.\n",
       {true, true}},
      // Clauses sharing a line are cut at their columns: the scan keeps nothing for them.
      {"-module(a).\nf(1) -> a; f(2) -> b.\ng(X) ->\n    X. h() -> ok.\n", {false, false, false, false}},
  };
  for (const auto& [text, kept] : cases) expect_scan_readings_equal_clause_parses(text, kept);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/erlang")) {
    const std::string text = vx_test::read_file(entry.path());
    const auto count = hl::find_parser_row(".erl")->parse_function->parse("a.erl", text, nullptr).size();
    expect_scan_readings_equal_clause_parses(text, std::vector<bool>(count, true));
  }
}

TEST(ErlangMeasures, AScanThatRecoveredFromErrorsKeepsNoReadings) {
  const std::string text = "-module(a).\nf(X) ->\n    X.\ng(Y) ->\n    Y +.\nh() ->\n    ok.\n";
  const auto fns = hl::find_parser_row(".erl")->parse_function->parse("a.erl", text, nullptr);
  for (const auto& fn : hr::parsed_fn_to_newline_preserving(text, fns)) {
    EXPECT_FALSE(hl::take_kept_clause_readings(fn.body).has_value()) << fn.body;
  }
}

TEST(ErlangCohesion, TheScanOfOneFileGivesNoOtherFileItsFunctions) {
  const std::string one = "-module(a).\nf() -> ok.\n";
  const std::string two = "-module(b).\ng() -> ok.\nh() -> ok.\n";
  ASSERT_EQ(hl::parse_function_statistics("a.erl", one).size(), 1u);
  const auto props = coh::extract_cohesion_properties("b.erl", two);
  ASSERT_EQ(props.functions.size(), 2u);
  EXPECT_EQ(props.functions[0].name, "g");
  ASSERT_EQ(hl::parse_function_statistics("b.erl", two).size(), 2u);
  EXPECT_EQ(coh::extract_cohesion_properties("b.erl", two).functions.size(), 2u);
}

TEST(ErlangMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".erl")->parse_function->id,
                                  hr::complexity_parser_for(".erl")->id,
                                  hc::nested_complexity_parser_for(".erl")->id,
                                  hr::function_arguments::find_argument_parser(".erl")->id,
                                  coh::find_cohesion_row(".erl")->parser->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(ErlangMeasures, DeepNestingIsTooDeepNotAStackOverflow) {
  const std::string parens = "f() -> " + std::string(3000, '(') + "1" + std::string(3000, ')') + ".\n";
  std::string cases = "f() -> ";
  for (int i = 0; i < 400; ++i) cases += "case x of _ -> ";
  cases += "1";
  for (int i = 0; i < 400; ++i) cases += " end";
  cases += ".\n";
  for (const auto& deep : {parens, cases}) {
    EXPECT_THROW((*hr::complexity_parser_for(".erl"))("deep.erl", deep), hl::NestingTooDeep);
    EXPECT_THROW((*hc::nested_complexity_parser_for(".erl"))("deep.erl", deep), hl::NestingTooDeep);
    EXPECT_THROW(coh::extract_cohesion_properties("deep.erl", deep), hl::ParseException);
  }
}

}  // namespace
