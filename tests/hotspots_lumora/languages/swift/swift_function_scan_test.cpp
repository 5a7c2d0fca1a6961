// The Swift function scan through the parse entry: functions and initialisers with their
// qualified names, lines and bodies, and the declarations the scan does not report.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SwiftLexer.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/swift/swift_listeners.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

void expect_functions(const std::string& text, const std::vector<vx_test::ExpectedFunction>& expected) {
  SCOPED_TRACE(text);
  vx_test::expect_functions(hl::parse_function_statistics("Sources/App/a.swift", text), expected);
}

// Names hold letters beyond ASCII: types, functions and parameters whole, a keyword's letters
// inside a name no decision.
TEST(SwiftFunctionScan, NamesWithLettersBeyondAscii) {
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/swift/WideNames.swift");
  EXPECT_EQ(vx_test::function_complexities("Sources/App/WideNames.swift", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"Größe.berechneGröße", 3, 8, "3"},
                {"Счётчик.шаг", 12, 18, "3"},
                {"合計", 21, 23, "1"},
            }));
}

TEST(SwiftFunctionScan, NamesAreQualifiedByTheEnclosingTypes) {
  expect_functions(
      "func main() { run() }\n"
      "struct Point {\n"
      "  var x: Int\n"
      "  init(x: Int) { self.x = x }\n"
      "  func distance(to p: Point) -> Int {\n"
      "    return abs(p.x - x)\n"
      "  }\n"
      "}\n"
      "class Outer: Base, Codable {\n"
      "  class Inner<T> where T: Equatable {\n"
      "    func run() { }\n"
      "  }\n"
      "  enum Mode { case a; func flip() -> Mode { .a } }\n"
      "  override func run() { }\n"
      "}\n"
      "extension Array where Element == Int { func run() { } }\n"
      "extension Outer.Inner { func run() { } }\n",
      {{"main", 1, 1, "(){run()}"},
       {"Point.init", 4, 4, "x:Int){self.x=x}", true},
       {"Point.distance", 5, 7, "(top:Point)->Int{returnabs(p.x-x)}"},
       {"Outer.Inner.run", 11, 11, "(){}"},
       {"Outer.Mode.flip", 13, 13, "()->Mode{.a}"},
       {"Outer.run", 14, 14, "(){}"},
       {"Array.run", 16, 16, "(){}"},
       // an extension of a nested type qualifies by its first name alone
       {"Outer.run", 17, 17, "(){}"}});
}

TEST(SwiftFunctionScan, NamesKeepGenericClausesAndOperators) {
  expect_functions(
      "struct V {\n"
      "  static func == (lhs: V, rhs: V) -> Bool { true }\n"
      "  func map<T>(_ f: (Int) -> T) -> [T] { [] }\n"
      "  class func make() -> V { V() }\n"
      "  func `default`() { }\n"
      "  func f(a: Int) { }\n"
      "  func f(b: Int) { }\n"
      "}\n",
      {{"V.==", 2, 2, "(lhs:V,rhs:V)->Bool{true}"},
       {"V.map<T>", 3, 3, "(_f:(Int)->T)->[T]{[]}"},
       // "class" before "func" opens no scope of its own
       {"V.make", 4, 4, "()->V{V()}"},
       {"V.`default`", 5, 5, "(){}"},
       {"V.f", 6, 6, "(a:Int){}"},
       {"V.f", 7, 7, "(b:Int){}"}});
}

TEST(SwiftFunctionScan, LinesRunFromTheKeywordToTheClosingBrace) {
  expect_functions(
      "final class Store {\n"
      "  @discardableResult\n"
      "  public func save(\n"
      "    _ item: Item\n"
      "  ) async throws -> Bool {\n"
      "    if let x = item.x {\n"
      "      items.forEach { print($0) }\n"
      "    }\n"
      "    return true\n"
      "  }\n"
      "}\n",
      {{"Store.save", 3, 10,
        "(_item:Item)asyncthrows->Bool{ifletx=item.x{items.forEach{print($0)}}returntrue}"}});
}

TEST(SwiftFunctionScan, DeclarationsOutsideTypeBodiesAreNotReported) {
  expect_functions(
      "protocol Shape { func area() -> Double }\n"
      "actor Counter { func tick() { } }\n"
      "class A {\n"
      "  deinit { close() }\n"
      "  subscript(i: Int) -> Int { 0 }\n"
      "  var side = 2 { didSet { func observed() { } } }\n"
      "  func outer() { func nested() { } }\n"
      "}\n"
      "class `Quoted` { func q() { } }\n"
      "let c = { func inClosure() { } }\n",
      {{"Counter.tick", 2, 2, "(){}"}, {"A.outer", 7, 7, "(){funcnested(){}}"}});
}

// An actor's methods are found and qualified as a class's, with their decisions; `actor` as a
// parameter or variable name opens nothing.
TEST(SwiftFunctionScan, ActorMethodsAreFunctionsOfTheirType) {
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/swift/actors.swift");
  EXPECT_EQ(vx_test::function_complexities("Sources/App/actors.swift", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"Counter.increment", 7, 12, "2"},
                {"Counter.describe", 14, 17, "1"},
                {"Player.play", 21, 26, "3"},
                {"schedule", 29, 35, "2"},
            }));
}

TEST(SwiftFunctionScan, FunctionsInComputedPropertiesAreFound) {
  // A computed property is no function, so a function declared in its body or its accessors
  // is reported in its own right; one nested in a function stays part of that function.
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/swift/computed_properties.swift");
  EXPECT_EQ(vx_test::function_complexities("Sources/App/a.swift", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"Card.pick", 3, 6, "2"},
                {"Card.sum", 11, 15, "4"},
                {"Card.show", 25, 28, "1"},
            }));
  // a stored property takes no later declaration or block; a global computed property holds
  // functions too
  expect_functions(
      "var count: Int\n"
      "func h() { }\n"
      "var name: String { func f() { } ; return \"\" }\n"
      "var x = 1\n"
      "if x > 0 { func g() { } }\n",
      {{"h", 2, 2, "(){}"}, {"f", 3, 3, "(){}"}});
}

TEST(SwiftFunctionScan, TypeKeywordsBeforeOtherWordsOpenBlocksOfThatName) {
  // 'class override' reads as a class block named by the next word; 'class var' is a type
  // property.
  expect_functions(
      "class A {\n"
      "  class var shared: A { A() }\n"
      "  class override func f() { }\n"
      "  func g() { }\n"
      "}\n",
      {{"A.g", 4, 4, "(){}"}});
}

TEST(SwiftFunctionScan, LiteralsAndCommentsHideBraces) {
  expect_functions(
      "/* func a() { */\n"
      "func b() -> String {\n"
      "  let s = \"}{ func c() {\" // }\n"
      "  let t = 'x' + `y`\n"
      "  return s\n"
      "}\n",
      {{"b", 2, 6, "()->String{lets=\"}{ func c() {\"lett='x'+`y`returns}"}});
}

TEST(SwiftFunctionScan, AClosureDefaultIsPartOfTheParameters) {
  expect_functions(
      "func run(done: () -> Void = {\n"
      "}) { work() }\n",
      {{"run", 1, 2, "(done:()->Void={}){work()}"}});
}

TEST(SwiftFunctionScan, InitialiserExtensionAndDefaultShapes) {
  // Failable and generic initialisers are initialisers, `.init(x)` is a call, a closure default
  // is no body, and an extension of `[String]` is named as written.
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/swift/initialisers.swift");
  EXPECT_EQ(vx_test::function_complexities("Sources/App/a.swift", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"C.w", 2, 5, "2"},
                {"C.init", 6, 6, "2"},
                {"C.b", 8, 10, "1"},
                {"C.init", 11, 11, "1"},
                {"C.init", 12, 12, "1"},
                {"[String].joined", 15, 18, "2"},
            }));
  const auto fns = hl::parse_function_statistics("Sources/App/a.swift", text);
  ASSERT_EQ(fns.size(), 6u);
  EXPECT_EQ(fns[1].body, "a:Int){ifa<0{returnnil}}");
  // Every initialiser, convenience, failable and generic ones too, is a constructor; the
  // functions beside them are of no kind.
  std::vector<std::optional<std::string>> kinds;
  for (const auto& fn : fns) kinds.push_back(fn.function_type);
  EXPECT_EQ(kinds, (std::vector<std::optional<std::string>>{std::nullopt, "Constructor", std::nullopt, "Constructor",
                                                            "Constructor", std::nullopt}));
}

TEST(SwiftFunctionScan, EveryInitialiserFormIsAConstructor) {
  const auto fns = hl::parse_function_statistics("Sources/App/a.swift",
                                                 "final class V: UIView {\n"
                                                 "  required init?(coder: NSCoder) { nil }\n"
                                                 "  public override init(frame: CGRect) { super.init(frame: frame) }\n"
                                                 "  convenience init!(x: Int) { self.init(frame: .zero) }\n"
                                                 "  @objc private init<T>(t: T) { }\n"
                                                 "  func initialise() { }\n"
                                                 "  deinit { }\n"
                                                 "}\n");
  std::vector<std::pair<std::string, std::optional<std::string>>> kinds;
  for (const auto& fn : fns) kinds.emplace_back(fn.name, fn.function_type);
  EXPECT_EQ(kinds, (std::vector<std::pair<std::string, std::optional<std::string>>>{{"V.init", "Constructor"},
                                                                                    {"V.init", "Constructor"},
                                                                                    {"V.init", "Constructor"},
                                                                                    {"V.init", "Constructor"},
                                                                                    {"V.initialise", std::nullopt}}));
}

TEST(SwiftFunctionScan, UnbalancedBracesStillYieldTheOtherFunctions) {
  expect_functions("}\nfunc a() { }\nfunc b() { }\n", {{"a", 2, 2, "(){}"}, {"b", 3, 3, "(){}"}});
  // a body left open at the end of the file swallows what follows
  const auto open = hl::parse_function_statistics("a.swift", "func a() { }\nfunc b() {\n  if x {\n");
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(open.front().name, "a");
}

// The listener without its rule switch: walked by the generated listener dispatch.
struct DispatchedListener : hl::SwiftFunctionListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedListener>);

TEST(SwiftFunctionScan, TheRuleSwitchReadsWhatTheFullDispatchReads) {
  const std::string text =
      "class A { struct B { func f() { } init(x: Int) { } }\n"
      "  enum C { } func g() { { func h() { } } } }\n"
      "protocol P { func p() }\nextension A.B { func k() { } }\nfunc top() { }\n";
  const auto grammar = hl::parser_spec<gen::SwiftLexer, gen::SwiftParser, DispatchedListener>(
      [](gen::SwiftParser& p) { return p.translationunit(); });
  const auto dispatched = hl::run_parse(
      grammar,
      [](auto& listener) {
        std::string names;
        for (const auto& f : listener.getFunctions()) names += f.name + " ";
        return names;
      },
      "a.swift", text);
  EXPECT_EQ(dispatched, "A.B.f A.B.init A.g A.k top ");
  EXPECT_EQ(vx_test::names_of(hl::parse_function_statistics("a.swift", text)), dispatched);
}

TEST(SwiftFunctionScan, EmptyAndDeclarationFreeFilesHaveNoFunctions) {
  expect_functions("", {});
  expect_functions("// only a comment\n", {});
  expect_functions("import Foundation\nlet x = [1, 2].map { $0 * 2 }\nif x.isEmpty { print(x) }\n", {});
}

}  // namespace
