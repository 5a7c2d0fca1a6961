// The Objective-C measure grammars: decisions through the C family's complexity row, nesting
// blocks and conditionals, and the argument types of C functions and of selector parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ObjectiveCMethodArgumentsLexer.h"
#include "ObjectiveCMethodArgumentsParser.h"
#include "ObjectiveCNestedComplexityLexer.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_measures.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/handed_over_arguments.hpp"
#include "objectivec_nesting_cases.hpp"
#include "support/nesting_cases.hpp"
#include "support/parsed_function.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

TEST(ObjectiveCDecisions, MethodBodiesCountLikeTheCFamily) {
  const auto parser = hr::complexity_parser_for(".m");
  ASSERT_NE(parser, nullptr);
  EXPECT_EQ(parser, hr::complexity_parser_for(".c"));
  const std::vector<std::pair<const char*, int>> cases = {
      {"{\n  [self stop];\n}", 0},
      {"{\n  for (id item in items) {\n    if (item.ready && !item.done) { [item run]; }\n  }\n}", 3},
      {"{\n  while (n > 0) { n--; }\n  return n > 1 ? n : 1;\n}", 2},
      {"{\n  switch (kind) {\n    case 1: break;\n    case 2: break;\n    default: break;\n  }\n}", 3},
      {"{\n#if TARGET_OS_IPHONE || TARGET_OS_TV\n  [self a];\n#elif defined(B) && B\n  [self b];\n#endif\n}", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ((*parser)("A.m", text), expected) << text;
}

vx_test::MeasuredNesting nesting_of(const std::string& text) {
  return vx_test::measure_nesting<gen::ObjectiveCNestedComplexityLexer, gen::ObjectiveCNestedComplexityParser,
                                  hl::ObjectiveCNestedComplexityCounter>("A.m", text);
}

TEST(ObjectiveCNesting, BlocksAndConditions) {
  for (const auto& c : vx_test::objectivec::nesting_cases()) {
    SCOPED_TRACE(c.text);
    vx_test::expect_nesting(nesting_of(c.text), c.blocks, c.conditionals);
  }
}

// A line of openers typed into a body, which the parse closes where they stand: the row reads
// it in one pass, as it reads the same line closed, not by the grammar's full-context pass.
TEST(ObjectiveCNesting, ALineOfOpenersTypedInABodyIsScannedAsTheLineClosed) {
  const auto row = hc::nested_complexity_parser_for(".m");
  ASSERT_NE(row, nullptr);
  const std::string head = "@implementation P\n- (void)sit:(int)k\n{\n\tint i;\n\twhile (1)\n\t{\n\t\t[lock lock];\n";
  const std::string tail =
      "\t\tprintf(\"%d eats.\\n\", k); fflush(stdout);\n"
      "\t\tfor (i = 0;i < 100000; ++i)\n\t\t{\n\t\t\tif ((i % 10000) == 0)\n"
      "\t\t\t\tprintf(\"%d eating.\\n\", k); fflush(stdout);\n\t\t}\n"
      "\t\t[forks[k] unlock];\n\t\tfor (i = 0;i < 1000 * (k + 1); ++i) ;\n\t}\n\t[NSThread exit];\n}\n"
      "- (int)k\n{\n\treturn k;\n}\n@end\n"
      "int main()\n{\n  int i;\n  for (i = 0;i < 5; ++i)\n  {\n\t  [forks[i] lock];\n  }\n"
      "  for (i = 0;i < 5; ++i)\n\t  p[i] = [[P alloc] init];\n  while (1);\n  [arp release];\n}\n";
  for (const int n : {10, 300}) {
    std::string typed, closed;
    for (int i = 0; i < n; ++i) typed += "if (x) { ", closed += "if (x) {} ";
    const auto before = hl::full_context_pass_count().load();
    const auto read = (*row)("A.m", head + typed + "\n" + tail);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << n;
    EXPECT_EQ(read, (*row)("A.m", head + closed + "\n" + tail)) << n;
  }
}

TEST(ObjectiveCNesting, TheTableRowServesBothExtensions) {
  for (const char* ext : {".m", ".mm"}) {
    const auto parser = hc::nested_complexity_parser_for(ext);
    ASSERT_NE(parser, nullptr) << ext;
    const auto r = (*parser)(std::string("A") + ext, "if (a) {\n  for (id x in xs) {\n    y;\n  }\n}\n");
    EXPECT_EQ(r.nested_complexity, "2") << ext;
  }
}

using Names = std::vector<std::string>;

Names arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ObjectiveCMethodArgumentsLexer, gen::ObjectiveCMethodArgumentsParser,
                                       hl::arguments::ObjectiveCMethodArgumentsExtractor>(
      [](gen::ObjectiveCMethodArgumentsParser& p) { return p.singlefunctionscope(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
        return out;
      },
      "A.m", text);
}

TEST(ObjectiveCArguments, TypesOfFunctionParametersAndSelectorParts) {
  const std::vector<std::pair<const char*, Names>> cases = {
      {"void f(unsigned int n, void (*cb)(int)) { }", {"unsignedint", "function pointer"}},
      {"- (void)move:(CGPoint)p by:(double)d { }", {"CGPoint", "double"}},
      {"- (void)setName:(NSString *)name age:(int)age { self.name = name; }", {"NSString", "int"}},
      // Two-word types lose their blank, and a protocol its angle brackets.
      {"- (void)wait:(long long)n for:(id<Delegate>)d { }", {"longlong", "idDelegate"}},
      {"- (void)x:() y { }", {""}},
      {"- (void)run { [self stop]; }", {}},
      // Parts named by words read as keywords elsewhere are parts like any other.
      {"- (void)observe:(id)o change:(NSDictionary *)c context:(void *)context class:(Class)k { }",
       {"id", "NSDictionary", "void", "Class"}},
      // A block-typed part is one part: its parentheses pair inside its type.
      {"- (void)doWith:(void (^)(int))block count:(int)n { }", {"voidint", "int"}},
      {"int f(struct order *a, volatile int *b, enum color c) { return 0; }", {"order", "int", "color"}},
      // A macro around a qualified name reads as a declarator group; a number in it cannot.
      {"static int clamp(const char *s, std::string t, NAME(a::b)) { return 0; }",
       {"char", "std::string", "function pointer"}},
      {"static int clamp(const char *s, NAME(1)) { return 0; }", {"char", "dynamic"}},
      {"void f(std::vector<int> &v) { }", {"generic"}},
      // Types and parameters named with letters beyond ASCII.
      {"- (void)berechne:(Größe *)g mit:(计算)x { }", {"Größe", "计算"}},
      {"int f(Straße s, const Größe *ä) { return 0; }", {"Straße", "Größe"}},
      {"int f(int) { return 0; }", {"function pointer"}},
      // (void) declares no parameter; void beside others, or with a name, is one.
      {"int f(void) { return 0; }", {}},
      // A comma outside the parentheses of a pointer to a function or block begins the next
      // parameter.
      {"int f(void, int x) { return 0; }", {"function pointer", "int"}},
      {"void f(int (*cb)(int), int a, int b) { }", {"function pointer", "int", "int"}},
      {"void run(void (^done)(BOOL ok, NSError *e), int n) { }", {"function pointer", "int"}},
      {"int cmp(int (*f)(const void *, const void *), size_t n) { return 0; }", {"function pointer", "size_t"}},
      {"int sum(int (A::*m)() const, int n) { return n; }", {"function pointer", "int"}},
      {"int f(void *p) { return 0; }", {"void"}},
      // Qualifiers between an Objective-C++ member function's parameter list and its body keep
      // the list.
      {"int A::get(int a, int b, int c, int d, int e) const { return a; }", {"int", "int", "int", "int", "int"}},
      {"int A::get(int a) const noexcept { return a; }", {"int"}},
      {"void A::set(int a) volatile override { }", {"int"}},
      {"void A::set(int a) final { }", {"int"}},
      {"int& A::at(int i) & { return v[i]; }", {"int"}},
      {"int A::take(int i) && { return i; }", {"int"}},
      {"auto A::size(int n) const -> std::size_t { return n; }", {"int"}},
      {"auto A::f(int n) const & noexcept -> int { return n; }", {"int"}},
      // A constructor's member initialisers are calls: the constructor's own parameters count.
      {"Foo::Foo(int x) : m_x(x) { }", {"int"}},
      {"String::String(const char* s) : X(a, b) { }", {"char"}},
      {"P::P(int a)\n    : B(a, f(a)),\n      c_(a) {\n  if (a) { g(); }\n}\n", {"int"}},
      {"R::R(int a) : v_{a} {}", {"int"}},
      {"R::R() : v_{1, 2}, w_({3}) {}", {}},
      {"D::D(int a, char b) noexcept : Base<int, char>(a, b), std::mutex(), m{{a}, {b}} { }", {"int", "char"}},
      {"template <class... T> V::V(T... t) : T(t)... { }", {"T"}},
      // Annotation macros after the parameter list keep the list.
      {"void A::run(int x, int y) LOCKS_EXCLUDED(mu_) { }", {"int", "int"}},
      {"static void f(int a) NS_REQUIRES_SUPER __attribute__((unused)) { }", {"int"}},
      // final is a plain word elsewhere: a selector part's argument may carry the name.
      {"- (void)setFinal:(BOOL)final { }", {"BOOL"}},
      // 'unsigned' alone is a type, and a C variadic parameter one argument.
      {"static int f(uint8_t *buf, unsigned len) { return 0; }", {"uint8_t", "unsigned"}},
      {"void f(int x, ...) { }", {"int", "variadic"}},
      // An argument without a type is an id; a part may have no name of its own, or be named
      // by a word that is a keyword of C++.
      {"- (void) addObject: o { [a addObject:o]; }", {"id"}},
      {"- (void) perform: (SEL)s withObject: argument { }", {"SEL", "id"}},
      {"-(BOOL) test: (int)y : (int)m : (int)d { return y; }", {"int", "int", "int"}},
      {"- (void) mergeRefs: (NSDictionary*)more override: (BOOL)flag { }", {"NSDictionary", "BOOL"}},
      // Heads the grammar cannot take: no arguments at all.
      {"int size() const { return n; }", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(ObjectiveCArguments, TheTableRowTakesTheLanguagesPrimitiveTypes) {
  const auto parser = hr::function_arguments::find_argument_parser(".mm");
  ASSERT_NE(parser, nullptr);
  EXPECT_EQ(parser, hr::function_arguments::find_argument_parser(".m"));
  const auto* types = hr::function_arguments::primitive_types("ObjectiveC-primitive-types");
  ASSERT_NE(types, nullptr);
  for (const char* t : {"longlong", "unsignedint", "NSString", "BOOL"}) EXPECT_TRUE(types->primitives.contains(t)) << t;
  EXPECT_FALSE(types->primitives.contains("CGPoint"));
}

// The methods whose selector parts' types the scan handed over, checked against the measure's
// own parse.
Names expect_handed_over_as_parsed(const std::string& path, const std::string& text) {
  return vx_test::expect_handed_over_as_parsed(path, text, arguments_of);
}

// Methods alone on their lines carry the scan's reading, block and protocol types included;
// one whose selector word or argument name the measure's lexer reads as a keyword, one with a
// directive or sharing a line, C functions, and every method of a parse that had to recover
// are left to the measure's own parse.
TEST(ObjectiveCArguments, TheScanHandsOverTheSelectorPartsOfMethodsOnTheirOwnLines) {
  const std::string text =
      "@implementation A\n"
      "- (void)move:(CGPoint)p by:(double)d {\n  [self stop];\n}\n"
      "- (void)doWith:(void (^)(int))block count:(int)n { }\n"
      "+ (id<Delegate>)shared { return nil; }\n"
      "- (void)wait:(long long)n for:(id)d { }\n"
      "- (void)take:(int)auto { }\n"
      "- (void)x:(int)a { } - (void)y:(int)b { }\n"
      "- (void)noted:(int)a { } // a note\n"
      "- (void)branch:(int)a {\n#if X\n  a++;\n#endif\n}\n"
      "int plain(int a) { return a; }\n"
      "@end\n";
  EXPECT_EQ(expect_handed_over_as_parsed("src/A.m", text), (Names{"A.move:by", "A.doWith:count", "A.shared"}));
  EXPECT_TRUE(expect_handed_over_as_parsed("src/B.m", "}\n@implementation B\n- (void)f:(int)a { }\n@end\n").empty());
}

// Over the fixtures and texts stitched from methods and functions of every shape, every
// reading handed over is the one the measure's own parse of the method's lines gives.
TEST(ObjectiveCArguments, HandedOverReadingsAgreeWithTheirOwnParse) {
  std::size_t handed_on = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
    const auto extension = entry.path().extension();
    if (extension != ".m" && extension != ".mm") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    handed_on += expect_handed_over_as_parsed(entry.path().filename().string(), out.str()).size();
  }
  const std::vector<std::string> fragments = {
      "@implementation S\n",
      "@end\n",
      "- (void)m1:(int)a with:(NSString *)s {\n  [self run:a];\n}\n",
      "+ (instancetype)m2 {\n  return [[self alloc] init];\n}\n",
      "- (void)m3:(void (^)(BOOL ok, NSError *e))done { }\n",
      "- (NSArray<NSString *> *)m4:(NSDictionary<NSString *, id> *)d { return nil; }\n",
      "- (void)m5:(int)a, ... {\n}\n",
      "- (void)m6: o withObject:(id)x {\n}\n",
      "- (void)m7:(int)a :(int)b {\n}\n",
      "- (void)m6:(id)sender NS_REQUIRES_SUPER {\n}\n",
      "- (void)m7:(unsigned long long)n if:(BOOL)b { }\n",
      "- (void)m8:(int)union { }\n",
      "- (void)m9:(int)a {\n#ifdef DEBUG\n  NSLog(@\"%d\", a);\n#endif\n}\n",
      "- (void)m10 {\n  NSString *s = @\"{ ( [\";\n}\n",
      "- (void)m11:(int)a b:(int)b c:(char)c d:(float)d {\n  if (a) { b++; }\n}\n",
      "static int f1(int a, const char *s) {\n  return a;\n}\n",
      "typedef NS_ENUM(NSInteger, K) { KA, KB };\n",
      "@interface I : NSObject\n- (void)decl:(int)a;\n@end\n",
      "}\n",
      "- (void)open:(int)a {\n",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 400, 20261229)) {
    handed_on += expect_handed_over_as_parsed("src/S.m", text).size();
  }
  EXPECT_GT(handed_on, 100u);
}

}  // namespace
