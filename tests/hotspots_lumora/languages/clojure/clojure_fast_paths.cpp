// The fast paths of clojure: what each stands in for and the texts it is held to.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ClojureNamedElementsLexer.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_words.hpp"
#include "hotspots_lumora/languages/clojure/clojure_listeners.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace cx = hotspots_lumora::recommendations::complexity;

// The assertion runs of a test's body as the grammar's parse gives them.
const hl::AssertionParser* clojure_assertion_grammar() {
  static const auto grammar = hl::make_assertion_parser(
      "clojure-test-code",
      hl::parser_spec<hl::ClojureScanLexer, hl::ClojureParser, hl::ClojureRepeatedAssertions>(
          [](hl::ClojureParser& p) { return p.test_specific_scope(); }));
  return &*grammar;
}

// The bodies of a fixture's functions, as the assertion measure reads them.
std::vector<std::string> function_bodies(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  for (const auto& f : hl::parse_function_statistics(path, text)) out.push_back(f.body);
  return out;
}

constexpr int kNoAnswer = -1;

// The functions as the scan records them (names, lines, columns, bodies).
std::string functions_of(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) {
    out += f.name + " " + std::to_string(f.start_line) + ":" + std::to_string(f.start_column.value_or(-1)) + "-" +
           std::to_string(f.end_line) + ":" + std::to_string(f.end_column.value_or(-1)) + " [" + f.body + "]\n";
  }
  return out;
}

// The token scan's functions and its word on whether the text balances, then how many top-level
// forms it had the grammar read alone; nothing where it leaves the whole text to the grammar.
std::optional<fp::Outcome> token_scan_functions(const std::string& text) {
  bool balanced = true;
  std::size_t grammar_forms = 0;
  hl::ParseTimings forms;
  const std::optional<hl::ParsedFunctions> tokens =
      hl::clojure_token_scan(text, &balanced, &grammar_forms, "src/a.clj", &forms);
  if (!tokens) return std::nullopt;
  // The forms the grammar reads alone are whole forms: they balance.
  return functions_of(*tokens) + (balanced ? "balanced" : "unbalanced") +
         (forms.unbalanced ? " (a form read by the grammar alone unbalanced)" : "") +
         "\ngrammar forms " + std::to_string(grammar_forms);
}

fp::Outcome grammar_scan_functions(const std::string& text) {
  hl::ParseTimings timings;
  const hl::ParsedFunctions grammar = hl::clojure_grammar_scan("src/a.clj", text, &timings);
  return functions_of(grammar) + (timings.unbalanced ? "unbalanced" : "balanced");
}

// Cases where the grammar's choices are subtle, each with how many top-level forms the token
// scan has the grammar read alone, or kNoAnswer where it leaves the whole text to the grammar.
struct TokenScanCase {
  std::string text;
  int grammar_forms;
};

const std::vector<TokenScanCase>& token_scan_cases() {
  static const std::vector<TokenScanCase> cases = {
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
  return cases;
}

std::vector<std::string> token_scan_texts(bool answered) {
  std::vector<std::string> out;
  for (const auto& c : token_scan_cases())
    if ((c.grammar_forms != kNoAnswer) == answered) out.push_back(c.text);
  return out;
}

std::string without_grammar_forms(const fp::Outcome& o) { return o.substr(0, o.rfind("\ngrammar forms ")); }

// Wherever the token scan answers, the grammar's functions and word on balance over the whole
// text (any text whose parentheses pair reads without a syntax error, so where the fast parse
// gives up, the full-context one reads it; the token scan answers as that one does).
std::string as_the_grammar_scan(const std::string&, const fp::Outcome& tokens, const fp::Outcome& grammar) {
  return without_grammar_forms(tokens) == grammar ? "" : "differs";
}

// And on the pinned cases, with as many forms read by the grammar alone as each names.
std::string as_the_grammar_scan_with_its_forms(const std::string& text, const fp::Outcome& tokens,
                                               const fp::Outcome& grammar) {
  if (const std::string why = as_the_grammar_scan(text, tokens, grammar); !why.empty()) return why;
  for (const auto& c : token_scan_cases())
    if (c.text == text && tokens.substr(tokens.rfind("\ngrammar forms ") + 1) != "grammar forms " + std::to_string(c.grammar_forms))
      return "forms read by the grammar alone: " + std::to_string(c.grammar_forms) + " expected";
  return "";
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

std::vector<std::string> generated_forms(int count, std::uint32_t seed) {
  FormMaker maker(seed);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(maker.text());
  return texts;
}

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
            // letters beyond ASCII in symbols, keywords, metadata, hints and DEF, first and
            // further; a special word's letters after one; the characters beyond ASCII beside them
            // that are no letters
            "(defn berechne-größe [a] (größe/λ a)) é/x x/é :größe ::é ^:größe ^Größe ^java.util.Märchen$É defé",
            "çif ifé ündo doé λfn 計算 when計算 éor= a'é <é =é é' é= ª µ º ٣ 𝐀x",
            "a×b ×a a→b a\u00A0b \uFEFF(defn f [] 1) :× ^:× ^× def× a/× ×/a \U000E0001x \U0010FFFF",
         },
         .fixture_extensions = kClojureFiles,
         .corpus_variable = "VX_CLOJURE_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "#{", "#_", "#?", "#", "\"", "\\", "\n", "\r", "\t", " ", ";", ",", "'",
                            "&", "/", ":", "::", "^", "^:", ".", "=", "<", "1", "x", "if", "-let", "def", "n", "ns", "defrecord",
                            "fn", "do", "seq", "a/b", "?", "-", "\xC3\xA9", "\x01", "String",
                            "ö", "中", "×", "→", "\u00A0", "\uFEFF",
                        },
                        .count = 20000,
                        .seed = 78,
                        .note = "the pieces the longest-match rules, the strings' bodies and the dropping turn on"}},
         .files = {"clojure/clojure_lexer.hpp", "clojure/clojure_lexer.cpp"}}),
    // The function scan read off the tokens, with the forms whose reading it cannot settle left
    // to the grammar one by one.
    {.id = "clojure-token-scan",
     .language = "clojure",
     .role = fp::Role::function_scan,
     .reference = "Clojure.g4 `translationunit` functions",
     .serves = {"clojure-functions"},
     .fast = token_scan_functions,
     .by_reference = grammar_scan_functions,
     .may_decline = true,
     // A definition's head read from its brackets, where a dispatch value names a class with its
     // package; the token scan and the prediction both read heads so.
     .pinned = {
       "(defmethod p clojure.lang.PersistentVector [v w] (g v))\n(defmethod p java.util.Map$Entry n \"d\" [e] e)\n",
       "(defmethod p a.b [x])\n(defmethod p a.b (g) [x] x)\n(def c clojure.lang.RT)\n(defn f a . b [x] x)\n",
       // names with letters beyond ASCII, a special word's letters after one
       "(defn berechne-größe [a] (if a 1 2))\n(defn- λ [ε] (çif ε))\n(defmethod 計算 :größe [x] (when計算 x))\n",
     },
     .declined = token_scan_texts(false),
     .taken = token_scan_texts(true),
     .fixture_extensions = kClojureFiles,
     .corpus_variable = "VX_CLOJURE_CORPUS",
     .generated = {{.form = fp::Form::custom,
                    .count = 5000,
                    .seed = 78,
                    .make = [] { return generated_forms(5000, 78); },
                    .least_taken_percent = 20,
                    .note = "top-level forms of the pieces a definition's reading turns on, nested a few levels deep",
                    .agrees = as_the_grammar_scan}},
     .agrees = as_the_grammar_scan_with_its_forms,
     .stop_at_first_difference = true,
     .files = {"clojure/clojure_token_scan.hpp", "clojure/clojure_token_scan.cpp", "clojure/clojure_heads.hpp",
               "clojure/clojure_heads.cpp", "clojure/clojure_registration.cpp"}},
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
            // names with letters beyond ASCII: definitions, metadata, hints, special words after one
            "(defn größe ^Größe [^Λ x] (if (ñ? x) (çif x) (cond ε 1 :else 2)))\n(def ^:größe сумма (fn [a] a))\n",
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
            // sets read whole as forms and simple forms (keywords, strings, vectors, maps, nested
            // brackets), and those left to the engine: holding a list, another set, an unpaired
            // bracket; sets in vectors, maps, argument vectors, heads and at the top
            "(defn f [x] (if (#{:a :b \"c\" [d {:e 1}]} x) (contains? #{:g} x) #{}))\n#{:t 1}\n(def s #{[1] {2 3}})\n",
            "(defn g [x] (#{(h x) :a} x) (#{#{:a} :b} x) (#{[:a} x) (#{:a ]} x) (#{{:a #{1}}} x))\n",
            "(def v [#{:a} {:k #{1}} (#{:b} x)])\n(defn k [#{a} & m] (f #{a [b]} #{} #{#{}}))\n(defmethod m #{:a :b} [x] #{x})\n",
            "(f #{:a :b (g) :c})\n(f #{:a} #{:b)\n(defn h [] (-> #{\"a\" \"b\"\n  \"c\"} (into [1])))\n(f #{:x",
            // vectors and maps holding complexity forms, which read sets and unpaired brackets as
            // forms, and other lists, which read them as elements and fail
            "(let [a (if (#{:a} x) 1 2) b (when #{1} ]) c (and x {)] a)\n(g [(foo #{1})] {:a (bar #{2})} [(if) #{3}])\n",
            "(f [(cond #{1} (g #{2}) :else [)] {:k (or (h #{3}) ])})\n(f [(if a (b #{1}) c)] [(x (if #{2} y))])\n",
         },
         .fixture_extensions = kClojureFiles,
         .corpus_variable = "VX_CLOJURE_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"(", "(", "(", ")", ")", ")", "[x]", "[", "]", "{", "}", "#{", "defn f",
                                    "def", "defrecord R [a] P", "if", "when", "fn", "is", "comment", "#?(", "#?@(",
                                    ":clj", "#_", "\"doc\"", "^:private", "and", "x", "\n",
                                    "defmethod m", ".", "^T", "fn n"},
                        .count = 3000,
                        .note = "soups of definition words, reader forms and brackets that do not pair"},
                       {.form = fp::Form::token_soup,
                        .words = {"#{", "#{", "}", "}", ":a", "\"s\"", "x", "[", "]", "{", "}", "(", ")", "(f",
                                  "(if", "(defn f [x]", "#_", "\n"},
                        .count = 600,
                        .note = "sets holding tokens, vectors, maps, lists and other sets, their brackets pairing or not"}},
         .stop_at_first_difference = true,
         .files = {"clojure/clojure_predictions.hpp", "clojure/clojure_predictions.cpp"}},
        measure_trees<hl::ClojureParser>, measure_trees<gen::ClojureNamedElementsParser>),
    // One parse of a function reads its complexity, its nesting and its arguments; the measure
    // that asks second takes the reading the first one kept. Each must answer as its own parse.
    {.id = "clojure-kept-readings",
     .language = "clojure",
     .role = fp::Role::function_scan,
     .reference = "the per-function measure grammars",
     .serves = {"clojure-parser", "clojure-nested-parser"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] {
         const auto complexity = hr::complexity_parser_for(".clj");
         const auto nesting = cx::nested_complexity_parser_for(".clj");
         if (complexity == nullptr || nesting == nullptr) return fp::Outcome("no measure row for .clj");
         const int decisions = (*complexity)("a.clj", text);
         return std::to_string(decisions) + "\n" + fp::nesting_outcome((*nesting)("a.clj", text));
       });
     },
     .by_reference = [](const std::string& text) {
       static const auto complexity =
           hr::make_cc_parser<hl::ClojureScanLexer, hl::ClojureParser, hl::ClojureComplexityCounter>(
               "clojure-complexity-alone", [](hl::ClojureParser& p) { return p.translationunit(); });
       static const auto nesting =
           cx::make_nested_parser<hl::ClojureScanLexer, hl::ClojureParser, hl::ClojureNestedComplexityCounter>(
               "clojure-nesting-alone", [](hl::ClojureParser& p) { return p.translationunit(); });
       return fp::outcome_of([&] {
         const int decisions = (*complexity)("a.clj", text);
         return std::to_string(decisions) + "\n" + fp::nesting_outcome((*nesting)("a.clj", text));
       });
     },
     .pinned = {"", "(defn f [x] (if x 1 2))", "(defn g [a b]\n  (when (and a b)\n    (cond a 1 b 2 :else 3)))\n",
                "(defn h [x] (if x", "(defn f [x] x))) (defn g [y] (or y 1))"},
     .fixture_extensions = kClojureFiles,
     .generated = {{.form = fp::Form::token_soup,
                    .words = {"(", "(", ")", ")", "[x]", "[", "]", "{", "}", "defn f", "fn", "if", "when", "cond", "and",
                              "or", "loop", "case", "x", ":else", "\"s\"", "#_", "\n"},
                    .count = 1000,
                    .seed = 20261231,
                    .note = "definitions, decisions and brackets that do not always pair"}},
     .files = {"clojure/clojure_function_measures.hpp", "clojure/clojure_function_measures.cpp"}},
    // The assertion runs counted in one pass over the tokens.
    fp::assertion_runs(
        {.id = "clojure-assertion-runs",
         .language = "clojure",
         .reference = "ClojureNamedElements `test_specific_scope` `is` forms",
         .serves = {"clojure-test-code"},
         // Runaway nesting is too deep for both.
         .pinned = {fp::repeated("(", 3000) + "(f x)" + fp::repeated(")", 3000),
                    fp::repeated("(", 3000) + "(is a)" + fp::repeated(")", 3000)},
         .fixture_extensions = {".clj", ".cljc", ".cljs"},
         .corpus_variable = "VX_CLOJURE_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "#{", " ", "\n", "is", "(is", "(is ", "this", "x", "(= 1 x)", "\"a b\"",
                            "\"is\"", ";is\n", ":is", "#_", "#?(", "\\(", "'a'", "(comment", "(fn [a]", "(if", "()", "^:k", "\xC3\xA9",
                            "deftest", "(testing \"t\"", "&", ",",
                        },
                        .count = 6000,
                        .seed = 78,
                        .note = "the pieces a run turns on"}},
         .fixture_texts = function_bodies,
         .stop_at_first_difference = true,
         .files = {"clojure/clojure_registration.cpp"}},
        "a_test.clj", clojure_assertion_grammar),
    // The words and brackets the token scan and the predictions read, as the grammar types them.
    fp::word_table<gen::ClojureNamedElementsLexer, gen::ClojureNamedElementsLexer, gen::ClojureNamedElementsParser>(
        {.id = "clojure-complexity-words",
         .language = "clojure",
         .reference = "ClojureNamedElements.g4 `complexity_element`",
         .serves = {"clojure-functions", "clojure-parser", "clojure-nested-parser"},
         .files = {"clojure/clojure_words.hpp"}},
        hl::clojure::kComplexityWords, gen::ClojureNamedElementsParser::RuleComplexity_element),
    fp::word_table<gen::ClojureNamedElementsLexer, gen::ClojureNamedElementsLexer, gen::ClojureNamedElementsParser>(
        {.id = "clojure-bracket-words",
         .language = "clojure",
         .reference = "generated ClojureNamedElementsLexer",
         .serves = {"clojure-functions"},
         .files = {"clojure/clojure_words.hpp"}},
        hl::clojure::kBracketWords, std::nullopt),
});

}  // namespace
