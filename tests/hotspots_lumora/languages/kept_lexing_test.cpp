// One lexing of a text for the complexity and the nesting parse: the tokens served from a
// kept lexing are the generated lexer's own, token for token, and each measure's result is the
// one its parse over the generated lexer gives, whichever of the two parses a text first and
// with other texts read in between. The compact tokens of one parse (the C and C++ function
// scan) are the generated lexer's too, and so are the functions the scan finds over them (its
// tree leaving out the tokens of brace blocks at file level).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "CppMicroLexer.h"
#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_complexity_counter.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_complexity_counter.hpp"
#include "hotspots_lumora/languages/powershell/powershell_nested_complexity_counter.hpp"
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

TEST(CompactLexing, ServesTheGeneratedLexersTokens) {
  for (const auto& text : cpp_texts)
    EXPECT_EQ(tokens_of<hl::CompactLexingSource<gen::CppMicroLexer>>(text), tokens_of<gen::CppMicroLexer>(text))
        << text;
}

TEST(CompactLexing, TheScanFindsTheFunctionsOfTheGeneratedLexersTokens) {
  const auto own = hl::make_function_scan(
      "cpp-micro-own-lexer", hl::parser_spec<gen::CppMicroLexer, hl::CppMicroScanParser, hl::CppMicroFunctionListener>(
                                 [](hl::CppMicroScanParser& p) { return p.scan(); }));
  for (const std::string path : {"a.c", "a.cpp"}) {
    const auto* row = hl::find_parser_row(hl::extension_of(path));
    ASSERT_NE(row, nullptr);
    for (const auto& text : cpp_texts) {
      const hl::ParsedFunctions expected = own->parse(path, text, nullptr);
      EXPECT_EQ(row->parse_function->parse(path, text, nullptr), expected) << text;
    }
    // At least one text gives functions, so equal results say something.
    EXPECT_FALSE(own->parse(path, cpp_texts[1], nullptr).empty());
  }
}

}  // namespace
