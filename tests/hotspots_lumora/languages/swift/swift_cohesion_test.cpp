// The Swift cohesion grammar and listener over a whole file: which declarations are
// functions and which names are fields.
#include <string>
#include <vector>

#include "SwiftCohesionLexer.h"
#include "SwiftCohesionParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_listeners.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/listener_results.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The listener without its rule switch: walked by the generated listener dispatch.
struct DispatchedCohesion : hl::cohesion::SwiftCohesionPropertiesListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedCohesion>);

template <class Listener>
vx_test::CohesionResult cohesion_of(const std::string& text) {
  return vx_test::cohesion_result<gen::SwiftCohesionLexer, gen::SwiftCohesionParser, Listener>(
      [](gen::SwiftCohesionParser& p) { return p.translationunit(); }, "a.swift", text);
}

void expect_cohesion(const std::string& text, const std::vector<std::string>& fields,
                     const std::vector<std::string>& functions) {
  for (const auto& r : {cohesion_of<hl::cohesion::SwiftCohesionPropertiesListener>(text),
                        cohesion_of<DispatchedCohesion>(text)}) {
    EXPECT_EQ(r.fields, fields) << text;
    EXPECT_EQ(r.functions, functions) << text;
  }
}

TEST(SwiftCohesion, FunctionsAndFieldsOfEveryType) {
  expect_cohesion(
      "class Account {\n"
      "var balance = 0\n"
      "let owner: String\n"
      "init(owner: String) { self.owner = owner }\n"
      "func deposit(_ amount: Int) {\n"
      "balance += amount\n"
      "}\n"
      "}\n"
      "func audit(_ a: Account) -> Bool { return a.balance > 0 }\n"
      "struct Rect { let w: Int; let h: Int\n"
      "  func area() -> Int { return w * h } }\n",
      {"balance", "owner", "w", "h"},
      {"deposit 5-7 (_amount:Int){balance+=amount}", "audit 9-9 (_a:Account)->Bool{returna.balance>0}",
       "area 11-11 ()->Int{returnw*h}"});
}

TEST(SwiftCohesion, WhichPropertyDeclarationsNameAField) {
  expect_cohesion(
      "final class Store {\n"
      "  static var shared = Store()\n"
      "  class var c: Int { 1 }\n"
      "  lazy var z: Int = { var local = 0; return local }()\n"
      "  weak var d: D?\n"
      "  private(set) var count = 0\n"
      "  @Published var items = [Item]()\n"
      "  var area: Double { w * h }\n"
      "  var a = 1, b = 2\n"
      "  var e, f: Int\n"
      "  let (g, h) = (1, 2)\n"
      "  var `default` = 0\n"
      "  struct Inner { var inner = 1; func g() { } }\n"
      "}\n"
      "var top = 1\n"
      "protocol P { var p: Int { get } func q() }\n",
      {"shared", "c", "z", "d", "count", "items", "area", "a"}, {});
}

TEST(SwiftCohesion, NamesKeepGenericsAndOperators) {
  expect_cohesion(
      "extension Array where Element == Int {\n"
      "  func map<T>(x: T) { }\n"
      "  static func ==(lhs: T, rhs: T) -> Bool { true }\n"
      "  class func make() -> A { A() }\n"
      "  init?(x: Int) { }\n"
      "  deinit { }\n"
      "  subscript(i: Int) -> Int { 0 }\n"
      "}\n",
      {}, {"map<T> 2-2 (x:T){}", "== 3-3 (lhs:T,rhs:T)->Bool{true}", "make 4-4 ()->A{A()}"});
}

TEST(SwiftCohesion, FunctionsInComputedPropertiesAreNoMembers) {
  // The function scan reports a function declared in a computed property (else its complexity
  // would count nowhere), but it is local to its accessor, as a function in a function is: no
  // member of the type, so it joins no cohesion group. The property is a field.
  const auto text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/swift/computed_properties.swift");
  expect_cohesion(text, {"title", "total", "items", "count", "shared"},
                  {"show 25-28 ()->Int{funcinner(){}return1}"});
  const std::string deck =
      "struct Deck {\n"
      "    var cards: [Int] = []\n"
      "    var top: Int {\n"
      "        func first(_ xs: [Int]) -> Int {\n"
      "            if xs.isEmpty { return 0 }\n"
      "            return xs[0]\n"
      "        }\n"
      "        return first(cards)\n"
      "    }\n"
      "    func shuffled() -> [Int] {\n"
      "        var c = cards\n"
      "        c.reverse()\n"
      "        return c\n"
      "    }\n"
      "}\n";
  EXPECT_EQ(hotspots_lumora::recommendations::cohesion::lcom4_value_of("Sources/Deck.swift", deck), 1);
}

}  // namespace
