// The hand-written Perl scan lexer against the generated one with Perl's quoting read in front
// of it: the same tokens (type, span, line, column) and the same account of reads that ran to
// the end of the text, on the cases where the longest-match rules and the quoting turn subtle,
// on the fixtures and real code, on random text built of the pieces those rules turn on, and
// the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::show;

struct Generated {
  std::vector<hl::LexedToken> tokens;
  bool ran_out = false;
};

Generated generated_lexing(const std::string& text) {
  hl::LenientInputStream chars(text);
  hl::PerlTextLexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
  return {vx_test::lexed(stream.getTokens()), lexer.read_ran_out()};
}

void expect_same_tokens(const std::string& text) {
  const Generated expected = generated_lexing(text);
  bool ran_out = false;
  const hl::LenientInputStream chars(text);
  EXPECT_EQ(show(hl::lex_perl_scan(chars.text(), &ran_out), true), show(expected.tokens, true)) << "on: " << text;
  EXPECT_EQ(ran_out, expected.ran_out) << "reads running out on: " << text;
  EXPECT_EQ(show(vx_test::source_tokens<hl::PerlScanLexer>(text), true), show(expected.tokens, true))
      << "scan source on: " << text;
  EXPECT_EQ(vx_test::token_texts<hl::PerlTwinLexer>(text), vx_test::token_texts<hl::PerlTextLexer>(text))
      << "token texts on: " << text;
}

TEST(PerlLexer, GivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "package A::B;\nuse strict;\n\nsub new {\n  my ($class, %args) = @_;\n  my $self = shift;\n"
      "  return bless {%args}, $class if %args && !$x || $y;\n}\n1;\n",
      // keywords, words beginning with them, qualified names, the literal 'my'
      "sub our for foreach do while until if else elsif unless goto switch case return and or my",
      "subs ours format fore iff elsifx myx _my My AND andx orx x::y ::x ::x::y A:: A::B:: if::x ::if : :: :::",
      // sigils, argument aliases, comment marks that open no comment
      "$ $# $#a $_[0] $_[12] $_[ $_[x] $_ @ @_ @_x % %h ; , = == =~ && & || | ? ?# \\# \\{ \\} \\ a# 0# /# _#",
      // strings on one line, escapes, characters between quotes, back quotes
      R"("a\"b" x "\\" y ")", R"('a\'b' 'c' '\\' 'x')", "'a' '' ''' '\\'' 'ab", "`ls` `a\nb`", "\"\" '' ``",
      "$\" = ','; $' $` local($\") = \"/\"; don't Foo'Bar",
      // strings over lines
      "my $s = \"a\nif (x) {\n\";\nsub f { }", "print 'a\nb { c\n';", "\"never closed\nsub f {",
      // quote operators with any delimiter, bracket pairs nesting, two parts, modifiers
      "q{a {b} c} qq(x (y) z) qw/ * ? . { ( [ / qr<a<b>> m!x! s{a}{b}g s {a} {b}e tr/a-z/A-Z/ y|a|b|",
      "s#a#b#g m#{# q# not a comment\n qw[ ] qq'$x' s(a)\n(b); $h{s} $h{ q } -s $f $x->s(1) A::q(1) sub q {1}",
      "q => 1, s=>2, y =>3; qw;a; m,<a>, q", "q{unclosed { brace", "s{a}", "s{a}{b",
      // patterns against division
      "$x = $a / $b / $c; split /,/, $s; if ($s =~ /{/) { }", "return /x/; f(/a\\/b/); $x //= 1; $a // $b",
      "grep /^#/, @l; join /x/, 1; ) / 2; ] / 2; } / 2; 1 / 2; $x/2; $/ = undef;", "/ never closed",
      // here-documents
      "warn <<EOF;\nUsage: if you need it, or exit\n{\nEOF\nreturn 0;", "print <<\"A\", <<'B';\n{\nA\n}\nB\nx;",
      "f(<<~X);\n    if {\n    X\ny", "x << 2; $a <<= 1; 1 <<EOF", "<<EOF\nno terminator", "print << \"E\";\n{\nE\n",
      "<<\\E;\n{\nE\n", "f(<<E); # c\n{\nE\nx \"a\nb\" y", "<<E . \"q\nE\n\";", "<<E;\r\n{\r\nE\r\nz",
      // documentation blocks
      "\n=pod\nif {\n=cut\nsub f {}", "=head1 NAME\n\nsub x {\n\n=cut\n\nsub f { }", "x;\n=head1 never cut\nif {",
      "\n  =item x\n  =cut\ny", "\r\n=pod\r\n{\r\n=cut\r\nz", "a\r=pod\r=cut\rb", "see '=cut' below\n=cut x",
      "\n=1\n=cut", "\n= x\n", "\n=cutting\n=cut", "=pod at start\n=cut\nz", "x\n\n=begin\n\n=cutx\n\ny",
      // comments, blanks and line breaks
      "# for {\nx; # if\n  # while\n\n  \t# a\r\n#", "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}", "  \n  \n",
      // data after __END__ or __DATA__, formats
      "sub f { }\n__END__\nsub g { {", "sub f { }\n  __DATA__\n{ }", "x __END__ y\nsub g { }", "__DATA__",
      "format STDOUT =\n@<<<< @>>>> {\n$name, $value\n.\nsub f { }",
      // sub attributes and signatures
      "sub f : lvalue { } sub g :prototype($) ($x) { } sub Regexp::CARP_TRACE { }",
      // non-ASCII and broken UTF-8
      "sub \xC3\xA9t\xC3\xA9 { \"\xE2\x82\xAC\" } # \xC3\xA9\n", "x \xFF\xFE if \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

bool is_perl(const std::filesystem::path& path) { return path.extension() == ".pm" || path.extension() == ".pl"; }

// VX_PERL_CORPUS names a folder of real Perl code (a library, the core modules) to hold the
// lexer to its twin on as well.
TEST(PerlLexer, GivesTheGeneratedLexersTokensOnTheFixturesAndRealCode) {
  const std::vector<std::filesystem::path> files = vx_test::fixtures_and_corpus(is_perl, "VX_PERL_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect_same_tokens(vx_test::read_file(file));
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PerlLexer, GivesTheGeneratedLexersTokensOnStitchedTexts) {
  const std::vector<std::string> pieces = {
      "\"", "\"", "'", "'", "`", "\\", "\\", "/", "/", "//", "#", "?#", "\n", "\r", "\r\n", " ", "\t",
      "$", "$#", "$_[1]", "@_", "%", "@", ";", ",", "=", "\n=pod", "\n=cut", "=cut", "<<", "<<E", "<<'E'",
      "\nE\n", "E", "q", "qq", "qw", "s", "tr", "y", "m", "{", "}", "(", ")", "[", "]", "<", ">", "!", "::",
      ":", "x", "_", "0", "my", "sub", "our", "if", "else", "for", "while", "and", "&&", "|", "-", ">",
      "__END__", "\xC3\xA9", "\xFF",
  };
  for (const std::string& text : vx_test::stitched_texts(pieces, 6000, 20261229)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PerlLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::perl_scan_tokens_of(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(vx_test::source_tokens<hl::PerlScanLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<hl::PerlTextLexer>(deep, vx_test::lexed), hl::NestingTooDeep) << opener;
  }
  // closed brackets, and brackets in strings and quote operators, are no nesting
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "(x) [y] {z} \"{\" q{ { } } ";
  EXPECT_NO_THROW(hl::perl_scan_tokens_of(flat));
  EXPECT_NO_THROW(vx_test::source_tokens<hl::PerlScanLexer>(flat));
}

}  // namespace
