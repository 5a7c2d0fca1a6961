// The Kotlin argument extractor and cohesion listener over the full grammar: the type names
// of parameters, and which declarations are functions and which are fields.
#include <string>
#include <utility>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/listener_results.hpp"
#include "support/parsed_function.hpp"
#include "support/reviewed_arguments.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The listeners without their rule switches: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::KotlinMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor>);
struct DispatchedCohesion : hl::cohesion::KotlinCohesionPropertiesListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedCohesion>);

template <class Extractor>
std::vector<std::string> types_of(const std::string& text) {
  return vx_test::argument_types<gen::KotlinLexer, gen::KotlinParser, Extractor>(hl::kotlin_translationunit, "a.kt",
                                                                                 text);
}

struct ArgumentCase {
  std::string text;
  std::vector<std::string> types;
};

class KotlinArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(KotlinArguments, TypeNames) {
  EXPECT_EQ(types_of<hl::arguments::KotlinMethodArgumentsExtractor>(GetParam().text), GetParam().types)
      << GetParam().text;
  // The rule switch skips subtrees; the full dispatch must read the same.
  EXPECT_EQ(types_of<DispatchedExtractor>(GetParam().text), GetParam().types) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, KotlinArguments,
    ::testing::Values(
        // a function type with named parameters: its parameters follow the one holding them
        ArgumentCase{"fun f(vararg xs: Int, f: (a: Int) -> Unit) { }", {"Int", "(a:Int)->Unit", "Int"}},
        // and so do the named ones of a function type that names only some ('(acc: R, T) -> R')
        ArgumentCase{"fun f(g: (acc: Int, String) -> Unit, h: (Int, b: Long) -> Unit, k: (Int) -> Unit) { }",
                     {"(acc:Int,String)->Unit", "Int", "(Int,b:Long)->Unit", "Long", "(Int)->Unit"}},
        ArgumentCase{"fun f(x: Int?, m: Map<String, Int>, t: kotlin.String, g: (Int) -> Unit) { }",
                     {"Int", "Map<String,Int>", "kotlin.String", "(Int)->Unit"}},
        ArgumentCase{"fun f(@Named(\"x\") y: Int = 1, s: suspend () -> Unit, l: List<*>, e: String.() -> Unit,) = 1",
                     {"Int", "suspend()->Unit", "List<*>", "String.()->Unit"}},
        ArgumentCase{"class A { constructor(x: Long, init: Boolean) : this(x) { } }", {"Long", "Boolean"}},
        // the receiver is part of the name; the body and lambdas hold no parameters
        ArgumentCase{"fun String.trimAll() { val g = { x: Int -> x } }", {}},
        // an annotation qualifies a type and is no part of its name
        ArgumentCase{"fun f(value: @UnsafeVariance V, xs: List<@UnsafeVariance E>, n: @Foo(\"a\") Int?) { }",
                     {"V", "List<E>", "Int"}},
        // a parameter named by a soft keyword is a parameter as any other
        ArgumentCase{"fun f(it: Int, out: Appendable) { }", {"Int", "Appendable"}}, ArgumentCase{"", {}}));

template <class Listener>
vx_test::CohesionResult cohesion_of(const std::string& text) {
  return vx_test::cohesion_result<gen::KotlinLexer, gen::KotlinParser, Listener>(hl::kotlin_translationunit, "a.kt",
                                                                                 text);
}

TEST(KotlinCohesion, FunctionsAndFields) {
  const std::string text =
      "class Rect(val w: Int, val h: Int) {\n"
      "  var name = \"r\"\n"
      "  fun area() = w * h\n"
      "  fun perimeter(): Int {\n"
      "    val twice = 2\n"
      "    return twice * (w + h)\n"
      "  }\n"
      "  fun kind(x: Int) = when (x) {\n"
      "    1 -> name\n"
      "    else -> area()\n"
      "  }\n"
      "  fun String.words(): List<String> { return split(\" \") }\n"
      "  init { name = \"x\" }\n"
      "}\n"
      "val String.lastChar: Char get() = this[length - 1]\n";
  for (const auto& r : {cohesion_of<hl::cohesion::KotlinCohesionPropertiesListener>(text),
                        cohesion_of<DispatchedCohesion>(text)}) {
    // Constructor properties in the class header and locals in bodies are no fields; after
    // val the property name is the receiver type alone.
    EXPECT_EQ(r.fields, (std::vector<std::string>{"name", "area", "String"}));
    EXPECT_EQ(r.functions, (std::vector<std::string>{"perimeter 4-7 {valtwice=2returntwice*(w+h)}",
                                                      "kind 8-11 {1->nameelse->area()}",
                                                      "String.words 12-12 {returnsplit(\" \")}"}));
  }
}

// A property named catch is a field as any other: the methods that use it share it.
TEST(KotlinCohesion, APropertyNamedCatchIsAField) {
  const std::string text =
      "class Handler {\n  val catch = 1\n  var Handler.catch: Int\n  var other = 2\n"
      "  fun a(): Int {\n    val x = catch + 1\n    return x\n  }\n"
      "  fun b(): Int {\n    val y = catch * 2\n    return y\n  }\n"
      "  fun c(): Int {\n    val z = other\n    return z\n  }\n}\n";
  for (const auto& r : {cohesion_of<hl::cohesion::KotlinCohesionPropertiesListener>(text),
                        cohesion_of<DispatchedCohesion>(text)}) {
    EXPECT_EQ(r.fields, (std::vector<std::string>{"catch", "Handler", "other"}));
  }
  EXPECT_EQ(hotspots_lumora::recommendations::cohesion::connected_function_groups_in("src/Handler.kt", text),
            (std::vector<hotspots_lumora::recommendations::cohesion::NameGroup>{{"a", "b"}, {"c"}}));
}

// A repaired tree that lacks a part the grammar always builds: the cohesion calculation
// fails instead of reading through a missing node.
TEST(KotlinCohesion, AMissingBodyFailsTheWalk) {
  using P = gen::KotlinParser;
  P::Function_declarationContext declaration(nullptr, 0);
  P::Function_nameContext name(&declaration, 0);
  P::Function_scopeContext scope(&declaration, 0);
  declaration.children = {&name, &scope};
  hl::cohesion::KotlinCohesionPropertiesListener listener;
  EXPECT_THROW(listener.enter_rule(&declaration), std::runtime_error);

  P::Guarded_function_expressionContext guarded(nullptr, 0);
  P::Full_bodyContext body(&guarded, 0);
  guarded.children = {&body};
  EXPECT_THROW(listener.enter_rule(&guarded), std::runtime_error);
  EXPECT_TRUE(listener.getFunctions().empty());
}

using KotlinKept = hl::KeptCohesion<hl::cohesion::KotlinCohesionPropertiesListener>;

const hl::ParseFunction& kotlin_scan() { return *hl::find_parser_row(".kt")->parse_function; }

// A tree the parser had to repair keeps no reading: the cohesion listener refuses such trees,
// which must fail neither the scan nor a later cohesion measure of another text.
TEST(KotlinCohesion, ARepairedTreeKeepsNoReading) {
  const std::string broken = "fun f(a: Int) { }\nfun g( {\n";
  EXPECT_NO_THROW(kotlin_scan().parse("a.kt", broken, nullptr));
  EXPECT_FALSE(KotlinKept::take(broken).has_value());
}

// A function on lines of its own, after modifiers or an annotation without arguments, carries
// the arguments the scan read in its tree, the same its lines give parsed on their own; one that
// shares a line with other code, follows an annotation with arguments, or stands in a repaired
// tree carries none and is measured from its lines.
TEST(KotlinArguments, TheScanHandsOverTheArgumentsOfFunctionsOnTheirOwnLines) {
  const std::string text =
      "fun f(a: Int, b: String?) {\n  g(a)\n}\n"
      "  override suspend fun h(cb: (x: Int) -> Unit = { }, vararg xs: Long): Int = 1\n"
      "@JvmStatic inline fun <T> List<T>.k(p: @UnsafeVariance T) = when (p) {\n  else -> 1\n}\n"
      "val y = 1; fun m(a: Int) { }\n"
      "@Suppress(\"x\") fun n(a: Int) { }\n"
      "fun o(a: Int) { } // after it\n";
  const auto fns = kotlin_scan().parse("a.kt", text, nullptr);
  ASSERT_EQ(fns.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(fns[i].name);
    ASSERT_NE(fns[i].scanned_arguments, nullptr);
    std::vector<std::string> scanned;
    for (const auto& a : *fns[i].scanned_arguments) scanned.push_back(a.typeName());
    EXPECT_EQ(scanned, types_of<hl::arguments::KotlinMethodArgumentsExtractor>(
                           vx_test::lines_of(text, fns[i].start_line, fns[i].end_line)));
    EXPECT_FALSE(scanned.empty());
  }
  EXPECT_EQ(fns[3].scanned_arguments, nullptr);
  EXPECT_EQ(fns[4].scanned_arguments, nullptr);
  // A comment after the closing brace still stands on the line.
  EXPECT_EQ(fns[5].scanned_arguments, nullptr);
  for (const auto& fn : kotlin_scan().parse("a.kt", "fun f(a: Int) { }\nfun g( {\n", nullptr)) {
    EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
  }
}

// A secondary constructor is measured as a constructor, so its many parameters are Constructor
// Over-Injection, not too many arguments of a function; an initialiser block constructs too
// and takes none.
TEST(KotlinReviewedArguments, SecondaryConstructorsAndInitialisersAreConstructors) {
  const std::string text =
      "class A(val x: Int) {\n"
      "    init {\n"
      "        check(x > 0)\n"
      "    }\n"
      "    constructor(a: Int, b: Int, c: Int, d: Int, e: Int, f: Int) : this(a) {\n"
      "        log(a)\n"
      "    }\n"
      "    fun g(a: Int, b: Int, c: Int, d: Int, e: Int) {\n"
      "        log(a)\n"
      "    }\n"
      "}\n";
  EXPECT_EQ(vx_test::reviewed_arguments("src/A.kt", text),
            (vx_test::ReviewedArguments{11, "A.g", 5, {"A.g"}, "A.constructor", 6, {"A.constructor"}}));
}

}  // namespace
