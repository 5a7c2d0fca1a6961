// The C# grammars as generated: token numbering, how text is tokenised, which declarations
// the function scan and the shared rules build, and the rule-switch walk agreeing with the
// generated listener dispatch.
#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CSharpMicroLexer.h"
#include "CSharpMicroParser.h"
#include "CSharpSharedRulesLexer.h"
#include "CSharpSharedRulesParserLexer.h"
#include "CSharpSharedRulesParserParser.h"
#include "hotspots_lumora/languages/csharp/csharp_listeners.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "support/grammar_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

TEST(CSharpGrammar, CombinedLexersNumberLiteralsFirstThenTheSharedRules) {
  const std::vector<std::string> literals{"'='",  "'new'",  "'!'",  "'1'",    "'0'",  "'defined'", "':'",  "','",
                                          "'in'", "'~'",    "'?'",  "'[]'",   "'<'",  "'>'",       "'*'",  "'base'",
                                          "'this'", "'ref'", "'out'", "'params'", "'['", "']'",      "'where'"};
  const auto& micro = gen::CSharpMicroLexer(nullptr).getVocabulary();
  const auto& shared = gen::CSharpSharedRulesParserLexer(nullptr).getVocabulary();
  std::vector<std::string> micro_literals;
  for (size_t t = 1; t <= literals.size(); ++t) {
    EXPECT_EQ(shared.getLiteralName(t), literals[t - 1]) << t;
    micro_literals.push_back(micro.getLiteralName(t));
  }
  // The scan's own signature rule comes before the imported ones, so "," and "in" are
  // numbered earlier there; the literals themselves are the same 23.
  EXPECT_EQ(micro_literals[0], "'='");
  EXPECT_EQ(micro_literals[1], "'new'");
  EXPECT_EQ(micro_literals[2], "','");
  EXPECT_EQ(micro_literals[3], "'in'");
  std::vector<std::string> sorted_shared = literals;
  std::sort(sorted_shared.begin(), sorted_shared.end());
  std::sort(micro_literals.begin(), micro_literals.end());
  EXPECT_EQ(micro_literals, sorted_shared);
  EXPECT_EQ(gen::CSharpMicroLexer::SHARP, 24u);
  EXPECT_EQ(gen::CSharpMicroLexer::ARROW_OPERATOR, 40u);
  EXPECT_EQ(gen::CSharpMicroLexer::CLASS, 41u);
  EXPECT_EQ(gen::CSharpMicroLexer::LeftParen, 57u);
  EXPECT_EQ(gen::CSharpMicroLexer::LeftBrace, 59u);
  EXPECT_EQ(gen::CSharpMicroLexer::SEMICOLON, 61u);
  EXPECT_EQ(gen::CSharpMicroLexer::ID, 67u);
  EXPECT_EQ(gen::CSharpMicroLexer::ANY_CHAR, 71u);
  EXPECT_EQ(gen::CSharpSharedRulesParserLexer::ANY_CHAR, 71u);
  EXPECT_EQ(gen::CSharpMicroLexer(nullptr).getRuleNames().size(), 74u);
  // The lexer grammar alone has only its own 48 token types.
  EXPECT_EQ(gen::CSharpSharedRulesLexer::SHARP, 1u);
  EXPECT_EQ(gen::CSharpSharedRulesLexer::CLASS, 18u);
  EXPECT_EQ(gen::CSharpSharedRulesLexer::LeftParen, 34u);
  EXPECT_EQ(gen::CSharpSharedRulesLexer::ID, 44u);
  EXPECT_EQ(gen::CSharpSharedRulesLexer::ANY_CHAR, 48u);
  EXPECT_EQ(gen::CSharpSharedRulesLexer(nullptr).getRuleNames().size(), 51u);
}

TEST(CSharpGrammar, LexerGrammarAloneKnowsNoParserLiterals) {
  EXPECT_EQ(vx_test::token_names_of<gen::CSharpSharedRulesLexer>("x = new Foo();"),
            "ID ANY_CHAR ID ID LeftParen RightParen SEMICOLON");
  EXPECT_EQ(vx_test::token_names_of<gen::CSharpMicroLexer>("x = new Foo();"),
            "ID '=' 'new' ID LeftParen RightParen SEMICOLON");
  EXPECT_EQ(vx_test::token_names_of<gen::CSharpSharedRulesLexer>("where this 1 10 [] ~"),
            "ID ID INT INT ANY_CHAR ANY_CHAR ANY_CHAR");
}

TEST(CSharpGrammar, LexerTakesStringsCommentsAndDirectivesWhole) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const std::vector<Case> cases{
      {"Log(\"{\"); char c = '}';", "ID LeftParen LITERAL RightParen SEMICOLON ID ID '=' LITERAL_CHAR SEMICOLON"},
      // Escaped character literals are one token each; a double quote in one opens no string.
      {"'\\'' '\\\\' '\"' '\\u0041' x(\"}\")",
       "LITERAL_CHAR LITERAL_CHAR LITERAL_CHAR LITERAL_CHAR ID LeftParen LITERAL RightParen"},
      {"@operator @class operator if using foreach ifx",
       "ID ID OPERATOR STATEMENT_KEYWORD STATEMENT_KEYWORD STATEMENT_KEYWORD ID"},
      {"__arglist __arglists @__arglist", "ARGLIST ID ID"},
      {"s = @\"a \"\" {\n}\";", "ID '=' VERBATIM_STRING SEMICOLON"},
      {"\"a\\\"b\" \"c\\\\\"", "LITERAL LITERAL"},
      // An unclosed string is no string: the quote stands alone.
      {"\"ab", "ANY_CHAR ID"},
      {"/* { */ // }\nx", "ID"},
      {"/*/ } */y", "ID"},
      {"#region Stuff {\n#endregion\n#pragma warning disable\n#define A\n#undef A\nz", "ID"},
      {"#define LONG a \\\n b\nz", "ID"},
      // A #define is dropped through its last line, whatever its comment holds: only a
      // backslash before a line end outside the comment continues it. #warning and #error
      // messages are free text, dropped whole like a pragma.
      {"#define TRACE // under C:\\logs\nz", "ID"},
      {"#define TRACE // \"a\\n\" or '\\\\'\nz", "ID"},
      // A comment ending in a backslash continues nothing: the next line is read again.
      {"#define TRACE // C:\\logs\\\nclass A {", "CLASS ID LeftBrace"},
      {"#define TRACE // C:\\logs\\\r\nz", "ID"},
      {"#define A\r\nz", "ID"},
      // A continued definition, blanks after its backslash or an empty continued line too.
      {"#define LONG a \\  \r\n b\r\nz", "ID"},
      {"#define LONG a \\\n\\\n b // C:\\x\\\nz", "ID"},
      {"#warning the leading { is gone\nz", "ID"},
      {"#error no } /* or @\" here\nz", "ID"},
      {"#warning\nz", "SHARP ID ID"},
      {"#endregion x\n", "SHARP ID ID"},
      {"#if DEBUG\n#else\n#endif", "PRE_PROC_IF ID PRE_PROC_ELSE PRE_PROC_ENDIF"},
      {"#elif B", "SHARP ID ID"},
      {"# if X", "SHARP STATEMENT_KEYWORD ID"},
      {"System.IO.File .x.y a.b .z", "SCOPED_NAME SCOPED_NAME SCOPED_NAME SCOPER ID"},
      {"Class class struct record namespace scoped readonly delegate select from",
       "ID CLASS STRUCT RECORD NAMESPACE SCOPED READONLY DELEGATE SELECT FROM"},
      {"=> == [ ] [] ? * <>", "ARROW_OPERATOR '=' '=' '[' ']' '[]' '?' '*' '<' '>'"},
      {"a\r\nb\rc", "ID ID ANY_CHAR ID"},
  };
  for (const auto& c : cases) EXPECT_EQ(vx_test::token_names_of<gen::CSharpMicroLexer>(c.text), c.tokens) << c.text;
}

TEST(CSharpGrammar, SharedRulesKeepTheirOrderAndTheScanItsOwnRulesFirst) {
  antlr4::CommonTokenStream tokens(nullptr);
  const auto& shared = gen::CSharpSharedRulesParserParser(&tokens).getRuleNames();
  ASSERT_EQ(shared.size(), 66u);
  EXPECT_EQ(shared[2], "anything");
  EXPECT_EQ(shared[4], "property_with_object_initialization");
  EXPECT_EQ(shared[17], "generic_arg_list");
  EXPECT_EQ(shared[40], "function_definition_params_list");
  EXPECT_EQ(shared[55], "any_statement");
  const auto& micro = gen::CSharpMicroParser(&tokens).getRuleNames();
  ASSERT_EQ(micro.size(), 66u);
  const std::vector<std::string> own{"translationunit", "expression", "property_with_object_initialization",
                                     "function_type_signature", "anything"};
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(micro[i], own[i]);
}

// The rule of each top-level expression, with the name it declares: "class:Point",
// "function:Point", or "-" for a single token.
template <class Lexer, class Parser>
std::string top_level(const std::string& text) {
  return vx_test::with_parse_tree<Lexer, Parser>(
      text, [](Parser& p) { return p.translationunit(); },
      [](Parser& parser, typename Parser::TranslationunitContext* root) {
        const auto errors = parser.getNumberOfSyntaxErrors();
        std::string out = errors == 0 ? "" : "errors:" + std::to_string(errors) + " ";
        for (auto* e : root->expression()) {
          if (!out.empty() && out.back() != ' ') out += ' ';
          if (auto* c = e->class_declaration()) {
            out += "class:" + c->class_name()->getText();
          } else if (auto* f = e->function_declaration()) {
            out += "function:" + f->function_name()->getText();
          } else if (e->namespace_block() != nullptr) {
            out += "namespace";
          } else if (e->block_statement() != nullptr) {
            out += "block";
          } else if (e->property_with_object_initialization() != nullptr) {
            out += "initializer";
          } else if (e->pre_proc_top_level_start() != nullptr) {
            out += "#if";
          } else {
            out += "-";
          }
        }
        return out;
      });
}

std::string micro(const std::string& text) { return top_level<gen::CSharpMicroLexer, gen::CSharpMicroParser>(text); }
std::string shared(const std::string& text) {
  return top_level<gen::CSharpSharedRulesParserLexer, gen::CSharpSharedRulesParserParser>(text);
}

TEST(CSharpGrammar, RecordsAndStructsWithPrimaryConstructorsAreClassScopesInTheScan) {
  struct Case {
    const char* text;
    const char* scan;
    const char* shared_rules;
  };
  const std::vector<Case> cases{
      {"record Point(int X, int Y) { public int Sum() { return X + Y; } }", "class:Point", "function:Point"},
      {"struct Size(int w, int h) { public int Area => w * h; }", "class:Size", "function:Size"},
      // Modifiers or attributes in front: the shared rules read one function, the scan a
      // class scope after the single tokens in front of the keyword.
      {"public record Point(int X, int Y) { }", "- class:Point", "function:Point"},
      {"[Serializable] record Point(int X) { }", "- - - class:Point", "function:Point"},
      {"public readonly record struct Pair(int A, int B) { }", "- - - class:Pair", "function:Pair"},
      {"record Point(int X, int Y) : IShape { }", "class:Point", "class:Point"},
      {"class Holder(int x) { }", "class:Holder", "class:Holder"},
      {"record Empty() { }", "class:Empty", "function:Empty"},
      {"public class Greeter { void Hello() { } }", "- class:Greeter", "- class:Greeter"},
      {"public record Point(int X, int Y);", "- - - - - - - - - - -", "- - - - - - - - - - -"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(micro(c.text), c.scan) << c.text;
    EXPECT_EQ(shared(c.text), c.shared_rules) << c.text;
  }
}

TEST(CSharpGrammar, DeclarationLevelReadsNamespacesInitialisersAndConditions) {
  struct Case {
    const char* text;
    const char* scan;
  };
  const std::vector<Case> cases{
      {"", ""},
      {"// only a comment\n#region R\n", ""},
      {"namespace Shop.Orders { class Order { void Place() { } } }", "namespace"},
      {"namespace Shop.Orders;\nclass Order { void Place() { } }", "- - - class:Order"},
      {"private Widget w = new Widget() { Size = 3 };", "- - - initializer -"},
      // A generic or dotted type with an initialiser block is an initialiser, not a function.
      {"x = new List<int>() { 1, 2 };", "- initializer -"},
      {"x = new Shapes.Circle() { R = 1 };", "- initializer -"},
      {"x = new Dictionary<string, List<int>>() { { \"a\", null } };", "- initializer -"},
      {"x = new Foo(a, b) { B = c };", "- - - - - - - - - block -"},
      {"#if DEBUG\nvoid Log() { }", "#if function:Log"},
      {"#if NET48\nvoid Run(string a) { }\n#else\nvoid Run(int a) { }\n#endif", "#if function:Run - function:Run -"},
      {"#if !(DEBUG)\n", "- - - - -"},
      {"interface IShape { double Area() => 0; }", "- - block"},
      {"public Widget(int size) : base(size) { }", "- function:Widget"},
      {"~Widget() { }", "function:~Widget"},
      {"public static Money operator +(Money a, Money b) { }", "function:operator+"},
  };
  for (const auto& c : cases) EXPECT_EQ(micro(c.text), c.scan) << c.text;
}

TEST(CSharpGrammar, SyntaxErrorsAreReportedAndTheParseGoesOn) {
  EXPECT_EQ(micro("class A { void F() { } } }\nclass B { void G() { } }"), "errors:1 class:A class:B");
  // A class body that never closes, and a body holding a `class` token, are no classes.
  EXPECT_EQ(micro("class A { void F() { }").rfind("errors:", 0), 0u);
  EXPECT_EQ(micro("class A { void F() { var x = class; } }").rfind("errors:", 0), 0u);
  // A verbatim identifier is a name, not the keyword.
  EXPECT_EQ(micro("class A { void F() { var @class = 1; } }"), "class:A");
}

// The listener walked by the generated dispatch, to compare with its own rule switch.
struct DispatchedCSharpListener : hl::CSharpMethodMicroListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedCSharpListener>);

TEST(CSharpMethodMicroListener, RuleSwitchWalkFindsWhatTheGeneratedDispatchFinds) {
  const auto start = [](gen::CSharpMicroParser& p) { return p.translationunit(); };
  const auto to_fns = [](auto& l) { return hl::to_parsed_functions(l); };
  for (const char* name : {"Accounts.cs", "Broken.cs", "Conversions.cs"}) {
    const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/" + name);
    const auto fast = hl::run_parse(
        hl::parser_spec<gen::CSharpMicroLexer, gen::CSharpMicroParser, hl::CSharpMethodMicroListener>(start), to_fns,
        name, text);
    const auto dispatched = hl::run_parse(
        hl::parser_spec<gen::CSharpMicroLexer, gen::CSharpMicroParser, DispatchedCSharpListener>(start), to_fns, name,
        text);
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast, dispatched) << name;
  }
}

// At a member, a token that only a function's head or a lone token can begin, with no '(' before
// the next brace, ';' or the end, is answered from the text's table, the engine reading nothing
// ahead: a run of them (words being typed, quotes, NULs) is read once, not once per token. The
// tokens before a head's '(' and the other members' first tokens stay the engine's.
TEST(CSharpGrammar, TheScanAnswersLoneTokensAtAMemberWithoutReadingAhead) {
  struct Case {
    std::string text;
    std::size_t answered;
  };
  const std::vector<Case> cases{
      {"a b c d e f", 6},
      {"\"\" \"\" '' /*", 6},  // two strings, two quotes, and the '/' and '*' of an unclosed comment
      {std::string(5, '\0'), 5},
      {"a b c\nclass A { x y; int F(int z) { } }", 6},  // the run, then `x y ;` in the class body
      {"a b F(int x) { }", 0},                        // a head's '(' ahead: the engine's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    antlr4::ANTLRInputStream chars(c.text);
    gen::CSharpMicroLexer lexer(&chars);
    antlr4::CommonTokenStream tokens(&lexer);
    hl::CSharpScanParser parser(&tokens);
    parser.removeErrorListeners();
    parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
    parser.translationunit();
    EXPECT_EQ(parser.getNumberOfSyntaxErrors(), 0u);
    EXPECT_EQ(parser.getInterpreter<hl::CSharpScanPredictions>()->lone_tokens_answered(), c.answered);
  }
}

}  // namespace
