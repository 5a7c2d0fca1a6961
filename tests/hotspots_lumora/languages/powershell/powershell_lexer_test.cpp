// The PowerShell tokens: keywords in any letter case, names running on through hyphens, the
// logical operators as whole words only, keywords that serve as names, scoped names, strings
// over lines, and the comments, blanks and line ends that never reach the parser. The hand-written
// twin every measure reads through gives the generated lexer's tokens (type, span, line,
// column) and token texts on each of those cases, on the fixtures (and every PowerShell file
// below VX_POWERSHELL_CORPUS when it names a folder of real code) and on stitched texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PowerShellLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/powershell/powershell_words.hpp"
#include "support/grammar_tokens.hpp"
#include "support/lexed_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

void expect_same_tokens(const std::string& text) {
  vx_test::expect_same_tokens<hl::PowerShellScanLexer, gen::PowerShellLexer>(text);
}

void expect_tokens(const std::vector<std::pair<std::string, std::string>>& cases) {
  for (const auto& [text, tokens] : cases) {
    EXPECT_EQ(vx_test::token_names_of<gen::PowerShellLexer>(text), tokens) << text;
    expect_same_tokens(text);
  }
}

// The bracket types every bracket-pairing reader takes are the grammar's literals.
TEST(PowerShellLexer, BracketTypesAreTheGrammarsLiterals) {
  const gen::PowerShellLexer lexer(nullptr);
  const auto& vocabulary = lexer.getVocabulary();
  EXPECT_EQ(hl::literal_token_type(vocabulary, "'('"), hl::powershell::kLeftParen);
  EXPECT_EQ(hl::literal_token_type(vocabulary, "')'"), hl::powershell::kRightParen);
  EXPECT_EQ(hl::literal_token_type(vocabulary, "'['"), hl::powershell::kLeftSquare);
  EXPECT_EQ(hl::literal_token_type(vocabulary, "']'"), hl::powershell::kRightSquare);
}

TEST(PowerShellLexer, VariablesNamesAndScopes) {
  expect_tokens({
      {"$x = 1", "'$' ID '=' INTEGER"},
      {"$_", "'$' ID"},
      {"${my var}", "'$' LeftBrace ID ID RightBrace"},
      {"function Get-Item {", "FUNCTION ID LeftBrace"},
      {"Function FUNCTION function", "FUNCTION ID FUNCTION"},
      {"$env:PATH", "'$' SCOPED_NAME"},
      {"a:b:c item:x", "SCOPED_NAME SCOPED_NAME"},
      {"function global:Foo", "FUNCTION SCOPED_NAME"},
      {"a:", "ID SCOPER"},
      {"a:b:", "SCOPED_NAME SCOPER"},
      {"x: y", "ID SCOPER ID"},
      {"[Math]::Abs(1)", "'[' ID ']' SCOPER SCOPER ID '(' INTEGER ')'"},
      {"C:\\path", "ID SCOPER ANY_CHAR ID"},
      {"[int[]]$a", "'[' ID ARRAY_SPEC ']' '$' ID"},
      {"[ ]", "'[' ']'"},
  });
}

TEST(PowerShellLexer, LogicalOperatorsAreWholeWords) {
  expect_tokens({
      {"-and -AND -And", "LOGICAL_AND LOGICAL_AND LOGICAL_AND"},
      {"-or", "LOGICAL_OR"},
      // Followed by a name character, the word is a parameter: a hyphen and a name.
      {"-andx", "ANY_CHAR ID"},
      {"-Android -Origin -Ordered", "ANY_CHAR ID ANY_CHAR ID ANY_CHAR ID"},
      {"-or_1 -or? -and9", "ANY_CHAR ID ANY_CHAR ID ANY_CHAR ID"},
      {"x -and-or y", "ID ANY_CHAR ID ID"},
      // Anything else ends the operator.
      {"-and($a)-or$b", "LOGICAL_AND '(' '$' ID ')' LOGICAL_OR '$' ID"},
      {"-or\n-and", "LOGICAL_OR LOGICAL_AND"},
      {"-eq", "ANY_CHAR ID"},
      // A hyphen inside a name belongs to the name.
      {"$a-and$b", "'$' ID '$' ID"},
      {"+= -=", "'+=' '-='"},
      {"+ - ==", "ANY_CHAR ANY_CHAR '=' '='"},
      {"i++", "ID ANY_CHAR ANY_CHAR"},
  });
}

TEST(PowerShellLexer, KeywordsOnlyWhereNoLongerNameStarts) {
  expect_tokens({
      {"foreach ForEach-Object foreach-object", "FOREACH ID ID"},
      {"elseif", "ELSEIF"},
      {"else if", "ELSE IF"},
      {"do{ done", "DO LeftBrace ID"},
      {"try catch", "ID CATCH"},
      {"It Item $it", "IT ID '$' IT"},
      {"BeforeEach BEFOREEACH AfterEach BeforeAll AfterAll", "BEFORE_EACH BEFORE_EACH AFTER_EACH BEFORE_ALL AFTER_ALL"},
      {"Before-Each after_each", "ID ID"},
      {"Context contexts Describe", "CONTEXT ID ID"},
      {"param switch while for if", "PARAM SWITCH WHILE FOR IF"},
  });
}

TEST(PowerShellLexer, KeywordsThatServeAsNames) {
  expect_tokens({
      // Alone in brackets a keyword is a type.
      {"[switch]$Force", "'[' ID ']' '$' ID"},
      {"[Switch[]]$a [ It ] [\nforeach\n]", "'[' ID ARRAY_SPEC ']' '$' ID '[' ID ']' '[' ID ']'"},
      {"[ValidateNotNull()][switch]$q", "'[' ID '(' ')' ']' '[' ID ']' '$' ID"},
      // Not alone: the keyword stays.
      {"[switch $x]", "'[' SWITCH '$' ID ']'"},
      {"$a[0] switch ]", "'$' ID '[' INTEGER ']' SWITCH ']'"},
      {"[ValidateScript({ if ($_) { 1 } })]", "'[' ID '(' LeftBrace IF '(' '$' ID ')' LeftBrace INTEGER RightBrace RightBrace ')' ']'"},
      // After the function keyword a keyword names the function, also on the next line.
      {"function It { }", "FUNCTION ID LeftBrace RightBrace"},
      {"Function\nParam { } function Context()", "FUNCTION ID LeftBrace RightBrace FUNCTION ID '(' ')'"},
      {"function function switch", "FUNCTION ID SWITCH"},
      // A variable named function is no keyword.
      {"$function if", "'$' FUNCTION IF"},
      {"function F { if", "FUNCTION ID LeftBrace IF"},
  });
}

// `class` is a keyword only where a statement starts and a declaration follows: a name, then
// '{', or ':' and base types before it; everywhere else it is a name as it always was.
TEST(PowerShellLexer, ClassOnlyWhereADeclarationFollows) {
  expect_tokens({
      {"class Shape {", "CLASS ID LeftBrace"},
      {"CLASS Shape\n{ }", "CLASS ID LeftBrace RightBrace"},
      {"  Class Shape : Base, IFace {", "CLASS ID SCOPER ID ',' ID LeftBrace"},
      {"class A : System.Collections.Generic.List[string]\n{", "CLASS ID SCOPER ID ANY_CHAR ID ANY_CHAR ID ANY_CHAR ID '[' ID ']' LeftBrace"},
      {"$x = 1; class A { } class B {}", "'$' ID '=' INTEGER ANY_CHAR CLASS ID LeftBrace RightBrace CLASS ID LeftBrace RightBrace"},
      {"if ($a) { class B { } }", "IF '(' '$' ID ')' LeftBrace CLASS ID LeftBrace RightBrace RightBrace"},
      {"class If {", "CLASS IF LeftBrace"},
      // no declaration: a variable, a hashtable key, a type, a command's argument, a name
      // joined to another, base types that run into something else, no name or no body
      {"$class = 1", "'$' ID '=' INTEGER"},
      {"${class} = 1", "'$' LeftBrace ID RightBrace '=' INTEGER"},
      {"@{class = 1}", "AT LeftBrace ID '=' INTEGER RightBrace"},
      {"[class]$c", "'[' ID ']' '$' ID"},
      {"Write-Host class Foo { }", "ID ID ID LeftBrace RightBrace"},
      {"function class { }", "FUNCTION ID LeftBrace RightBrace"},
      {"class A:B {", "ID SCOPED_NAME LeftBrace"},
      {"class A : B(1) {", "ID ID SCOPER ID '(' INTEGER ')' LeftBrace"},
      // comments are blanks to the declaration: before it on its line or the line before,
      // and between the keyword, the name, the bases and the '{'
      {"<# doc #> class A {", "CLASS ID LeftBrace"},
      {"<# doc #>class A {", "CLASS ID LeftBrace"},
      {"$x = 1 # c\nclass A {", "'$' ID '=' INTEGER CLASS ID LeftBrace"},
      {"$x; <# a #> <# b #> class A {", "'$' ID ANY_CHAR CLASS ID LeftBrace"},
      {"class A # c\n{", "CLASS ID LeftBrace"},
      {"class <# c #> A <# d #> : B <# e #>, C # f\n{", "CLASS ID SCOPER ID ',' ID LeftBrace"},
      // a comment where no statement starts, a line break only inside a block comment, a
      // block comment left open (a '<' and a line comment), a line comment before the name
      {"x <# c #> class A {", "ID ID ID LeftBrace"},
      {"x <# a\n b #> class A {", "ID ID ID LeftBrace"},
      {"class A <# c {", "ID ID ANY_CHAR"},
      {"class # c\nA {", "ID ID LeftBrace"},
      {"class {", "ID LeftBrace"},
      {"class\tA", "ID ID"},
      {"class-x A {", "ID ID LeftBrace"},
      {"class 1A {", "ID INTEGER ID LeftBrace"},
  });
}

TEST(PowerShellLexer, StringsCommentsAndLineEnds) {
  expect_tokens({
      // The backtick takes the inner double quote with it.
      {"\"a`\"b\"", "LITERAL"},
      // A doubled double quote is no escape.
      {"\"a\"\"b\"", "LITERAL LITERAL"},
      {"\"\"", "LITERAL"},
      // A string runs over line breaks to its closing quote, the code on its lines text, in
      // double and single quotes alike; one left open is a character.
      {"\"multi\nline\"", "LITERAL"},
      {"$s = \"\nfunction G { }\n\"\nfunction H { 1 }", "'$' ID '=' LITERAL FUNCTION ID LeftBrace INTEGER RightBrace"},
      {"$s = '\r\nfunction G { }\r\n'\r\n$t", "'$' ID '=' SINGLE_LITERAL '$' ID"},
      {"\"a`\"\nb\" 'c''\nd'", "LITERAL SINGLE_LITERAL SINGLE_LITERAL"},
      {"\"open\nif", "ANY_CHAR ID IF"},
      // The first of two single quotes closes the string.
      {"'it''s'", "SINGLE_LITERAL SINGLE_LITERAL"},
      {"''", "SINGLE_LITERAL"},
      {"\"if ($a) { }\" 'while'", "LITERAL SINGLE_LITERAL"},
      {"<# a\nb #>x", "ID"},
      {"<##>", ""},
      {"<#a#>#>", ""},
      {"<# if\nx", "ANY_CHAR ID"},
      {"#<# x\ny", "ID"},
      {"# foreach\n", ""},
      {"1.5", "INTEGER ANY_CHAR INTEGER"},
      {"0x1F 1e5", "INTEGER ID INTEGER ID"},
      {"@() @{} @splat ;", "AT '(' ')' AT LeftBrace RightBrace AT ID ANY_CHAR"},
      {"a`\nb", "ID ANY_CHAR ID"},
      {"a\r\nb\nc\rd", "ID ID ID ANY_CHAR ID"},
  });
}

TEST(PowerShellLexer, HereStringsAreOneToken) {
  expect_tokens({
      // Code, keywords and a brace that nothing closes are text inside a here-string.
      {"$s = @\"\nfunction Get-Inner {\n    if (`$x) { 1 }\n\"@\n$t", "'$' ID '=' HERE_STRING '$' ID"},
      {"@'\n$a = {\n  while ($true) { }\n'@ | Out-File x", "HERE_STRING ANY_CHAR ID ID"},
      // Empty, with blanks after the opening quote and before the closing one, with CRLF.
      {"@\"\n\"@", "HERE_STRING"},
      {"@\"  \r\n a\r\n  \"@)", "HERE_STRING ')'"},
      // Only a quote and @ at the start of a line close it, and only its own quote.
      {"@\"\nx \"@ '@\n'@\n\"@ y", "HERE_STRING ID"},
      {"@'\nit's \"@\n'@", "HERE_STRING"},
      // Two here-strings stay two.
      {"@\"\na\n\"@\n$x\n@'\nb\n'@", "HERE_STRING '$' ID HERE_STRING"},
      // No line end after the opening quote: no here-string.
      {"@\"x\"@", "AT LITERAL AT"},
      // No closing line: the @ and the lines are read as ever.
      {"@\"\nif", "AT ANY_CHAR IF"},
  });
}

// Here-strings left open many times over (text being typed): the search for their closing lines
// reads each line a bounded number of times, not once for every opener before it.
TEST(PowerShellLexer, HereStringsLeftOpenAreSearchedOnce) {
  for (const std::string unit : {"@\"\n", "@'\n", "@\"\n@'\nx\n"}) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += unit;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_LE(hl::powershell_here_string_lines_read(hl::decode_utf8_lenient(text)), 2 * lines + 4) << unit;
    expect_same_tokens(text.substr(0, 200));
  }
  // Each of several closed here-strings still finds its own closing line.
  expect_tokens({{"@\"\na\n\"@\n@\"\nb\n\"@\n@'\n\"@\n'@ @\"\n", "HERE_STRING HERE_STRING HERE_STRING AT ANY_CHAR"}});
}

}  // namespace
