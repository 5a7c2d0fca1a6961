// The reading of quote-like literals and here-documents in front of the Perl, PHP and Ruby
// token rules: which text becomes one literal token (shown with its text), what is dropped,
// and where the token rules lex on as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/grammar_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

std::string shown(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// The token names of `text`, a literal token with its text in brackets, a line number after
// a name where `with_lines`.
template <class Lexer>
std::string tokens_of(const std::string& text, bool with_lines = false) {
  return vx_test::token_names_of<Lexer>(text, [with_lines](const antlr4::Token& token) {
    std::string out;
    if (token.getType() == Lexer::LITERAL) out += "[" + shown(token.getText()) + "]";
    if (with_lines) out += "@" + std::to_string(token.getLine()) + ":" + std::to_string(token.getCharPositionInLine());
    return out;
  });
}

enum class Language { Perl, Php, Ruby };

struct Case {
  Language language;
  std::string text;
  std::string tokens;
};

std::string tokens_in(Language language, const std::string& text) {
  switch (language) {
    case Language::Perl:
      return tokens_of<hl::PerlComplexityTextLexer>(text);
    case Language::Php:
      return tokens_of<hl::PhpComplexityTextLexer>(text);
    case Language::Ruby:
      return tokens_of<hl::RubyNestedComplexityTextLexer>(text);
  }
  return {};
}

TEST(QuotedLiterals, WhatEachLanguageReadsAsOneToken) {
  using L = Language;
  const std::vector<Case> cases = {
      // Perl quote operators: any delimiter, bracket pairs nesting, two parts for s, tr and y.
      {L::Perl, "qw/ * ? . { ( [ /;", "LITERAL[qw/ * ? . { ( [ /] ANY_CHAR"},
      {L::Perl, "( q{'} => 'apos' )", "LeftParen LITERAL[q{'}] ASSIGN ANY_CHAR SINGLE_LITERAL RightParen"},
      {L::Perl, "$p =~ s{\\\\\\\\}{/}g;", "ANY_CHAR ID ASSIGN ANY_CHAR LITERAL[s{\\\\\\\\}{/}g] ANY_CHAR"},
      {L::Perl, "s{a {b} c} {d}x; tr/a-z/A-Z/; y#a#b#", "LITERAL[s{a {b} c} {d}x] ANY_CHAR LITERAL[tr/a-z/A-Z/] "
                                                       "ANY_CHAR LITERAL[y#a#b#]"},
      {L::Perl, "qq(a (b) #c) . q<x>", "LITERAL[qq(a (b) #c)] ANY_CHAR LITERAL[q<x>]"},
      {L::Perl, "m!a\\!b! if $x", "LITERAL[m!a\\!b!] IF ANY_CHAR ID"},
      // The same words where they are no operators: hash keys, variables, methods, subs,
      // file tests, package names, a word before a comment.
      {L::Perl, "y => 1, $h{s}, $s, $x->m(1), -s $f, A::q, s # c",
       "ID ASSIGN ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ID LeftBrace ID RightBrace ANY_CHAR ANY_CHAR ID ANY_CHAR ANY_CHAR "
       "ID ANY_CHAR ANY_CHAR ID LeftParen ANY_CHAR RightParen ANY_CHAR ANY_CHAR ID ANY_CHAR ID ANY_CHAR QUALIFIED_ID "
       "ANY_CHAR ID"},
      {L::Perl, "sub s { }", "SUB ID LeftBrace RightBrace"},
      // A slash is a pattern where an operand is expected, else a division.
      {L::Perl, "split /{/, $x;", "ID LITERAL[/{/] ANY_CHAR ANY_CHAR ID ANY_CHAR"},
      {L::Perl, "if ($s =~ /#{/i) {", "IF LeftParen ANY_CHAR ID ASSIGN ANY_CHAR LITERAL[/#{/i] RightParen LeftBrace"},
      {L::Perl, "$h{t} //= \"\"; $x // '/'", "ANY_CHAR ID LeftBrace ID RightBrace ANY_CHAR ANY_CHAR ASSIGN LITERAL[\"\"] ANY_CHAR "
                                            "ANY_CHAR ID ANY_CHAR ANY_CHAR SINGLE_LITERAL"},
      {L::Perl, "$a / $b / 2; f() / 3; $/ = 1", "ANY_CHAR ID ANY_CHAR ANY_CHAR ID ANY_CHAR ANY_CHAR ANY_CHAR ID LeftParen "
                                               "RightParen ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ASSIGN ANY_CHAR"},
      // Here-documents: the opener is the literal, the body up to its terminator is dropped,
      // the rest of the opener's line is code.
      {L::Perl, "return <<END;\n{\\rtf1\\ansi\nEND\nx", "RETURN LITERAL[<<END] ANY_CHAR ID"},
      {L::Perl, "print <<A, <<\"B\";\nif {\nA\nfor }\nB\ny", "ID LITERAL[<<A] ANY_CHAR LITERAL[<<\"B\"] ANY_CHAR ID"},
      {L::Perl, "f(<<~EOF);\n  if {\n  EOF\nz", "ID LeftParen LITERAL[<<~EOF] RightParen ANY_CHAR ID"},
      {L::Perl, "f(<<'E');  \n# {\nE\nw", "ID LeftParen LITERAL[<<'E'] RightParen ANY_CHAR ID"},
      {L::Perl, "warn << \"X\";\nif\nX\n", "ID LITERAL[<< \"X\"] ANY_CHAR"},
      {L::Perl, "1 << 2; $x <<= 1", "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ID ANY_CHAR ANY_CHAR ASSIGN "
                                  "ANY_CHAR"},
      // A terminator must stand alone on its line; none at all reads the opener as code.
      {L::Perl, "p <<E;\nEND\n if\n", "ID ANY_CHAR ANY_CHAR ID ANY_CHAR ID IF"},
      // Strings over lines; unclosed literals fall back to the token rules.
      {L::Perl, "\"open {\nclose\"; x", "LITERAL[\"open {\\nclose\"] ANY_CHAR ID"},
      {L::Perl, "q{ never", "ID LeftBrace ID"},
      {L::Perl, "{ local $\" = ')(';\n}", "LeftBrace ID ANY_CHAR ANY_CHAR ASSIGN SINGLE_LITERAL ANY_CHAR RightBrace"},
      {L::Perl, "m,<a>,; $main'x", "LITERAL[m,<a>,] ANY_CHAR ANY_CHAR ID ANY_CHAR ID"},
      {L::Perl, "local($\") = \"/\"; $' . $main'x . 'y'", "ID LeftParen ANY_CHAR ANY_CHAR RightParen ASSIGN LITERAL[\"/\"] "
                                                      "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ID ANY_CHAR ID "
                                                      "ANY_CHAR SINGLE_LITERAL"},
      // Documentation: at the start of the text, in a file with CR LF line ends, and without a
      // closing =cut at a line start; an indented `=word` line is code without a later =cut.
      {L::Perl, "=pod\n{\n=cut\nx", "ID"},
      {L::Perl, "x\r\n=pod\r\n{\r\n=cut\r\ny", "ID ID"},
      {L::Perl, "x\n=head1 A\n{ if\n", "ID"},
      {L::Perl, "x\n  =5;\ny", "ID ASSIGN ANY_CHAR ANY_CHAR ID"},
      {L::Perl, "x;\n__END__\n{ sub", "ID ANY_CHAR"},

      // PHP here-documents and now-documents; the closing identifier may be indented and code
      // may follow it.
      {L::Php, "return <<<EOT\nUse it if you must, for a while.\nEOT;\n", "RETURN LITERAL[<<<EOT] SEMICOLON"},
      {L::Php, "f(<<<'X'\n  { if\n  X, 1);", "ID LeftParen LITERAL[<<<'X'] COMMA INT RightParen SEMICOLON"},
      {L::Php, "$a = <<< \"X\"\nXY {\nX\n;", "PARAMETER_NAME ASSIGN LITERAL[<<< \"X\"] SEMICOLON"},
      {L::Php, "<<<X y\nX\n", "ANY_CHAR ANY_CHAR ANY_CHAR ID ID ID"},
      // PHP strings over lines, with escapes and the strings of embedded code; one-line
      // single-quoted strings stay the token rules'.
      {L::Php, "$q = \"SELECT a\n  FROM t -- if {\n  WHERE b\";\nif", "PARAMETER_NAME ASSIGN LITERAL[\"SELECT a\\n  "
                                                                  "FROM t -- if {\\n  WHERE b\"] SEMICOLON IF"},
      {L::Php, "f('Dear {\nif you', 'a\\'b');", "ID LeftParen LITERAL['Dear {\\nif you'] COMMA SINGLE_LITERAL "
                                                "RightParen SEMICOLON"},
      {L::Php, "\"{$h[\"k\"]} \\\" {\" . \"${a}\"", "LITERAL[\"{$h[\"k\"]} \\\" {\"] SCOPER LITERAL[\"${a}\"]"},
      // Markup outside `<?php ... ?>` is one literal up to the next `<?`, with its quotes,
      // braces and words; a stretch of blanks and line breaks alone is dropped. A text opens
      // in markup where its first character is a `<` that opens no tag and no here-document.
      {L::Php, "?>\n<p>Don't { stop\n<?php if ($a) { return 'x'; }", "QUESTION_MARK ANY_CHAR LITERAL[\\n<p>Don't { "
                                                                    "stop\\n] ANY_CHAR QUESTION_MARK ID IF LeftParen "
                                                                    "PARAMETER_NAME RightParen LeftBrace RETURN "
                                                                    "SINGLE_LITERAL SEMICOLON RightBrace"},
      {L::Php, "\n <!DOCTYPE html>\n<b>if {</b><?= $a ?> \n\t<?php for", "LITERAL[\\n <!DOCTYPE html>\\n<b>if {</b>] "
                                                                     "ANY_CHAR QUESTION_MARK ASSIGN PARAMETER_NAME "
                                                                     "QUESTION_MARK ANY_CHAR ANY_CHAR QUESTION_MARK ID "
                                                                     "FOR"},
      {L::Php, "x(); ?>\n<p>\"while</p>", "ID LeftParen RightParen SEMICOLON QUESTION_MARK ANY_CHAR "
                                         "LITERAL[\\n<p>\"while</p>]"},
      // A `#` comment is dropped up to its line's end or a `?>`, and its quotes open nothing; `#[`
      // opens an attribute.
      {L::Php, "# don't\nif ('a\nb') {}", "IF LeftParen LITERAL['a\\nb'] RightParen LeftBrace RightBrace"},
      {L::Php, "# if ($x) {\n#[A] x # y ?> <b>{", "ATTRIBUTE_START ID RightBracket ID QUESTION_MARK ANY_CHAR LITERAL[ <b>{]"},
      // Backquotes run a command: a string whose code embeds as in double quotes.
      {L::Php, "$o = `ls {$d} {\n}`; if", "PARAMETER_NAME ASSIGN LITERAL[`ls {$d} {\\n}`] SEMICOLON IF"},
      // The text after `__halt_compiler();`, in any letter case, is data.
      {L::Php, "f();\n__halt_compiler();\n{ if", "ID LeftParen RightParen SEMICOLON ID LeftParen RightParen SEMICOLON"},
      {L::Php, "__HALT_COMPILER ( ) ?>\n{ 'x", "ID LeftParen RightParen QUESTION_MARK ANY_CHAR"},
      {L::Php, "__halt_compilers(); { $__halt_compiler(); }", "ID LeftParen RightParen SEMICOLON LeftBrace PARAMETER_NAME "
                                                             "LeftParen RightParen SEMICOLON RightBrace"},
      {L::Php, "$s = \"open\nif", "PARAMETER_NAME ASSIGN ANY_CHAR ID IF"},

      // Ruby here-documents.
      {L::Ruby, "puts <<~EOS\n  if x or y\n  EOS\n0", "ID LITERAL[<<~EOS] CRLF CRLF ANY_CHAR"},
      {L::Ruby, "x = <<-A.strip + <<B\nif\n  A\nwhile\nB\n", "ID EQUAL LITERAL[<<-A] DOT_NAME '+' LITERAL[<<B] CRLF "
                                                        "CRLF"},
      {L::Ruby, "f(<<~'SQL') do |r|\n select {\nSQL\nend", "ID LEFT_RBRACKET LITERAL[<<~'SQL'] RIGHT_RBRACKET DO "
                                                         "ANY_CHAR ID ANY_CHAR CRLF CRLF END"},
      {L::Ruby, "class << self\nlist <<item", "CLASS '<<' SELF CRLF ID '<<' ID"},
      // As the first argument of a method after a dot; after a variable, an append.
      {L::Ruby, "ui.info <<-EOS.strip, 1\n  if\nEOS\n@io <<-X", "ID DOT_NAME LITERAL[<<-EOS] DOT_NAME COMMA ANY_CHAR CRLF CRLF "
                                                       "ANY_CHAR ID '<<' ANY_CHAR ID"},
      {L::Ruby, "m.module_eval %[\n  def x\n], f\nn = a.size / 2 + b.size %(2)",
       "ID DOT_NAME LITERAL[%[\\n  def x\\n]] COMMA ID CRLF ID EQUAL ID DOT_NAME ANY_CHAR ANY_CHAR '+' ID DOT_NAME "
       "LITERAL[%(2)]"},
      {L::Ruby, "puts <<~EOS\nif\n", "ID '<<' ANY_CHAR ID CRLF IF CRLF"},
      // Ruby strings over lines, with escapes and the strings of embedded code; `$"` is a
      // variable and `?"` a character.
      {L::Ruby, "x = \"a {\n  do if b\n\"\nend", "ID EQUAL LITERAL[\"a {\\n  do if b\\n\"] CRLF END"},
      {L::Ruby, "'it\\'s\nend' if \"#{h[\"k\"]} do \\\" #{'}'}\"", "LITERAL['it\\'s\\nend'] IF "
                                                                   "LITERAL[\"#{h[\"k\"]} do \\\" #{'}'}\"]"},
      {L::Ruby, "v = \"c('#{v.gsub(/'/, %q{', \"'\", '})}')\" if y", "ID EQUAL LITERAL[\"c('#{v.gsub(/'/, %q{', "
                                                                "\"'\", '})}')\"] IF ID"},
      {L::Ruby, "$\" << f(?\") if x\nend \"", "ANY_CHAR ANY_CHAR '<<' ID LEFT_RBRACKET ANY_CHAR ANY_CHAR "
                                          "RIGHT_RBRACKET IF ID CRLF END ANY_CHAR"},
      // Percent literals where an operand is expected, patterns among them.
      {L::Ruby, "%w{do if unless}", "LITERAL[%w{do if unless}]"},
      {L::Ruby, "x = %i[a b] + %q(c (d)) + %{e}", "ID EQUAL LITERAL[%i[a b]] '+' LITERAL[%q(c (d))] '+' "
                                                 "LITERAL[%{e}]"},
      {L::Ruby, "puts %w[a b]\n%r{a/b if}i.match(s)", "ID LITERAL[%w[a b]] CRLF LITERAL[%r{a/b if}i] DOT_NAME LEFT_RBRACKET ID "
                                                 "RIGHT_RBRACKET"},
      {L::Ruby, "a % b\n\"%s\" % x\nf(1) %(2)", "ID ANY_CHAR ID CRLF LITERAL[\"%s\"] ANY_CHAR ID CRLF ID LEFT_RBRACKET "
                                              "ANY_CHAR RIGHT_RBRACKET ANY_CHAR LEFT_RBRACKET ANY_CHAR RIGHT_RBRACKET"},
      // Patterns where an operand is expected, one literal (an operand before a modifier); a
      // slash elsewhere is a division.
      {L::Ruby, "if x =~ /do|end/ then", "IF ID EQUAL ANY_CHAR LITERAL[/do|end/] THEN"},
      {L::Ruby, "assert_match /x y/, s", "ID LITERAL[/x y/] COMMA ID"},
      {L::Ruby, "c[:after] = /\\z/ unless c", "ID LEFT_SBRACKET ANY_CHAR ID RIGHT_SBRACKET EQUAL LITERAL[/\\z/] UNLESS ID"},
      {L::Ruby, "x = a / b if c / d\ny /= 2", "ID EQUAL ID ANY_CHAR ID IF ID ANY_CHAR ID CRLF ID ANY_CHAR EQUAL "
                                              "ANY_CHAR"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_in(c.language, c.text), c.tokens) << c.text;
}

TEST(QuotedLiterals, TokensAfterALiteralKeepTheirLines) {
  // The heredoc body and a string over lines move the line count on; a comment that would
  // run from the opener's line into the body is cut at the body.
  EXPECT_EQ(tokens_of<hl::PerlComplexityTextLexer>("f(<<E); # c\n{\nE\nx \"a\nb\" y", true),
            "ID@1:0 LeftParen@1:1 LITERAL[<<E]@1:2 RightParen@1:5 ANY_CHAR@1:6 ID@4:0 LITERAL[\"a\\nb\"]@4:2 ID@5:3");
  EXPECT_EQ(tokens_of<hl::RubyNestedComplexityTextLexer>("a = <<~X\n  if\n  X\nb", true),
            "ID@1:0 EQUAL@1:2 LITERAL[<<~X]@1:4 CRLF@1:8 CRLF@3:3 ID@4:0");
}

TEST(QuotedLiterals, UnclosedLiteralsLexAsCode) {
  // Openers that never close: the reads that run to the end of the text give up (and, once
  // they have cost four times the text, are no longer tried); every opener lexes as code.
  std::string text;
  for (int i = 0; i < 300; ++i) text += "q{ s( m[ <<E\n";
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    expected += std::string(i == 0 ? "" : " ") + "ID LeftBrace ID LeftParen ID ANY_CHAR ANY_CHAR ANY_CHAR ID";
  }
  EXPECT_EQ(tokens_of<hl::PerlComplexityTextLexer>(text), expected);
}

TEST(QuotedLiterals, EmbeddingsLeftOpenEndNoStringAroundThem) {
  // A line of strings whose embedded code never closes (each embedding read once, however many
  // strings around it go on past it): the first string ends at the next quote, the rest of
  // the line is a comment, and the next line lexes as code.
  std::string text = "x = ";
  for (int i = 0; i < 200; ++i) text += "\"#{";
  text += "\ny = 1 if x\n";
  EXPECT_EQ(tokens_of<hl::RubyNestedComplexityTextLexer>(text), "ID EQUAL LITERAL[\"#{\"] CRLF ID EQUAL ANY_CHAR IF ID CRLF");
}

// Ruby's quoting asked at every character a lexer would ask it at (a character it reads
// nothing at is a token of its own): the characters its searches read.
std::size_t ruby_quoting_steps(const std::u32string& text) {
  hl::RubyLiterals ruby;
  hl::quoting::Previous previous;
  for (std::size_t p = 0; p < text.size();) {
    const hl::quoting::Reading r = ruby.read({text, p, previous});
    const std::size_t end = r.kind == hl::quoting::Reading::Kind::None || r.end <= p ? p + 1 : r.end;
    previous = {true, p, end - 1};
    p = end;
  }
  return ruby.steps();
}

TEST(QuotedLiterals, RubyStringsOfALongLineAreEachReadOnce) {
  // Strings one after another on a line: each looks for the line breaks its embeddings may
  // open here-documents at within itself, not to the line's end.
  std::u32string quotes(4001, U'"');
  EXPECT_LE(ruby_quoting_steps(quotes), 2 * quotes.size());
  // Holes left open: the embeddings of all the line's strings share one bound of steps, which
  // a line of them spends (each read again from every string inside it), while closed ones
  // take their few.
  std::u32string holes;
  for (int i = 0; i < 600; ++i) holes += U"\"#{";
  holes += U"\nif x\n";
  const std::size_t spent = ruby_quoting_steps(holes);
  EXPECT_GE(spent, 4 * holes.size());
  EXPECT_LE(spent, 4 * holes.size() + 4096 + 2 * holes.size());
  const std::u32string closed = U"x = \"#{a[\"k#{b}\"]} y\"\n";
  EXPECT_GT(ruby_quoting_steps(closed), 0U);
  EXPECT_LE(ruby_quoting_steps(closed), 4 * closed.size());
}

TEST(QuotedLiterals, PhpHolesLeftOpenEndNoStringAroundThem) {
  // The same in PHP, whose strings take code in `{$` and in `${`: each string ends at the next
  // quote, and the code after the line lexes as code.
  for (const std::string hole : {"\"${", "\"{$"}) {
    std::string text = "$x = ";
    std::string expected = "PARAMETER_NAME ASSIGN";
    for (int i = 0; i < 100; ++i) {
      text += hole + hole;
      expected += hole == "\"${" ? " LITERAL[\"${\"] ANY_CHAR LeftBrace" : " LITERAL[\"{$\"] LeftBrace ANY_CHAR";
    }
    text += "\nif ($y) { }\n";
    SCOPED_TRACE(hole);
    EXPECT_EQ(tokens_of<hl::PhpComplexityTextLexer>(text), expected + " IF LeftParen PARAMETER_NAME RightParen LeftBrace RightBrace");
  }
}

TEST(QuotedLiterals, EmbeddingsReadWithinTheSteps) {
  namespace q = hl::quoting;
  // Steps to spare: the reading of code embedded in strings embedded in code.
  const std::u32string nested = U"\"{$a[\"k{$b[\"j\"]}\"]} x\" y";
  std::size_t plenty = 1000;
  EXPECT_EQ(q::string_end(nested, 0, q::Embedded::DollarBrace, &plenty), nested.find(U" y"));
  EXPECT_LT(plenty, 1000U);
  // None left: an embedding is plain text, and its first quote closes the string.
  std::size_t none = 0;
  EXPECT_EQ(q::string_end(nested, 0, q::Embedded::DollarBrace, &none), 6U);
  // A line of holes left open: one search reads each embedding again from every string inside
  // it, far more than the line; the searches from every quote share the steps given, and each
  // ends where a reading without a bound ends.
  std::u32string line;
  for (int i = 0; i < 60; ++i) line += U"\"${";
  std::size_t one = static_cast<std::size_t>(-1);
  q::string_end(line, 0, q::Embedded::DollarBrace, &one);
  EXPECT_GT(static_cast<std::size_t>(-1) - one, 4 * line.size());
  std::size_t shared = 4 * line.size();
  for (std::size_t i = 0; i < line.size(); i += 3) {
    EXPECT_EQ(q::string_end(line, i, q::Embedded::DollarBrace, &shared), q::string_end(line, i, q::Embedded::DollarBrace))
        << i;
  }
  EXPECT_EQ(shared, 0U);
}

struct Measured {
  std::string name;
  int start;
  int end;
  int cc;
  int depth;  // deepest nesting
  bool operator==(const Measured&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Measured& m) {
  return out << m.name << " " << m.start << "-" << m.end << " cc " << m.cc << " depth " << m.depth;
}

// The functions of a fixture with the complexity and the deepest nesting of each one's lines.
std::vector<Measured> measured(const std::string& fixture, const std::string& path) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/" + fixture);
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  std::vector<Measured> out;
  for (const auto& f : hl::parse_function_statistics(path, text)) {
    std::string body;
    for (int line = f.start_line; line <= f.end_line; ++line) body += lines[line - 1] + "\n";
    const auto nesting = hr::complexity::parse_with(hr::complexity::nested_complexity_parser_for(hl::extension_of(path)),
                                                    path, body);
    out.push_back({f.name, f.start_line, f.end_line, std::stoi(hr::function_level(path, body)),
                   std::stoi(nesting.nested_complexity)});
  }
  return out;
}

// Quotes and here-documents whose text holds braces, quotes, comment marks or keywords: no
// function after them is lost, and their words count for neither complexity nor nesting.
TEST(QuotedLiterals, FixturesOfEachLanguage) {
  using M = std::vector<Measured>;
  EXPECT_EQ(measured("perl/Glob.pm", "lib/Glob.pm"), (M{{"new", 5, 9, 2, 0},
                                                        {"match", 11, 15, 2, 0},
                                                        {"to_slashes", 19, 24, 3, 0},
                                                        {"rtf_header", 26, 30, 1, 0},
                                                        {"escape", 32, 35, 1, 0}}));
  // Punctuation variables whose name is a quote open no string with the next quote of the line.
  EXPECT_EQ(measured("perl/Paths.pm", "lib/Paths.pm"),
            (M{{"joined", 3, 7, 1, 0}, {"depth", 9, 16, 3, 1}, {"after_colon", 18, 22, 3, 0}}));
  EXPECT_EQ(measured("perl/usage.pl", "bin/usage.pl"), (M{{"usage", 4, 12, 1, 0}, {"version", 14, 14, 1, 0}}));
  EXPECT_EQ(measured("php/Help.php", "src/Help.php"),
            (M{{"Help.usage", 5, 12, 1, 0}, {"Help.note", 14, 19, 1, 0}, {"Help.check", 21, 27, 2, 1}}));
  EXPECT_EQ(measured("ruby/tool.rb", "lib/tool.rb"),
            (M{{"Tool::usage", 2, 8, 1, 0}, {"Tool::keyword?", 12, 14, 2, 0}, {"Tool::check", 16, 19, 2, 1}}));
  // Strings in either quote over lines, holding braces, keywords and quotes of the other kind.
  // A template's markup (styles with braces, words that look like keywords, a quote, `&&`)
  // counts for no function and opens no brace around them.
  EXPECT_EQ(measured("php/Template.php", "templates/Template.php"),
            (M{{"total", 7, 9, 2, 1}, {"rest", 11, 11, 1, 0}}));
  EXPECT_EQ(measured("php/Report.php", "src/Report.php"),
            (M{{"Report.query", 5, 12, 1, 0}, {"Report.message", 14, 19, 1, 0}, {"Report.label", 21, 27, 2, 1}}));
  EXPECT_EQ(measured("ruby/report.rb", "lib/report.rb"),
            (M{{"Report::query", 2, 7, 1, 0}, {"Report::message", 9, 13, 1, 0}, {"Report::label", 15, 18, 2, 1}}));
}

}  // namespace
