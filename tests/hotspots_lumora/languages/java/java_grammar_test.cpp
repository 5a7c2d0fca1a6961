// The Java grammars as generated: token numbering, rule indices, how text is tokenised, and
// the rule-switch walk agreeing with the generated listener dispatch.
#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include <string>
#include <utility>
#include <vector>

#include "JavaMicroLexer.h"
#include "JavaMicroParser.h"
#include "JavaSharedRulesLexer.h"
#include "JavaSharedRulesParserLexer.h"
#include "JavaSharedRulesParserParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/java/java_listeners.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string display(const antlr4::dfa::Vocabulary& vocabulary, size_t type) {
  auto name = vocabulary.getSymbolicName(type);
  return name.empty() ? vocabulary.getLiteralName(type) : name;
}

std::string tokens_of(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::JavaMicroLexer lexer(&input);
  lexer.removeErrorListeners();
  std::string out;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (!out.empty()) out += ' ';
    out += display(lexer.getVocabulary(), token->getType());
  }
  return out;
}

TEST(JavaMicroGrammar, TokenTypesAndImplicitLiteralsKeepTheirNumbers) {
  const auto& v = gen::JavaMicroLexer(nullptr).getVocabulary();
  const std::vector<std::string> literals{"'='", "'new'", "'<'", "'>'", "','", "'[]'", "'...'"};
  for (size_t t = 1; t <= 7; ++t) EXPECT_EQ(v.getLiteralName(t), literals[t - 1]);
  EXPECT_EQ(gen::JavaMicroLexer::LITERAL, 8u);
  EXPECT_EQ(gen::JavaMicroLexer::LITERAL_CHAR, 10u);
  EXPECT_EQ(gen::JavaMicroLexer::CLASS, 12u);
  EXPECT_EQ(gen::JavaMicroLexer::VOLATILE, 25u);
  EXPECT_EQ(gen::JavaMicroLexer::LeftBrace, 28u);
  EXPECT_EQ(gen::JavaMicroLexer::ID, 36u);
  EXPECT_EQ(gen::JavaMicroLexer::SCOPED_NAME, 38u);
  EXPECT_EQ(gen::JavaMicroLexer::ANY_CHAR, 40u);
  // The token rules and their fragments, WIDE_LETTER among them (a fragment moves no token type).
  EXPECT_EQ(gen::JavaMicroLexer(nullptr).getRuleNames().size(), 43u);
}

TEST(JavaMicroGrammar, RulesKeepTheirOrderOwnRulesFirst) {
  antlr4::CommonTokenStream tokens(nullptr);
  const auto& names = gen::JavaMicroParser(&tokens).getRuleNames();
  ASSERT_EQ(names.size(), 53u);
  EXPECT_EQ(names[0], "translationunit");
  EXPECT_EQ(names[6], "property_with_object_initialization");
  EXPECT_EQ(names[7], "anything");
  // A record's members and its compact constructor come after the older rules of their own,
  // and an enum's constants after them.
  EXPECT_EQ(names[8], "record_member");
  EXPECT_EQ(names[9], "compact_constructor");
  EXPECT_EQ(names[10], "enum_constant_part");
  EXPECT_EQ(names[11], "enum_constant");
  EXPECT_EQ(names[12], "class_members");
  // The start of a function's own lines as its arguments are read, and the enum constant that
  // may open them, after the older rules of their own.
  EXPECT_EQ(names[13], "function_text");
  EXPECT_EQ(names[14], "enum_constant_on_its_line");
  EXPECT_EQ(names[gen::JavaMicroParser::RuleFunction_declaration], "function_declaration");
  EXPECT_EQ(gen::JavaMicroParser::RuleFunction_declaration, 17u);
  EXPECT_EQ(gen::JavaMicroParser::RuleFun_arg, 31u);
  EXPECT_EQ(gen::JavaMicroParser::RuleFunction_definition_params_list, 46u);
  EXPECT_EQ(names[50], "any_statement");
  // An annotation's arguments read as tokens whose brackets pair, after the older shared rules,
  // and what ends an enum's constant after them.
  EXPECT_EQ(names[51], "annotation_argument");
  EXPECT_EQ(names[52], "enum_constant_end");
  // The shared rules' three loops of array brackets after type arguments and names add three
  // decisions to the shared rules' count, a record's optional type parameters one more, and the
  // choice of a record's member between its compact constructor and any other one more. An
  // annotation's arguments add the shared rules' four more; an enum's body seven: the choice
  // of class or enum, the enum's head, its constants and their parts, its members after the
  // `;`, a constant's arguments and its body (the loop over members is one for every body).
  // A function's own lines add four: the constant that may open them, the loop over what
  // follows, and the constant's annotations and arguments.
  EXPECT_EQ(gen::JavaMicroParser(&tokens).getATN().decisionToState.size(), 63u);
  // Two of the lexer's decisions are a name's letters beyond ASCII, at its start and after it,
  // and one a text block's escape or other character.
  EXPECT_EQ(gen::JavaMicroLexer(nullptr).getATN().decisionToState.size(), 16u);
}

TEST(JavaSharedRulesGrammar, SharedRulesAndTheirTokensAsSpecified) {
  antlr4::CommonTokenStream tokens(nullptr);
  gen::JavaSharedRulesParserParser parser(&tokens);
  EXPECT_EQ(parser.getRuleNames().size(), 39u);
  EXPECT_EQ(gen::JavaSharedRulesParserParser::RuleAnything, 0u);
  EXPECT_EQ(gen::JavaSharedRulesParserParser::RuleAnnotation, 9u);
  EXPECT_EQ(gen::JavaSharedRulesParserParser::RuleThrow_spec, 16u);
  EXPECT_EQ(gen::JavaSharedRulesParserParser::RuleAny_statement, 36u);
  EXPECT_EQ(gen::JavaSharedRulesParserParser::RuleAnnotation_argument, 37u);
  EXPECT_EQ(gen::JavaSharedRulesParserParser::RuleEnum_constant_end, 38u);
  const auto& v = gen::JavaSharedRulesParserLexer(nullptr).getVocabulary();
  const std::vector<std::string> literals{"'<'", "'>'", "','", "'='", "'[]'", "'...'"};
  for (size_t t = 1; t <= 6; ++t) EXPECT_EQ(v.getLiteralName(t), literals[t - 1]);
  EXPECT_EQ(gen::JavaSharedRulesParserLexer::LITERAL, 7u);
  EXPECT_EQ(gen::JavaSharedRulesParserLexer::ANY_CHAR, 39u);
  // 314 states and 32 decisions, plus the loops of array brackets after type arguments and
  // parameter names (accepted so that such parameters no longer drop their method), and the
  // two action states where a body and a block may be passed over whole, and one for a number
  // standing alone as an annotation's argument; and 26 states and four decisions (the choice
  // and three loops) of an annotation's arguments read as any tokens whose brackets pair; and
  // the four states, without a decision, of what ends an enum's constant.
  EXPECT_EQ(parser.getATN().states.size(), 363u);
  EXPECT_EQ(parser.getATN().decisionToState.size(), 39u);
  EXPECT_EQ(gen::JavaSharedRulesLexer(nullptr).getRuleNames().size(), 36u);
  EXPECT_EQ(gen::JavaSharedRulesLexer(nullptr).getATN().maxTokenType, 33u);
}

TEST(JavaMicroLexer, TokenisesAsTheRulesDecide) {
  for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
           {"class Foo {", "CLASS ID LeftBrace"},
           {"classes Class finally interface1 enumerate int", "ID ID ID ID ID ID"},
           {"final record(", "FINAL RECORD LeftParen"},
           {"record = 5;", "RECORD '=' INT SEMICOLON"},
           {"@interface @Override @a.b.C", "AT_SIGN INTERFACE AT_SIGN ID AT_SIGN SCOPED_NAME"},
           {".class Foo.class int.class 5.class", "DOT_CLASS SCOPED_NAME SCOPED_NAME INT DOT_CLASS"},
           {"String[].class", "ID '[]' DOT_CLASS"},
           {"a.b.c .a.b a. a..b x.y.", "SCOPED_NAME SCOPED_NAME ID SCOPER ID SCOPER SCOPER ID SCOPED_NAME SCOPER"},
           {"1.5 0x1F 10L", "INT SCOPER INT INT ID INT ID"},
           {"x\ry x\r\r\ny", "ID ANY_CHAR ID ID ANY_CHAR ID"},
           {"caf\xc3\xa9 my$var $ a$ $1", "ID ID ID ID ID"},
           // Letters beyond ASCII are a name's, the times sign, an arrow and the no-break space none.
           {"\xc3\xa9t\xc3\xa9 \xe8\xae\xa1\xe7\xae\x97 a\xc3\x97"
            "b c\xe2\x86\x92"
            "d \xc2\xa0",
            "ID ID ID ANY_CHAR ID ID ANY_CHAR ID ANY_CHAR"},
           {"'a' '{' '}' '\"'", ""},
           {"\"\" \"a\\\"b\" \"{\"", "LITERAL LITERAL LITERAL"},
           {"\"abc\n", "ANY_CHAR ID"},
           {"\"\"\"\nx \" y\n\"\"\" \"\"\"\"\"\"", "MULTI_LINE_STRING MULTI_LINE_STRING"},
           {"\"\"\"abc", "LITERAL ANY_CHAR ID"},
           {"/* a /* b */ c */ /**/ // x {", "ID ANY_CHAR ANY_CHAR"},
           {"/* x", "ANY_CHAR ANY_CHAR ID"},
           {"String... args == >> Map<K,V> new", "ID '...' ID '=' '=' '>' '>' ID '<' ID ',' ID '>' 'new'"},
           {"\xEF\xBB\xBF\f", "ANY_CHAR ANY_CHAR"},
       }) {
    EXPECT_EQ(tokens_of(text), expected) << text;
  }
}

// The listener driven by the runtime's walker and the generated dispatch.
struct DispatchedJavaListener : hl::JavaMethodListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedJavaListener>);

TEST(JavaMethodListener, RuleSwitchWalkFindsWhatTheGeneratedDispatchFinds) {
  const auto start = [](gen::JavaMicroParser& p) { return p.translationunit(); };
  const auto to_fns = [](auto& l) { return hl::to_parsed_functions(l); };
  for (const char* name : {"Classes.java", "Kinds.java", "Broken.java", "ModernForms.java", "EnumConstantBodies.java",
                           "AnnotationArguments.java"}) {
    const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/" + name);
    const auto fast = hl::run_parse(
        hl::parser_spec<gen::JavaMicroLexer, gen::JavaMicroParser, hl::JavaMethodListener>(start), to_fns, name, text);
    const auto dispatched = hl::run_parse(
        hl::parser_spec<gen::JavaMicroLexer, gen::JavaMicroParser, DispatchedJavaListener>(start), to_fns, name, text);
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast, dispatched) << name;
  }
}

// A compact constructor takes the record's components without naming them: the scan hands the
// argument measure none for it, where an explicit constructor has its own.
TEST(JavaMethodListener, CompactConstructorHasNoArguments) {
  const auto start = [](gen::JavaMicroParser& p) { return p.translationunit(); };
  const auto arguments = [](auto& l) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& f : l.getFunctions())
      out.emplace_back(f.name, f.scannedArguments ? static_cast<int>(f.scannedArguments->size()) : -1);
    return out;
  };
  const std::string text =
      "record P(int x, int y) {\n  P {\n    check(x);\n  }\n  P(int x) {\n    this(x, 0);\n  }\n}\n";
  EXPECT_EQ(hl::run_parse(hl::parser_spec<gen::JavaMicroLexer, gen::JavaMicroParser, hl::JavaMethodListener>(start),
                          arguments, "P.java", text),
            (std::vector<std::pair<std::string, int>>{{"P", 0}, {"P", 1}}));
}

// Methods side by side on one line, or on lines ended by lone carriage returns (one line to
// the parser), each get their own text as body, never the whole line.
TEST(JavaMethodListener, FunctionsSharingALineAreCutToTheirOwnText) {
  const auto start = [](gen::JavaMicroParser& p) { return p.translationunit(); };
  const auto to_fns = [](auto& l) { return hl::to_parsed_functions(l); };
  std::vector<std::string> methods;
  for (int i = 0; i < 40; ++i)
    methods.push_back("int m" + std::to_string(i) + "(int a) { if (a > " + std::to_string(i) +
                      ") { return a; } return 0; }");
  methods.push_back("String s() { return \"\u00e9\u20ac\"; }");
  for (const std::string sep : {" ", "\r", "\r  "}) {
    std::string text = "class C {";
    for (const auto& m : methods) text += sep + m;
    text += sep + "}" + sep;
    const auto fns =
        hl::run_parse(hl::parser_spec<gen::JavaMicroLexer, gen::JavaMicroParser, hl::JavaMethodListener>(start), to_fns,
                      "C.java", text);
    const auto cut = hotspots_lumora::recommendations::code_by_function_name(
        hotspots_lumora::recommendations::split_lines(text), fns);
    ASSERT_EQ(cut.size(), methods.size());
    for (std::size_t i = 0; i < methods.size(); ++i) {
      EXPECT_EQ(cut[i].start_line, 1);
      EXPECT_EQ(cut[i].body, methods[i]) << i;
    }
  }
}

TEST(LenientUtf8, InvalidSequencesBecomeReplacementCharacters) {
  for (const auto& [bytes, expected] : std::vector<std::pair<std::string, std::u32string>>{
           {"a\xc3\xa9", U"a\u00e9"},
           {"\xe2\x82\xac\xf0\x9f\x98\x80", U"\u20ac\U0001F600"},
           {"\xff" "a", U"\uFFFDa"},
           {"\xc3" "a", U"\uFFFDa"},
           {"a\xe2\x82", U"a\uFFFD"},
           {"\xc0\xaf", U"\uFFFD\uFFFD"},
           {"\xe0\x80\xaf", U"\uFFFD"},
           {"\xed\xa0\x80", U"\uFFFD"},
           {"\xf4\x90\x80\x80", U"\uFFFD"},
           {"\xEF\xBB\xBFx", U"\uFEFFx"},
           // Long runs of ASCII around the sequences: a sequence at, before and across each
           // eight-byte step, and runs that end on a step or just past it.
           {"abcdefg\xc3\xa9hijklmnop", U"abcdefg\u00e9hijklmnop"},
           {"abcdefgh\xe2\x82\xac", U"abcdefgh\u20ac"},
           {"abcdefghijklmno\xf0\x9f\x98\x80z", U"abcdefghijklmno\U0001F600z"},
           {"abcdefghijk\xffmnopqrstuvw", U"abcdefghijk\uFFFDmnopqrstuvw"},
           {"abcdefghijklmn\xe2\x82", U"abcdefghijklmn\uFFFD"},
           {"0123456789abcdef", U"0123456789abcdef"},
           {"0123456789abcdefg", U"0123456789abcdefg"},
       }) {
    EXPECT_EQ(hl::decode_utf8_lenient(bytes), expected);
  }
  // Texts of more than a few hundred characters, with sequences at, before and after each
  // multiple of 16 and 512 they pass, and a broken one at their end.
  for (const std::size_t before : {495, 496, 497, 508, 509, 510, 511, 512, 513, 1023, 1024}) {
    const std::string bytes =
        std::string(before, 'a') + "\xf0\x9f\x98\x80" + std::string(before, 'b') + "\xe2\x82\xac\xc3";
    const std::u32string expected =
        std::u32string(before, U'a') + U"\U0001F600" + std::u32string(before, U'b') + U"\u20ac\uFFFD";
    EXPECT_EQ(hl::decode_utf8_lenient(bytes), expected) << before;
  }
}

}  // namespace

namespace {

struct ParsedTree {
  explicit ParsedTree(const std::string& text) : chars(text), lexer(&chars), tokens(&lexer), parser(&tokens) {
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    root = parser.translationunit();
  }
  hl::LenientInputStream chars;
  gen::JavaMicroLexer lexer;
  antlr4::CommonTokenStream tokens;
  gen::JavaMicroParser parser;
  gen::JavaMicroParser::TranslationunitContext* root;
};

gen::JavaMicroParser::Function_declarationContext* first_function(gen::JavaMicroParser::TranslationunitContext* root) {
  for (auto* e : root->expression()) {
    if (auto* c = e->class_declaration(); c != nullptr && c->class_members() != nullptr) {
      for (auto* m : c->class_members()->expression()) {
        if (m->function_declaration() != nullptr) return m->function_declaration();
      }
    }
  }
  return nullptr;
}

TEST(JavaMicroParseTree, LeftRecursiveListsLeanLeftAndReadToTheEnd) {
  ParsedTree t("class A { A(int a, int b, int c) throws X, Y, Z {} }");
  EXPECT_EQ(t.parser.getNumberOfSyntaxErrors(), 0u);
  EXPECT_EQ(t.parser.rule_depth(), 0u);
  auto* fn = first_function(t.root);
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn->function_prelude(), nullptr);  // a constructor has no prelude
  auto* params = fn->function_definition_params_list();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->fun_arg()->getText(), "intc");
  EXPECT_EQ(params->function_definition_params_list()->fun_arg()->getText(), "intb");
  EXPECT_EQ(params->function_definition_params_list()->function_definition_params_list()->fun_arg()->getText(), "inta");
  auto* throws = fn->throw_spec();
  ASSERT_NE(throws, nullptr);
  ASSERT_EQ(throws->exception().size(), 2u);
  EXPECT_EQ(throws->exception(0)->getText(), "Y");
  ASSERT_NE(throws->throw_spec(), nullptr);
  EXPECT_EQ(throws->throw_spec()->exception(0)->getText(), "X");
  // An empty body still has its context, whose stop token lies before its start token.
  auto* body = fn->function_body();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->function_body_statement().empty());
  EXPECT_LT(body->stop->getTokenIndex(), body->start->getTokenIndex());
}

TEST(JavaMicroParseTree, ReturnTypeHoldsTypeParametersBeforeAndArgumentsAfter) {
  ParsedTree t("class A { public <T> List<T> f(List<T> xs) {} }");
  auto* fn = first_function(t.root);
  ASSERT_NE(fn, nullptr);
  ASSERT_NE(fn->function_prelude(), nullptr);
  auto* type = fn->function_prelude()->return_type();
  ASSERT_EQ(type->generic_type().size(), 2u);
  EXPECT_EQ(type->generic_type(0)->getText(), "<T>");
  EXPECT_EQ(type->type_name()->getText(), "List");
}

TEST(JavaMicroParseTree, StrayClosingBraceIsReportedAndTheParseGoesOn) {
  ParsedTree t("} class A { void f() {} }");
  EXPECT_EQ(t.parser.getNumberOfSyntaxErrors(), 1u);
  EXPECT_NE(first_function(t.root), nullptr);
}

}  // namespace
