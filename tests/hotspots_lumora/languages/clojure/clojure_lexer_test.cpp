// The hand-written Clojure lexer against the generated one with its unmatched parentheses
// dropped: the same tokens (type, span, line, column) and token texts on the cases where the
// longest-match rules, the strings' non-greedy bodies and the dropping are subtle, on the
// fixtures (and every Clojure file below VX_CLOJURE_CORPUS when it names a folder of real
// code), and on texts stitched from the pieces those rules turn on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/clojure/clojure_balanced_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "clojure_test_files.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(vx_test::show(vx_test::source_tokens<hl::ClojureScanLexer>(text), true),
            vx_test::show(vx_test::source_tokens<hl::ClojureBalancedLexer>(text), true))
      << "on: " << text;
  EXPECT_EQ(vx_test::token_texts<hl::ClojureScanLexer>(text), vx_test::token_texts<hl::ClojureBalancedLexer>(text))
      << "on: " << text;
}

TEST(ClojureLexer, GivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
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
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(ClojureLexer, GivesTheGeneratedLexersTokensOnTheFixturesAndRealCode) {
  const std::vector<std::filesystem::path> files = vx_test::clojure_test_files();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect_same_tokens(vx_test::read_file(file));
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(ClojureLexer, GivesTheGeneratedLexersTokensOnStitchedTexts) {
  const std::vector<std::string> pieces = {
      "(", ")", "[", "]", "{", "}", "#{", "#_", "#?", "#", "\"", "\\", "\n", "\r", "\t", " ", ";", ",", "'",
      "&", "/", ":", "::", "^", "^:", ".", "=", "<", "1", "x", "if", "-let", "def", "n", "ns", "defrecord",
      "fn", "do", "seq", "a/b", "?", "-", "\xC3\xA9", "\x01", "String",
  };
  for (const auto& text : vx_test::stitched_texts(pieces, 20000, 78)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
