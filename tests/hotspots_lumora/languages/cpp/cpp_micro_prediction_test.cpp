// The C and C++ function scan's own predictions against the generated parser: a top-level
// conditional with no function head in its branch is given the conditional at once, so the
// fast stage (every decision predicted the fast way) reads texts that needed full context at
// every construct before, with the tree the generated parser's two-stage parse gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CppMicroLexer.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "support/grammar_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The generated parser's tree through the two-stage parse, in the runtime's string form.
std::string grammars_tree(const std::string& text) {
  hl::ParseLock lock;
  return vx_test::with_parse_tree<gen::CppMicroLexer, gen::CppMicroParser>(
      text, [](gen::CppMicroParser& p) { return p.translationunit(); },
      [](auto& parser, auto* tree) {
        return tree->toStringTree(&parser) + " errors " + std::to_string(parser.getNumberOfSyntaxErrors());
      });
}

struct FastTree {
  bool parsed = false;
  std::string tree;
};

// The scan's tree in its fast stage alone: every decision predicted the fast way, the first
// syntax error giving up.
FastTree fast_tree(const std::string& text) {
  hl::ParseLock lock;
  hl::LenientInputStream input(text);
  gen::CppMicroLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  hl::CppMicroScanParser parser(&tokens);
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  auto* predictions = parser.getInterpreter<hl::CppMicroPredictions>();
  predictions->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  predictions->set_full_context_decisions(false);
  FastTree out;
  try {
    auto* tree = parser.translationunit();
    out.parsed = tokens.LA(1) == antlr4::Token::EOF;
    out.tree = tree->toStringTree(&parser) + " errors 0";
  } catch (const antlr4::ParseCancellationException&) {
  }
  return out;
}

// Each text is read whole by the fast stage, with the generated parser's tree.
void expect_read_in_the_fast_stage(const std::vector<std::string>& texts) {
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const FastTree fast = fast_tree(text);
    EXPECT_TRUE(fast.parsed);
    if (fast.parsed) {
      EXPECT_EQ(fast.tree, grammars_tree(text));
    }
  }
}

TEST(CppMicroPrediction, ConditionalsWithoutHeadsAreReadInTheFastStage) {
  const std::vector<std::string> texts = {
      "#if FMT_GCC_VERSION || FMT_CLANG_VERSION\n#  define A 1\n#else\n#  define A 0\n#endif\nint f(int a) { return a; }\n",
      "#ifndef HAVE_SOCKET\n#error \"no socket() support\"\n#endif\nstatic int g(void) { return 0; }\n",
      "#if\t!defined(__MINGW__)\n#  if\tdefined(__MINGW32__) || defined(__MINGW64__)\n#    define __MINGW__\n#  endif\n"
      "#endif\nint main(int argc, char **argv) { if (argc) { return 1; } return 0; }\n",
      "#ifdef __cplusplus\nextern \"C\" {\n#endif\nint h(int x) { return x; }\n#ifdef __cplusplus\n}\n#endif\n",
      "#if defined(A) && (B)\nint x;\n#elif C\nsize_t count() { return 0; }\n#endif\n",
      "namespace n {\n#if 1\nstruct S;\n#endif\nint f(int a) { return a; }\n}\n",
      "#if (X)\nint v = 1;\n#endif\nvoid w(int (*cb)(int), int a) { cb(a); }\n",
      // A prototype, and a definition that ends before the next directive.
      "#ifndef W\nstatic void dump_tables();\n#endif\n",
      "#ifndef P\nstatic bool matches(const struct info *a,\n    const struct info *b)\n{\n  return a == b;\n}\n#endif\n",
      // A conditional inside the body, its first branch closed by its #endif.
      "#ifndef V\nvoid show(struct easy *d) {\n  infof(d, \"a\",\n#ifndef P\n    d->p ? \"x\" : \"\",\n#endif\n    1);\n}\n"
      "#endif\nint after(void) { return 0; }\n",
      // A macro call in the condition, then a '&&' that a head could take for its qualifier.
      "#if FMT_EXCEPTIONS && FMT_HAS_CPP_ATTRIBUTE(noreturn) && !FMT_MSC_VERSION && \\\n    !defined(__NVCC__)\n"
      "#  define FMT_NORETURN [[noreturn]]\n#else\n#  define FMT_NORETURN\n#endif\nint f(int a) { return a; }\n",
      // A definition with a trailing return type, a prototype with a noexcept clause, a
      // defaulted destructor.
      "#if FMT_USE_INT128\nFMT_CONSTEXPR inline auto count(uint128_opt n) -> int {\n  return f(n);\n}\n#endif\n",
      "#ifdef _WIN32\nFMT_API const std::error_category& system_category() noexcept;\n#endif\n",
      "#if !FMT_MSC_VERSION\nFMT_API FMT_FUNC format_error::~format_error() noexcept = default;\n#endif\n"
      "int g(int x) { return x; }\n",
  };
  expect_read_in_the_fast_stage(texts);
}

// Heads the scan decides before the engine: a template header holding parentheses, a
// trailing return type, a constructor's initialisers after words before its name; and tokens
// where no definition can start, as a template header followed by a directive.
TEST(CppMicroPrediction, HeadsAndNoHeadsAreReadInTheFastStage) {
  const std::vector<std::string> texts = {
      "template <typename Container, FMT_ENABLE_IF(is_contiguous<Container>::value)>\n"
      "#if FMT_CLANG_VERSION >= 307 && !FMT_ICC_VERSION\n__attribute__((no_sanitize(\"undefined\")))\n#endif\n"
      "inline auto\nreserve(std::back_insert_iterator<Container> it, size_t n)\n"
      "    -> checked_ptr<typename Container::value_type> {\n  return it;\n}\n",
      "template <typename T, std::size_t N>\nauto range_begin(const T (&arr)[N]) -> const T* {\n  return arr;\n}\n",
      "template <size_t I, typename T>\nauto unpack(const T& t) -> decltype((impl)(t, Seq<I>{}, 0)) {\n  return 0;\n}\n",
      "template <typename T, FMT_ENABLE_IF(std::is_integral<T>::value)> FMT_CONSTEXPR auto f(T v) -> int { return 0; }\n",
      "struct V {\n  constexpr V(const char* s, size_t n) noexcept : d_(s), n_{n} {}\n"
      "  template <typename T> V(const T& t) : V(t.data(), t.size()) {}\n};\ninline V::V(int a) : d_(a) {}\n",
      "void A::Run(int x) LOCKS_EXCLUDED(mu_) { if (x) { g(); } }\nint A::Get() const NO_THREAD_SAFETY_ANALYSIS { return 1; }\n",
  };
  expect_read_in_the_fast_stage(texts);
}

TEST(CppMicroPrediction, HeadsInAConditionalAreLeftToTheEngine) {
  // The definition whose heads stand in the branches is read as before, in whichever stage.
  for (const std::string text :
       {"#ifdef UNICODE\nvoid print(const wchar_t* s)\n#else\nvoid print(const char* s)\n#endif\n{\n  go();\n}\n",
        "#ifdef UNICODE\nint open(const wchar_t* p) {\n  a();\n#else\nint open(const char* p) {\n  b();\n#endif\n  c();\n}\n",
        "#if A B(x)\n#endif\n",
        // The first branch of the conditional in the body ends at #else: the body may be a branch body.
        "#ifdef U\nint f(int a) {\n#if B\n  a++;\n#else\n  a--;\n#endif\n  return a;\n}\n#endif\n", "#if X\ntemplate <typename T, FMT_ENABLE_IF(x)> int f() { return 0; }\n#endif\n"}) {
    SCOPED_TRACE(text);
    const FastTree fast = fast_tree(text);
    if (fast.parsed) {
      EXPECT_EQ(fast.tree, grammars_tree(text));
    }
  }
}

// Texts stitched from `fragments` whose fast stage reads them give the generated parser's
// trees; answers how many the fast stage read.
int expect_stitched_trees(const std::vector<std::string>& fragments, int count, unsigned seed) {
  int fast = 0;
  for (const auto& text : vx_test::stitched_texts(fragments, count, seed)) {
    const FastTree tree = fast_tree(text);
    if (!tree.parsed) continue;
    ++fast;
    EXPECT_EQ(tree.tree, grammars_tree(text)) << text;
    if (::testing::Test::HasFailure()) break;
  }
  return fast;
}

// Conditionals, headers, heads in branches, prototypes and definitions stitched together.
TEST(CppMicroPrediction, StitchedTextsGiveTheGrammarsTrees) {
  const std::vector<std::string> fragments = {
      "#if A\n", "#ifdef B\n", "#ifndef C_H\n", "#if !defined(D)\n", "#if defined(E) || F\n", "#if (G)\n",
      "#if 0\n", "#elif H\n", "#else\n", "#endif\n", "#error \"e\"\n", "#define M(x) x\n",
      "int f(int a) { return a; }\n", "static void g(void (*cb)(int), void *d) { if (d) { cb(0); } }\n",
      "int p(int a);\n", "int x;\n", "struct S { int y; };\n", "namespace n {\n", "}\n",
      "void h(const char *s)\n", "{\n  go();\n}\n", "int k(a) int a; { return a; }\n", "class C {\n public:\n",
      "};\n", "extern \"C\" {\n", "typedef int T;\n", "template <typename T> T m(T a) { return a; }\n",
      "void b(int a) {\n#ifdef Q\n  a++;\n#endif\n}\n", "{\n#if R\n  x();\n#else\n  y();\n#endif\n}\n"};
  // Most stitched texts are read in the fast stage.
  EXPECT_GT(expect_stitched_trees(fragments, 600, 74), 600 / 4);
}

// The same with the shapes of heads the scan decides itself, whole and cut: template headers
// holding parentheses, attributes, trailing return types, noexcept clauses, words
// before a constructor and its initialisers, annotations, macro calls in conditions.
TEST(CppMicroPrediction, StitchedHeadsGiveTheGrammarsTrees) {
  const std::vector<std::string> fragments = {
      "#if A && F(x) && !defined(B)\n", "#ifdef W\n", "#if X\n", "#else\n", "#endif\n", "#elif Y\n",
      "template <typename T, FMT_ENABLE_IF(x)>\n", "template <class T>\n", "__attribute__((a(\"b\")))\n",
      "inline auto\n", "auto t(int a) -> decltype(a) {\n  return a;\n}\n", "auto u() -> int;\n",
      "int n() noexcept;\n", "X::~X() noexcept = default;\n", "constexpr W(int a) noexcept : a_(a), b_{a} {}\n",
      "void r(int x) LOCKS_EXCLUDED(mu_) { }\n", "int o(a) int a; {\n", "W::W() : v(f(1), {2}) {\n",
      "W(int a) FOO : a_(a) {}\n", "DECLARE(x) FOO\n", "template <class T> S<T>::S() : n(0) {}\n",
      "void z(int a) const &&\n", "int f(int a) { return a; }\n", "}\n", "struct S {\n", "};\n",
      "int p(int a) const;\n", "q(int (*cb)(int)) int c; {\n", "FMT_API int v() noexcept(true) {\n  return 1;\n}\n"};
  // Many are cut heads the fast stage rightly gives up on; a tenth are read whole.
  EXPECT_GT(expect_stitched_trees(fragments, 1200, 2026), 1200 / 10);
}

}  // namespace
