// The function-scan parser the measures run against the generated parser it stands for: on
// text the first stage cannot parse, the recovering stage takes the rest of the text from a
// fresh first-stage parse wherever that reaches the end, and the tree must stay node for node
// (error nodes included) the one the grammar's own recovering parse gives. The random texts
// both two-stage parses are held on are the fast-path register's (ruby_fast_paths.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "ruby_scan_trees.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Methods of a class in a module, lines ended by lone carriage returns. While a lone carriage
// return was no line end to the grammars, the first method's body read as a keyword parameter
// named by it, whose default took the rest of the class, building prediction states for each
// token.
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

// A carriage return alone ends a statement as a line feed does (a text saved with lone carriage
// returns reads as the lines its editor shows), while lines are still counted by line feeds:
// each text with its line feeds turned to carriage returns is parsed in the first stage to the
// grammar's own tree, its methods are the line-feed text's, all on line 1, and so are its
// decisions. The texts take every reader that looks for a line's end: the lexers, here-document
// bodies, block comments, continued lines, the data section, a name on the line after its `def`
// or its dot, and the pairing of block words before the parse (a modifier with a `then` on a
// later line is no block).
TEST(RubyScanParser, LoneCarriageReturnsEndStatementsAsLineFeedsDo) {
  std::string methods;
  std::string branches;  // more modifiers than the pairing leaves open where it takes them for blocks
  for (int i = 0; i < 12; ++i) {
    if (i < 6) methods += "def m" + std::to_string(i) + "(x)\n  if x > 1\n    x + 1\n  else\n    x - 1\n  end\nend\n\n";
    branches += "    when " + std::to_string(i) + " then\n      return " + std::to_string(i) + " unless c\n";
  }
  const auto names = [](const std::vector<hl::ParsedFunction>& functions) {
    std::vector<std::string> out;
    for (const auto& f : functions) out.push_back(f.name);
    return out;
  };
  for (const std::string& lf : std::vector<std::string>{
           methods,
           "def f(x)\n  if x\n    y.each do |z|\n      z\n    end\n  end\nend\n",
           "def f(x)\n  if x\n    1\n  end\nend\nbegin\n  g\nend\n",
           "class A\n  def f\n    case x\n    when 1 then 2\n    end\n  end\n  def g\n    begin\n      2\n    end\n"
           "  end\nend\n",
           "class A\n  def f x = 1\n    g do |y|\n      y unless y\n    end\n  end\n  def h\n    2\n  end\nend\n",
           "class A\n  def h p, c = nil,\n        e = nil\n    case p\n" + branches + "    end\n  end\n  def g\n  end\nend\n",
           "class A\n  def f\n    x = <<~EOS\n      if a then b end\n      def g\n    EOS\n    x if y\n  end\nend\n",
           "class A\n=begin\ndef g\n  if x then y end\n=end\n  def f\n    1 if z\n  end\nend\n",
           "def f\n  raise E, \"x\" \\\n    if b\n  list.\n    each do |v|\n      v\n    end\nend\n",
           "def\n  area\n  1 if w\nend\n__END__\ndef g\n  if x\nend\n",
       }) {
    std::string cr = lf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    SCOPED_TRACE(lf);
    const auto generated = vx_test::ruby_generated_scan_tree(cr);
    const auto measured = vx_test::ruby_scan_tree(cr);
    EXPECT_EQ(measured.tree, generated.tree);
    EXPECT_EQ(measured.errors, 0u);
    EXPECT_FALSE(measured.full_pass);
    const auto with_lf = hl::parse_function_statistics("lib/a.rb", lf);
    const auto with_cr = hl::parse_function_statistics("lib/a.rb", cr);
    EXPECT_FALSE(with_lf.empty());
    EXPECT_EQ(names(with_cr), names(with_lf));
    for (const auto& f : with_cr) {
      EXPECT_EQ(f.start_line, 1);
      EXPECT_EQ(f.end_line, 1);
    }
    const auto complexity = hotspots_lumora::recommendations::complexity_parser_for(".rb");
    ASSERT_NE(complexity, nullptr);
    EXPECT_EQ((*complexity)("a.rb", cr), (*complexity)("a.rb", lf));
  }
}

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

