// The fast paths of perl: what each stands in for and the texts it is held to.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "PerlComplexityLexer.h"
#include "PerlComplexityParser.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "PerlNestedComplexityParser.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_listeners.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "hotspots_lumora/languages/perl/perl_nesting_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_predictions.hpp"
#include "hotspots_lumora/languages/perl/perl_words.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/tabled_words_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

using EngineParser = hl::PredictingParser<hl::generated::PerlParser, hl::LocalPredictions>;

// A tree through the two-stage parse, read by `Lexer` (with Perl's quoting) from `start`.
template <class Lexer, class Parser, class Start>
vx_test::TwoStageTree perl_tree(const std::string& text, Start start) {
  hl::LenientInputStream chars(text);
  Lexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  parser.removeErrorListeners();
  antlr4::BaseErrorListener errors;
  vx_test::TwoStageTree out;
  auto* tree = hl::parse_tree(parser, start, errors, &out.full_pass);
  out.tree = vx_test::rule_tree(tree, parser.getRuleNames(), {});
  return out;
}

template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return perl_tree<hl::PerlTextLexer, Parser>(text, [](auto& p) { return p.translationunit(); });
}

using NestingEngineParser = hl::PredictingParser<hl::generated::PerlNestedComplexityParser, hl::LocalPredictions>;

template <class Parser>
vx_test::TwoStageTree method_tree(const std::string& text) {
  return perl_tree<hl::PerlNestedComplexityTextLexer, Parser>(text, [](auto& p) { return p.method(); });
}

// The twin: its one-call lexing, the scan's token source, and the token texts a listener reads.
fp::Outcome perl_twin_tokens(const std::string& text) {
  const hl::LenientInputStream chars(text);
  const std::string tokens = vx_test::show(hl::lex_perl_scan(chars.text()), true);
  return tokens + "\n" + vx_test::show(vx_test::source_tokens<hl::PerlScanLexer>(text), true) +
         "\n" + vx_test::token_texts<hl::PerlTwinLexer>(text);
}

// The generated lexer's tokens as a lexing for a parse hands them on (refusing runaway nesting).
fp::Outcome perl_generated_tokens(const std::string& text) {
  const std::string tokens = vx_test::show(hl::lex_tokens<hl::PerlTextLexer>(text, vx_test::lexed), true);
  return tokens + "\n" + tokens + "\n" +
         vx_test::token_texts<hl::PerlTextLexer>(text);
}

// The tokens `Lexer` hands a parser, end of input included.
template <class Lexer>
std::vector<hl::LexedToken> lexed_by(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& all) { return vx_test::lexed(all); });
}

std::vector<hl::LexedToken> renamed(std::vector<hl::LexedToken> tokens, std::size_t (*rename)(std::size_t)) {
  for (auto& t : tokens) t.type = rename(t.type);
  return tokens;
}

hc::NestingResult nesting_by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<hl::PerlNestedComplexityTextLexer, hl::PerlNestingParser, hl::PerlNestedComplexityCounter>(
          "perl-nesting-grammar");
  return (*grammar)("a.pm", text);
}

int decisions_by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<hl::PerlComplexityTextLexer, hl::generated::PerlComplexityParser, hl::PerlComplexityCounter>(
          "perl-complexity-grammar");
  return (*grammar)("a.pm", text);
}

hc::NestingResult nesting_by_row(const std::string& text) { return (*hc::nested_complexity_parser_for(".pm"))("a.pm", text); }
int decisions_by_row(const std::string& text) { return (*hr::complexity_parser_for(".pm"))("a.pm", text); }

// The words of the table with their tokens in each token set, the decisions of the complexity
// lexer's and the construct keywords of the nesting lexer's: as the table gives them, or (with
// `by_grammars`) as the generated lexers lex each word alone and the grammars' rules name them.
template <class L>
fp::Outcome perl_words_of(bool by_grammars) {
  return fp::table_words<L>(by_grammars, {hl::perl::Words<L>::keywords, hl::perl::Words<L>::operators});
}

fp::Outcome perl_words(bool by_grammars) {
  using C = hl::generated::PerlComplexityLexer;
  using N = hl::generated::PerlNestedComplexityLexer;
  const C complexity_lexer(nullptr);
  const N nesting_lexer(nullptr);
  fp::Outcome out = perl_words_of<hl::generated::PerlLexer>(by_grammars) + perl_words_of<C>(by_grammars) +
                    perl_words_of<N>(by_grammars) + "decisions: ";
  if (by_grammars) {
    const hl::generated::PerlComplexityParser complexity(nullptr);
    const hl::generated::PerlNestedComplexityParser nesting(nullptr);
    out += fp::type_names(complexity_lexer.getVocabulary(),
                          fp::rule_tokens(complexity.getATN(), {complexity.RuleComplexity}, true)) +
           "\nconstructs: " +
           fp::type_names(nesting_lexer.getVocabulary(), fp::first_tokens_of(nesting.getATN(), nesting.RuleComplexity));
  } else {
    out += fp::type_names(complexity_lexer.getVocabulary(), hl::perl::Words<C>::decisions) + "\nconstructs: " +
           fp::type_names(nesting_lexer.getVocabulary(), hl::perl::Words<N>::constructs);
  }
  return out + "\n";
}

const fp::Registration perl_fast_paths({
    fp::decision_count(
        {.id = "perl-decision-count",
         .language = "perl",
         .reference = "PerlComplexity.g4 `method`",
         .serves = {"perl-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\n",     "if",      "elsif", "else",    "unless", "for",  "foreach", "while",      "until",
                            "goto",   "case",   "and",     "or",    "&&",      "||",     "&",    "|",       "(",          ")",
                            "{",      "}",      "$x",      "ifs",   "x",       ";",      "q{",   "qw/",     "/",          "s{a}{b}",
                            "'a\\'",  "'",      "\"",      "\"if\"", "# for\n", "\n=pod\nif\n=cut\n", "<<EOT;\nif && for\nEOT\n",
                            "__END__", "=~ /if/", "sub f ",  "=>", " => ", "->", "$h{", "$x->{", "]{", "é", "çif", "größefor", "ß", "\u00D7", "\u2192", "\u00A0", "\uFEFF"
                        },
                        .count = 400,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
        "a.pm", decisions_by_grammar),
    // The generated lexer with Perl's quoting read in front of it: the one-call lexing, the scan's
    // token source, and the twin's token texts; nesting past what a parse affords refused alike.
    fp::lexer_outcomes(
        {.id = "perl-lexer",
         .language = "perl",
         .reference = "generated Perl lexers with Perl's quoting",
         .serves = {"perl-functions", "perl-method-arguments", "perl-cohesion"},
         .pinned = {
            "",
            "package A::B;\nuse strict;\n\nsub new {\n  my ($class, %args) = @_;\n  my $self = shift;\n"
            "  return bless {%args}, $class if %args && !$x || $y;\n}\n1;\n",
            // keywords, words beginning with them, qualified names, the literal 'my'
            "sub our for foreach do while until if else elsif unless goto switch case return and or my",
            // keywords that stand as names: before a fat comma, after an arrow, alone in a subscript
            "(if => 1, for=>2, and\n=> 3) $h{if} $x->{while} $o->foreach $o -> do $a[0]{ or } @h{until} ${r}{sub}",
            "$h {if} {if} do{if} sub f{return} f(if) if = > 1 $h{if}x $h{if x} -> if=>",
            "if", "{if}", "$h{if", "=>if", "->if", "x{if}",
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
            // openers left open one after another: once their searches cost too much, a later
            // opener looks for no body either
            [] {
              std::string t;
              for (int i = 0; i < 80; ++i) t += "print <<E;\n";
              return t + "print <<F;\n{\nF\nsub f { }\n";
            }(),
            // documentation blocks
            "\n=pod\nif {\n=cut\nsub f {}", "=head1 NAME\n\nsub x {\n\n=cut\n\nsub f { }", "x;\n=head1 never cut\nif {",
            "\n  =item x\n  =cut\ny", "\r\n=pod\r\n{\r\n=cut\r\nz", "a\r=pod\r=cut\rb", "see '=cut' below\n=cut x",
            "\n=1\n=cut", "\n= x\n", "\n=cutting\n=cut", "=pod at start\n=cut\nz", "x\n\n=begin\n\n=cutx\n\ny",
            // comments, blanks and line breaks
            "# for {\nx; # if\n  # while\n\n  \t# a\r\n#", "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}", "  \n  \n",
            // runs of empty lines, each line break a token of the run, with a comment after the run or none
            "x\n\n\n\n# c\n\n\ny", "\n\n \n\t\n\r\n\n", "\n\n\n=pod\n\n=cut\n\n\n# d\nz", "a\n \n \n#\n \n b",
            // data after __END__ or __DATA__, formats
            "sub f { }\n__END__\nsub g { {", "sub f { }\n  __DATA__\n{ }", "x __END__ y\nsub g { }", "__DATA__",
            "format STDOUT =\n@<<<< @>>>> {\n$name, $value\n.\nsub f { }",
            // sub attributes and signatures
            "sub f : lvalue { } sub g :prototype($) ($x) { } sub Regexp::CARP_TRACE { }",
            // non-ASCII and broken UTF-8
            "sub \xC3\xA9t\xC3\xA9 { \"\xE2\x82\xAC\" } # \xC3\xA9\n", "x \xFF\xFE if \xED\xA0\x80 ;",
            // letters beyond ASCII in names, at their start, before a keyword's letters, in
            // packages and quoting's words, and the characters beside them that are none: x sign,
            // arrow, no-break space, byte-order mark, ideographic space
            "package Größe::Maß;\nsub berechneGröße { my ($größe, %maß) = @_; çif ($a) { } größefor; ifé; éif }\n"
            "sub ::Κύκλος::名前 { $größe / 2 / 3; Größe::Maß->new; qé(1); éq(2); sé/a/b/; 한글 }\n",
            "$maß / 2; @größe; %größe; $#größe; Größe'Maß; é#c\n__END__é\nsub f { }\n<<\\ÉOF;\n{\nÉOF\n",
            "a×b ×c a→b \u00A0x\u00A0 \uFEFFsub f\u3000{ } Ａ０ 𝐀x \U000E0001 µªº a€ q é é q\n",
            // runaway nesting, and as many brackets closed or in strings and quote operators
            fp::repeated("{", hl::kMaxBracketNesting + 1), fp::repeated("(", hl::kMaxBracketNesting + 1),
            fp::repeated("[", hl::kMaxBracketNesting + 1),
            fp::repeated("(x) [y] {z} \"{\" q{ { } } ", hl::kMaxBracketNesting + 1),
         },
         .fixture_extensions = {".pm", ".pl"},
         .corpus_variable = "VX_PERL_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\"", "'", "'", "`", "\\", "\\", "/", "/", "//", "#", "?#", "\n", "\r", "\r\n", " ", "\t",
                            "$", "$#", "$_[1]", "@_", "%", "@", ";", ",", "=", "\n=pod", "\n=cut", "=cut", "<<", "<<E", "<<'E'",
                            "\nE\n", "E", "q", "qq", "qw", "s", "tr", "y", "m", "{", "}", "(", ")", "[", "]", "<", ">", "!", "::",
                            ":", "x", "_", "0", "my", "sub", "our", "if", "else", "for", "while", "and", "&&", "|", "-", ">",
                            "__END__", "\xC3\xA9", "\xFF", "größe", "ß", "名", "ç", "\u00D7", "\u2192", "\u00A0", "\uFEFF",
                        },
                        .count = 6000,
                        .seed = 20261229,
                        .note = "quotes, quote operators, here-documents, pod and the words the quoting turns on"}},
         .files = {"perl/perl_lexer.cpp", "perl/perl_lexer.hpp"}},
        perl_twin_tokens, perl_generated_tokens),
    // A `sub` declaration answered from the tokens ahead without the prediction engine: the same
    // tree and the same stages as the generated parser predicting every choice itself.
    fp::prediction(
        {.id = "perl-scan-prediction",
         .language = "perl",
         .reference = "Perl grammar `translationunit` trees, every choice predicted by the engine",
         .serves = {"perl-functions"},
         .pinned = {
            "package A;\nuse strict;\nour $VERSION = '1.0';\nour @ISA = ('B');\nsub new {\n  my ($class, %args) = @_;\n"
            "  my $self = $_[0];\n  return bless { %args }, $class;\n}\n1;\n",
            "sub f($$) : lvalue { my $x = shift; { local $_; } ${x} }  sub AUTOLOAD { } DESTROY { } AUTOLOAD;",
            "BEGIN { sub g { @{$y} } our %h; { package C; sub h :prototype($) ($a) { } } } { x } {y;}",
            "sub A::b { my @a = @_; my $c = $_[1]; %h = (); $#a; } sub return { } sub;",
            "sub f { if ($x) { } ", "sub f { } }", "} sub f { }", "{ { sub f { my ( }", "sub f ( { } ) { }", "our",
            "sub f { my $a = @_ }", "sub",
            // subs: plain parameter lists, odd ones, attributes, bodies that never close
            "sub f ($a, $b) { } sub g () { } sub h ($a,) { } sub k (,) { } sub m (( ) { } sub n ($a) : x { }",
            "sub f;\nsub g { sub h { } ", "{ sub f { { } } } sub g ($", "sub if { } sub A::b() { } sub",
            // package variables, and words that may or may not begin a sub
            "our $x = 1; our @y; our %z = (); our $ x; our $w our", "our $x", "our $x =",
            "BEGIN { x } END { } AUTOLOAD { } DESTROY { 1 } eval { 1 }; x { y }; x; x", "x {", "{ x { } AUTOLOAD {",
            // names with letters beyond ASCII: subs, packages, variables
            "package Größe::Maß;\nour $größe = 1;\nsub berechneGröße { my ($maß, $wert) = @_; my $x = $_[0]; }\n"
            "sub Größe::Maß::prüfe { } sub 名前 ($größe) { } sub çif { ${größe} }",
         },
         .fixture_extensions = {".pm", ".pl"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " sub ", "f ",  "AUTOLOAD ", " our ", " my ", "(",   ")",   "{",   "}",   "{ x }", "$",    "%",   "@",
                            "@_",    ";",   ",",         "=",     ":",    "x",   "A::b", "$_[1]", " if ", "'{'",   "\n",  "{ }",
                            "größe ", "Größe::Maß", "ß", "\u00D7", "\u00A0",
                        },
                        .count = 1500,
                        .seed = 20261230,
                        .note = "subs, packages, blocks, sigils and unpacking, whole and cut"},
                       {.form = fp::Form::stitched,
                        .words = {
                            " sub f { ", "} ",  "sub g ($a, $b) { }", " our $v = 1;", " our @w;", "my ($a, %b) = @_;", "my $c = $_[0];",
                            "{ $h }",    "{ x; }", "@{$y}",           "%$z;",         "DESTROY { }", "print;",           "( { } )",
                            "\n",        "BEGIN { ",  "sub h : lvalue { ", "return 1 if $x;", "{ sub k { } }", "$x = $_[1];", "$y",
                            " = ",       "$_[0]",  "sub m () { }", "sub n ($a,) { }", "our $w;", "x { y } ", "AUTOLOAD { } ",
                            "my (%d, @e) = @_;", "my $f = @_;", "my ($g) = shift;", "eval { 1 };",
                        },
                        .count = 1500,
                        .seed = 20261231,
                        .note = "fragments that pair up each on its own, so that most texts parse in the fast stage"}},
         .files = {"perl/perl_predictions.cpp", "perl/perl_predictions.hpp"}},
        scan_tree<hl::PerlScanParser>, scan_tree<EngineParser>),
    // The one-pass nesting scan; the grammar's parse wherever it declines.
    fp::nesting_scan(
        {.id = "perl-nesting-scan",
         .language = "perl",
         .reference = "PerlNestedComplexity grammar `method`",
         .serves = {"perl-nested-complexity"},
         .declined = {
            // braces or parentheses that do not pair up or nest
            "sub f { if ($a) { }", "sub f { } }", "sub f { if ($x) { ( } ) }", "sub f { x(; }",
            // a do block without while whose for my may end it at a later brace
            "sub f { do { for my $x (@l) { } }; } while ($y) { }",
            "sub f { do { for my $x { if ($a) { } } while ($b) { } } }",
            // for my conditions that take a '}' or end in a `%`
            "{ print for my $x; } { }", "for my $k keys % { }",
            // foreach tokens before the condition that hold a brace
            "foreach { $x } (@l) { }",
            // a construct in a hash slice
            "my %h = %{ if ($x) { 1 } };",
         },
         .taken = {
            "", "sub f { return 0; }",
            "sub f {\n  if ($a && $b) {\n    while ($c) {\n      x();\n    }\n  } elsif ($d or $e) {\n  } else {\n    y();\n  }\n}",
            // unless, until, switch, and for with a parenthesised head
            "sub f { unless ($a || $b) { until ($c) { } } switch ($k) { } for (my $i = 0; $i < 3 && $ok; $i++) { } }",
            // for my: conditions up to the first block outside parentheses, operators counted
            "sub f { for my $x (@l) { if ($x) { next; } } for my $y (keys %{$h}) { print $y; } }",
            "sub f { for my $x (grep { $_ && $y } @a || @b) {\n  1;\n}\n}",
            "sub f { for my $i (1..3) { } } for my $z { 3 } for my ($a, $b) { }",
            // foreach: tokens up to its condition, then the condition and the block
            "sub f { foreach my $k (sort { $a <=> $b } keys %h) { do { $k++ } while ($k < 3); } }",
            "foreach my $x (@l && @m) {\n}\nforeach $y (1) { } print foreach @l; foreach x { }",
            // do ... while ends at the while, on its line; without while the block is plain
            "sub f {\n  do {\n    x();\n  }\n  while ($a && $b);\n  my $v = do { 1 };\n  do { 2 } until ($x);\n}",
            // a do block without while holding for my or foreach, with no '}' and while after it
            "sub f { do { for my $x (@l) { if ($x) { } } }; }\nsub g { my $v = do { foreach my $k (@l) { } 1 }; }\n"
            "sub h { while ($a) { } do { for my $y (@m) { } } until ($b); }",
            // statement modifiers and keywords without their block are plain tokens
            "sub f { return 1 if $x; print 'a' unless ($y && $z); x() while ($q || $r); if () { } }",
            "sub f { else; else { } if ($x) ; { } }",
            // conditions hold braces, keywords and nested parentheses; a hash slice hides its operators
            "sub f { if ((a && (b || c))) { } if (grep { if ($_) { 1 } } @l) { } if ($h{x} || @{$y && $z}) { } }",
            "sub f { if (%{ $a || $b } && $c) { } if (do { $a; $b }) { } }",
            // strings, comments, documentation and here-documents hide braces and keywords
            "sub f { if ($a) { $s = \"} if (x && y) {\"; $t = '}'; } # if (\n}",
            "sub f {\n  print <<EOT;\nif ($x) {\nEOT\n  if ($y) { }\n}\n=pod\n\nif ($z) {\n\n=cut\n",
            "sub f { $x =~ s{a}{b}g; if ($x =~ m/\\{/ && $y) { } }",
            // keywords' letters inside names with letters beyond ASCII are no construct
            "sub größe { çif ($a) { } größefor ($b) { } ifé; if ($maß / 2 / 3) { } }"
         },
         .fixture_extensions = {".pm", ".pl"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " if ", " elsif ", " else ", " unless ", " while ", " until ", " for ", " foreach ", " do ", " switch ",
                            " my ", "(",      ")",      "{",       "}",       "$x",      "%",     "%{",        "@",    ";",
                            "&&",   " or ",   "{ $h }", "($a)",    "{ 1; }",  "\n",      "'{'",   "# {\n",
                            "çif",  "größefor", "$maß",  "ß",       "\u00D7",  "\u00A0",  "\uFEFF",
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .note = "fragments that start and stop constructs anywhere, most texts of them unpaired"},
                       {.form = fp::Form::stitched,
                        .words = {
                            " if ",   " elsif ", " else ",  " unless ", " while ", " until ", " for ", " foreach ", " do ", " my ",
                            "($x)",   "()",      "{ }",     "{ $y; }", "%{ $h }", "%{ $a || $b }", "{ $h }", "( { } )", "{ ( ) }", ";",
                            " && ",   " or ",    "\n",      "{ if ($a) { 1 } }", "(@l)", "{ for my $i (@l) { } }", "( $a && ($b) )",
                            "{ foreach $k (@l) { } }", "%",  "do { 1 } while ($q);",
                        },
                        .count = 1500,
                        .seed = 20261229,
                        .least_taken_percent = 25,
                        .note = "fragments that nest each on its own, so that most texts are the scan's"}},
         .files = {"perl/perl_nesting_scan.cpp", "perl/perl_nesting_scan.hpp"}},
        hl::scan_perl_nesting_text,
        hc::nested_parser_for<hl::PerlNestedComplexityTextLexer, hl::PerlNestingParser, hl::PerlNestedComplexityCounter>(
            "perl-nested-complexity-grammar"),
        ".pm"),
    // The nesting parser's choices answered from tables of the whole text: the engine's trees.
    fp::prediction(
        {.id = "perl-nesting-prediction",
         .language = "perl",
         .reference = "PerlNestedComplexity grammar `method` trees, every choice predicted by the engine",
         .serves = {"perl-nested-complexity"},
         .pinned = {
            "sub f { for my $x (@l) { if ($x) { next; } } for my $y (keys %{$h}) { print $y; } }",
            "sub f { foreach my $k (sort { $a <=> $b } keys %h) { do { $k++ } while ($k < 3); } }",
            "sub f { if ($a && ($b || $c)) { 1 } elsif ($d) { 2 } else { unless ($e) { 3 } } }",
            "return 1 if $x; print foreach @l; if ($y) { 2 } for my $z { 3 }",
            "sub g { for my $i (1..3) { } } sub h { while (1) { last } } { for my $j () { } }",
            "if () { } for () { } foreach x { } do { } until ($x); do { 1 } while ($x)",
            "for my $x (@l) { if ($x) { next; }",   // an unclosed block: the engine's both stages
            "sub f { if ($x) { ( } ) }",            // braces and parentheses that cross
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " if ",  " elsif ", " else ", " unless ", " while ", " until ", " for ", " foreach ", " do ",
                            " switch ", " my ", "(",   ")",      "{",      "}",       "{",       "}",      "(",      ")",
                            "$x",     "%",      "%{",    "@",     ";",      "&&",      " or ",    "{ $h }", "($a)",   "{ 1; }",
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .note = "construct words, brackets and sigils, most texts of them unpaired"},
                       {.form = fp::Form::stitched,
                        .words = {
                            " if ",   " elsif ", " else ", " unless ", " while ", " for ", " foreach ", " do ",  " my ",  "($x)",
                            "()",     "{ }",     "{ $y; }", "%{ $h }", "{ $h }", "( { } )", "{ ( ) }",  ";",     " && ", "{ if ($a) { 1 } }",
                            "(@l)",   "{ for my $i (@l) { } }",
                        },
                        .count = 1500,
                        .seed = 20261229,
                        .note = "fragments that nest each on its own, so that every text is one the tables answer"}},
         .files = {"perl/perl_predictions.cpp", "perl/perl_predictions.hpp"}},
        method_tree<hl::PerlNestingParser>, method_tree<NestingEngineParser>),
    // The one lexing the function scan and the two measures share: the scan lexer's tokens,
    // renamed, are each measure lexer's own.
    fp::lexer_outcomes(
        {.id = "perl-measure-tokens",
         .language = "perl",
         .reference = "the Perl measure lexers, read off the scan lexer's tokens",
         .serves = {"perl-nested-complexity", "perl-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",     "\n",      "%",      "@",       "$",     ";",        ",",      "my",      "myx",   " my ",
                            "$#",    "@_",      "$_[1]",  "%h",      "@{",    "{",        "}",      "(",       ")",     ":",
                            "::x",   "A::b",    "if",     " elsif ", "else",  "for my ",  " foreach ", "do ",  "while", " && ",
                            " or ",  "sub f ",  "our $x", "q{",      "qw/",   "/",        "s{a}{b}", "'a\\'",  "'",     "\"",
                            "\"}\"", "# for\n", "\n=pod\nif {\n=cut\n", "<<EOT;\nif {\nEOT\n", "=~ /{/", "$'", "é", "__END__",
                            "größe", "çif", "ß", "\u00D7", "\u00A0", "\uFEFF",
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .note = "each literal token of the three grammars beside the longer tokens that begin as it does, "
                                "and what hides code from every lexer"}},
         .files = {"perl/perl_measure_tokens.cpp", "perl/perl_measure_tokens.hpp"}},
        [](const std::string& text) {
          const auto scan = hl::perl_scan_tokens_of(text);
          return vx_test::show(scan, true) + "\n" + vx_test::show(renamed(scan, hl::perl_complexity_type), true) + "\n" +
                 vx_test::show(renamed(scan, hl::perl_nesting_type), true);
        },
        [](const std::string& text) {
          return vx_test::show(lexed_by<hl::PerlTextLexer>(text), true) + "\n" +
                 vx_test::show(lexed_by<hl::PerlComplexityTextLexer>(text), true) + "\n" +
                 vx_test::show(lexed_by<hl::PerlNestedComplexityTextLexer>(text), true);
        }),
    // The measures reading the lexing the scan kept (the complexity measure, then the nesting
    // measure, and each again once the kept lexing is read) answer as their own grammars over
    // their own lexers.
    {.id = "perl-kept-lexing-measures",
     .language = "perl",
     .role = fp::Role::decision_tokens,
     .reference = "PerlComplexity.g4 and PerlNestedComplexity.g4 `method` over their own lexers",
     .serves = {"perl-nested-complexity", "perl-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] {
         hl::find_parser_row(".pm")->parse_function->parse("a.pm", text, nullptr);
         const fp::Outcome first = fp::nesting_outcome(nesting_by_row(text));
         const fp::Outcome counted = std::to_string(decisions_by_row(text)) + " " + std::to_string(decisions_by_row(text));
         return first + "\n" + counted + "\n" + fp::nesting_outcome(nesting_by_row(text)) + "\n" +
                fp::nesting_outcome(nesting_by_row(text));
       });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] {
         const fp::Outcome nested = fp::nesting_outcome(nesting_by_grammar(text));
         const std::string counted = std::to_string(decisions_by_grammar(text));
         return nested + "\n" + counted + " " + counted + "\n" + nested + "\n" + nested;
       });
     },
     .generated = {{.form = fp::Form::stitched,
                    .words = {
                        " if ",  " elsif ", " else ", " unless ", " while ", " until ", " for ", " foreach ", " do ", " my ",
                        "(",     ")",       "{",      "}",        "{",       "}",       "$x",    "%{",        "@",    ";",
                        " && ",  " or ",    "{ $h }", "($a)",     "sub f { ", "q{ { }", "# {\n", "\"{\"",    "\n",   "<<E;\n{\nE\n",
                    },
                    .count = 600,
                    .seed = 20261230,
                    .note = "whole texts as the file is measured: scan, nesting, complexity"}},
     .files = {"perl/perl_measure_tokens.cpp", "perl/perl_measure_tokens.hpp"}},
    // The table every reader of Perl takes its words from, held to the generated lexers and the
    // grammars' rules.
    fp::word_table({.id = "perl-words",
                    .language = "perl",
                    .reference = "PerlSharedRulesLexer.g4's tokens, PerlComplexity.g4 `complexity` and the first "
                                 "tokens of PerlNestedComplexity.g4 `complexity`",
                    .serves = {"perl-functions", "perl-complexity", "perl-nested-complexity"},
                    .files = {"perl/perl_words.hpp"}},
                   [] { return perl_words(false); }, [] { return perl_words(true); }),
},
{},
// Beside the sources every language has: the quoting the generated lexers read behind.
{.language = "perl",
 .files = {"perl/perl_literals.cpp", "perl/perl_literals.hpp"}});

}  // namespace
