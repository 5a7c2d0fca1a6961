// One lexing of a text for the complexity and the nesting parse: the tokens served from a
// kept lexing are the generated lexer's own, token for token, and each measure's result is the
// one its parse over the generated lexer gives, whichever of the two parses a text first and
// with other texts read in between. The compact tokens of a whole-file parse (the function
// scans of C and C++, Go, Swift, Groovy, Objective-C and Visual Basic) are the generated lexer's
// too, and so are the functions the scan finds over them (the C scan's tree leaving out the
// tokens of brace blocks at file level).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "CppMicroLexer.h"
#include "GoLexer.h"
#include "GoParser.h"
#include "GroovyLexer.h"
#include "GroovyParser.h"
#include "ObjectiveCMicroLexer.h"
#include "ObjectiveCMicroParser.h"
#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "SwiftLexer.h"
#include "SwiftParser.h"
#include "VisualBasicLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_measure_counters.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/go/go_listeners.hpp"
#include "hotspots_lumora/languages/groovy/groovy_listeners.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_measure_counters.hpp"
#include "hotspots_lumora/languages/swift/swift_listeners.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_listeners.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

struct TestTag {};

// Every token a stream of `Lexer` holds, with its span, place and text.
template <class Lexer>
std::vector<std::string> tokens_of(const std::string& text) {
  hl::LenientInputStream chars(text);
  Lexer lexer(&chars);
  hl::ParseTokenStream stream(&lexer);
  stream.fill();
  std::vector<std::string> out;
  for (const antlr4::Token* t : stream.getTokens()) {
    out.push_back(std::to_string(t->getType()) + " " + std::to_string(t->getStartIndex()) + "-" +
                  std::to_string(t->getStopIndex()) + " " + std::to_string(t->getLine()) + ":" +
                  std::to_string(t->getCharPositionInLine()) + " " + std::to_string(t->getChannel()) + " " +
                  t->getText());
  }
  return out;
}

const std::vector<std::string> powershell_texts = {
    "",
    "function Set-Mode {\n  param([string]$Name, [switch]$Force)\n  if ($Force -and $Name) { Write-Output $Name }\n}\n",
    "$s = @\"\nfunction Get-Inner {\n  if (`$x) { 1 }\n}\n\"@\n<# block #>\nGet-Thing -Origin $o -Ordered # note\n",
    "function It { }\nDescribe \"M\" {\n  It \"adds\" -TestCases @(@{ a = 1 }) {\n    param($a)\n  }\n}\n",
    "é ü \u00a0 $x = 'a''b'\r\n`\n",
};

const std::vector<std::string> brightscript_texts = {
    "",
    "function f(a as Integer) as Integer\n  if a > 1 and a < 3 then\n    return 1\n  end if\n  return 0\nend function\n",
    "sub g()\n  ' a comment\n  REM another\n  for i = 0 to 3\n    m.x = i\n  end for\nend sub\n",
    "x = \"a\"\"b\" : y = &hFF\n",
};

TEST(KeptLexing, ServesTheGeneratedLexersTokens) {
  using PowerShellKept = hl::KeptLexingSource<gen::PowerShellLexer, TestTag>;
  using BrightScriptKept = hl::KeptLexingSource<gen::BrightScriptLexer, TestTag>;
  for (const auto& text : powershell_texts) {
    // Lexed, then served from what was kept.
    EXPECT_EQ(tokens_of<PowerShellKept>(text), tokens_of<gen::PowerShellLexer>(text)) << text;
    EXPECT_EQ(tokens_of<PowerShellKept>(text), tokens_of<gen::PowerShellLexer>(text)) << text;
  }
  for (const auto& text : brightscript_texts) {
    EXPECT_EQ(tokens_of<BrightScriptKept>(text), tokens_of<gen::BrightScriptLexer>(text)) << text;
    EXPECT_EQ(tokens_of<BrightScriptKept>(text), tokens_of<gen::BrightScriptLexer>(text)) << text;
  }
}

// The rows' results against parses over the generated lexer, in both orders.
template <class OwnComplexity, class OwnNesting>
void expect_rows_as_own_parses(const std::string& extension, const std::vector<std::string>& texts,
                               const OwnComplexity& own_complexity, const OwnNesting& own_nesting) {
  const auto complexity = hr::complexity_parser_for(extension);
  const auto nesting = hc::nested_complexity_parser_for(extension);
  const std::string path = "a" + extension;
  for (const auto& text : texts) {
    const int decisions = (*own_complexity)(path, text);
    const hc::NestingResult nested = (*own_nesting)(path, text);
    EXPECT_EQ((*complexity)(path, text), decisions) << text;
    EXPECT_EQ((*nesting)(path, text), nested) << text;
    EXPECT_EQ((*nesting)(path, text), nested) << text;
    EXPECT_EQ((*complexity)(path, text), decisions) << text;
  }
  // Every text read by one measure, then by the other.
  for (const auto& text : texts) EXPECT_EQ((*complexity)(path, text), (*own_complexity)(path, text)) << text;
  for (const auto& text : texts) EXPECT_EQ((*nesting)(path, text), (*own_nesting)(path, text)) << text;
}

TEST(KeptLexing, TheMeasuresAreThoseOfTheirOwnLexings) {
  expect_rows_as_own_parses(
      ".ps1", powershell_texts,
      hr::make_cc_parser<gen::PowerShellLexer, gen::PowerShellParser, hl::PowerShellComplexityCounter>(
          "ps-own-complexity", [](gen::PowerShellParser& p) { return p.cyclomatic_complexity_scope(); }),
      hc::make_nested_parser<gen::PowerShellLexer, gen::PowerShellParser, hl::PowerShellNestedComplexityCounter>(
          "ps-own-nesting", [](gen::PowerShellParser& p) { return p.complexity_scope(); }));
  expect_rows_as_own_parses(
      ".brs", brightscript_texts,
      hr::make_cc_parser<gen::BrightScriptLexer, gen::BrightScriptParser, hl::BrightScriptComplexityCounter>(
          "brs-own-complexity", [](gen::BrightScriptParser& p) { return p.cyclomatic_complexity(); }),
      hc::make_nested_parser<gen::BrightScriptLexer, hl::BrightScriptBlockParser,
                             hl::BrightScriptNestedComplexityCounter>(
          "brs-own-nesting", [](hl::BrightScriptBlockParser& p) { return p.nested_complexity(); }));
}

// Texts of the scan's lexer's kinds of token and of what it drops: comments, preprocessor
// lines, line ends of each kind, characters no rule takes, text past 127 and bytes that are no
// UTF-8, literals left open at the end.
const std::vector<std::string> cpp_texts = {
    "",
    "int main(int argc, char** argv) {\n  if (argc > 1 && argv[1][0] == '-') { return 1; }\n  return 0;\n}\n",
    "#include <stdio.h>\n#define M(a) \\\n  ((a) + 1)\n/* block\n comment */ static void f(void) { // line\n}\r\n",
    "namespace n {\nclass A : public B {\n public:\n  A(int a) : b_(a) {}\n  ~A() override;\n};\n}  // n\n",
    "const char* s = \"caf\xc3\xa9 \\\"q\\\" {\"; char c = '\\'';\n\xff\xfe $ @ ` \xe2\x82\xac x;\n",
    "TEST(Suite, Name) {\n  EXPECT_EQ(1, 1);\n}\n#if A\nint g() { return 0; }\n#elif B\n#endif\n",
    "void open() {\n  if (x) {\n    s = \"unclosed\n",
    // Tables at file level, whose tokens the scan's tree leaves out, beside functions.
    "static const int t[][2] = {{1, 2}, {3, 4}};\nint f(int a) { if (a) { return t[0][0]; } return 0; }\n",
    "namespace n {\nconst S s = { .a = 1, .b = { 2, 3 } };\nvoid g() { int v[] = {1, 2}; }\n}\n{ stray }\n",
    "struct P p = {0};\nint h(void)\n{\n  return p.x;\n}\nint u[] = { f(1), g({2}) };\n",
};

// Texts of the Go, Swift and Groovy lexers' kinds of token and of what they drop: comments,
// line ends of each kind, raw, multi-line, interpolated and slashy strings, characters no rule
// takes, text past 127 and bytes that are no UTF-8, literals left open at the end.
const std::vector<std::string> go_texts = {
    "",
    "package p\n\nfunc (s *S) Run(a int, b ...string) (int, error) {\n  if a > 1 && b != nil { return 1, nil }\n  return 0, nil\n}\n",
    "// line\n/* block\n comment */ func f() {\r\n  s := `raw { \"`; r := '}'\n  go func() { defer g() }()\n}\r\n",
    "type T struct{ a int }\nvar x = map[string]int{\"caf\xc3\xa9\": 1}\n\xff\xfe $ @ \xe2\x82\xac\nfunc (T) M() {}\n",
    "func open() {\n  if x {\n    s := \"unclosed\n",
};

const std::vector<std::string> swift_texts = {
    "",
    "class A: B {\n  func run(_ a: Int, b: String) -> Int {\n    if a > 1 && b.isEmpty { return 1 }\n    return 0\n  }\n}\n",
    "// line\n/* block\n comment */ extension A {\r\n  init(x: Int) { let s = \"a \\(x) {\"; let c = '}' }\n}\r\n",
    "struct S { var v = \"caf\xc3\xa9\" }\n\xff\xfe $ @ ` \xe2\x82\xac\nenum E { case a; func f() {} }\n",
    "func open() {\n  if x {\n    let s = \"unclosed\n",
};

const std::vector<std::string> groovy_texts = {
    "",
    "class A extends B {\n  def run(int a, String b) throws IOException {\n    if (a > 1 && b) { return 1 }\n    return 0\n  }\n}\n",
    "// line\n/* block\n comment */ def f() {\r\n  def s = \"a ${x} {\"; def r = /re{gex/; def q = a / b\n}\r\n",
    "trait T { void m() {} }\ndef o = new Object() { String toString() { 'caf\xc3\xa9' } }\n\xff\xfe $ @ \xe2\x82\xac\n",
    "def open() {\n  if (x) {\n    def s = \"unclosed\n",
};

// Objective-C: preprocessor lines, implementations and blocks; Visual Basic: line comments of
// both kinds, keywords after a '.' that name members, lambdas of one and of many lines.
const std::vector<std::string> objectivec_texts = {
    "",
    "#import <Foundation/Foundation.h>\n@implementation A\n- (int)run:(int)a with:(id)b {\n  if (a > 1 && b) { return 1; }\n  return 0;\n}\n@end\n",
    "#define M(a) \\\n  ((a) + 1)\n/* block\n comment */ static void f(void) { // line\n  NSString* s = @\"caf\xc3\xa9 {\"; char c = '}';\n}\r\n",
    "@interface B : NSObject\n- (void)m;\n@end\n\xff\xfe $ ` \xe2\x82\xac\nvoid g() { dispatch_async(q, ^{ h(); }); }\n",
    "void open() {\n  if (x) {\n    s = @\"unclosed\n",
};

const std::vector<std::string> visualbasic_texts = {
    "",
    "Public Class A\n  Public Function Run(ByVal a As Integer) As Integer\n    If a > 1 AndAlso a < 3 Then\n      Return 1\n    End If\n    Return 0\n  End Function\nEnd Class\n",
    "' line\nREM another\nModule M\r\n  Sub S()\r\n    Dim t = AttributeTargets.Class Or Operator.Or\r\n    Dim f = Function(x) x + 1\r\n  End Sub\r\nEnd Module\r\n",
    "Structure P\n  Sub Q()\n    Dim g = Sub()\n              Console.WriteLine(\"caf\xc3\xa9 \"\"q\"\"\")\n            End Sub\n  End Sub\nEnd Structure\n\xff\xfe $ ` \xe2\x82\xac\n",
    "Sub Open()\n  If x Then\n    s = \"unclosed\n",
};

// Every token of `Lexer` over each text: the compact tokens equal the generated lexer's.
template <class Lexer>
void expect_compact_tokens_as_generated(const std::vector<std::string>& texts) {
  for (const auto& text : texts)
    EXPECT_EQ(tokens_of<hl::CompactLexingSource<Lexer>>(text), tokens_of<Lexer>(text)) << text;
}

TEST(CompactLexing, ServesTheGeneratedLexersTokens) {
  expect_compact_tokens_as_generated<gen::CppMicroLexer>(cpp_texts);
  expect_compact_tokens_as_generated<gen::GoLexer>(go_texts);
  expect_compact_tokens_as_generated<gen::SwiftLexer>(swift_texts);
  expect_compact_tokens_as_generated<gen::GroovyLexer>(groovy_texts);
  expect_compact_tokens_as_generated<gen::ObjectiveCMicroLexer>(objectivec_texts);
  expect_compact_tokens_as_generated<gen::VisualBasicLexer>(visualbasic_texts);
}

// A registered function scan against the same scan over the generated lexer's tokens.
struct ScanOverGeneratedTokens {
  std::vector<std::string> paths;
  const std::vector<std::string>* texts;
  hl::ParseFunctionPtr own;
};

TEST(CompactLexing, TheScanFindsTheFunctionsOfTheGeneratedLexersTokens) {
  const std::vector<ScanOverGeneratedTokens> cases = {
      {{"a.c", "a.cpp"},
       &cpp_texts,
       hl::make_function_scan(
           "cpp-micro-own-lexer",
           hl::parser_spec<gen::CppMicroLexer, hl::CppMicroScanParser, hl::CppMicroFunctionListener>(
               [](hl::CppMicroScanParser& p) { return p.scan(); })),
      },
      {{"a.go"},
       &go_texts,
       hl::make_function_scan("go-own-lexer", hl::parser_spec<gen::GoLexer, gen::GoParser, hl::GoFunctionListener>(
                                                  [](gen::GoParser& p) { return p.translationunit(); })),
      },
      {{"a.swift"},
       &swift_texts,
       hl::make_function_scan("swift-own-lexer",
                              hl::parser_spec<gen::SwiftLexer, gen::SwiftParser, hl::SwiftFunctionListener>(
                                  [](gen::SwiftParser& p) { return p.translationunit(); })),
      },
      {{"a.groovy"},
       &groovy_texts,
       hl::make_function_scan("groovy-own-lexer",
                              hl::parser_spec<gen::GroovyLexer, gen::GroovyParser, hl::GroovyMethodListener>(
                                  [](gen::GroovyParser& p) { return p.translationunit(); })),
      },
      {{"a.m", "a.mm"},
       &objectivec_texts,
       hl::make_function_scan(
           "objectivec-own-lexer",
           hl::parser_spec<gen::ObjectiveCMicroLexer, gen::ObjectiveCMicroParser, hl::ObjectiveCMicroMethodListener>(
               [](gen::ObjectiveCMicroParser& p) { return p.translationunit(); })),
      },
      {{"a.vb"},
       &visualbasic_texts,
       hl::make_function_scan(
           "visualbasic-own-lexer",
           hl::parser_spec<gen::VisualBasicLexer, hl::VisualBasicScanParser, hl::VisualBasicFunctionListener>(
               [](hl::VisualBasicScanParser& p) { return p.translationunit(); })),
      },
  };
  for (const auto& c : cases) {
    for (const auto& path : c.paths) {
      const auto* row = hl::find_parser_row(hl::extension_of(path));
      ASSERT_NE(row, nullptr) << path;
      for (const auto& text : *c.texts) {
        const hl::ParsedFunctions expected = c.own->parse(path, text, nullptr);
        EXPECT_EQ(row->parse_function->parse(path, text, nullptr), expected) << path << "\n" << text;
      }
      // The second text gives functions, so equal results say something.
      EXPECT_FALSE(c.own->parse(path, (*c.texts)[1], nullptr).empty()) << path;
    }
  }
}

}  // namespace
