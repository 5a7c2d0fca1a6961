// The Clojure token rules (special words against symbols, def words, scoped symbols, markers,
// literals and what the lexer drops) and how the grammar classifies top-level forms and
// function heads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsLexer.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;
using P = gen::ClojureNamedElementsParser;

// The symbolic names of the tokens (the literal for the two implicit ones), end of input left out.
Names tokens_of(const std::string& text) {
  return hl::lex_tokens<gen::ClojureNamedElementsLexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    Names out;
    const auto& vocabulary = gen::ClojureNamedElementsLexer(nullptr).getVocabulary();
    for (auto* t : tokens) {
      if (t->getType() == antlr4::Token::EOF) continue;
      std::string name(vocabulary.getSymbolicName(t->getType()));
      if (name.empty()) name = vocabulary.getDisplayName(t->getType());
      out.push_back(name);
    }
    return out;
  });
}

TEST(ClojureLexer, WordsMarkersAndLiterals) {
  const std::vector<std::pair<std::string, Names>> cases = {
      // Every word of "def" and symbol-head characters is a def word; a digit makes a symbol.
      {"defn defn- default def2 defrecord defrecords defproject", {"DEF", "DEF", "DEF", "SYMBOL", "DEFRECORD", "DEF", "DEFPROJECT"}},
      // Special words only when whole.
      {"ns nsx is if-let if-some cond-> IF", {"'ns'", "SYMBOL", "IS", "IF_LET", "SYMBOL", "SYMBOL", "SYMBOL"}},
      {"a/b str/join/x / x/", {"SCOPED_SYMBOL", "SCOPED_SYMBOL", "SCOPER", "SYMBOL", "SCOPER"}},
      {":k ::k/x : :1", {"KEYWORD", "KEYWORD", "SCOPER", "SYMBOL", "ANY_CHAR", "KEYWORD"}},
      {"^:private ^String ^java.util.List ^: ^{", {"METADATA", "TYPE_HINT", "TYPE_HINT", "ANY_CHAR", "ANY_CHAR", "ANY_CHAR", "LEFT_CURLY"}},
      {"&more & x", {"AMPERSAND", "SYMBOL", "AMPERSAND", "SYMBOL"}},
      {"#{ #_ #(", {"SET_CURLY", "READER_MACRO_COMMENT", "ANY_CHAR", "LeftParen"}},
      // A one-character literal in single quotes and comments are dropped; digits are loose.
      {"'a' 'ab ; note\n42,", {"ANY_CHAR", "SYMBOL", "ANY_CHAR", "ANY_CHAR", "','"}},
      // Strings: escaped quotes inside, lines spanned, a semicolon inside is no comment.
      {"\"a\\\"b\" \"x;\ny\"", {"LITERAL", "LITERAL"}},
      // An unclosed string is no literal.
      {"\"abc", {"ANY_CHAR", "SYMBOL"}},
      // A character literal of a bracket, a quote, a semicolon or a backslash is one atom; a
      // named or numbered character stays a backslash and a word.
      {"\\( \\) \\[ \\] \\{ \\} \\\" \\; \\\\", Names(9, "ANY_CHAR")},
      // A word may hold '=' and quotes after its first character and begin with '<' or '=';
      // words of such characters only are words too.
      {"<bytes <! < <= << = == >= -> ->>", Names(10, "SYMBOL")},
      {"const-str= approx== not= f' f'' a'b x->y", Names(7, "SYMBOL")},
      // ... but a quote begins none, a one-character literal in quotes is still dropped, and the
      // special words, def words and scoped words stay.
      {"'a 'x' #'f if if= def defn= a/b=", {"ANY_CHAR", "SYMBOL", "ANY_CHAR", "ANY_CHAR", "SYMBOL", "IF", "SYMBOL", "DEF", "SYMBOL", "SCOPED_SYMBOL", "SYMBOL"}},
      // A reader conditional opens with one token; a lone '#' or '?' stays what it was.
      {"#?( #?@( # ?", {"READER_CONDITIONAL", "LeftParen", "READER_CONDITIONAL", "ANY_CHAR", "LeftParen", "ANY_CHAR", "SYMBOL"}},
      {"\\\\\"a\" \\space \\u0041", {"ANY_CHAR", "LITERAL", "ANY_CHAR", "SYMBOL", "ANY_CHAR", "SYMBOL"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens_of(text), expected) << text;
}

std::string name_of(std::size_t rule) {
  static const std::map<std::size_t, std::string> names = {
      {P::RuleAnything, "anything"},
      {P::RuleNamespace_declaration, "namespace_declaration"},
      {P::RuleSimple_top_level_element, "simple_top_level_element"},
      {P::RuleDefined_top_level_element, "defined_top_level_element"},
      {P::RuleDefrecord_form, "defrecord_form"},
      {P::RuleFunction_contexts, "function_contexts"},
      {P::RulePlain_function, "plain_function"},
      {P::RuleMulti_method, "multi_method"},
      {P::RuleForms, "forms"},
      {P::RuleComment_form, "comment_form"},
      {P::RuleTop_level_form, "top_level_form"},
      {P::RuleName, "name"},
      {P::RuleDef_keyword, "def_keyword"},
      {P::RuleMetadata, "metadata"},
      {P::RuleConditional_name, "conditional_name"},
      {P::RuleReader_conditional_form, "reader_conditional_form"},
  };
  const auto it = names.find(rule);
  return it == names.end() ? std::to_string(rule) : it->second;
}

// The rule of each top-level element (the child of each expression), and of each function head.
class ElementRules : public gen::ClojureNamedElementsBaseListener {
 public:
  Names rules;
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const auto rule = ctx->getRuleIndex();
    if (rule == P::RuleTranslationunit || rule == P::RuleExpression) return true;
    rules.push_back(name_of(rule));
    if (rule == P::RuleDefined_top_level_element) return true;
    return rule == P::RuleFunction_contexts;
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}
};

Names elements_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ClojureNamedElementsLexer, P, ElementRules>(
      [](P& p) { return p.translationunit(); });
  return hl::run_parse(grammar, [](ElementRules& l) { return l.rules; }, "a.clj", text);
}

TEST(ClojureGrammar, TopLevelElements) {
  const Names plain_head = {"defined_top_level_element", "def_keyword", "name", "function_contexts", "plain_function", "forms"};
  const Names with_metadata = {"defined_top_level_element", "def_keyword", "metadata", "name", "function_contexts", "plain_function", "forms"};
  const std::vector<std::pair<std::string, Names>> cases = {
      {"(ns a.b (:require [c.d :as e]))", {"namespace_declaration"}},
      {"(ns)", {"top_level_form"}},
      {"(def x 1) (def x [1 2]) (defn f [x]) (default x 1)",
       {"simple_top_level_element", "simple_top_level_element", "simple_top_level_element", "simple_top_level_element"}},
      // A number is several tokens, so its def has a body of forms.
      {"(def x 42)", {"defined_top_level_element", "def_keyword", "name", "forms"}},
      {"(def x) (defproject app \"1.0.0\" :dependencies []) (defrecord R [a b])",
       {"top_level_form", "top_level_form", "top_level_form"}},
      {"(defn f \"doc\" {:added \"1.0\"} [x] x)",
       {"defined_top_level_element", "def_keyword", "name", "function_contexts", "plain_function", "forms"}},
      {"(defn- ^:private f [x] x)",
       {"defined_top_level_element", "def_keyword", "metadata", "name", "function_contexts", "plain_function", "forms"}},
      // Every form of metadata before the name: markers, type hints, maps, the old #^ form and
      // a class named by a string, also several in a row.
      {"(defn ^String f [x] x)", with_metadata},
      {"(defn ^{:private true} f [x] x)", with_metadata},
      {"(defn #^{:private true :tag \"[B\"} f [x] x)", with_metadata},
      {"(defn #^\"[B\" f [x] x)", with_metadata},
      {"(defn ^:private ^java.net.URI f [x] x)", with_metadata},
      {"(def ^String s \"a\") (def #^{:const true} i :x)", {"simple_top_level_element", "simple_top_level_element"}},
      // Metadata before the argument vector belongs to the head.
      {"(defn f \"doc\" ^String [x] x)", plain_head},
      {"(defn f ^{:tag long} [x] x)", plain_head},
      // A name may be a def word or a special word.
      {"(defn default-handler [x] x)", plain_head},
      {"(defmacro when-let [b & body] body)", plain_head},
      // A string after a multimethod's name is a doc string: the plain head wins.
      {"(defmethod m \"k\" [x] x)",
       {"defined_top_level_element", "def_keyword", "name", "function_contexts", "plain_function", "forms"}},
      {"(defmethod m :k g [x] x)",
       {"defined_top_level_element", "def_keyword", "name", "function_contexts", "multi_method", "forms"}},
      {"(defn f ([x] x) ([x y] y))", {"defined_top_level_element", "def_keyword", "name", "forms"}},
      {"(defrecord R [a b] P (m [this] a))", {"defrecord_form"}},
      // A name chosen by a reader conditional is a name as well.
      {"(defn #?(:clj f :cljs ^boolean f) [x] x)",
       {"defined_top_level_element", "def_keyword", "conditional_name", "function_contexts", "plain_function", "forms"}},
      {"(def #?(:clj a :cljs b) 1)", {"simple_top_level_element"}},
      // Anything else in a reader conditional is no name: the form is an ordinary one.
      {"(defn #?(:clj (f) :cljs g) [x] x)", {"top_level_form"}},
      // A top-level reader conditional, splicing or not, is one element.
      {"#?(:clj (defn f [x] x)) #?@(:clj [(defn g [] 1)])", {"reader_conditional_form", "reader_conditional_form"}},
      {"(comment (defn f [x] x)) #_(defn g [x] x)", {"comment_form", "comment_form"}},
      {"] (println \"hi\")", {"anything", "top_level_form"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(elements_of(text), expected) << text;
}

}  // namespace
