// The Clojure function scan through the parse entry: which top-level forms are functions,
// their names (record methods within their record), lines and bodies, and the files the
// grammar must repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body;
};

template <class Functions>
void expect_same_functions(const Functions& fns, const std::vector<Expected>& expected) {
  ASSERT_EQ(fns.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fns[i].name, expected[i].name);
    EXPECT_EQ(fns[i].start_line, expected[i].start);
    EXPECT_EQ(fns[i].end_line, expected[i].end);
    EXPECT_EQ(fns[i].body, expected[i].body);
    EXPECT_FALSE(fns[i].function_type.has_value());
  }
}

void expect_functions(const std::string& text, const std::vector<Expected>& expected,
                      const std::string& path = "src/app/core.clj") {
  SCOPED_TRACE(text);
  expect_same_functions(hl::parse_function_statistics(path, text), expected);
}

TEST(ClojureFunctionScan, DefinitionsWithABody) {
  // The doc string and the argument vector are no part of the body; the namespace is no prefix.
  expect_functions("(ns my.app\n  (:require [clojure.string :refer [split]]))\n\n"
                   "(defn parse-line\n  \"Splits one line.\"\n  [s]\n  (split s \",\"))\n",
                   {{"parse-line", 4, 7, "(splits\",\")"}});
  // Two methods of one multimethod are two functions of one name; the dispatch value and
  // the vector are the head.
  expect_functions("(defmethod area :circle [c] (* (:r c) (:r c)))\n"
                   "(defmethod area :square [s] (* (:a s) (:a s)))\n",
                   {{"area", 1, 1, "(*(:rc)(:rc))"}, {"area", 2, 2, "(*(:as)(:as))"}});
  // A def of one simple value is no function; a def of a computed one is.
  expect_functions("(def x 1)\n(def cache (atom {}))\n", {{"cache", 2, 2, "(atom{})"}});
  // Tests are recorded like any definition.
  expect_functions("(deftest parses-lines (is (= 1 1)))\n", {{"parses-lines", 1, 1, "(is(=11))"}});
  // Metadata before the name, a metadata map in the head, several arities (no head).
  expect_functions("(defn- ^:private f [x] x)\n(defn g \"doc\" {:added \"1.0\"} [x] (inc x))\n"
                   "(defn h\n  ([x] x)\n  ([x y] y))\n",
                   {{"f", 1, 1, "x"}, {"g", 2, 2, "(incx)"}, {"h", 3, 5, "([x]x)([xy]y)"}});
  // A line feed inside a string literal stays in the body.
  expect_functions("(defn usage []\n  (println \"a\nb\"))\n", {{"usage", 1, 3, "(println\"a\nb\")"}});
}

TEST(ClojureFunctionScan, MetadataAndNames) {
  // Whatever metadata stands before the name, the definition is recorded under its name.
  const std::vector<std::string> heads = {
      "defn ^:private", "defn ^String", "defn ^java.net.URI", "defn ^{:private true}", "defn #^String",
      "defn #^{:private true :tag \"[B\"}", "defn #^\"[B\"", "defn- ^:private ^String", "def ^Class",
  };
  for (const auto& head : heads) {
    expect_functions("(" + head + " f\n  [x]\n  (g x))\n", {{"f", 1, 3, "(gx)"}});
  }
  // Metadata before the argument vector is part of the head, not of the body.
  expect_functions("(defn f \"doc\" ^String [x] (g x))\n(defn h ^{:tag long} [x] (g x))\n",
                   {{"f", 1, 1, "(gx)"}, {"h", 2, 2, "(gx)"}});
  // Names that the lexer reads as def words or special words.
  expect_functions("(defn default-handler [x] (g x))\n(defmacro when-let [b & body] (g b))\n(defmacro if [a] (g a))\n",
                   {{"default-handler", 1, 1, "(gx)"}, {"when-let", 2, 2, "(gb)"}, {"if", 3, 3, "(ga)"}});
  // A name may begin with '<'.
  expect_functions("(defmethod <bytes :default [x] (g x))\n(defn <! [c] (g c))\n",
                   {{"<bytes", 1, 1, "(gx)"}, {"<!", 2, 2, "(gc)"}});
  // Every character of a name is kept, whatever characters it holds or is made of.
  for (const std::string name : {"const-str=", "approx==", "not=", "f'", "f''", "<=", "=", "==", ">=", "<", "->",
                                 "->>", "swap!", "nil?", "*out*", "+", "-", "a->b"}) {
    expect_functions("(defn " + name + " [x] (g x))\n(defn h [] (k))\n", {{name, 1, 1, "(gx)"}, {"h", 2, 2, "(k)"}});
  }
  // A name chosen by a reader conditional: the first branch's.
  expect_functions("(defn #?(:clj when? :cljs ^boolean when?) [p x] (when (p x) x))\n"
                   "(defn #?(:clj some= :cljs ^boolean some=)\n  ([x y] (= x y)))\n"
                   "(defn- #?(:cljs ^:private a :clj b) [x] (g x))\n",
                   {{"when?", 1, 1, "(when(px)x)"}, {"some=", 2, 3, "([xy](=xy))"}, {"a", 4, 4, "(gx)"}});
  // A record method may be named by a def word too.
  expect_functions("(defrecord R [a] P (default-value [this] (g a)))\n", {{"R.default-value", 1, 1, "(ga)"}});
}

// Symbols hold letters beyond ASCII (Latin-1, Greek, Cyrillic, CJK) wherever ASCII letters
// stand; a special word's letters inside such a symbol are no special word.
TEST(ClojureFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/clojure/wide_names.clj");
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"berechne-größe", 3, 4, "2"}, {"λ-summe", 6, 10, "2"}, {"сумма", 12, 14, "3"},
      {"計算", 16, 19, "2"},          {"çif", 21, 21, "1"},
  };
  EXPECT_EQ(vx_test::function_complexities("src/größe.clj", text), expected);
}

TEST(ClojureFunctionScan, DefinitionsNamedByWordsOfTheirOwnAreFunctions) {
  // Each was no function, so nothing it holds was measured: its lines, its branches, its findings.
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/clojure/core_words.clj");
  const auto fns = hl::parse_function_statistics("src/app/words.clj", text);
  std::vector<std::tuple<std::string, int, int>> found;
  for (const auto& fn : fns) found.emplace_back(fn.name, fn.start_line, fn.end_line);
  EXPECT_EQ(found, (std::vector<std::tuple<std::string, int, int>>{
                       {"/", 5, 11}, {"..", 13, 16}, {"ns", 18, 22}, {"defrecord", 24, 29}, {"defproject", 31, 37}}));
}

TEST(ClojureFunctionScan, MethodsDispatchedOnAClassNamedWithItsPackage) {
  // The class is the dispatch value, so the body starts after the vector: before, it held the
  // class's words and the vector.
  expect_functions("(defmethod p clojure.lang.PersistentVector [v w]\n  (.write w \"[\"))\n"
                   "(defmethod p java.util.Map$Entry named [e w] (f e))\n",
                   {{"p", 1, 2, "(.writew\"[\")"}, {"p", 3, 3, "(fe)"}});
}

TEST(ClojureFunctionScan, CharacterLiterals) {
  // A character literal opens, closes or comments out nothing.
  for (const std::string c : {"\\\"", "\\(", "\\)", "\\[", "\\]", "\\{", "\\}", "\\;", "\\\\", "\\space",
                              "\\newline", "\\u0041"}) {
    expect_functions("(defn f [x] (= x " + c + "))\n(defn g [] (h 1))\n",
                     {{"f", 1, 1, "(=x" + c + ")"}, {"g", 2, 2, "(h1)"}});
  }
  // A backslash escaped by a backslash ends the literal: the quote after it opens a string.
  expect_functions("(defn f [] (str \\\\ \")\"))\n(defn g [] (h 1))\n",
                   {{"f", 1, 1, "(str\\\\\")\")"}, {"g", 2, 2, "(h1)"}});
}

TEST(ClojureFunctionScan, RecordsTypesAndProtocols) {
  // A record's methods are named within it; the next definition is named without prefix.
  expect_functions("(defrecord Circle [r]\n  Shape\n  (area [this] (* r r))\n  (perimeter [this] (* 2 r)))\n"
                   "(defn unit [] (->Circle 1))\n",
                   {{"Circle.area", 3, 3, "(*rr)"}, {"Circle.perimeter", 4, 4, "(*2r)"}, {"unit", 5, 5, "(->Circle1)"}});
  // The protocol or interface may be named with its namespace or its package.
  expect_functions("(defrecord R [a] bidi/Matched (m [this] (g a)))\n(defrecord S [a]\n  java.io.Closeable\n  (close [this] (g a)))\n",
                   {{"R.m", 1, 1, "(ga)"}, {"S.close", 4, 4, "(ga)"}});
  // A record implementing two protocols keeps the methods of both.
  expect_functions("(defrecord Item [n p]\n  Priced\n  (price [x] (if (pos? p) p 0))\n  Named\n  (label [x] (if n n \"none\")))\n",
                   {{"Item.price", 3, 3, "(if(pos?p)p0)"}, {"Item.label", 5, 5, "(ifnn\"none\")"}});
  // A marker protocol, one without methods, before another protocol or last, leaves the
  // methods of the others in the record; a record of markers only has no method.
  expect_functions("(defrecord Key [p]\n  Existential\n  Compiled\n  (to-source [t o] (if o p 0)))\n"
                   "(defrecord Tail [n]\n  Priced\n  (price [x] (when n 1))\n  Marker)\n(defrecord Bare [n] Marker)\n",
                   {{"Key.to-source", 4, 4, "(ifop0)"}, {"Tail.price", 7, 7, "(whenn1)"}});
  // A method with nothing after its vector is recorded with the empty body.
  expect_functions("(defrecord R [a] P (m [this]))\n", {{"R.m", 1, 1, ""}});
  // deftype and defprotocol are definitions of one function each.
  expect_functions("(deftype Point [x y] Shape (area [this] (* x y)))\n(defprotocol Shape (area [this]))\n",
                   {{"Point", 1, 1, "Shape(area[this](*xy))"}, {"Shape", 2, 2, "(area[this])"}});
}

TEST(ClojureFunctionScan, WhatIsNoFunction) {
  const std::vector<std::string> texts = {
      "(defn f [x])\n",                                  // nothing after the vector
      "(def x)\n",                                       // no value
      "(comment (defn f [x] x))\n#_(defn g [x] x)\n",    // commented out
      "(let [a 1] (defn f [x] x))\n",                    // not at the top level
      "(extend-type String Shape (area [s] 0))\n",       // no def word
      "(defproject app \"1.0.0\" :dependencies [])\n",   // defproject is no def word
      "(defrecord R [a b])\n",                           // a record without methods
      "(defn #?(:clj (f) :cljs g) [x] (h x))\n",        // a reader conditional of no names
      "(def #?(:clj a :cljs b) 1)\n",                    // a simple value, whatever its name
      "",
      ";; only a comment\n",
  };
  for (const auto& text : texts) expect_functions(text, {});
}

TEST(ClojureFunctionScan, RepairedFiles) {
  struct Case {
    std::string text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases = {
      // A stray closing parenthesis is skipped; the definitions around it stay.
      {"(defn a [] (f))) (defn b [] (g))\n", {{"a", 1, 1, "(f)"}, {"b", 1, 1, "(g)"}}},
      {")\n(defn a [] (f))\n", {{"a", 2, 2, "(f)"}}},
      // A form left open at the end is no definition; the ones before it stay.
      {"(defn a [] (f))\n(defn b [x] (g x)\n", {{"a", 1, 1, "(f)"}}},
      {"(defn a [] (f))\n(defn b [x]\n  (let [y (g x)]\n", {{"a", 1, 1, "(f)"}}},
      // A form left open before the first definition: the definitions after it are found.
      {"(let [a 1]\n(defn f [x] (inc x))\n(defn g [x] (when x (h x)))\n",
       {{"f", 2, 2, "(incx)"}, {"g", 3, 3, "(whenx(hx))"}}},
      {"(ns a\n  (:require [b :as c])\n\n(defn f [x] (inc x))\n", {{"f", 4, 4, "(incx)"}}},
      // A definition left open in the middle, inner forms open too: the ones before and
      // after it stay.
      {"(defn a [] (f))\n(defn b [x]\n  (let [y (g x)\n    (h y\n(defn c [] (k))\n",
       {{"a", 1, 1, "(f)"}, {"c", 5, 5, "(k)"}}},
      // Balanced text keeps a nested form that starts a line inside its definition.
      {"(defn a [x]\n(g x))\n(defn b [] (k))\n", {{"a", 1, 2, "(gx)"}, {"b", 3, 3, "(k)"}}},
  };
  for (const auto& c : cases) expect_functions(c.text, c.functions);
}

// Text being typed: an empty list at the top level and lines of openers that nothing closes
// are read by the fast pass (a syntax error would send the whole text to the slow recovering
// pass), and the definitions after them keep their lines.
TEST(ClojureFunctionScan, OpenersBeingTypedStayInTheFastPass) {
  const std::string code = "(defn f [x]\n  (if x 1 2))\n(defn g [m] {:a m})\n";
  const auto line_of = [](const std::string& opener, int n) {
    std::string line;
    for (int i = 0; i < n; ++i) line += opener;
    return line + "\n";
  };
  std::vector<std::string> prefixes = {"()\n", "() () (ns a.b)\n"};
  for (const char* opener : {"fn() { ", "if (x) { ", "f(", "[", "{"}) {
    for (const int n : {1, 10, 300}) prefixes.push_back(line_of(opener, n));
  }
  for (const auto& prefix : prefixes) {
    const std::string text = prefix + code;
    SCOPED_TRACE(text.substr(0, 60));
    hl::ParseTimings timings;
    const auto fns = hl::find_parser_row(".clj")->parse_function->parse("src/a.clj", text, &timings);
    EXPECT_FALSE(timings.full_pass);
    const int first = static_cast<int>(std::count(prefix.begin(), prefix.end(), '\n')) + 1;
    ASSERT_EQ(fns.size(), 2U);
    EXPECT_EQ(fns[0].name, "f");
    EXPECT_EQ(fns[0].start_line, first);
    EXPECT_EQ(fns[0].end_line, first + 1);
    EXPECT_EQ(fns[1].name, "g");
    EXPECT_EQ(fns[1].start_line, first + 2);
  }
}

// Definitions in the branches of a top-level reader conditional are top-level definitions:
// a plain one and a splicing one, a record's methods inside one, and a definition written for
// two platforms found once in each branch.
TEST(ClojureFunctionScan, ReaderConditionalsAtTheTopLevel) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/clojure/platforms.cljc");
  hl::ParseTimings timings;
  const auto fns = hl::find_parser_row(".cljc")->parse_function->parse("src/app/platforms.cljc", text, &timings);
  EXPECT_FALSE(timings.full_pass);
  const std::vector<Expected> expected = {
      {"redirect", 5, 6, "(if(string?target)(->Redirect302target)target)"},
      {"redirect", 7, 8, "(whentarget(js/redirecttarget))"},
      {"a", 10, 10, "(if(pos?1)10)"},
      {"b", 11, 11, "2"},
      {"Redirect.respond", 17, 17, "(when(pos?status)target)"},
      {"after", 19, 19, "(cond(nil?x)0:elsex)"},
  };
  expect_same_functions(fns, expected);
  struct Case {
    std::string text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases = {
      // Branches of values, keywords and requires hold no function; the definition after stays.
      {"#?(:clj 1 :cljs :a)\n#?@(:clj [a b] :cljs [])\n(defn f [] (g))\n", {{"f", 3, 3, "(g)"}}},
      // A splice whose brackets do not pair, a branch with no keyword, a reader conditional
      // left without its list: the text still reads and the definitions in lists are found.
      {"#?@(:clj [(defn f [] (g)) ] ])\n#?((defn h [] (k)))\n#?\n(defn m [] (n))\n",
       {{"f", 1, 1, "(g)"}, {"h", 2, 2, "(k)"}}},
      // A conditional nested in a splice, a comment form and a commented-out definition in a branch.
      {"#?@(:clj [#?(:clj (defn f [] (g))) (comment (defn x [] 1)) #_(defn y [] 2)])\n",
       {{"f", 1, 1, "(g)"}}},
      // A conditional inside a form is no top-level element: its definitions are not either.
      {"(let [a 1] #?(:clj (defn f [x] x)))\n", {}},
  };
  for (const auto& c : cases) expect_functions(c.text, c.functions, "src/app/core.cljc");
}

TEST(ClojureFunctionScan, EveryExtensionScansAlike) {
  const std::string text = "(defn f [x] (inc x))\n";
  for (const char* path : {"src/a.clj", "src/a.cljs", "src/a.cljc", "src/A.CLJ"}) {
    expect_functions(text, {{"f", 1, 1, "(incx)"}}, path);
  }
}

}  // namespace
