// The fast paths of objectivec: what each stands in for and the texts it is held to.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ObjectiveCMethodArgumentsLexer.h"
#include "ObjectiveCMethodArgumentsParser.h"
#include "ObjectiveCMicroBaseListener.h"
#include "ObjectiveCMicroLexer.h"
#include "ObjectiveCMicroParser.h"
#include "ObjectiveCNestedComplexityLexer.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "objectivec_nesting_cases.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_measures.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_parser.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_words.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/grammar_tokens.hpp"

namespace {

using namespace std::string_literals;

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace cx = hotspots_lumora::recommendations::complexity;

// The nesting cases' texts, a braced else-if chain forty links long, and constructs of each kind
// inside each other.
std::vector<std::string> nesting_texts() {
  std::vector<std::string> texts;
  for (const auto& c : vx_test::objectivec::nesting_cases()) texts.emplace_back(c.text);
  std::string chain = "if (a) { x; }\n";
  for (int i = 0; i < 40; ++i) chain += "else if (b && c) {\n  if (d) y; else { z; }\n}\n";
  texts.push_back(chain);
  texts.emplace_back("do { if (a) { x; } } while (b || c);\nswitch (k) { case 1: for (id o in os) o; }");
  return texts;
}

// The scan's start as the function scan runs it: the text's tokens read, one-branch
// conditionals marked first; the tree, then the stage that gave it. Both sides read every token
// of a body as the grammar is written, in either stage: the trees compared are the predictions'
// (the bodies passed over are held to the bodies read by objectivec-scan-bodies).
template <class Parser>
fp::Outcome staged(const std::string& text) {
  return fp::outcome_of([&] {
    const auto tree = vx_test::staged_tree<gen::ObjectiveCMicroLexer, fp::ReadingEveryToken<Parser, gen::ObjectiveCMicroBaseListener>>(text, [](gen::ObjectiveCMicroParser& p) {
      if (auto* tokens = dynamic_cast<antlr4::BufferedTokenStream*>(p.getTokenStream())) tokens->fill();
      hl::mark_conditionals_read_in_place<gen::ObjectiveCMicroParser>(p.getTokenStream());
      return p.translationunit();
    });
    return tree.text + (tree.full_pass ? " (full-context pass)" : " (fast pass)");
  });
}

// An implementation chosen at its `@implementation NAME`, a method at its '-' or '+' and a C
// function at its first word without reading on to the end: texts the scan reads whole in its
// fast stage.
const std::vector<std::string>& read_in_the_fast_stage() {
  static const std::vector<std::string> texts = {
      "@implementation A\n- (int) f { if (x) { return 1; } return 0; }\n@end\n",
      "#import \"a.h\"\n@implementation NSDate (Extra)\n- (NSUInteger) year\n{\n  return [self y];\n}\n"
      "+ (id) make: (int)a with: (void (^)(id r))b {\n  return nil;\n}\n@end\n",
      // A declaration before a definition: the head runs on to the next body.
      "@implementation B\n- (void) m;\n- (void) n { g(); }\n@end\n",
      // Words read as keywords elsewhere, a block in the body, a text still being typed.
      "@implementation C\n- (Class) class { return c; }\n- (void) run { dispatch(^{ go(); }); }\n",
      // Two implementations, and one headed in both branches of a conditional.
      "@implementation D\n- (void) a { }\n@end\n@implementation E\n- (void) b { }\n@end\n",
      "#if X\n@implementation F\n#else\n@implementation G\n#endif\n- (void) c { }\n@end\n",
      // C functions at file level and inside an implementation.
      "static int f(int a, char *b) { if (a) { return 1; } return 0; }\n@implementation A\n"
      "NSString *g(void (*cb)(int), int n)\n{\n  return nil;\n}\n- (void) m { }\n@end\n",
      // Conditionals in a body whose branches pair their braces on their own, nested too.
      "@implementation M\n- (void) n {\n  a();\n#if Z\n  if (b) {\n    c();\n  }\n#endif\n}\n@end\n",
      "@implementation N\n- (int) o {\n#ifdef Y\n  { x(); }\n#elif W\n#if V\n  y();\n#else\n  if (z) { }\n"
      "#endif\n#else\n  w();\n#endif\n  return 0;\n}\n@end\n",
      "static int p(int a)\n{\n#ifndef Q\n  while (a) { a--; }\n#endif\n  return a;\n}\n",
  };
  return texts;
}

// The scan's tree is the generated parser's, and the scan needs the full-context pass nowhere
// the generated parser reads the text without it (an answer of its own that the engine would
// not give fails there); the texts of `read_in_the_fast_stage` it reads in its fast stage.
std::string the_grammars_tree(const std::string& text, const fp::Outcome& own, const fp::Outcome& grammars) {
  const auto full = [](const fp::Outcome& o) { return o.ends_with(" (full-context pass)"); };
  if (fp::without_stage(own) != fp::without_stage(grammars)) return "differs";
  if (full(own) && !full(grammars)) return "needed the full-context pass where the grammar did not";
  const auto& fast = read_in_the_fast_stage();
  if (full(own) && std::find(fast.begin(), fast.end(), text) != fast.end()) return "not read in the fast stage";
  return "";
}

// The pieces the shared token set's rules turn on, run into each other.
const std::vector<std::string> kSharedLexerWords = {
    "#", "# ", "if", "ifdef", "else", "elif", "endif", "define", "include", "import", "pragma", "undef", "\\", "\n",
    "\r", "\r\n", " ", "\t", "\f", "extern \"C\"", "\"C++\"", "\"", "\"\"", "@\"", "@", "'", "C", "{", "}", "(",
    ")", ";", ":", "::", "->", "-", "+", ".", "&", "*", "^", ",", "/", "/*", "*/", "//", "operator", "operator()", "=",
    "<", ">", "[", "]", "[]", "...", "~", "!", "0", "1", "2", "x", "_", "a1", "unsigned", "it", "context", "describe",
    "typedef", "class", "namespace", "const", "defined", "@implementation", "@end", "@interface", "using",
    "\xc3\xa9",
    // letters beyond ASCII, and characters beyond ASCII that are none
    "ö", "名", "Ä", "×", "→", "\u00A0", "\uFEFF", std::string(1, '\0')};

// The cases where the shared token set's longest-match rules are subtle.
const std::vector<std::string> kSharedLexerCases = {
    "",
    // directives: blanks after '#', words run on, lines dropped through their break
    "#if A\n#  if(B)\n# ifdef X\n#ifndef Y\n#else\n#elif Z\n#endif\n#endifx\n#\n#iffy\n#elsewhere",
    "#define F(x) \\\n  { if (x) \\\n  }\nint a;\n#define G {\n#define\n#defined\n# define H \\",
    "#import <Foundation/Foundation.h>\n#import\n#importx y\n#include \"a.h\"\r\n#pragma mark -\n#undef X\n#import \"b.h\"",
    // verbatim strings: escapes, doubled quotes, line breaks, unterminated; what '@' starts else
    R"(@"a" @"b\"c" @"d""e" x @"f"" y @"g)" "\n" R"( h" @"i\)", "@\"", "@\"a\"\"", "@\"a\"\"\"", "@\"\\\n\"",
    "@implementation A @implementationB @end @endx @interface @ @@\"a\"",
    // C strings and character literals (dropped)
    R"("a\"b" x "\\" x ")", R"('a' '\'' '\n' '' ''' 'ab' '\)", "'\n' '\\\n' '",
    // keywords only where the whole name spells them
    "class struct namespace typedef it context describe noexcept throw unsigned its item contextx unsigned int",
    // qualified names, member chains, operator names, linkage heads
    "a::b ::a ::a::b.c a.b a->b a.b::c->d a. a.1 a-> x::y.z->w::v a:: :: ::: self.view.frame",
    "operator() operator<<(a) operatorx a::operator== a::b::operator()()", "extern \"C\" {\n}", "extern \"C\" int x;",
    // a qualified name as long as an operator name is the qualified name, the rule written first
    "operator::namespace; operator::x.y; operator::x.y(", 
    // the grammars' literal tokens beside the rules that read the same characters
    "- (void) a: (int)b + (id) c ^{ } ^(int x) ! 1 0 10 1.5 ~A if while for switch using const override explicit",
    "[a b:c] [] ... , = < > & * defined(X) (NSString *)s",
    // comments, blanks, line breaks, non-ASCII text
    "/* a */ // b\nx", "/* open", "a / b /", "a\f\t\fb", "a\rb", "\xc3\xa9 a\xce\xbb b \xe2\x82\xac()",
    // names with letters beyond ASCII, at the start, inside and after '::', '.' and '->'; a
    // keyword's letters inside one; characters beyond ASCII that are no letter
    "@implementation Größe - (NSInteger)berechneGröße:(NSInteger)a mit:(NSInteger)b 计算 ö::b a::ö ö.x a->名 self.größe",
    "çif classö öclass namespaceß itä(@\"x\", ^{ }) describeß unsignedé int operatorÄ operatorÄ = 1; operator× (x) a::operatorö",
    "a×b a→b a\u00A0b \uFEFFx ªµº ÷ 𝐀x Ａb ａ０ \u3000y",
    // runs of NULs, one token each, and NULs inside literals, comments and operator names
    "\0"s, "a\0\0\0b \0\n\0\0"s, "\"\0\" @\"\0\" /*\0*/ //\0\n"s,
    "operator\0\0(x) operator+\0 #if\0\n"s,
};

// The shared token set's twin as one grammar's lexer, held to that grammar's generated lexer.
template <class Twin, class Generated>
fp::Entry shared_lexer(std::string id, std::string reference, std::string serves) {
  return fp::lexer_twin<Twin, Generated>(
      {.id = std::move(id),
       .language = "objectivec",
       .reference = std::move(reference),
       .serves = {std::move(serves)},
       .pinned = kSharedLexerCases,
       .fixture_extensions = {".m", ".mm"},
       .corpus_variable = "VX_OBJECTIVEC_CORPUS",
       .generated = {{.form = fp::Form::stitched, .words = kSharedLexerWords, .count = 6000, .seed = 20261231,
                      .note = "directives, verbatim strings, literals, qualified names and literal tokens"}},
       .files = {"objectivec/objectivec_lexers.hpp", "objectivec/objectivec_lexers.cpp"}});
}

using ArgumentsParser = hl::PredictingParser<gen::ObjectiveCMethodArgumentsParser, hl::TypedClosureSimulator>;

// As the parse functions start, their tokens read: one-branch conditionals whose braces do not
// pair marked first.
const auto kScanStart = [](hl::ObjectiveCMicroScanParser& p) {
  if (auto* tokens = dynamic_cast<antlr4::BufferedTokenStream*>(p.getTokenStream())) tokens->fill();
  hl::mark_conditionals_read_in_place<gen::ObjectiveCMicroParser>(p.getTokenStream());
  return p.translationunit();
};
const auto kArgumentsStart = [](gen::ObjectiveCMethodArgumentsParser& p) {
  if (auto* tokens = dynamic_cast<antlr4::BufferedTokenStream*>(p.getTokenStream())) tokens->fill();
  hl::mark_conditionals_read_in_place<gen::ObjectiveCMethodArgumentsParser>(p.getTokenStream());
  return p.singlefunctionscope();
};

// Bodies and blocks the scan passes over as one run, or reads as written.
const std::vector<vx_test::PassedCase> kScanBodies{
      {"methods with nested blocks",
       "@implementation A\n- (int) f:(int)a to:(NSString *)b {\n  if (a) { while (b) { a--; } }\n  return 0;\n}\n"
       "+ (void) g { }\n- (void) e {}\n@end\n",
       true},
      {"C functions, blocks as arguments and braces in strings",
       "static int f(int a) {\n  dispatch_async(q, ^{ go(@\"}\"); });\n  return a;\n}\nvoid g(void) { puts(\"{\"); }\n"
       "NSString *h(void (*cb)(int), int n)\n{\n  return nil;\n}\n",
       true},
      {"describe, context and it blocks, an it body passed",
       "SPEC_BEGIN(MathSpec)\ndescribe(@\"Math\", ^{\n  context(@\"adding\", ^{\n    it(@\"adds\", ^{\n"
       "      [[theValue(1 + 1) should] equal:theValue(2)];\n      if (x) { y(); }\n    });\n  });\n"
       "  it(@\"is cool\", ^{ });\n});\nSPEC_END\n",
       true},
      {"it blocks inside a method's and a function's blocks",
       "@implementation S\n- (void) examples {\n  describe(@\"x\", ^{\n    it(@\"y\", ^{ z(); });\n"
       "    context(@\"c\", ^{ it(@\"w\", ^{ if (v) { u(); } }); });\n  });\n}\n@end\n"
       "void run(void) { { it(@\"t\", ^{ s(); }); } }\n",
       true},
      {"a conditional in a body whose branches open one brace",
       "@implementation C\n- (void) k {\n#if A\n  if (x) {\n#else\n  if (y) {\n#endif\n    g();\n  }\n}\n"
       "- (void) m { n(); }\n@end\n",
       true},
      {"conditionals whose first branches pair their braces, nested ones among them: read as written",
       "int q(int a)\n{\n#ifdef Q\n  while (a) { a--; }\n#elif W\n  a++;\n#endif\n  return a;\n}\n"
       "int o(void) {\n#ifdef Y\n  { x(); }\n#elif W\n#if V\n  y();\n#else\n  if (z) { }\n#endif\n#else\n  w();\n"
       "#endif\n"
       "  return 0;\n}\n",
       false},
      {"a first branch closing a brace opened before it: nothing passed",
       "void f(void) {\n  if (a) {\n#if X\n  }\n  if (b) {\n#else\n    e();\n#endif\n    d();\n  }\n}\n", false},
      {"a first branch closing its function's body and opening another's: one function, read as written",
       "void f(void) {\n#if X\n  a();\n}\nvoid g(void) {\n#else\n  b();\n#endif\n  c();\n}\n", false},
      {"both branches closing a block and opening another: the block after the first passed",
       "void f(void) {\n  if (a) {\n#if X\n  } else {\n#else\n  } else if (c) {\n#endif\n    b();\n  }\n}\n", true},
      {"a one-branch conditional whose braces do not pair is read in place",
       "void f(void) {\n#if A\n  if (x) {\n#endif\n    y();\n  }\n}\nvoid g(void) { }\n",
       true},
      {"namespace in a body, beside a body without it",
       "@implementation N\n- (id) n { return [self namespace]; }\n- (id) o { return nil; }\n@end\n", true},
      {"a C++ constructor and a namespace's functions",
       "namespace app {\nWidget::Widget(int a) : a_(a), b_{a} { init(); }\nint Widget::get() const { return a_; }\n"
       "}\n", true},
};

const std::vector<vx_test::PassedCase> kArgumentBodies{
      {"a method", "- (void) move:(int)x to:(NSString *)y {\n  if (x) { [self go:^{ y(); }]; }\n}\n", true},
      {"a C function after a block", "{ a(); }\nstatic int f(int a, char *b, void (^done)(BOOL)) { return a; }\n",
       true},
      {"a body with a conditional", "int f(int a) {\n#if X\n  {\n#else\n  { a++;\n#endif\n  }\n  return a;\n}\n", true},
};

const fp::Registration objectivec_fast_paths({
    shared_lexer<hl::ObjectiveCScanLexer, gen::ObjectiveCMicroLexer>("objectivec-scan-lexer",
                                                                      "generated ObjectiveCMicroLexer", "objectivec-micro"),
    shared_lexer<hl::ObjectiveCArgumentsLexer, gen::ObjectiveCMethodArgumentsLexer>(
        "objectivec-arguments-lexer", "generated ObjectiveCMethodArgumentsLexer", "objectivec-method-arguments"),
    // The generated lexer's tokens as the nesting parse lexes them: its openers counted as parsed.
    fp::twin_lexed_alone<hl::ObjectiveCNestingLexer, gen::ObjectiveCNestedComplexityLexer, hl::LexedOpeners::as_parsed>(
        {.id = "objectivec-nesting-lexer",
         .language = "objectivec",
         .reference = "generated ObjectiveCNestedComplexityLexer",
         .serves = {"objectivec-nested-complexity"},
         .pinned = {
            "",
            "- (void) f {\n  if (a && b || c) { for (id o in os) { } } else while (d) do { } while (e);\n"
            "  switch (x) { case 1: ; }\n}\n",
            // keywords only where the whole name spells them
            "iff if1 _if If ELSE elsewhere fore for_ in inx index while9 do done switches x10 a_b",
            // operators and the characters around them
            "!a != 0 1 & | &&& ||| &| : ; ( ) { } [ ] @ ^",
            // directives dropped through their last continued line
            "#if A\n#import <a.h>\n#define F(x) \\\n  { if (x) \\\n  }\nint a;\n#define G \\ \t\r\n  {\n#if A \\\r x\n#",
            // strings and character literals: escapes, quotes an escape could take, unterminated
            R"("a\"b" x)", R"("\\" x ")", "@\"a{\" x", "\"", "'a' '\\'' '\\x7b' '\\173' '{' '' ''' 'ab'", "'\n' '\\\n' '",
            // comments, blanks (a form feed among them), line breaks, non-ASCII text
            "/* if ( */ x /*/ y */ /* no end", "// if (x) {\nb(); // c\r\nd;", "\f\t if\r(x)\r\n\r{",
            "if (\xc3\xa9t\xc3\xa9) { \xce\xbb(); }",
            // letters beyond ASCII in names, a keyword's letters inside one, characters beyond ASCII
            // that are no letter
            "çif ifç größefor forß inö öin öwhile do名 switché ö1 _ö a×if b→for \u00A0else \uFEFFdo ªµº ÷ 𝐀x",
            // unmatched openers and closers
            "if (a { b ) } }", "{ ( { ( x",
         },
         .fixture_extensions = {".m", ".mm"},
         .corpus_variable = "VX_OBJECTIVEC_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {"if", "f", "else", "for", "in", "while", "do", "switch", "x", "_", "0", "!", "&", "|",
                                  "#", "define", "import", "(", ")", "{", "}", ":", ";", "\"", "'", "@", "\\", "/",
                                  "*", " ", "\t", "\f", "\n", "\r", "\xc3\xa9", "ö", "名", "×", "→", "\u00A0",
                                  "\uFEFF"},
                        .count = 6000,
                        .seed = 20261231,
                        .note = "directives and their continued lines, keywords inside names, literals and comments"}},
         .files = {"objectivec/objectivec_lexers.hpp", "objectivec/objectivec_lexers.cpp"}}),
    // The nesting row reads the tokens in one pass instead of predicting over the whole
    // function (the grammar's parse where the scan declines); it must give what the grammar's
    // tree gives, and a braced else-if chain must cost its length.
    {.id = "objectivec-nesting-tokens",
     .language = "objectivec",
     .role = fp::Role::nesting_scan,
     .reference = "ObjectiveCNestedComplexity.g4 `method`",
     .serves = {"objectivec-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       const auto row = cx::nested_complexity_parser_for(".m");
       if (row == nullptr) return "no nesting row for .m";
       return fp::outcome_of([&] { return fp::nesting_outcome((*row)("A.m", text)); });
     },
     .by_reference = [](const std::string& text) {
       static const auto grammar =
           cx::nested_parser_for<gen::ObjectiveCNestedComplexityLexer, gen::ObjectiveCNestedComplexityParser,
                                 hl::ObjectiveCNestedComplexityCounter>("objectivec-nested-complexity-grammar");
       return fp::outcome_of([&] { return fp::nesting_outcome((*grammar)("A.m", text)); });
     },
     .pinned = nesting_texts(),
     .fixture_extensions = {".m", ".mm"},
     .files = {"objectivec/objectivec_registration.cpp"}},
    // The function scan's own predictions of implementations, methods and C functions.
    {.id = "objectivec-micro-prediction",
     .language = "objectivec",
     .role = fp::Role::prediction,
     .reference = "ObjectiveCMicro grammar trees",
     .serves = {"objectivec-micro"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> { return staged<hl::ObjectiveCMicroScanParser>(text); },
     .by_reference = staged<gen::ObjectiveCMicroParser>,
     .pinned = fp::joined(
         read_in_the_fast_stage(),
         {
           // Shapes whose readings end before the @end or the closing brace are the engine's: an
           // implementation whose @end is missing before the next one, a second head after #elif, a
           // body holding `namespace` or a conditional whose branches do not pair their braces on their
           // own (or that no #endif closes), a head cut by @end, a method without a
           // return type, an empty parameter, a body left open.
           "@implementation A\n- (void) a { }\n@implementation B\n- (void) b { }\n@end\n",
           "#if X\n@implementation F\n#elif Y\n@implementation G\n#endif\n- (void) c { }\n@end\n",
           "@implementation H\n- (void) d {\n#if Z\n  if (a) {\n#else\n  if (b) {\n#endif\n    e();\n  }\n}\n@end\n",
           "@implementation H\n- (void) d {\n#if Z\n  }\n#endif\n  e();\n}\n@end\n",
           "@implementation H\n- (void) d {\n#if Z\n  { a();\n#endif\n  }\n}\n@end\n",
           "@implementation H\n- (void) d {\n#if Z\n  { a(); }\n}\n@end\n",
           "@implementation I\n- (void) e { [self namespace]; }\n- (void) f { namespace x { } }\n@end\n",
           // namespace heads beyond a name, and `namespace` in a C function's head
           "inline namespace v1 ABI_TAG(x) {\nint f(int a) { return a; }\n}\nint g() { }\n",
           "namespace fmt FMT_VISIBILITY(\"default\") { int f() { } }\nnamespace a::b { int g() { } }\n",
           "namespace [[deprecated]] a __attribute__((visibility(\"default\"))) { int f() { } }\n",
           "struct namespace *find(int namespace) { }\nint namespace(int a) { }\nnamespace *g(void) { }\n",
           "const struct namespace find(void) { }\nx namespace y(void) { }\n",
           "@implementation J\n- (void) g\n@end\n- (void) h { }\n",
           "@implementation K\n- init { return self; }\n- (id) i { }\n@end\n",
           "@implementation L\n- (void) j { if (a) { }\n@end\n",
           "static void k(int a) {\n#if Z\n  if (a) {\n#endif\n  }\n}\nint l(int a,) { }\nint m(int a) { int b; \n",
           // a head inside a macro's parentheses closes one it did not open: the next method's
           // head is its own; parentheses a head opens after its name pair up to its body
           "@implementation V\nNOT_IMPLEMENTED(-(instancetype)initWithFrame : (CGRect)frame)\n\n- (void)layout\n{\n  a();\n}\n@end\n",
           "@implementation V\nM(- (id)a) - (void)b { }\n- (void)c:(int)x N(c(x:)) { d(); }\n- (void)e (( { }\n@end\n",
           // Runs no definition starts in, each token taken alone: runs ended by a ';', a brace, a
           // directive, @end or the end of the text; runs a head may still take in, reaching a '('
           // or a `namespace` naming a function (after `struct` a word of the head); the words
           // that begin constructs of their own inside runs and after them.
           "' ' \" x \" @\" a b\nint f(int a) { }\n", "' ' /* x y;\nint f(void) { }\n", "x y z", "' '",
           "@interface A : B\n@interface C\n- (void) d;\n@end\n@interface E\n",
           "a b c\n#if X\nint f(void) { }\n#endif\nd e { f } g\n",
           "a b typedef int T;\nx class K { };\ny struct S s;\nz using namespace std;\n"
           "w describe(@\"a\", ^{ it(@\"b\", ^{ }); });\nv extern \"C\" { }\n",
           "a b struct namespace *find(int n) { }\nc d namespace(int x) { }\ne ~ namespace(int y) { }\n"
           "f g namespace n { int h() { } }\ni struct namespace j k;\n",
           "@implementation A\nx y z;\n- (void) m { }\n+ (id) n { }\np q struct namespace *r(void) { }\ns namespace t;\n"
           "#if X\nu v\n#else\n@implementation B\n#endif\nw x {\n}\ny - z;\n@end\n@implementation C\na b",
           "\0\0\0 x\0 y(\0) { }\n@implementation D\n\0\0 - (void) m { \0 }\n@end\n"s,
           // Class heads that reach no '{' before a ';' or the end, and type definitions no ';' follows.
           "class A b c\nstruct S;\nclass K : B { int f() { } };\nstruct T x = { 1 };\nclass L\n",
           "typedef int a\ntypedef struct { int x; } S;\nint f(void) { }\ntypedef b c\nint g(void) { }\nclass M",
         }),
     .generated = {{.form = fp::Form::stitched,
                    .words = {
                      "@implementation A\n", "@implementation B (Cat)\n", "@end\n", "#if X\n", "#else\n", "#elif Y\n",
                      "#endif\n", "#ifdef Z\n", "- (void) m;\n", "- (int) f { return 1; }\n",
                      "@implementation Größe\n", "- (void) zählen:(int)ä { }\n",
                      "- (id) a: (int)x b: (void (^)(id r))c {\n  if (x) { c(nil); }\n  return nil;\n}\n",
                      "+ (Class) class { return self; }\n", "- (void) g {\n", "}\n", "{\n", "  [self go];\n",
                      "static int h(int a) { return a; }\n", "int v = -(1);\n", "- init { return self; }\n",
                      "typedef NS_ENUM(NSInteger, S) { SA, SB };\n", "namespace n {\n", "class K { int k; };\n",
                      "inline namespace v1 ABI_TAG(x) {\n", "namespace a::b FOO {\n", "struct namespace *",
                      "- (void) w { [self namespace]; }\n", "@interface Q : NSObject\n", "{\n  int ivar;\n}\n",
                      "- (void) d {\n#if Z\n  a();\n#endif\n}\n", "  if (b) { c(); }\n", "  if (b) {\n",
                      "- (void) e {\n#ifdef Z\n  if (a) { b(); }\n#else\n  { c(); }\n#endif\n}\n"
                    },
                    .count = 600,
                    .seed = 74,
                    .note = "implementations, categories, methods, C functions, conditionals and blocks, whole and cut"}},
     .agrees = the_grammars_tree,
     .stop_at_first_difference = true,
     .files = {"objectivec/objectivec_micro_parser.hpp", "cpp/token_window.hpp"}},
    // The scan and the argument parse pass over bodies and blocks in their fast stages (a block
    // holding an it or context block, `namespace` or a conditional is read as written).
    fp::passed_bodies(
        {.id = "objectivec-scan-bodies",
         .language = "objectivec",
         .reference = "ObjectiveCMicro.g4 `translationunit` read token by token",
         .serves = {"objectivec-micro"},
         .files = {"cpp/unbalanced_conditionals.hpp"}},
        fp::scan_stage<hl::ObjectiveCScanLexer, hl::ObjectiveCMicroScanParser>(
            kScanStart,
            {.reads = {vx_test::functions_read<hl::ObjectiveCMicroMethodListener>}}),
        kScanBodies),
    fp::passed_bodies(
        {.id = "objectivec-argument-bodies",
         .language = "objectivec",
         .reference = "ObjectiveCMethodArguments.g4 `singlefunctionscope` read token by token",
         .serves = {"objectivec-method-arguments"},
         .files = {"cpp/unbalanced_conditionals.hpp"}},
        fp::scan_stage<hl::ObjectiveCArgumentsLexer, ArgumentsParser>(
            kArgumentsStart,
            {.reads = {vx_test::arguments_read<hl::arguments::ObjectiveCMethodArgumentsExtractor>}}),
        kArgumentBodies),
    fp::word_table<gen::ObjectiveCNestedComplexityLexer, gen::ObjectiveCNestedComplexityLexer,
                   gen::ObjectiveCNestedComplexityParser>(
        {.id = "objectivec-condition-words",
         .language = "objectivec",
         .reference = "ObjectiveCNestedComplexity.g4 `conditional_operator`",
         .serves = {"objectivec-nested-complexity"},
         .files = {"objectivec/objectivec_words.hpp"}},
        hl::objectivec::kConditionOperators, gen::ObjectiveCNestedComplexityParser::RuleConditional_operator),
}, {}, {.language = "objectivec", .files = {"objectivec/objectivec_micro_method_listener.hpp",
                                            "objectivec/objectivec_micro_method_listener.cpp",
                                            "objectivec/objectivec_measures.hpp"}});

}  // namespace
