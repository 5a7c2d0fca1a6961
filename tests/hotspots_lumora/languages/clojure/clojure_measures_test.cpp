// The Clojure measures over the one Clojure grammar: complexity forms, nesting blocks and
// conditionals, argument texts and assertion groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "ClojureNamedElementsLexer.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_listeners.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/nesting_results.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".clj");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.clj", text);
}

TEST(ClojureComplexity, DecisionsOfEachForm) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"(defn f [x] (inc x))", 0},
      {"(defn f [x] (if x 1 2))", 1},
      // Inside a comment form nothing counts, however deep; after it, counting resumes.
      {"(defn f [x] (comment (if x 1 2)))", 0},
      {"(defn f [x] #_(when x (if x 1 2)) x)", 0},
      {"(defn f [] (comment (if a b)) (if c d))", 1},
      // A form at the top level of the text is no complexity form: only forms inside one are.
      {"(if c d) (when a b)", 0},
      {"(defn f [x] (if x (when x 1) 2))", 2},
      // A definition named by a reader conditional or by a word with '=' is counted as any.
      {"(defn #?(:clj f :cljs ^boolean f) [x] (if x (when x 1) 2))", 2},
      {"(defn f= [x] (if (= x 1) (not= x 2) 3))", 1},
      // Every one of the words counts, each alone in its form.
      {"(f (if-let [a b] a) (if-not a b) (when-let [a b] a) (when-not a b) (unless a b) (cond a b))", 6},
      {"(f (case a 1 2) (doseq [a b] a) (dotimes [a 3] a) (for [a b] a) (throw e) (and a b) (or a b))", 7},
      {"(defn f [] (loop [i 0] (recur (inc i))))", 2},
      {"(defn f [] (try (f) (catch Exception e (log e)) (finally (g))))", 2},
      // A word needs a form after it; do, cond-> and keywords are no words; case counts.
      {"(f (if) (and) (do a b) (cond-> x inc) (:if a b) (IF a b) (if-some [x y] x))", 0},
      // Forms inside vectors and maps are found as well.
      {"(defn f [{:keys [a] :or {a (if x 1 2)}}] [(when a b)])", 2},
      // Parentheses that close nothing are passed over; forms left open at the end are no
      // forms, and what they held is read as forms of the top level.
      {"(area [this]\n  (if a b c)))", 1},
      {"(defn f [x] (if x 1 2)))\n)", 1},
      {"(defn f [x]\n  (if x (when x 1)", 0},
      {"(defn f [x]\n  (if x (when x (g (when y 1))", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".clj", text); }

TEST(ClojureNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    std::vector<hc::ConditionalEntry> conditionals;
    int depth;
  };
  const std::vector<Case> cases = {
      {"(defn f [x]\n  (inc x))\n", {}, {}, 0},
      // An and in the condition of an if on one line.
      {"(defn f [a b]\n  (if (and a b) 1 2))\n", {{1, 1}}, {{2, 2, 1}}, 1},
      // An or holding an and: two branches of one conditional.
      {"(defn f [a b c]\n  (when (or a\n            (and b c))\n    (g)))\n", {{3, 1}}, {{2, 3, 2}}, 1},
      // Only the first argument is a condition: the third one of a cond is not.
      {"(defn f [] (cond (and a b) x\n      (or c d) y))\n", {{2, 1}}, {{1, 1, 1}}, 1},
      // An and in a body counts nothing; an and as the condition of that and does.
      {"(defn f [] (when x (and a b)))", {{1, 1}}, {}, 1},
      {"(defn f [] (when x (and (and a b) c)))", {{1, 1}}, {{1, 1, 1}}, 1},
      // An if in the body of an if; a loop ending in recur.
      {"(defn f [] (if a\n  (if b 1 2)\n  3))", {{3, 1}, {1, 2}}, {}, 2},
      {"(defn f [] (loop [i 0]\n  (when (< i 3)\n    (recur (inc i)))))", {{3, 1}, {2, 2}, {1, 3}}, {}, 3},
      {"(defn f [] (loop [i 0] (recur (inc i))))", {{1, 1}, {1, 2}}, {}, 2},
      // The top-level form of a text is no block.
      {"(if a\n  (if b 1 2)\n  3)", {{1, 1}}, {}, 1},
      // Comment forms, capitals and an and outside every block count nothing.
      {"(defn f []\n  (comment (if (and a b) 1 2))\n  #_(when x y)\n  (IF a b)\n  (and a b))", {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
    EXPECT_EQ(hc::as_int(r.nested_complexity), c.depth);
  }
}

Names arguments_of(const std::string& text) {
  const auto grammar =
      hl::parser_spec<hl::ClojureBalancedLexer, gen::ClojureNamedElementsParser,
                      hl::arguments::ClojureMethodArgumentsExtractor>(
          [](gen::ClojureNamedElementsParser& p) { return p.fn_arg_scope(); });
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
      "a.clj", text);
}

TEST(ClojureArguments, TextsOfTheFirstVector) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"(defn f [a b] (+ a b))", {"a", "b"}},
      {"(defn f [^String s & more] s)", {"^Strings", "&more"}},
      {"(defn f [{:keys [a b]} [c d]] a)", {"{:keys[ab]}", "[cd]"}},
      {"(defn f [] 1)", {}},
      // A comma separates; a second comma in a row is an argument of its own.
      {"(defn f [a, b] a)", {"a", "b"}},
      {"(defn f [a , , b] a)", {"a", ",", "b"}},
      // An fn in the body adds nothing.
      {"(defn f [x] (map (fn [y] (inc y)) x))", {"x"}},
      // A definition of a named lambda (markers and type hints around its name): its vector.
      {"(def ^{:doc \"d\"} first (fn ^:static first [coll] (. RT (first coll))))", {"coll"}},
      {"(def seq\n  (fn ^:static seq ^clojure.lang.ISeq [coll & more] (f coll)))", {"coll", "&more"}},
      {"(def defn (fn defn [&form &env name & fdecl] (f name)))", {"&form", "&env", "name", "&fdecl"}},
      // Several arities: the first vector the walk meets is that of the fn form.
      {"(defn f\n  ([x] (map (fn [y] y) x))\n  ([x z] z))", {"y"}},
      // A quote or '=' in a word is part of it; a name chosen by a reader conditional leaves
      // the vector the function's.
      {"(defn f' [g' x=] (g' x=))", {"g'", "x="}},
      {"(defn #?(:clj f :cljs ^boolean f) [a b] (g a b))", {"a", "b"}},
      // A record method's text, and a multimethod's.
      {"(area [this] (* r r))", {"this"}},
      {"(defmethod area :circle [c] (:r c))", {"c"}},
      // A dispatch value that names a class with its package, a nested class or a method name
      // after it leaves the vector the method's.
      {"(defmethod print-method clojure.lang.PersistentVector [v w] (.write w \"[\"))", {"v", "w"}},
      {"(defmethod print-method java.util.Map$Entry [e ^java.io.Writer w]\n  (f e w))", {"e", "^java.io.Writerw"}},
      {"(defmethod m java.util.Date named \"doc\" [d] d)", {"d"}},
      // A nested class's hint is one token: the parameter is one argument, not three.
      {"(defn key [^java.util.Map$Entry e] (. e (getKey)))", {"^java.util.Map$Entrye"}},
      // The last method of a record ends in the record's closing parenthesis, which closes
      // nothing in the method's text.
      {"(area [this]\n    (* r r)))", {"this"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(ClojureArguments, MetadataBeforeTheNameOrTheVector) {
  // Metadata before the name or before the vector leaves the vector the function's arguments.
  for (const char* text : {"(defn ^String f [a b]\n  (str a b))\n", "(defn #^{:private true} f [a b]\n  (str a b))\n",
                           "(defn f ^String [a b]\n  (str a b))\n", "(defn f \"doc\" #^\"[B\" [a b]\n  (str a b))\n",
                           "(defn default-f [a b]\n  (str a b))\n"}) {
    EXPECT_EQ(hr::function_arguments::function_level_parsing_using("a.clj", text).n_args, 2) << text;
  }
}

TEST(ClojureArguments, MeasuredThroughTheTable) {
  // Clojure arguments are never primitive, whatever their hints.
  const auto stats = hr::function_arguments::function_level_parsing_using(
      "a.clj", "(defn f [^String s ^long n & more]\n  (str s n more))\n");
  EXPECT_EQ(stats.n_args, 3);
  EXPECT_EQ(stats.n_primitives, 0);
  EXPECT_EQ(stats.n_string_args, 0);
}

TEST(ClojureArguments, MethodsDispatchedOnAClassNamedWithItsPackage) {
  // Each such method counted no argument: its dispatch value was read as the start of its body.
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/clojure/printers.clj");
  std::vector<std::string> lines;
  for (std::size_t at = 0, next = 0; at < text.size(); at = next + 1) {
    next = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, next - at));
  }
  std::vector<std::tuple<int, int, int>> found;  // start, end, arguments
  for (const auto& fn : hl::parse_function_statistics("src/app/printers.clj", text)) {
    std::string own;
    for (int l = fn.start_line; l <= fn.end_line; ++l) own += lines[l - 1] + "\n";
    found.emplace_back(fn.start_line, fn.end_line,
                       hr::function_arguments::function_level_parsing_using("src/app/printers.clj", own).n_args);
  }
  EXPECT_EQ(found, (std::vector<std::tuple<int, int, int>>{{4, 4, 2}, {6, 9, 2}, {11, 14, 2}, {16, 19, 3}, {21, 22, 2}}));
}

hl::AssertionGroups groups_of(const std::string& text, const char* path = "test/a_test.clj") {
  const auto* parser = hl::find_assertion_parser(hl::extension_of(path));
  EXPECT_NE(parser, nullptr);
  return parser->parse(path, text);
}

TEST(ClojureAssertions, RunsOfIsForms) {
  using G = hl::AssertionGroups;
  const std::vector<std::pair<std::string, G>> cases = {
      // Runs at any depth; any other form separates two runs; comments and blank lines do not.
      {"(deftest t (is a) (is b) (testing \"x\" (is c)))", {{"(isa)", "(isb)"}, {"(isc)"}}},
      {"(deftest t\n  (is (= 1 (f)))\n  ;; next\n\n  (is (nil? (g))))", {{"(is(=1(f)))", "(is(nil?(g)))"}}},
      // Spaces inside strings go too, so assertions that differ only there are equal.
      {"(deftest t (is (= \"a b\" x)) (f) (is (= \"ab\" x)))", {{"(is(=\"ab\"x))"}, {"(is(=\"ab\"x))"}}},
      // No assertion, an empty one, an unclosed one: no groups, no error.
      {"(deftest t (f))", {}},
      {"(deftest t (is))", {}},
      {"(deftest t (is a", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(groups_of(text), expected) << text;
  EXPECT_EQ(groups_of("(is a) (is b)", "test/a_test.cljs"), groups_of("(is a) (is b)"));
}

// The assertion runs counted in one pass over the tokens (held to the grammar's groups by the
// fast-path register) find runs in the fixtures' functions, and answer runaway nesting and
// interruption as the parse answers them.
TEST(ClojureAssertions, TheTokenPassAnswersAsTheParse) {
  const auto* registered = hl::find_assertion_parser(".clj");
  ASSERT_NE(registered, nullptr);
  const auto clojure = [](const std::filesystem::path& p) {
    return p.extension() == ".clj" || p.extension() == ".cljc" || p.extension() == ".cljs";
  };
  std::size_t with_groups = 0;
  for (const auto& path : vx_test::fixtures_and_corpus(clojure, "VX_CLOJURE_CORPUS")) {
    const std::string file = vx_test::read_file(path);
    for (const auto& f : hl::parse_function_statistics(path.string(), file))
      with_groups += registered->parse("a_test.clj", f.body).empty() ? 0 : 1;
  }
  EXPECT_GT(with_groups, 0u);
  for (const std::string& body : {std::string("(f x)"), std::string("(is a)")}) {
    const std::string deep = std::string(3000, '(') + body + std::string(3000, ')');
    EXPECT_THROW(registered->parse("a_test.clj", deep), hl::NestingTooDeep) << body;
    auto token = veltarion::util::CancellationToken::create();
    veltarion::util::CancellationScope scope(token);
    token->cancel();
    EXPECT_THROW(registered->parse("a_test.clj", body), veltarion::util::Interrupted) << body;
    EXPECT_FALSE(token->cancelled());
  }
}

TEST(ClojureMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".clj")->parse_function->id,
                                  hr::complexity_parser_for(".clj")->id,
                                  hc::nested_complexity_parser_for(".clj")->id,
                                  hr::function_arguments::find_argument_parser(".clj")->id,
                                  hl::find_assertion_parser(".clj")->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(ClojureMeasures, DeepNestingIsTooDeepNotAStackOverflow) {
  const std::string parens = "(defn f [] " + std::string(3000, '(') + "g" + std::string(3000, ')') + ")\n";
  std::string ifs = "(defn f [] ";
  for (int i = 0; i < 1500; ++i) ifs += "(if x ";
  ifs += "1" + std::string(1501, ')') + "\n";
  for (const auto& deep : {parens, ifs}) {
    EXPECT_THROW((*hr::complexity_parser_for(".clj"))("deep.clj", deep), hl::NestingTooDeep);
    EXPECT_THROW((*hc::nested_complexity_parser_for(".clj"))("deep.clj", deep), hl::NestingTooDeep);
    EXPECT_THROW(hl::parse_function_statistics("deep.clj", deep), hl::ParseException);
  }
}

}  // namespace
