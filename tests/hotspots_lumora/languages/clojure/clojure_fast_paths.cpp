// The fast paths of clojure: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_balanced_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

// The trees of a text from every start rule the measures parse with.
template <class Parser>
vx_test::TwoStageTree measure_trees(const std::string& text) {
  const auto tree = [&](auto start) {
    return vx_test::two_stage_tree<hl::ClojureBalancedLexer, Parser>(text, start, {"expression", "form", "anything"});
  };
  vx_test::TwoStageTree out;
  for (const auto& one : {tree([](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }),
                          tree([](auto& p) -> antlr4::ParserRuleContext* { return p.fn_arg_scope(); }),
                          tree([](auto& p) -> antlr4::ParserRuleContext* { return p.test_specific_scope(); })}) {
    out.tree += fp::tree_outcome(one) + "\n";
  }
  return out;
}

const std::vector<std::string> kClojureFiles = {".clj", ".cljs", ".cljc", ".edn"};

// A definition's head read from its brackets, where a dispatch value names a class with its
// package; the token scan and the prediction both read heads so.
fp::Entry with_heads(fp::Entry e) {
  e.pinned = {
      "(defmethod p clojure.lang.PersistentVector [v w] (g v))\n(defmethod p java.util.Map$Entry n \"d\" [e] e)\n",
      "(defmethod p a.b [x])\n(defmethod p a.b (g) [x] x)\n(def c clojure.lang.RT)\n(defn f a . b [x] x)\n",
  };
  return e;
}

const fp::Registration clojure_fast_paths({
    // The generated lexer with its unmatched parentheses dropped.
    fp::lexer_twin<hl::ClojureScanLexer, hl::ClojureBalancedLexer>(
        {.id = "clojure-lexer",
         .language = "clojure",
         .reference = "generated ClojureLexer, unmatched parentheses dropped",
         .serves = {"clojure-functions"},
         .pinned = {
            "",
            "(ns app.core (:require [clojure.string :as str]))\n(defn f [x] (if (pos? x) x 0))\n",
            // special words against longer words, DEF against symbols
            "fn fnx is if if-let if-not if- iffy when when-let when-not when-x unless cond case do doseq dotimes",
            "loop recur for catch throw finally and or comment comments ns nss n defproject defrecord defrecord-x",
            "def defn defn- defmacro default def1 def< def= defx' de d defrecord1 defproject? ns/x if/y",
            // scoped symbols, scopers, words of '=', '<' and quotes
            "a/b a/b/c a/ /a a//b a/1 a/b/1 a/b= clojure.core/map str/join a'/b f' <bytes <! <= = == =/a x=/y",
            "-> ->> -1 - + * ! ? _ a-b a_b a?b a!b a<b a>b a=b <a >a /",
            // keywords, metadata, type hints
            ":a ::a :::a : :: ::1 :a/b :a.b :1 :<> ^:private ^: ^:1 ^String ^bytes ^{:a 1} ^\"[B\" ^-x ^.x ^< ^=",
            "#^String #{1 2} #_(x) #?(:clj a :cljs b) #?@(:clj [a]) #(inc %) #\"re\" # #' ##Inf",
            // strings: escapes, quotes an escape could take, line breaks, no close
            R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"a\nb\" c", R"("" "" x)", "\"abc", "\"\\", "\"",
            R"("a\\\"b" "\\\\" "\q")", "\"\\\n\"",
            // character literals, quoted characters, comments
            "\\( \\) \\[ \\] \\{ \\} \\\" \\; \\\\ \\a \\newline \\ ", "'a' 'ab' ''' '' ' '(1 2)",
            "; a comment (\n(f) ; after\n;;; (", "a;b\rc;d\r\ne",
            // separators and line ends
            "a,b , ,, & &x", "\r\r\n\n\r x", "\t \t if\t(x)",
            // dots: the member-access word, a lone dot, three and four, dots in names and hints
            "(.. a (b)) (. a b) ... .... a..b java.io.File ^java.io.File x a. .a \\. '.' 1.5 ^java.util.Map$Entry e ^$ a$b",
            // parentheses that do not balance: a closer too many, an opener at a line start, one left open
            "(defn f [x] x))\n(defn g [y] y)", "(defn f [x]\n(defn g [y] y)", "(a (b (c", ") ) (a)", "(a\n  (b)\n(c)",
            "(f \"(\" \\( ; (\n)", "(a)\n(b\n(c))\n)",
            // non-ASCII and broken UTF-8
            "(defn \xC3\xA9t\xC3\xA9 [] \"\xE2\x82\xAC\")", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
         },
         .fixture_extensions = kClojureFiles,
         .corpus_variable = "VX_CLOJURE_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "#{", "#_", "#?", "#", "\"", "\\", "\n", "\r", "\t", " ", ";", ",", "'",
                            "&", "/", ":", "::", "^", "^:", ".", "=", "<", "1", "x", "if", "-let", "def", "n", "ns", "defrecord",
                            "fn", "do", "seq", "a/b", "?", "-", "\xC3\xA9", "\x01", "String",
                        },
                        .count = 20000,
                        .seed = 78,
                        .note = "the pieces the longest-match rules, the strings' bodies and the dropping turn on"}}}),
    with_heads(fp::held("clojure-token-scan", "clojure", fp::Role::function_scan, "Clojure.g4 `translationunit` functions",
                        {"clojure-functions"}, "clojure_token_scan_test.cpp")),
    // Choices at forms, top-level elements and definition heads predicted over a text whose
    // inner lists are passed over: the trees of every start rule the measures parse with.
    fp::prediction(
        {.id = "clojure-form-prediction",
         .language = "clojure",
         .reference = "ClojureNamedElements grammar trees",
         .serves = {"clojure-functions", "clojure-method-arguments"},
         .pinned = {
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
         },
         .fixture_extensions = kClojureFiles,
         .corpus_variable = "VX_CLOJURE_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"(", "(", "(", ")", ")", ")", "[x]", "[", "]", "{", "}", "#{", "defn f",
                                    "def", "defrecord R [a] P", "if", "when", "fn", "is", "comment", "#?(", "#?@(",
                                    ":clj", "#_", "\"doc\"", "^:private", "and", "x", "\n",
                                    "defmethod m", ".", "^T", "fn n"},
                        .count = 3000,
                        .note = "soups of definition words, reader forms and brackets that do not pair"}},
         .stop_at_first_difference = true},
        measure_trees<hl::ClojureParser>, measure_trees<gen::ClojureNamedElementsParser>),
    fp::held("clojure-kept-readings", "clojure", fp::Role::function_scan, "the per-function measure grammars", {"clojure-parser", "clojure-nested-parser"},
             "clojure_measures_test.cpp"),
    fp::held("clojure-assertion-runs", "clojure", fp::Role::assertion_scan, "ClojureNamedElements `is` forms", {"clojure-test-code"},
             "clojure_measures_test.cpp"),
});

}  // namespace
