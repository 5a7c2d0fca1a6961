// The two Python lexers: the layout tokens their indentation members make (NEWLINE, INDENT,
// DEDENT with their positions), the vocabularies the parsers rely on, and tiny inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Python3Lexer.h"
#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/python/indentation_tokens.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

struct Lexed {
  std::vector<std::shared_ptr<void>> owners;  // the stream and lexer the tokens read from
  std::string types;  // symbolic names (literal names for the unnamed), space separated
  std::vector<std::unique_ptr<antlr4::Token>> tokens;
};

// Every token up to and including the first end of input, and `extra` calls beyond it.
template <class Lexer, class Parser>
Lexed lex(const std::string& text, int extra = 0) {
  Lexed out;
  auto chars = std::make_shared<hl::LenientInputStream>(text);
  auto lexer_ptr = std::make_shared<Lexer>(chars.get());
  out.owners = {chars, lexer_ptr};
  Lexer& lexer = *lexer_ptr;
  lexer.removeErrorListeners();
  // The parser's vocabulary names INDENT and DEDENT too; building it reads no token.
  antlr4::CommonTokenStream unused(&lexer);
  Parser parser(&unused);
  const auto& vocabulary = parser.getVocabulary();
  for (int after_eof = -1; after_eof < extra;) {
    auto token = lexer.nextToken();
    if (token->getType() == antlr4::Token::EOF) ++after_eof;
    if (!out.types.empty()) out.types += ' ';
    const std::string symbolic = vocabulary.getSymbolicName(token->getType());
    out.types += token->getType() == antlr4::Token::EOF ? "EOF"
                 : symbolic.empty()                      ? vocabulary.getLiteralName(token->getType())
                                                         : symbolic;
    out.tokens.push_back(std::move(token));
  }
  return out;
}


template <class Lexer, class Parser>
std::string types(const std::string& text) {
  return lex<Lexer, Parser>(text).types;
}
const auto full = types<gen::Python3Lexer, gen::Python3Parser>;
const auto micro = types<gen::Python3MicroLexer, gen::Python3MicroParser>;

TEST(PythonLayoutTokens, ABlockWithItsPositions) {
  const auto lexed = lex<gen::Python3Lexer, gen::Python3Parser>("if x:\n    y\nz\n");
  EXPECT_EQ(lexed.types, "IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT NAME NEWLINE EOF");
  struct Position {
    std::size_t start, stop, line, column;
  };
  // NEWLINE covers the last of the four blanks; DEDENT the line feed after the block, with
  // the line of the block's name.
  const std::vector<std::pair<std::size_t, Position>> expected = {
      {3, {9, 9, 2, 4}}, {4, {6, 9, 2, 4}}, {6, {11, 11, 3, 0}}, {7, {11, 11, 2, 0}}, {9, {13, 13, 4, 0}}};
  for (const auto& [index, p] : expected) {
    SCOPED_TRACE(index);
    const auto& t = lexed.tokens[index];
    EXPECT_EQ(t->getStartIndex(), p.start);
    EXPECT_EQ(t->getStopIndex(), p.stop);
    EXPECT_EQ(t->getLine(), p.line);
    EXPECT_EQ(t->getCharPositionInLine(), p.column);
  }
}

TEST(PythonLayoutTokens, SequencesOfBothLexers) {
  struct Case {
    const char* text;
    const char* full;
    const char* micro;
  };
  const std::vector<Case> cases = {
      // Open blocks are closed at the end of the input: NEWLINE, DEDENTs, end of input.
      {"if x:\n    y", "IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF",
       "NAME NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      // A last line without a line break ends as if one followed it, a comment after it too.
      {"a = 1", "NAME ASSIGN DECIMAL_INTEGER NEWLINE EOF", "NAME ANY ANY NEWLINE EOF"},
      {"def f(): pass  # c", "DEF NAME OPEN_PAREN CLOSE_PAREN COLON PASS NEWLINE EOF",
       "DEF NAME OPEN_PAREN CLOSE_PAREN COLON NAME NEWLINE EOF"},
      {"a\n# c", "NAME NEWLINE EOF", "NAME NEWLINE EOF"},
      {"if a:\n  b  # c", "IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF",
       "NAME NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      // Blank, blank-only and comment lines make nothing, inside a block too.
      {"def f():\n\n  \n    # c\n    x\n  # d\ny\n",
       "DEF NAME OPEN_PAREN CLOSE_PAREN COLON NEWLINE INDENT NAME NEWLINE DEDENT NAME NEWLINE EOF",
       "DEF NAME OPEN_PAREN CLOSE_PAREN COLON NEWLINE INDENT NAME NEWLINE DEDENT NAME NEWLINE EOF"},
      // Line breaks inside brackets and after a backslash do not count.
      {"f(a,\n      b)\nc\n", "NAME OPEN_PAREN NAME COMMA NAME CLOSE_PAREN NEWLINE NAME NEWLINE EOF",
       "NAME OPEN_PAREN NAME ANY NAME CLOSE_PAREN NEWLINE NAME NEWLINE EOF"},
      {"a = \\\n      b\n", "NAME ASSIGN NAME NEWLINE EOF", "NAME ANY NAME NEWLINE EOF"},
      // A stray closing bracket leaves line breaks counting.
      {")\n  x\n", "CLOSE_PAREN NEWLINE INDENT NAME NEWLINE DEDENT EOF",
       "CLOSE_PAREN NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      // ... and the brackets opened after it join lines as ever.
      {")\nf(a,\n  b)\n", "CLOSE_PAREN NEWLINE NAME OPEN_PAREN NAME COMMA NAME CLOSE_PAREN NEWLINE EOF",
       "CLOSE_PAREN NEWLINE NAME OPEN_PAREN NAME ANY NAME CLOSE_PAREN NEWLINE EOF"},
      // A line whose first word only begins statements gives up the brackets left open: it
      // is laid out against the blocks as they stood before them.
      {"f(\ndef g():\n    x\n",
       "NAME OPEN_PAREN NEWLINE DEF NAME OPEN_PAREN CLOSE_PAREN COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF",
       "NAME OPEN_PAREN NEWLINE DEF NAME OPEN_PAREN CLOSE_PAREN COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      {"class K:\n    def a(self):\n        x = [{(\n\n    async def m(self):\n        return\n",
       "CLASS NAME COLON NEWLINE INDENT DEF NAME OPEN_PAREN NAME CLOSE_PAREN COLON NEWLINE INDENT NAME ASSIGN "
       "OPEN_BRACK OPEN_BRACE OPEN_PAREN NEWLINE DEDENT ASYNC DEF NAME OPEN_PAREN NAME CLOSE_PAREN COLON NEWLINE "
       "INDENT RETURN NEWLINE DEDENT DEDENT EOF",
       "CLASS NAME COLON NEWLINE INDENT DEF NAME OPEN_PAREN NAME CLOSE_PAREN COLON NEWLINE INDENT NAME ANY "
       "OPEN_BRACK OPEN_BRACE OPEN_PAREN NEWLINE DEDENT ASYNC DEF NAME OPEN_PAREN NAME CLOSE_PAREN COLON NEWLINE "
       "INDENT NAME NEWLINE DEDENT DEDENT EOF"},
      {"if a:\n    f(x,\n  while_ = 1\n    return\n",
       "IF NAME COLON NEWLINE INDENT NAME OPEN_PAREN NAME COMMA NAME ASSIGN DECIMAL_INTEGER NEWLINE RETURN NEWLINE "
       "DEDENT EOF",
       "NAME NAME COLON NEWLINE INDENT NAME OPEN_PAREN NAME ANY NAME ANY ANY NEWLINE NAME NEWLINE DEDENT EOF"},
      // Words that also stand inside expressions keep the lines joined: a comprehension's for,
      // async for and if, a conditional expression's if and else, yield from.
      {"f(a\n  for a in b\n  if define\n  else c, (yield\n  from d), [e\n  async for e in g])\n",
       "NAME OPEN_PAREN NAME FOR NAME IN NAME IF NAME ELSE NAME COMMA OPEN_PAREN YIELD FROM NAME CLOSE_PAREN COMMA "
       "OPEN_BRACK NAME ASYNC FOR NAME IN NAME CLOSE_BRACK CLOSE_PAREN NEWLINE EOF",
       "NAME OPEN_PAREN NAME NAME NAME NAME NAME NAME NAME NAME NAME ANY OPEN_PAREN NAME NAME NAME CLOSE_PAREN ANY "
       "OPEN_BRACK NAME ASYNC NAME NAME NAME NAME CLOSE_BRACK CLOSE_PAREN NEWLINE EOF"},
      // A tab and eight blanks are the same width.
      {"if a:\n\tb\n        c\n", "IF NAME COLON NEWLINE INDENT NAME NEWLINE NAME NEWLINE DEDENT EOF",
       "NAME NAME COLON NEWLINE INDENT NAME NEWLINE NAME NEWLINE DEDENT EOF"},
      // An inconsistent dedent pops to the first level not deeper, and pushes nothing.
      {"if a:\n        b\n    c\n    d\n",
       "IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT NAME NEWLINE INDENT NAME NEWLINE DEDENT EOF",
       "NAME NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT NAME NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      {"if a:\n  if b:\n    c\nd\n",
       "IF NAME COLON NEWLINE INDENT IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT DEDENT NAME NEWLINE EOF",
       "NAME NAME COLON NEWLINE INDENT NAME NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT DEDENT NAME NEWLINE EOF"},
      // Blanks at the very start: NEWLINE and INDENT, unless a line break or comment follows.
      {"  a\n", "NEWLINE INDENT NAME NEWLINE DEDENT EOF", "NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      {"  # c\na\n", "NEWLINE NAME NEWLINE EOF", "NEWLINE NAME NEWLINE EOF"},
      {"a\n  ", "NAME NEWLINE INDENT NEWLINE DEDENT EOF", "NAME NEWLINE INDENT NEWLINE DEDENT EOF"},
      {"a\r\n  b\n", "NAME NEWLINE INDENT NAME NEWLINE DEDENT EOF", "NAME NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
      // A comment-only last line: the runtime's end of input moves behind the closing tokens.
      {"if a:\n  b\n# end", "IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF",
       "NAME NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(full(c.text), c.full) << c.text;
    EXPECT_EQ(micro(c.text), c.micro) << c.text;
  }
}

TEST(PythonLayoutTokens, CarriageReturnLineFeedNewlineCoversTheBlanks) {
  const auto lexed = lex<gen::Python3Lexer, gen::Python3Parser>("a\r\n  b\n");
  EXPECT_EQ(lexed.tokens[1]->getStartIndex(), 3u);
  EXPECT_EQ(lexed.tokens[1]->getStopIndex(), 4u);
  EXPECT_EQ(lexed.tokens[2]->getText(), "  ");
}

TEST(PythonLayoutTokens, IndentationWidths) {
  using hotspots_lumora::languages::python::IndentationTokens;
  for (const auto& [text, width] : std::vector<std::pair<std::string, int>>{
           {"", 0}, {"    ", 4}, {"\t", 8}, {"   \t", 8}, {"\t\t", 16}, {"\t  \t", 16}, {"         \t", 16}}) {
    EXPECT_EQ(IndentationTokens::indentation_count(text), width) << text;
  }
}

TEST(PythonLayoutTokens, AfterTheEndOfInputOnlyEndOfInput) {
  const auto lexed = lex<gen::Python3Lexer, gen::Python3Parser>("if a:\n  b", 3);
  EXPECT_EQ(lexed.types, "IF NAME COLON NEWLINE INDENT NAME NEWLINE DEDENT EOF EOF EOF EOF");
}

// Inputs shorter than the end-of-input text: every token lies inside the stream, and the
// end-of-input token reads as "<EOF>", not as input characters.
TEST(PythonLayoutTokens, TinyInputsKeepTokensInsideTheStream) {
  for (const std::string text : {" a", "if x:\n a", "  ", " ", "\t", "a:\n b"}) {
    SCOPED_TRACE(text);
    std::vector<Lexed> both;
    both.push_back(lex<gen::Python3Lexer, gen::Python3Parser>(text, 1));
    both.push_back(lex<gen::Python3MicroLexer, gen::Python3MicroParser>(text, 1));
    for (const auto& lexed : both) {
      for (const auto& t : lexed.tokens) {
        if (t->getType() == antlr4::Token::EOF) {
          EXPECT_EQ(t->getText(), "<EOF>");
          EXPECT_LE(t->getStartIndex(), text.size());
        } else {
          EXPECT_LE(t->getStartIndex(), t->getStopIndex());
          EXPECT_LT(t->getStopIndex(), text.size());
        }
      }
    }
  }
}

TEST(PythonLexers, VocabulariesEndWhereTheParsersDeclareTheLayoutTokens) {
  hl::LenientInputStream chars("");
  gen::Python3Lexer full_lexer(&chars);
  gen::Python3MicroLexer micro_lexer(&chars);
  EXPECT_EQ(full_lexer.getVocabulary().getMaxTokenType(), 96u);
  EXPECT_EQ(micro_lexer.getVocabulary().getMaxTokenType(), 15u);
  EXPECT_EQ(gen::Python3Parser::INDENT, 97);
  EXPECT_EQ(gen::Python3Parser::DEDENT, 98);
  EXPECT_EQ(gen::Python3Parser::T__0, 1);
  EXPECT_EQ(gen::Python3Parser::UNKNOWN_CHAR, 96);
  EXPECT_EQ(gen::Python3MicroParser::INDENT, 16);
  EXPECT_EQ(gen::Python3MicroParser::DEDENT, 17);
  EXPECT_EQ(gen::Python3Parser::RuleInteger, 102);
  EXPECT_EQ(gen::Python3Parser::RuleClassdef, 92);
  EXPECT_EQ(gen::Python3MicroParser::RuleSkip_token, 15);
}

// The driver asks the scan lexer's twin for the grammar's name and for types by their names;
// the twin answers as the generated lexer does for every type the lexer makes.
TEST(PythonLexers, TheScanLexersTwinNamesTheGrammarAndTheTypesOfItsTokens) {
  hl::LenientInputStream chars("x = (1,\n");
  gen::Python3MicroLexer micro_lexer(&chars);
  hl::python::PythonScanLexer scan_lexer(&chars);
  const antlr4::Recognizer* twin = hl::lexer_of(&scan_lexer);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->getGrammarFileName(), micro_lexer.getGrammarFileName());
  const antlr4::dfa::Vocabulary& own = micro_lexer.getVocabulary();
  for (std::size_t t = 1; t <= own.getMaxTokenType(); ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(twin->getVocabulary().getLiteralName(t), own.getLiteralName(t));
    EXPECT_EQ(twin->getVocabulary().getSymbolicName(t), own.getSymbolicName(t));
  }
  EXPECT_EQ(hl::literal_token_type(twin->getVocabulary(), "')'"), gen::Python3MicroLexer::CLOSE_PAREN);
}

// The tokens that end a text: a last line without a line break ends as if one followed it.
std::string end_of(const std::string& text) { return !text.empty() && text.back() == '\n' ? " EOF" : " NEWLINE EOF"; }

TEST(PythonLexers, TokensOfTheFullLexer) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      // match and case are keywords only where they open a match statement and its cases.
      {"match case matches case_id", "NAME NAME NAME NAME"},
      {"match x:\n  case 1: pass\n  case = 2\n",
       "'match' NAME COLON NEWLINE INDENT 'case' DECIMAL_INTEGER COLON PASS NEWLINE 'case' ASSIGN DECIMAL_INTEGER "
       "NEWLINE DEDENT"},
      {"match(x):\n  y = 1\nx.match(case)\n",
       "NAME OPEN_PAREN NAME CLOSE_PAREN COLON NEWLINE INDENT NAME ASSIGN DECIMAL_INTEGER NEWLINE DEDENT NAME DOT "
       "NAME OPEN_PAREN NAME CLOSE_PAREN NEWLINE"},
      {"None True False none true", "NONE TRUE FALSE NAME NAME"},
      {"f\"{x}\" rf'a' fr'a' Fr\"\"\"a\"\"\"", "STRING_LITERAL STRING_LITERAL STRING_LITERAL STRING_LITERAL"},
      {"rb'a' br'a' Rb'' b'\xc3\xa9'", "BYTES_LITERAL BYTES_LITERAL BYTES_LITERAL NAME STRING_LITERAL"},
      {"1_000 00 007", "DECIMAL_INTEGER DECIMAL_INTEGER DECIMAL_INTEGER DECIMAL_INTEGER"},
      {"1_000.5e1_0 0x_FF 0b1_0 1__0", "FLOAT_NUMBER HEX_INTEGER BIN_INTEGER DECIMAL_INTEGER NAME"},
      {"1.5 1.5j 3j 0x1F 1e10 0o7 0b1",
       "FLOAT_NUMBER IMAG_NUMBER IMAG_NUMBER HEX_INTEGER FLOAT_NUMBER OCT_INTEGER BIN_INTEGER"},
      {"... **= <> -> := //=", "ELLIPSIS POWER_ASSIGN NOT_EQ_1 ARROW WALRUS IDIV_ASSIGN"},
      {"$ ? ` !", "UNKNOWN_CHAR UNKNOWN_CHAR UNKNOWN_CHAR UNKNOWN_CHAR"},
      {"'open", "UNKNOWN_CHAR NAME"},
      {"\"\"\"a\nb\"\"\"", "STRING_LITERAL"},
      // A triple-quoted string that nothing closes runs to the end of the input; one or two
      // quotes inside it do not close it.
      {"x = '''a\n\"\"\"b '' \\''' c", "NAME ASSIGN STRING_LITERAL"},
      {"\"\"\"a\"\"\" f\"\"\"b \"\" \\\"\"\"", "STRING_LITERAL STRING_LITERAL"},
      {"await print exec iffy", "NAME NAME NAME NAME"},
      {"\xce\xb1\xce\xb2 \xe4\xb8\xad", "NAME NAME"},
      // Characters above U+FFFF reach the lexer whole: a letter there is a letter.
      {"\xf0\x9d\x90\x80", "NAME"},
      {"a\xe2\x80\x8b", "NAME"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(full(text), std::string(expected) + end_of(text)) << text;
}

TEST(PythonLexers, TokensOfTheScanLexer) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"def f(x):", "DEF NAME OPEN_PAREN NAME CLOSE_PAREN COLON"},
      {"async def f(x):", "ASYNC DEF NAME OPEN_PAREN NAME CLOSE_PAREN COLON"},
      {"define classify asyncio", "NAME NAME NAME"},
      {"# def x\n'''class y'''", "NEWLINE STRING_LITERAL"},
      {"a = b + c", "NAME ANY NAME ANY NAME"},
      {"(y := 1)", "OPEN_PAREN NAME COLON ANY ANY CLOSE_PAREN"},
      {"'open", "ANY NAME"},
      // The prefixes of the full lexer, bytes and either order among them.
      {"b'(' rb'[' Br\"\"\"{\"\"\" fR'x' u'y'", "STRING_LITERAL STRING_LITERAL STRING_LITERAL STRING_LITERAL STRING_LITERAL"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(micro(text), std::string(expected) + end_of(text)) << text;
}

}  // namespace
