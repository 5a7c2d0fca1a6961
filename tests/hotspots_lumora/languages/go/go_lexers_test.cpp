// The shared Go token rules, through the lexers of the grammars that import them: what is a
// token of its own, what is dropped, and where strings, runes and comments end (the register's
// entry `go-lexers` holds the hand-written lexers to the generated ones token for token).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoComplexityLexer.h"
#include "GoLexer.h"
#include "GoMethodArgumentsLexer.h"
#include "GoNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

// The display names of the tokens that reach a parser, end of input left out.
template <class Lexer>
Names tokens_of(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    Names out;
    const auto& vocabulary = Lexer(nullptr).getVocabulary();
    for (auto* t : tokens) {
      if (t->getType() == antlr4::Token::EOF) continue;
      out.push_back(vocabulary.getDisplayName(t->getType()));
    }
    return out;
  });
}

Names shared(const std::string& text) { return tokens_of<gen::GoComplexityLexer>(text); }

TEST(GoSharedLexer, TokensOfEachRule) {
  const std::vector<std::pair<std::string, Names>> cases = {
      // A func that begins its line begins a declaration; anywhere else it may be a type.
      {"func main", {"DECLARATION_FUNCTION", "ID"}},
      {" func main\nx func() int\nfunc (r T) M", {"FUNCTION", "ID", "ID", "FUNCTION", "'('", "')'", "ID", "DECLARATION_FUNCTION", "'('", "ID", "ID", "')'", "ID"}},
      {"funcs\nfuncs", {"ID", "ID"}},
      {"function funcs", {"ID", "ID"}},
      {"interface{}", {"EMPTY_INTERFACE"}},
      {"map[string]interface{}", {"ID", "'['", "ID", "']'", "EMPTY_INTERFACE"}},
      {"interface {}", {"ID", "'{'", "'}'"}},
      {"<-chan struct{}", {"ANY_CHAR", "ANY_CHAR", "ID", "EMPTY_STRUCT"}},
      {"struct{}{} struct {} structs{}", {"EMPTY_STRUCT", "'{'", "'}'", "ID", "'{'", "'}'", "ID", "'{'", "'}'"}},
      {"x := 1", {"ID", "':='", "INTEGER"}},
      {": =", {"ANY_CHAR", "ANY_CHAR"}},
      {"a && b || !c", {"ID", "'&&'", "ID", "'||'", "ANY_CHAR", "ID"}},
      {"a & b", {"ID", "ANY_CHAR", "ID"}},
      // An escaped quote does not close the string; the brace in it is no brace.
      {"\"a\\\"{\"", {"LITERAL"}},
      // Two backslashes: the quote after them closes the string.
      {"\"a\\\\\" {", {"LITERAL", "'{'"}},
      {"\"open {", {"ANY_CHAR", "ID", "'{'"}},
      {"'x'", {"SINGLE_LITERAL"}},
      // A rune reads its escapes: an escaped quote or backslash ends at the rune's own last quote.
      {"'\\''", {"SINGLE_LITERAL"}},
      {"c == '\\'' || c == '{'", {"ID", "ANY_CHAR", "ANY_CHAR", "SINGLE_LITERAL", "'||'", "ID", "ANY_CHAR", "ANY_CHAR", "SINGLE_LITERAL"}},
      {"'\\\\' `{` '\\x00'", {"SINGLE_LITERAL", "BACK_QUOTED", "SINGLE_LITERAL"}},
      {"{'\\'', `'\\''`}", {"'{'", "SINGLE_LITERAL", "ANY_CHAR", "BACK_QUOTED", "'}'"}},
      {"'''", {}},
      {"'\n'", {}},
      {"`{`", {"BACK_QUOTED"}},
      // A raw string runs over lines: its "/*", braces and // are text, and a quote in it
      // opens no string.
      {"`Accept: */*\n{ // }\n\"`", {"BACK_QUOTED"}},
      {"`a */*\n` /* b */ x", {"BACK_QUOTED", "ID"}},
      // One never closed is a character, and the text after it is code.
      {"`{\nx", {"ANY_CHAR", "'{'", "ID"}},
      {"/* a\n { */ x", {"ID"}},
      {"/* x", {"ANY_CHAR", "ANY_CHAR", "ID"}},
      {"// don't {", {}},
      {"\r\n\n", {}},
      {"\r", {"ANY_CHAR"}},
      {"3.14", {"INTEGER", "ANY_CHAR", "INTEGER"}},
      {"0x1F 1_000", {"INTEGER", "ID", "INTEGER", "ID"}},
      // names take letters beyond ASCII, a keyword's letters inside one too; other characters
      // beyond ASCII stand alone
      {"caf\xc3\xa9s \xc3\xa7if func\xc3\xa9 δfor", {"ID", "ID", "ID", "ID"}},
      {"a\xc3\x97" "b \xe2\x86\x92 \xc2\xa0", {"ID", "ANY_CHAR", "ID", "ANY_CHAR", "ANY_CHAR"}},
      {"default go select type range", {"ID", "ID", "ID", "'type'", "ID"}},
      {"for if else switch case return var const",
       {"'for'", "'if'", "'else'", "'switch'", "'case'", "'return'", "'var'", "'const'"}},
      {"If FOR format iffy elsewhere", {"ID", "ID", "ID", "ID", "ID"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(shared(text), expected) << text;
}

TEST(GoSharedLexer, EachGrammarsOwnTokens) {
  // The function-scan grammar has ',' and '=' of its own.
  EXPECT_EQ(tokens_of<gen::GoLexer>("a, b = != c"), (Names{"ID", "','", "ID", "'='", "ANY_CHAR", "'='", "ID"}));
  // The argument grammar has ',', '*', '...' and '.'.
  EXPECT_EQ(tokens_of<gen::GoMethodArgumentsLexer>("x ...*pkg.T, y"),
            (Names{"ID", "'...'", "'*'", "ID", "'.'", "ID", "','", "ID"}));
  EXPECT_EQ(tokens_of<gen::GoMethodArgumentsLexer>("....."), (Names{"'...'", "'.'", "'.'"}));
  EXPECT_EQ(tokens_of<gen::GoMethodArgumentsLexer>("chan<- int"), (Names{"ID", "ANY_CHAR", "ANY_CHAR", "ID"}));
  // The nesting grammar keeps line breaks; a lone carriage return stays a character.
  EXPECT_EQ(tokens_of<gen::GoNestedComplexityLexer>("if x {\r\n}\r"),
            (Names{"'if'", "ID", "'{'", "NEWLINE", "'}'", "ANY_CHAR"}));
}

}  // namespace
