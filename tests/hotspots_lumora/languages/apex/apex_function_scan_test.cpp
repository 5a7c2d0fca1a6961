// The Apex function scan through the parse entry: methods, constructors, triggers and
// properties with accessor bodies, their names, lines and bodies; what is no function; and
// the lexer's and parser's handling of the texts the scan relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApexLexer.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/wide_names.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

void expect_scan(const std::string& path, const std::string& text, const std::vector<vx_test::ExpectedFunction>& expected) {
  SCOPED_TRACE(text);
  vx_test::expect_functions(hl::parse_function_statistics(path, text), expected);
}

void expect_class(const std::string& text, const std::vector<vx_test::ExpectedFunction>& expected) {
  expect_scan("force-app/classes/A.cls", text, expected);
}

TEST(ApexFunctionScan, MethodsConstructorsAndProperties) {
  expect_class("public with sharing class Calc extends Base {\n"
               "    public Calc() { total = 0; }\n"
               "    public Integer add(Integer a, Integer b) { return a + b; }\n"
               "    public Integer count {\n"
               "        get { return c; }\n"
               "        set { c = value; }\n"
               "    }\n"
               "    Foo() { }\n"
               "}\n",
               {{"Calc", 2, 2, "total=0;"},
                {"add", 3, 3, "returna+b;"},
                // A property's body is its accessors, each with its own braces.
                {"count", 4, 7, "get{returnc;}set{c=value;}"},
                // Without modifiers, and with an empty body.
                {"Foo", 8, 8, ""}});
}

TEST(ApexFunctionScan, NamesAndFirstLines) {
  // An annotation on the line above starts the function; nested classes' methods are found
  // and named by their own name alone.
  expect_class("public class Outer {\n"
               "    @isTest\n"
               "    static void run() {\n"
               "    }\n"
               "    class Inner { void go() { } }\n"
               "    void stop() { }\n"
               "}\n",
               {{"run", 2, 4, ""}, {"go", 5, 5, ""}, {"stop", 6, 6, ""}});
  // A leading '~' and a scoped name stay part of the name.
  expect_class("class A { ~A() { x(); } void a.b() { } }", {{"~A", 1, 1, "x();"}, {"a.b", 1, 1, ""}});
  // Generic return types belong to the signature.
  expect_class("class A {\n  public static Map<Id, List<Account>> byOwner(List<Account> rows) {\n    return null;\n  }\n}",
               {{"byOwner", 2, 4, "returnnull;"}});
}

TEST(ApexFunctionScan, MethodsNamedGetOrSet) {
  // The accessor words name methods when a parameter list follows; accessors beside them stay
  // part of their property.
  expect_class("public class Log {\n"
               "    public static Log get() { if (c == null) { c = new Log(); } return c; }\n"
               "    public void set(String k, Object v) { m.put(k, v); }\n"
               "    public Integer n { get { return n; } set { n = value; } }\n"
               "    public Integer last() { return 1; }\n"
               "}\n",
               {{"get", 2, 2, "if(c==null){c=newLog();}returnc;"},
                {"set", 3, 3, "m.put(k,v);"},
                {"n", 4, 4, "get{returnn;}set{n=value;}"},
                {"last", 5, 5, "return1;"}});
}

TEST(ApexFunctionScan, PropertiesWithOneAccessorBody) {
  // One accessor with a body makes the property a function, whatever the other accessor is:
  // bodiless, modified, or both; its body holds every accessor.
  const std::vector<std::pair<std::string, vx_test::ExpectedFunction>> cases = {
      {"    public static Log instance {\n"
       "        get { if (instance == null) { instance = new Log(); } return instance; }\n"
       "        private set;\n"
       "    }\n",
       {"instance", 2, 5, "get{if(instance==null){instance=newLog();}returninstance;}privateset;"}},
      {"    public Integer n { get; set { n = value < 0 ? 0 : value; } }\n", {"n", 2, 2, "get;set{n=value<0?0:value;}"}},
      {"    public Integer m { private get { return m; } public set { m = value; } }\n",
       {"m", 2, 2, "privateget{returnm;}publicset{m=value;}"}},
      {"    public Integer k { get { return k; } protected set; }\n", {"k", 2, 2, "get{returnk;}protectedset;"}},
  };
  for (const auto& [property, function] : cases) {
    expect_class("public class Log {\n" + property + "    public Integer last() { return 1; }\n}\n",
                 {function, {"last", function.end + 1, function.end + 1, "return1;"}});
  }
}

// An array of a generic type is a parameter like any other: the method keeps its name, lines
// and body, and the methods after it keep theirs.
TEST(ApexFunctionScan, ArraysOfGenericTypesAsParameters) {
  expect_class("public class Grid {\n"
               "    public void fill(List<String>[] rows, Integer n) { if (n > 0) { rows[0].add('x'); } }\n"
               "    public static Integer width(final Map<Id, List<Account>>[] byOwner) { return 0; }\n"
               "    public Integer last() { return 1; }\n"
               "}\n",
               {{"fill", 2, 2, "if(n>0){rows[0].add('x');}"},
                {"width", 3, 3, "return0;"},
                {"last", 4, 4, "return1;"}});
}

// The decisions of such an accessor count in its property, not nowhere.
TEST(ApexFunctionScan, AnAccessorBodyBesideABodilessAccessorKeepsItsDecisions) {
  const auto functions = hl::parse_function_statistics(
      "force-app/classes/A.cls",
      "public class A {\n  public Integer total { get { return total == null ? 0 : total; } private set; }\n}\n");
  ASSERT_EQ(functions.size(), 1u);
  EXPECT_EQ(hotspots_lumora::recommendations::function_level("force-app/classes/A.cls", functions[0].body), "2");
}

// Apex reads its keywords in any letter case: a class, trigger or accessor so written keeps
// its functions, and a longer word stays a name.
TEST(ApexFunctionScan, KeywordsInAnyLetterCase) {
  expect_class("Public Class Calc {\n"
               "    Public Integer add(Integer a, FINAL Integer b) { Return a + b; }\n"
               "    Public Integer count { Get { Return c; } Private SET; }\n"
               "    Public Static Log GET() { Return New Log(); }\n"
               "    PUBLIC CLASS Inner { void go() { } }\n"
               "    Public Integer size(Set<Id> ids, Set s, set<String> t) { Return 0; }\n"
               "}\n",
               {{"add", 2, 2, "Returna+b;"},
                {"count", 3, 3, "Get{Returnc;}PrivateSET;"},
                {"GET", 4, 4, "ReturnNewLog();"},
                {"go", 5, 5, ""},
                // The collection type Set, in any case, is a parameter's type.
                {"size", 6, 6, "Return0;"}});
  expect_scan("triggers/T.trigger", "Trigger T On Account (before insert) {\n    For (Account a : Trigger.new) { }\n}\n",
              {{"T", 1, 3, "For(Accounta:Trigger.new){}"}});
  // Classes, Getter and Settings are names: no class opens and no accessor.
  expect_class("Classes Foo { Integer x { Getter { return 1; } } }\nvoid f() { }\n", {{"f", 2, 2, ""}});
}

TEST(ApexFunctionScan, BodiesHoldNoWhitespaceCommentsOrLineFeeds) {
  expect_class("class A {\n"
               "  void f() {\n"
               "    // a comment with a brace {\n"
               "    String s = 'a { \\' b';  /* } */\n"
               "    String t = 'two\nlines';\n"
               "    if (x) { y(); }\n"
               "  }\n"
               "}\n",
               {{"f", 2, 8, "Strings='a { \\' b';Stringt='twolines';if(x){y();}"}});
}

TEST(ApexFunctionScan, WhatIsNoFunction) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"auto-properties", "class A { public Integer count { get; set; } }"},
      {"fields", "class A { private Integer count = 0; private String name; }"},
      {"a keyword as name", "class A { public void new() { } }"},
      {"class in another case", "Class A { void f() { } }"},
      {"interface members", "public interface Shape { Double area(); }"},
      {"enum values", "public enum Season { WINTER, SPRING }"},
      {"statements in a body", "class A { void f() { Runnable r = new Runnable() { }; } }"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const auto fns = hl::parse_function_statistics("A.cls", text);
    for (const auto& f : fns) EXPECT_EQ(f.name, "f") << f.name;
  }
  EXPECT_TRUE(hl::parse_function_statistics("A.cls", "").empty());
  EXPECT_TRUE(hl::parse_function_statistics("A.cls", "// only\n/* comments */\n").empty());
}

TEST(ApexFunctionScan, TriggersOfBothExtensions) {
  const std::string text = "trigger AccountTrigger on Account (before insert, after update) {\n"
                           "    for (Account a : Trigger.new) {\n"
                           "        a.Name = a.Name.trim();\n"
                           "    }\n"
                           "}\n";
  for (const std::string path : {"triggers/AccountTrigger.trigger", "triggers/AccountTrigger.tgr"}) {
    SCOPED_TRACE(path);
    expect_scan(path, text, {{"AccountTrigger", 1, 5, "for(Accounta:Trigger.new){a.Name=a.Name.trim();}"}});
  }
}

TEST(ApexGrammar, RulesAndTokensKeepTheirNumbers) {
  using P = gen::ApexParser;
  EXPECT_EQ(P::RuleTranslationunit, 0u);
  EXPECT_EQ(P::RuleFunction_declaration, 10u);
  EXPECT_EQ(P::RuleFun_arg, 13u);
  EXPECT_EQ(P::RuleAny_statement, 26u);
  EXPECT_EQ(gen::ApexLexer::T__5, 6u);
  EXPECT_EQ(gen::ApexLexer::LITERAL, 7u);
  EXPECT_EQ(gen::ApexLexer::FINAL, 16u);
  EXPECT_EQ(gen::ApexLexer::ANY_CHAR, 30u);
}

TEST(ApexGrammar, TokensOfTheLexer) {
  using vx_test::token_names_of;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"public with sharing class Foo {", "ID ID ID CLASS ID LeftBrace"},
      {"trigger T on Account (before insert) {", "TRIGGER ID ON ID LeftParen ID ID RightParen LeftBrace"},
      {"Class TRIGGER oN NeW gEt SET Final Foo.CLASS .Class", "CLASS TRIGGER ON NEW GET SET FINAL SCOPED_NAME CLASS_TYPE_INFO"},
      {"Classes getter finally triggers", "ID ID ID ID"},
      {"x == y", "ID '=' '=' ID"},
      {"Map<String, List<Integer>>", "ID '<' ID ',' ID '<' ID '>' '>'"},
      {"String[] a", "ID '[]' ID"},
      {"String [ ] a", "ID ANY_CHAR ANY_CHAR ID"},
      {"s = '{';", "ID '=' LITERAL SEMICOLON"},
      {"'a\\'b' '''", "LITERAL"},
      {"System.debug .a.b . Foo.class .class", "SCOPED_NAME SCOPED_NAME SCOPER SCOPED_NAME CLASS_TYPE_INFO"},
      {"3.14 10L", "INT SCOPER INT INT ID"},
      {"x ' y", "ID ANY_CHAR ID"},
      {"/* a /* b */ c */", "ID ANY_CHAR ANY_CHAR"},
      {"/* open", "ANY_CHAR ANY_CHAR ID"},
      {"a\r\nb\rc", "ID ID ANY_CHAR ID"},
      {"@isTest", "ANY_CHAR ID"},
  };
  for (const auto& [text, names] : cases) EXPECT_EQ(token_names_of<gen::ApexLexer>(text), names) << text;
}

std::string tree_of(const std::string& text) {
  return vx_test::with_parse_tree<gen::ApexLexer, gen::ApexParser>(
      text, [](gen::ApexParser& p) { return p.translationunit(); },
      [](gen::ApexParser& p, antlr4::tree::ParseTree* tree) {
        return vx_test::rule_tree(tree, p.getRuleNames(), {"translationunit", "expression", "function_body_statement"});
      });
}

TEST(ApexGrammar, TreesOfTheRules) {
  // A field with an initialiser ends at its '='.
  EXPECT_EQ(tree_of("private Integer count = 0;"),
            "anything[private] anything[Integer] variable_field[variable_name[count] =] anything[0] anything[;] <EOF>");
  // A list of three parameters is a left-leaning chain.
  EXPECT_EQ(tree_of("f(A a, final B b, List<C> c) { }"),
            "function_declaration[function_name[f] function_definition_params_list[( "
            "function_definition_params_list_details[function_definition_params_list_details["
            "function_definition_params_list_details[fun_arg[parameter[argument_type[type_name[A]] a]]] , "
            "fun_arg[final parameter[argument_type[type_name[B]] b]]] , "
            "fun_arg[generic_args[type_name[List] generic_type[< generic_arg_list[generic_arg[C]] >] c]]] )] "
            "{ function_body[] }] <EOF>");
  // An initialiser with a body is part of the field.
  EXPECT_EQ(tree_of("x = new Foo() { };"),
            "variable_field[variable_name[x] property_with_object_initialization[= new Foo ( ) { function_body[] }]] "
            "anything[;] <EOF>");
}

// Names take letters beyond ASCII (Latin-1, Greek, CJK) wherever an ASCII letter stands: the
// scan keeps each function's whole name, and a keyword's letters inside such a name are no
// construct of the complexity and nesting measures.
TEST(ApexFunctionScan, NamesTakeLettersBeyondAscii) {
  vx_test::expect_wide_names("apex/WideNames.cls", "force-app/classes/WideNames.cls",
                             {{"berechneGröße", 2, 7, "2"},
                              {"ñameTag", 9, 16, "4"},
                              {"εμβαδόν", 19, 21, "2"},
                              {"计算", 24, 29, "2"},
                              {"çif", 31, 33, "1"},
                              {"after", 35, 37, "2"}},
                             ".cls", "void f() {\n  çIF (a) { x(); }\n  ëwhile (b) { y(); }\n  if (été) { z(); }\n}", {1});
}

// The member predictions the engine makes in the fast stage of the scan of `text`, with the
// answers along runs of signature tokens on or off, and the tree either way.
struct MemberPredictions {
  std::size_t by_engine = 0;
  std::string tree;
};

template <bool Runs>
struct RunsParser : hl::ApexScanParser {
  explicit RunsParser(antlr4::TokenStream* input) : hl::ApexScanParser(input) {
    this->template getInterpreter<hl::ApexScanPredictions>()->answer_runs(Runs);
  }
};

template <bool Runs>
MemberPredictions member_predictions(const std::string& text) {
  MemberPredictions out;
  out.tree = vx_test::with_parse_tree<hl::ApexScanLexer, RunsParser<Runs>>(
      text, [](auto& p) { return p.translationunit(); },
      [&](auto& parser, antlr4::ParserRuleContext* tree) {
        out.by_engine = parser.template getInterpreter<hl::ApexScanPredictions>()->engine_member_predictions();
        return tree == nullptr ? std::string("no tree") : tree->toStringTree(&parser);
      },
      nullptr);
  return out;
}

// A line of plain words, a run of quotes or NULs (each a token of its own) or of comment
// openers, as a text being typed holds them: the engine reads the run on from its first token
// once, and every later token of it is the filler token it read, not a reading of the rest of
// the line again. Off, the engine reads from every token; the trees are the same.
TEST(ApexScanPredictions, ARunOfSignatureTokensIsReadOnceForAllOfIt) {
  const std::string code = "\npublic class A { Integer f(Integer x) { return x; } }\n";
  for (const std::string unit : {std::string("a "), std::string("\""), std::string(1, '\0'), std::string("/*")}) {
    SCOPED_TRACE(testing::PrintToString(unit));
    std::string run;
    for (int i = 0; i < 300; ++i) run += unit;
    for (const std::string& text : {run, run + code}) {
      const MemberPredictions answered = member_predictions<true>(text);
      const MemberPredictions read = member_predictions<false>(text);
      EXPECT_LE(answered.by_engine, 8U);
      EXPECT_GE(read.by_engine, 100U);
      EXPECT_EQ(answered.tree, read.tree);
    }
  }
}

}  // namespace
