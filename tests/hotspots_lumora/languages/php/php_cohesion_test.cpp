// The PHP cohesion listener and field matcher over the full grammar: which declarations are
// functions and fields, the global code, and which bodies use a field.
#include <string>
#include <utility>
#include <vector>

#include "PHPLexer.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/php/php_listeners.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/regex.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace coh = hotspots_lumora::recommendations::cohesion;

namespace {

// The listener without its rule switch: walked by the generated listener dispatch.
struct DispatchedCohesion : hl::cohesion::PHPCohesionPropertiesListener {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedCohesion>);

template <class Listener, class Read>
auto parse_with(const std::string& text, Read read) {
  const auto grammar = hl::parser_spec<gen::PHPLexer, gen::PHPParser, Listener>(
      [](gen::PHPParser& p) { return p.translationunit(); });
  return hl::run_parse(grammar, read, "a.php", text);
}

struct CohesionResult {
  std::vector<std::string> fields;
  std::vector<std::string> functions;  // "name start-end {body}"
};

template <class Listener>
CohesionResult cohesion_of(const std::string& text) {
  return parse_with<Listener>(text, [](auto& listener) {
    CohesionResult out;
    for (const auto& f : listener.getFields()) out.fields.push_back(f.name);
    for (const auto& f : listener.getFunctions()) {
      out.functions.push_back(f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " {" +
                              f.body + "}");
    }
    return out;
  });
}

TEST(PhpCohesion, FunctionsFieldsAndTheGlobalCode) {
  const std::string text =
      "<?php\n"
      "$total = 0;\n"
      "class Repo {\n"
      "  private $items;\n"
      "  private static $cache;\n"
      "  public int $count = 0;\n"
      "  protected $$dyn = [];\n"
      "  public function save($x) {\n"
      "    $this->items[] = $x;\n"
      "  }\n"
      "}\n"
      "function helper() { return 1; }\n"
      "if ($total) { $y = 2; }\n"
      "echo $total;\n";
  for (const auto& r : {cohesion_of<hl::cohesion::PHPCohesionPropertiesListener>(text),
                        cohesion_of<DispatchedCohesion>(text)}) {
    // Typed and static properties are no fields; an assignment inside a block is none either.
    EXPECT_EQ(r.fields, (std::vector<std::string>{"\\$total", "\\$items", "\\$\\$dyn"}));
    EXPECT_EQ(r.functions, (std::vector<std::string>{"Repo.save 8-10 {($x){$this->items[]=$x;}}",
                                                      "helper 12-12 {(){return1;}}",
                                                      "<global> 0-1 {< ? php 0 ; if ( $total ) $y = 2 ; echo $total ;}"}));
  }
}

TEST(PhpCohesion, EveryCallEndsWithOneGlobalFunction) {
  const auto r = cohesion_of<hl::cohesion::PHPCohesionPropertiesListener>("class A { }");
  EXPECT_EQ(r.functions, (std::vector<std::string>{"<global> 0-1 {}"}));
  const auto twice = parse_with<hl::cohesion::PHPCohesionPropertiesListener>(
      "<?php class A { }", [](auto& listener) {
        const auto first = listener.getFunctions();
        const auto second = listener.getFunctions();
        return std::make_pair(first, second);
      });
  ASSERT_EQ(twice.first.size(), 1u);
  ASSERT_EQ(twice.second.size(), 1u);
  EXPECT_EQ(twice.first[0].body, "< ? php");
  EXPECT_EQ(twice.second[0].body, "< ? php");
}

struct MatchCase {
  const char* field;
  const char* body;
  bool matches;
};

class PhpFieldMatcher : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PhpFieldMatcher, MatchesTheFieldOrItsAccessThroughThis) {
  EXPECT_EQ(hl::php_reference_to(GetParam().field, GetParam().body), GetParam().matches)
      << GetParam().field << " in " << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, PhpFieldMatcher,
    ::testing::Values(
        // the escaped name the listener gives: the first pattern finds the variable itself
        MatchCase{"\\$total", "(){return$total;}", true}, MatchCase{"\\$total", "$this->total;", true},
        MatchCase{"\\$total", "(){return$this->totals;}", false},
        MatchCase{"\\$total", "(){$this -> total;}", false}, MatchCase{"\\$total", "(){$subtotal;}", false},
        MatchCase{"\\$total", "(){$total}", true},
        // a raw "$" is the end anchor: only the access through $this is found
        MatchCase{"$total", "(){return$total;}", false}, MatchCase{"$total", "(){$this->total;}", true},
        // without a dollar sign the local variable of that name matches too
        MatchCase{"total", "(){$total=1;}", true}, MatchCase{"&$items", "(){$this->items[]=1;}", true},
        MatchCase{"\\$\\$dyn", "(){$$dyn=1;}", true}, MatchCase{"\\$items", "", false}));

TEST(PhpFieldMatcher, AlternatingFieldsGiveTheSameAnswers) {
  // Patterns are kept between calls: switching fields must never reuse another field's.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(hl::php_reference_to("\\$a", "$this->a;"));
    EXPECT_FALSE(hl::php_reference_to("\\$b", "$this->a;"));
    EXPECT_TRUE(hl::php_reference_to("\\$b", "$this->b;"));
  }
}

TEST(PhpFieldMatcher, AgreesWithBothPatterns) {
  // Fields as the listener names them are decided from their literal texts; fields of other
  // shapes (a raw "$", an escape before a letter: "\\ftotal" is a form feed and "otal") go
  // to the patterns. Neighbours of every kind: word characters, "return", "$this->", the end,
  // a valid and a broken UTF-8 sequence.
  const std::vector<std::string> fields = {"\\$total", "total", "&\\$total", "\\$\\$total", "$total", "\\ftotal",
                                           "&total"};
  const std::vector<std::string> pieces = {"",  "total", "tota", "$", "$this->", "return", "&",      "\f", "\fotal",
                                           " ", ";",     "x",    "_", "->",      "\xC3\xA9", "\xC3", "\u2192",
                                           "\u3000"};
  for (const auto& field : fields) {
    std::string bare = field.substr(field.find_first_not_of("\\$&"));
    const std::string boundary = "[^\\w\\x{80}-\\x{D7FF}\\x{E000}-\\x{10FFFF}]";
    const veltarion::util::Regex written("(^|" + boundary + "|return)" + field + boundary);
    const veltarion::util::Regex through("(^|" + boundary + "|return)\\$this->" + bare + boundary);
    for (const auto& a : pieces) {
      for (const auto& b : pieces) {
        for (const auto& c : pieces) {
          for (const std::string& body : {a + b + c, a + b + c + ";"}) {
            EXPECT_EQ(hl::php_reference_to(field, body), written.search(body) || through.search(body))
                << field << " in " << testing::PrintToString(body);
          }
        }
      }
    }
  }
}

std::vector<std::string> groups_of(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& group : coh::connected_function_groups_in("src/Cart.php", text)) {
    std::string shown;
    for (const auto& name : group) shown += (shown.empty() ? "" : " ") + name;
    out.push_back(shown);
  }
  return out;
}

// Matching runs on the functions' source lines, blanks included: "$this -> items" is no use
// of the field, "$this->items" is. The global function is too short to count.
TEST(PhpCohesion, MethodsSharingAFieldThroughThisFormOneGroup) {
  const std::string cart =
      "<?php\n"
      "class Cart {\n"
      "  private $items;\n"
      "  private $owner;\n"
      "  public function add($x) {\n"
      "    $this->items[] = $x;\n"
      "    return count($this->items);\n"
      "  }\n"
      "  public function size() {\n"
      "    $n = count($this%sitems);\n"
      "    return $n;\n"
      "  }\n"
      "  public function rename($o) {\n"
      "    $this->owner = $o;\n"
      "    return $this->owner;\n"
      "  }\n"
      "}\n";
  auto with_arrow = [&](const std::string& arrow) {
    std::string text = cart;
    text.replace(text.find("%s"), 2, arrow);
    return text;
  };
  EXPECT_EQ(groups_of(with_arrow("->")), (std::vector<std::string>{"Cart.add Cart.size", "Cart.rename"}));
  EXPECT_EQ(groups_of(with_arrow(" -> ")), (std::vector<std::string>{"Cart.add", "Cart.rename", "Cart.size"}));
  EXPECT_EQ(coh::lcom4_value_of("src/Cart.php", with_arrow("->")), 2);
}

}  // namespace
