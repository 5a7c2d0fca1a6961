// The function-scan parser the measures run against the generated parser it stands for: on
// text the first stage cannot parse, the recovering stage takes the rest of the text from a
// fresh first-stage parse wherever that reaches the end, and the tree must stay node for node
// (error nodes included) the one the grammar's own recovering parse gives. The random texts
// both two-stage parses are held on are the fast-path register's (ruby_fast_paths.cpp).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "ruby_scan_trees.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Methods of a class in a module, lines ended by lone carriage returns: the first one's body,
// read as a keyword parameter named by its line end, takes the rest of the class as its default.
constexpr std::string_view kDefaultOverBlocks =
    "module M\r  class A < B\r    def self.name\r      :x\r    end\r\r    def up(g)\r"
    "      return [] unless @v = g.delete(n)\r      @v.edges.each do |e|\r        e.drop if e.root?\r"
    "      end\r    end\r  end\rend\r";

void expect_same_tree(std::string_view text) {
  SCOPED_TRACE(std::string(text));
  const auto generated = vx_test::ruby_generated_scan_tree(text);
  const auto measured = vx_test::ruby_scan_tree(text);
  EXPECT_EQ(measured.tree, generated.tree);
  EXPECT_EQ(measured.errors, generated.errors);
  EXPECT_EQ(measured.full_pass, generated.full_pass);
}

std::string small_class(int methods) {
  std::string text = "class Foo\n";
  for (int i = 0; i < methods; ++i) {
    text += "  def m" + std::to_string(i) + "(a)\n    a + " + std::to_string(i) + "\n  end\n\n";
  }
  return text + "end\n";
}

TEST(RubyScanParser, RecoveringParseKeepsTheGrammarsTree) {
  const std::string cls = small_class(3);
  const std::vector<std::string> cases = {
      // A stray `end` before a class: the rest parses in the first stage.
      "end\n" + cls,
      "end\nend\n" + cls,
      // Stray ends after, between and inside classes, where the rest cannot be taken whole.
      cls + "end\n",
      cls + "end\n" + cls,
      "end\n" + cls + "end\n" + cls,
      "class A\n  def f\n  end\n  end\nend\ndef g(x)\n  x\nend\n",
      "module M\n  end\n  class B < A\n    def self.build(a, b)\n      a\n    end\n  end\nend\n",
      // Definitions left open, a lone keyword, a text without a final line break.
      "def f\n  x\n",
      "end",
      "end\ndef f = 1",
      "class A\n  def f\n    if x\n  end\n",
      "describe Foo do\n  end\n  it 'x' do\n    y\n  end\nend\n",
      "end\nworker = Fiber.new do\n  puts 1\nend\n",
      // Text the first stage parses, and no text at all.
      cls,
      "",
  };
  for (const auto& text : cases) expect_same_tree(text);
}

TEST(RubyScanParser, StrayEndBeforeAClassKeepsEveryMethod) {
  const auto functions = hl::parse_function_statistics("lib/a.rb", "end\n" + small_class(40));
  ASSERT_EQ(functions.size(), 40u);
  EXPECT_EQ(functions.front().name, "Foo::m0");
  EXPECT_EQ(functions.front().start_line, 3);
  EXPECT_EQ(functions.back().name, "Foo::m39");
  EXPECT_EQ(functions.back().end_line, 5 + 39 * 4);
}

// Lines ended by lone carriage returns are one line to the grammar, so an `if` after one is a
// modifier whose condition goes on to the `end` of its block: leaving the condition earlier
// would leave an `end` that nothing takes, which the first stage now tells without reading on
// to the end of the text (the engine's does, and gives up). The tree is the engine's
// recovering stage's, and every method is found, all on line 1; where a block opens in the
// condition or a `begin` follows on the line, the choice stays the engine's.
TEST(RubyScanParser, ModifiersOfCarriageReturnLinesEndAtTheirEnd) {
  std::string methods;
  for (int i = 0; i < 6; ++i) {
    methods += "def m" + std::to_string(i) + "(x)\r  if x > 1\r    x + 1\r  else\r    x - 1\r  end\rend\r\r";
  }
  struct Case {
    std::string text;
    bool first_stage;  // the function scan parses it in the first stage
  };
  for (const Case& c : std::vector<Case>{
           {methods, true},
           {"class A\r  def m(x)\r    unless x\r      1\r    end\r  end\rend\r", true},
           {"x.each do |y|\r  while y\r    z\r  end\rend\r", true},
           {"def f(x)\r  if x\r    y.each do |z|\r      z\r    end\r  end\rend\r", false},
           {"def f(x)\r  if x\r    1\r  end\rend\rbegin\r  g\rend\r", false},
           // a method with no parentheses takes its body as a parameter's default, which ends at
           // the `end` after which too few are left for the blocks around (in a module, a class);
           // a body that opens with `case` or `for` rules the setter `f\r` out, but not with a
           // `begin` later (its run may begin there); one that opens with `if` (a later modifier's
           // run may begin there too) has its header read with full context, once; a comma ends
           // the default
           {"module A\r  def f\r    1\r  end\rend\r", true},
           {"class A\r  def f\r    case x\r    when 1 then 2\r    end\r  end\r  def g\r    2\r  end\rend\r", true},
           {"class A\r  def f\r    for i in x\r      1\r    end\r  end\rend\r", true},
           {"class A\r  def f\r    case x\r    when 1 then 2\r    end\r  end\r  def g\r    begin\r      2\r    end\r"
            "  end\rend\r",
            false},
           {"class A\r  def f\r    if x\r      1\r    end\r  end\r  def g\r    2\r  end\rend\r", true},
           {"class A\r  def f x = 1\r    g\r  end\rend\r", true},
           {"module A\r  def f a:, b: 1\r    a\r  end\rend\r", true},
           {"module A\r  def f\r    1, 2\r  end\rend\r", true},
           // a modifier after a `def` begins no run at the tokens before the `def`
           {"module A\r  x = 1\r  def f(y)\r    y if y\r  end\rend\r", true},
           // a default (the line end read as a keyword's name) that goes on over a `def`, a
           // modifier, a `do` block and the `end`s more are left after
           {std::string(kDefaultOverBlocks), true},
           {"class A\r  def f x = 1\r    g do |y|\r      y unless y\r    end\r  end\r  def h\r    2\r  end\r"
            "end\r",
            true},
       }) {
    SCOPED_TRACE(c.text);
    const auto generated = vx_test::ruby_generated_scan_tree(c.text);
    const auto measured = vx_test::ruby_scan_tree(c.text);
    EXPECT_EQ(measured.tree, generated.tree);
    EXPECT_EQ(measured.errors, 0u);
    EXPECT_EQ(!measured.full_pass, c.first_stage);
  }
  const auto functions = hl::parse_function_statistics("lib/a.rb", methods);
  ASSERT_EQ(functions.size(), 6u);
  EXPECT_EQ(functions.back().name, "m5");
  EXPECT_EQ(functions.back().start_line, 1);
}

// A parameter's default that a method without parentheses reads its body as, where lines end
// with lone carriage returns, goes on at every token it can take (a `def`, a modifier, a `do`,
// an `end` with enough left after it) without the engine reading on at each to the end of the
// text: the fast stage fills its prediction caches with some fifty entries (the engine's, two
// hundred).
TEST(RubyScanParser, DefaultsOverCarriageReturnBodiesBuildFewPredictionStates) {
  hl::ParseLock lock;
  hl::LenientInputStream chars(kDefaultOverBlocks);
  hl::RubyScanLexer lexer(&chars);
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  hl::ruby::RubyScanParser parser(&tokens);
  parser.removeErrorListeners();
  auto& simulator = *parser.getInterpreter<antlr4::atn::ParserATNSimulator>();
  hl::bound_prediction_cache(simulator, 0);
  EXPECT_NE(hl::fast_parse_tree(parser, [](hl::ruby::RubyScanParser& p) { return p.scanned_prog(); }), nullptr);
  EXPECT_LT(hl::prediction_cache_entries(simulator), 100u);
}

// A second word after a method's name with no dot before it begins its parameters, so the line
// is a header and no one-line method: read as one, the method's `end` closed the class and the
// class's `end` was left over, so the fast stage failed and the whole text took the second.
TEST(RubyNestingParser, ParametersWithoutParenthesesOpenAMethodWithABody) {
  const struct {
    const char* text;
    const char* definition;  // what the tree must hold, with no error and in the first stage
  } cases[] = {
      {"class L\n  def initialize type = nil, *items\n    @type = type\n  end\n\n  def last\n    @items.last\n  end\nend\n",
       "(definition_block def initialize type = nil , * items"},
      {"def add item = nil\n  item\nend\n", "(definition_block def add item = nil"},
      {"def size = @items.size\n", "(endless_definition def (endless_definition_name size) ="},
      {"def self.now = Time.now\n", "(endless_definition def (endless_definition_name self .now) ="},
      {"def Clock.now = Time.now\n", "(endless_definition def (endless_definition_name Clock .now) ="},
      {"def ==(o) = id == o.id\n", "(endless_definition def (endless_definition_name = = (endless_definition_params ( o ))) ="},
      {"def full?(n) = n > 3\n", "(endless_definition def (endless_definition_name full? (endless_definition_params ( n ))) ="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parse = vx_test::ruby_nesting_tree(c.text);
    EXPECT_NE(parse.tree.find(c.definition), std::string::npos) << parse.tree;
    EXPECT_EQ(parse.errors, 0u);
    EXPECT_FALSE(parse.full_pass);
  }
}

}  // namespace

