// The Clojure parser with its choices at forms, top-level elements and definition heads
// predicted over a text whose inner lists are passed over: the same trees as the generated
// parser's, from every start rule the measures parse with, so the same functions, decisions,
// nesting, arguments and assertion runs.
#include <antlr4-runtime.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_balanced_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

template <class Parser>
std::vector<vx_test::TwoStageTree> trees_of(const std::string& text) {
  const auto tree = [&](auto start) {
    return vx_test::two_stage_tree<hl::ClojureBalancedLexer, Parser>(text, start, {"expression", "form", "anything"});
  };
  return {tree([](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }),
          tree([](auto& p) -> antlr4::ParserRuleContext* { return p.fn_arg_scope(); }),
          tree([](auto& p) -> antlr4::ParserRuleContext* { return p.test_specific_scope(); })};
}

void expect_grammars_trees(const std::string& text) {
  const auto predicted = trees_of<hl::ClojureParser>(text);
  const auto generated = trees_of<gen::ClojureNamedElementsParser>(text);
  for (std::size_t i = 0; i < predicted.size(); ++i) {
    EXPECT_EQ(predicted[i].tree, generated[i].tree) << text;
    EXPECT_EQ(predicted[i].full_pass, generated[i].full_pass) << text;
  }
}

TEST(ClojurePrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "(ns a.b (:require [c.d :as e]))\n(def x 1)\n(def y (f 2))\n",
      // definitions with doc strings, metadata, multi-arity bodies and complexity forms
      "(defn f \"doc\" {:added \"1\"} ^String [x & {:keys [a]}]\n  (if (pos? x) (when a (g x)) (cond (h) 1 :else 2)))\n",
      "(defn g ([x] (g x 1)) ([x y] (let [z (+ x y)] (if-let [w (k z)] w z))))\n",
      "(defmulti area :shape)\n(defmethod area :circle [{:keys [r]}] (* r r (if r 3 0)))\n",
      "(defn- ^:private h [] ())\n(def ^{:doc \"x\"} z (fn [a] (and a (or (f a) (g a)))))\n",
      // top-level reader conditionals, splicing or not, holding definitions, a record and values
      "#?(:clj (defn f [x] (if x 1 2)) :cljs (defn f [x] x))\n#?@(:clj [(defn a [] 1) (def b 2) [c] ] :cljs [])\n"
      "#?(:clj (defrecord R [a] P (m [t] (when a 1))))\n#?(:clj 1)\n#?@(:clj [#?(:clj (defn g [] (h)))])\n",
      // records with one and several protocols, and the methods' own forms
      "(defrecord Item [n p] Priced (price [x] (if (pos? p) p 0)) Named (label [x] (if n n \"none\")))\n",
      "(defrecord R [a] java.io.Closeable (close [this] (when a (a))))\n(defn after [] 1)\n",
      // several methods of a protocol, one that cannot be read, a protocol without methods,
      // methods before any protocol's name
      "(defrecord A [x] P (a [t] 1) (b [t] (if t 1 2)) (c [t u] t) Q (d [t] t))\n(defrecord B [x] P (a [t] 1) (b t) (c [t] 2))\n",
      "(defrecord C [] P (a [t] 1) Q)\n(defrecord D [x] (a [t] 1) (b [t] 2))\n(defrecord E [x] P (a [t] 1) ())\n",
      // marker protocols before, between and after those with methods
      "(defrecord F [x] M N P (a [t] 1) O Q (b [t] 2) R S)\n(defrecord G [x] M)\n(defrecord H [x] M java.io.Closeable (close [t] t))\n",
      // a name chosen by a reader conditional, comments and test forms
      "(defn #?(:clj when? :cljs ^boolean when?) [x] (if x (f) (g)))\n",
      "(comment (defn not-one [] (if a b)))\n#_(defn nor-this [] 1)\n(defn one [] 1)\n",
      "(deftest t (is (= 1 (f 1))) (is (thrown? Exception (g))) (testing \"x\" (is (h))))\n",
      // lambdas, vectors, maps and sets holding lists; empty lists
      "(def m {:a (fn [x] (if x 1 2)) :b [(f) #{(g)}]})\n(defn e [] () (()) ((fn [] 1)))\n",
      // lists told apart by their first two tokens: a complexity word with and without a
      // condition, comment lists in a form and at the top, lists led by lists
      "(defn c [] (if) (recur) (when x) (and) (or a b) (comment) (comment (if a b)) ((if a b) c) ([x] 1))\n",
      "(comment)\n(comment (defn q [] 1))\n(if a b)\n((f) 1)\n(x (y))\n",
      // vectors and maps as forms, their brackets pairing or not, holding sets or lists
      "(f [a (if b c) (if) (g) {:k (when d e)}] {:a [1]} [#{1}] [(#{2})] [(] {]} [x)\n",
      // namespace declarations, with and without forms; single tokens and comment markers as forms
      "(ns)\n(ns a)\n(ns a.b (:require [c]))\n(f ns x :k \"s\" 1 #_ y #_(z) ^:m #?(:clj a) & , ' @x)\n",
      // definitions named by a plain symbol, with one simple form or more after the name
      "(def a 1)\n(def b (f))\n(def c 1 2)\n(def d)\n(def e [1])\n(def g \"doc\" 1)\n(defn h (f) 1)\n(def i :k)\n",
      "(defn p [x] #{x})\n(defn q [x] (f #{x}) [y)\n(def r #{1})\n(defn s [x] (g {:a #{x}}))\n(defn t [] ]\n(defn u [] x] 1)\n",
      "(def routes [\"/\" {\"a\" :a}])\n(def v [1] 2)\n(def w [1] [2])\n(defn y [x] [x])\n(def z {:a [1]})\n(def zz [#{1}])\n",
      "(defn j [x] (f x))\n(defn k [x] x [y])\n(def l {:a 1})\n(def m #{1})\n(defn n [] [1] [2])\n(def o ] 1)\n",
      // lambdas in a form: argument vectors nested, holding sets, maps with lists or unpaired
      // brackets; without a form after the vector, named, multi-arity, lambdas in lambdas
      "(def f (fn [x] (if x 1 2)))\n(map (fn [a b] a) xs)\n(f (fn [x]))\n(f (fn name [x] x))\n(f (fn ([x] 1) ([x y] 2)))\n",
      "(f (fn [{:keys [a] :or {a (f)}}] a))\n(f (fn [#{a} [b {c d}] & more] b))\n(f (fn [x} y] z))\n(f (fn [x] (fn [] ()) #_y))\n",
      "(f (fn [[a b]] (when a b)) [(fn [] 1)] {:k (fn [y] y)}\n(fn [] (fn)) (fn [a #{] 1) (fn [] #_) (fn [x]\n(g)))\n",
      // named lambdas with markers and type hints around the name, and those that read as none
      "(def ^{:a 1} first (fn ^:static first [coll] (f coll)))\n(def seq (fn ^:static seq ^ISeq [c] c))\n"
      "(f (fn ^:a [x] x))\n(f (fn ^T n ^U ^:b [x] x))\n(f (fn n ^T))\n(f (fn n ([x] 1)))\n(f (fn ^:a n))\n(f (fn n [x]))\n",
      "(f (fn if [x] x))\n(f (fn defn [&form n] x))\n(f (fn / [x] x))\n(f (fn n m [x] x))\n(f (fn ^:a ^:b))\n"
      "(f (fn n [x #{] 1))\n(f (fn :k [x] x))\n",
      // definitions with markers and type hints before the name
      "(defn ^:private ^String f [x] (if x 1 2))\n(def ^:dynamic *v* 1)\n(def ^:const k [1])\n(def ^Long n)\n",
      "(defn ^:private g \"doc\" [x] x)\n(def ^:m ^:n)\n(defn ^:private h [x] [x])\n(def ^:m x (f) [1])\n(def ^:m y ())\n",
      // heads told from the brackets: doc strings, metadata maps holding inline forms and sets,
      // several arities, dispatch values of every kind with and without a method name, heads
      // that read as neither, and those left to the engine (a vector holding a set after the
      // name, a name chosen by a reader conditional)
      "(defn identical? \"doc\" {:inline (fn [x y] `(. U identical ~x ~y)) :inline-arities #{2} :added \"1.0\"}\n"
      "  ([x y] (U/identical x y)))\n(defn ^:static f {:a 1} ^long [^long x] (if x 1 2))\n",
      "(defmethod m [:a :b] [x] x)\n(defmethod m #{:a} [x] x)\n(defmethod m {:k 1} [x] x)\n(defmethod m :k named [x] x)\n"
      "(defmethod m \"x\" \"y\" [a] b)\n(defmethod m [a (b)] [x] y)\n(defmethod m #{a [b]} [x] x)\n(defmethod m #{} #{} [x] x)\n",
      "(defmethod m clojure.lang.PersistentVector [v w] (g v))\n(defmethod m java.util.Map$Entry n \"d\" [e] e)\n"
      "(defmethod m a.b [x])\n(defmethod m a.b (g) [x] x)\n(defn f a . b [x] x)\n(defmethod m a. [x] x)\n",
      "(defn f ([x] x) ([x y] y))\n(defmacro g [& body] `(do ~@body))\n(defn h \"doc\" [x])\n(defn k [x] [y] z)\n"
      "(def v [#{1}] 2)\n(defn #?(:clj f :cljs g) \"doc\" [x] x)\n(defn w {:m #{1}} [x] (when x 1))\n(defn q [x #{y}] y)\n",
      // definitions named by special words or after a metadata map, at the top and in a splice
      "(defmacro when \"doc\" [test & body] (list 'if test (cons 'do body)))\n(defmacro and ([] true) ([x] x))\n"
      "(def ^{:arglists '([& items]) :doc \"x\"} list (f))\n(def ^{:a 1} v 1)\n(def ^{:a #{1}} w (g) 2)\n"
      "#?@(:clj [(defmacro or [x] x) (def ^{:a 1} l (f) (g))])\n(defn if [] ())\n(def ^{:a 1} e [1] )\n",
      // parentheses that do not pair: dropped by the lexer
      "(defn f [x] (if x\n(defn g [] (when y 1)))\n)) (defn h [] 2)\n",
  };
  for (const auto& text : texts) expect_grammars_trees(text);
}

// The fixtures, and every Clojure file below VX_CLOJURE_CORPUS when it names a folder of real code.
TEST(ClojurePrediction, GivesTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/clojure")) {
    expect_grammars_trees(vx_test::read_file(entry.path().string()));
  }
  if (const char* corpus = std::getenv("VX_CLOJURE_CORPUS"); corpus != nullptr && *corpus != '\0') {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
      const auto ext = entry.path().extension();
      if (ext != ".clj" && ext != ".cljs" && ext != ".cljc") continue;
      SCOPED_TRACE(entry.path().string());
      expect_grammars_trees(vx_test::read_file(entry.path()));
    }
  }
}

TEST(ClojurePrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"(", "(", "(", ")", ")", ")", "[x]", "[", "]", "{", "}", "#{", "defn f",
                                          "def", "defrecord R [a] P", "if", "when", "fn", "is", "comment", "#?(", "#?@(",
                                          ":clj", "#_", "\"doc\"", "^:private", "and", "x", "\n",
                                          "defmethod m", ".", "^T", "fn n"};
  for (const auto& text : vx_test::token_soups(words, 3000)) {
    expect_grammars_trees(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
