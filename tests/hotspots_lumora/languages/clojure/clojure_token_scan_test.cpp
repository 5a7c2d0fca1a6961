// The Clojure function scan read off the tokens against the grammar's scan it stands for:
// wherever the token scan answers, the same functions (names, lines, columns, bodies) and
// the same word on whether the text balances, and no answer where the grammar has to recover.
// Checked on cases where the grammar's choices are subtle, on the fixtures (and every Clojure
// file below VX_CLOJURE_CORPUS when it names a folder of real code), and on generated texts
// that mix the forms those choices turn on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "clojure_test_files.hpp"
#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

std::string show(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) {
    out += f.name + " " + std::to_string(f.start_line) + ":" + std::to_string(f.start_column.value_or(-1)) + "-" +
           std::to_string(f.end_line) + ":" + std::to_string(f.end_column.value_or(-1)) + " [" + f.body + "]\n";
  }
  return out;
}

constexpr int kNoAnswer = -1;

// How many top-level forms the token scan had the grammar read alone, or kNoAnswer where it
// left the whole text to the grammar; where it answered, it answered as the grammar does over
// the whole text. (Any text whose parentheses pair reads without a syntax error, so where the
// fast parse gives up, the full-context one reads it; the token scan answers as that one does.)
int expect_agreement(const std::string& text) {
  hl::ParseTimings timings;
  const hl::ParsedFunctions grammar = hl::clojure_grammar_scan("src/a.clj", text, &timings);
  bool balanced = true;
  std::size_t grammar_forms = 0;
  hl::ParseTimings forms;
  const std::optional<hl::ParsedFunctions> tokens =
      hl::clojure_token_scan(text, &balanced, &grammar_forms, "src/a.clj", &forms);
  if (!tokens) return kNoAnswer;
  EXPECT_EQ(balanced, !timings.unbalanced) << "on: " << text;
  EXPECT_FALSE(forms.unbalanced) << "on: " << text;
  EXPECT_EQ(show(*tokens), show(grammar)) << "on: " << text;
  return static_cast<int>(grammar_forms);
}

TEST(ClojureTokenScan, AgreesWithTheGrammarOnSubtleHeads) {
  struct Case {
    std::string text;
    int grammar_forms;
  };
  const std::vector<Case> cases = {
      // values against functions: one simple form is a value, a number is two tokens
      {"(def x 1)\n(def y 10)\n(def z [a])\n(def s #{:a})\n(def m {:a (f)})\n(def c (atom {}))\n", 0},
      {"(def v [#{1}])\n", 1},  // a vector holding a set: the grammar reads it in part, alone
      {"(def d \"doc\" 1)\n(def e)\n(def 'q 1)\n(def ^:private p (f))\n(def ^{:a 1} p2 (f))\n", 0},
      // heads: doc string, metadata map, metadata, arguments, bodies of any kind
      {"(defn f \"doc\" [x] x)\n(defn g \"doc\" {:a 1} ^String [x] (h x))\n(defn h [x])\n(defn i \"d\" [x])\n",
       0},
      {"(defn f ^{:tag String} [x] x)\n(defn g #^String [x] x)\n(defn h ^\"[B\" [x] x)\n(defn- ^:p ^String k [] 1)\n",
       0},
      {"(defn f [x (g)] x)\n(defn g [x #{a}] x)\n(defn h [[a b] {:keys [c]} & more] a)\n(defn k [x] [y])\n", 0},
      // several arities, dispatch values, a named method, a doc string after the dispatch value
      {"(defn f ([x] x) ([x y] y))\n(defmethod m :k [x] x)\n(defmethod m [:a :b] [x] x)\n"
       "(defmethod m :k named [x] x)\n(defmethod m \"x\" \"y\" [a] b)\n(defmethod m [a (b)] [x] y)\n"
       "(defmulti d (fn [x] x))\n(defmulti e :type)\n",
       0},
      // dispatch values naming a class with its package, before a method name or the vector;
      // a dotted value without a vector after it is no head
      {"(defmethod p clojure.lang.PersistentVector [v w] (g v))\n(defmethod p java.util.Map$Entry [e w] e)\n"
       "(defmethod p java.util.Date named \"doc\" [d] d)\n(defmethod p a.b [x])\n(def c clojure.lang.RT)\n"
       "(defn f a.b c)\n(defmethod p a.b (g) [x] x)\n",
       0},
      // words read as definitions and names; forms that are none
      {"(default-handler x y)\n(defn if [x] x)\n(defn defaults [x] x)\n(defproject a \"1\" :b c)\n"
       "(ns a.b (:require [c]))\n(comment (defn x [] 1))\n#_(defn y [] 2)\n#_ #_ (defn z [] 3) (defn w [] 4)\n"
       "(foo (defn q [] 5))\n()\n[1 (defn r [] 6)]\n",
       0},
      // names that are words of their own, and the tokens they share with plain code
      {"(defmacro ns [n] n)\n(defmacro defrecord [n] n)\n(defmacro defproject [n] n)\n(defn / [x] x)\n"
       "(defmacro .. [x f] x)\n(def q (/ 1 2))\n(def r (.. a (b) c))\n(def s a...)\n",
       0},
      // records: protocols with dots and namespaces, marker protocols, empty bodies, several methods
      {"(defrecord R [a b] P (m [x] x) java.io.Closeable (close [this] nil) q/P (n [x]) Marker)\n", 0},
      // a record of fields alone is a plain form; methods the grammar cannot read are left to it
      {"(defrecord R [a] P (m [x] x) Q (k [x] (if x 1 2)))\n(defrecord S [])\n(defrecord T [a] P)\n", 0},
      {"(defrecord R [a] P (m x))\n", 1},
      // reader conditionals at the top level and in splices
      {"#?(:clj (defn f [] 1) :cljs (defn g [] 2))\n#?@(:clj [(defn a [] 1) (defn b [] 2)])\n#? x\n", 0},
      {"(defn #?(:clj f :cljs g) [x] x)\n", 1},
      // character literals of brackets count as openers to the mending
      {"(defn f [c] (case c \\( 1 \\[ 2 \\{ 3 \\) 4))\n(defn g [] 1)\n", 0},
      // brackets that do not pair are mended or recovered by the grammar
      {"(defn f [x] x))\n(defn g [y] y)", 0},
      {"(defn f [x]\n(defn g [y] y)", 0},
      {"(defn f [x] [x)\n", kNoAnswer},
      {"{\n(defn f [x] (if x 1 2))\n", kNoAnswer},
      // lines and columns: a body over lines, a string over lines, forms sharing a line
      {"  (defn f\n  [x]\n  \"a\nb\")  (defn g [] 1)\n(defn \xC3\xA9 [] \"\xE2\x82\xAC\")\n", 0},
      // forms the grammar reads alone among those the scan reads, sharing their lines: a
      // metadata map holding a set (as in Clojure's own sources), after wide characters on
      // its line, over several lines, and in a reader conditional
      {"(defn a [] 1)\n  (defn b {:m #{1}} [x] (if x 1 2)) (defn c [] 2)\n(def v [#{1}])\n(defn d [] 3)\n", 2},
      {"(def \xC3\xA9 \"\xE2\x82\xAC\") (defn w {:inline (fn [x] x)\n :arities #{2}}\n  ([x] (when x\n 1)))\n(defn z [] 1)\n",
       1},
      {"(defn a [] 1)\n#?(:clj (defn #?(:clj f) [x] x) :cljs (defn g [] 2))\n#?@(:clj [(def v [#{1}]) (defn h [] 3)])\n", 2},
      // a form holding a character literal of an opener, which the mending reads with the text
      // around it: the whole text goes to the grammar
      {"(defn a [] 1)\n(def v [#{\\(}])\n", kNoAnswer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(expect_agreement(c.text), c.grammar_forms);
  }
}

TEST(ClojureTokenScan, AgreesWithTheGrammarOnTheFixturesAndRealCode) {
  const std::vector<std::filesystem::path> files = vx_test::clojure_test_files();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const int grammar_forms = expect_agreement(vx_test::read_file(file));
    // The fixtures are valid code of every common form: the token scan reads them all.
    if (file.string().find(VX_FIXTURES_DIR) == 0) {
      EXPECT_EQ(grammar_forms, 0);
    }
    if (::testing::Test::HasFailure()) break;
  }
}

// Texts of top-level forms drawn from the pieces a definition's reading turns on, nested a few
// levels deep; most balance, so the token scan answers for most of them.
class FormMaker {
 public:
  explicit FormMaker(std::uint32_t seed) : rng_(seed) {}

  std::string text() {
    std::string out;
    const int forms = 1 + pick(6);
    for (int i = 0; i < forms; ++i) out += top_level() + (pick(3) == 0 ? " " : "\n");
    return out;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string any(const std::vector<std::string>& xs) { return xs[static_cast<std::size_t>(pick(static_cast<int>(xs.size())))]; }

  std::string atom() {
    return any({"x", "f", ":k", "1", "42", "\"s\"", "\"a\nb\"", "&", ",", "'q", "@a", "nil", "if", "when", "fn",
                "is", "a.b", "q/P", "^:m", "^String", "^", "#^", "#_", "#?", "\\(", "\\]", "\\{", "\\a", "def",
                "defn", "'('", "; c\n", "%", "#", "."});
  }

  std::string form(int depth) {
    const int k = depth <= 0 ? 0 : pick(24);
    switch (k) {
      case 1:
        return "(" + forms(depth - 1) + ")";
      case 2:
        return "[" + forms(depth - 1) + "]";
      case 3:
        return "{" + forms(depth - 1) + "}";
      case 4:
        return "#{" + forms(depth - 1) + "}";
      case 7:
      case 8:
      case 9:
      case 10:
        return "(" + forms(depth - 1) + ")";
      case 11:
      case 12:
        return "[" + any({"x", "a b", "& xs", "{:keys [a]}", ":k 1"}) + "]";
      case 5:
        return "(" + any({"if", "when", "cond", "fn", "comment", "is"}) + " " + forms(depth - 1) + ")";
      case 6:
        return "#(" + forms(depth - 1) + ")";
      default:
        return atom();
    }
  }

  std::string forms(int depth) {
    std::string out;
    const int n = pick(4);
    for (int i = 0; i < n; ++i) out += (i > 0 ? " " : "") + form(depth);
    return out;
  }

  std::string head() {
    std::string out;
    const int n = pick(5);
    for (int i = 0; i < n; ++i) {
      out += " " + any({"\"doc\"", "{:a 1}", "^:private", "^String", "^{:t x}", "#^String", "^\"[B\"", "[x]",
                        "[x & xs]", "[[a b] {:keys [c]}]", "[x (y)]", ":k", "[:a :b]", "name", "'q", "1", "[x]",
                        "\"doc\"", "[]", "^:m", "#{:a}", "#{x [y]}", pick(8) == 0 ? any({"{:a #{1}}", "[#{a}]", "#?(:clj a)"}) : "[y]"});
    }
    return out;
  }

  std::string definition() {
    return "(" + any({"def", "defn", "defn-", "defmacro", "defmethod", "deftest", "deftype", "default"}) +
           (pick(4) == 0 ? " ^:private" : "") + " " + any({"f", "g", "if", "defaults", "1", ":k", "'q"}) + head() +
           (pick(4) == 0 ? "" : " " + forms(2)) + ")";
  }

  std::string record() {
    std::string out = "(defrecord " + any({"R", "S", "if", "1"}) + " " + any({"[a b]", "[]", "[a (b)]", "x"});
    const int n = pick(5);
    for (int i = 0; i < n; ++i) {
      out += " " + any({"P", "q/P", "java.io.Closeable", ".", "(m [x] x)", "(n [x])", "(k x)", "(close [this] (f))",
                        ":k", "[x]"});
    }
    return out + ")";
  }

  std::string top_level() {
    switch (pick(12)) {
      case 0:
        return record();
      case 1:
        return "#?(:clj " + definition() + " :cljs " + top_level() + ")";
      case 2:
        return "#?@(:clj [" + definition() + " " + top_level() + "])";
      case 3:
        return "#_" + (pick(2) == 0 ? std::string(" ") : "") + top_level();
      case 4:
        return form(3);
      case 5:
        return "(" + any({"ns", "comment", "foo"}) + " " + forms(2) + ")";
      default:
        return definition();
    }
  }

  std::mt19937 rng_;
};

TEST(ClojureTokenScan, AgreesWithTheGrammarOnGeneratedForms) {
  FormMaker maker(78);
  int answered = 0;
  int with_grammar_forms = 0;
  for (int i = 0; i < 5000; ++i) {
    const int grammar_forms = expect_agreement(maker.text());
    if (grammar_forms != kNoAnswer) ++answered;
    if (grammar_forms > 0) ++with_grammar_forms;
    if (::testing::Test::HasFailure()) break;
  }
  // Not figures to hold: only that the agreement above was put to the test at all, with
  // forms read by the grammar alone among the others.
  EXPECT_GT(answered, 1000);
  EXPECT_GT(with_grammar_forms, 100);
}

}  // namespace
