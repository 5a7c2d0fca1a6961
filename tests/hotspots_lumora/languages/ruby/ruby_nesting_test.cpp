// The Ruby nesting measure: blocks with their depths and lines, and the conditions that
// have a conditional of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RubyNestedComplexityLexer.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_counters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;
namespace nc = hotspots_lumora::languages::nestedcomplexity;

namespace {

struct Nesting {
  std::vector<nc::ComplexityBlock> blocks;
  std::vector<nc::ComplexConditionalExpression> conditionals;
  int deepest = 0;
};

Nesting nesting_of(const std::string& text) {
  // read with the quoting the nesting row reads (here-documents, percent literals, patterns)
  const auto grammar = hl::parser_spec<hl::RubyNestedComplexityTextLexer, gen::RubyNestedComplexityParser,
                                       nc::RubyNestedComplexityCounter>(
      [](gen::RubyNestedComplexityParser& p) { return p.method(); });
  return hl::run_parse(
      grammar,
      [](auto& counter) { return Nesting{counter.shapes(), counter.complexConditionals(), counter.complexityValue()}; },
      "a.rb", text);
}

struct Block {
  int depth;
  int start;
  int loc;
};
struct Conditional {
  int start;
  int end;
  int branches;
};

TEST(RubyNesting, BlocksAndConditions) {
  struct Case {
    const char* text;
    std::vector<Block> blocks;
    std::vector<Conditional> conditionals;
  };
  const std::vector<Case> cases = {
      {"x = 1\ny = 2\n", {}, {}},
      // A block starts at the line end before its keyword.
      {"\nif a && b || c\n  x\nend\n", {{1, 1, 4}}, {{2, 2, 2}}},
      // unless has no condition rule: its operators are not counted.
      {"\nunless a && b\n  x\nend\n", {{1, 1, 4}}, {}},
      {"y = 1 if a and b\n", {{1, 1, 1}}, {{1, 1, 1}}},
      // A loop condition ends with its do; without do there is none.
      {"\nwhile a or b do\n  x\nend\n", {{1, 1, 4}}, {{2, 2, 1}}},
      {"\nwhile a or b\n  x\nend\n", {{1, 1, 4}}, {}},
      {"\nwhile a do\n  \n  if b\n    c\n  end\nend\nx\n\nif d\n  e\nend\n",
       {{1, 1, 7}, {2, 3, 4}, {1, 9, 4}}, {}},
      // An elsif adds a condition of its own but no depth.
      {"\nif a\n  x\nelsif b && c\n  y\nend\n", {{1, 1, 6}}, {{4, 4, 1}}},
      {"items.each do |i|\n  puts i\nend\n", {{1, 1, 3}}, {}},
      // Keys and keyword arguments spelt as keywords open and close no block.
      {"f(begin: 1, do: 2)\nh = { end: 3 }\nif a\n  x(while: b, end: c)\nend\n", {{1, 2, 4}}, {}},
      // Nor do symbols spelt as keywords: a `:then` once ended a modifier's condition and opened
      // a `then` block, and `send :or if x` read the modifier as a block the operator takes.
      {"y = 1 if x == :then\nsend :or if x\nif a\n  b\nend\n", {{1, 1, 1}, {1, 2, 1}, {1, 2, 4}}, {}},
      // A keyword ending a ternary's branch right before its ":" is the keyword still: the
      // `end` closes its `begin`.
      {"\nif a\n  x = c ? begin 1 end: 2\nend\nif b && d\n  y\nend\n", {{1, 1, 4}, {1, 4, 4}}, {{5, 5, 1}}},
      // module blocks and test blocks add no depth.
      {"module M\n  describe X do\n    it 'a' do\n      x\n    end\n  end\nend\n", {}, {}},
      {"\nbegin\n  x\nend while a && b\n", {{1, 1, 4}}, {{4, 4, 1}}},
      // Any block may be repeated by a loop modifier after its `end`: the modifier's condition
      // is the block's own, its operators counted, and adds no level.
      {"\ncase x\nwhen 1\n  y\nend while a && b\n", {{1, 1, 5}}, {{5, 5, 1}}},
      {"\nif a\n  y\nend until b or c\n", {{1, 1, 4}}, {{4, 4, 1}}},
      {"\nwhile a do\n  case x\n  when 1 then y\n  end while b && c\nend\n", {{1, 1, 6}, {2, 2, 4}}, {{5, 5, 1}}},
      // A text may open with a block: no line end before its keyword (a file's first line).
      {"if a && b\n  x\nend\n", {{1, 1, 3}}, {{1, 1, 1}}},
      {"unless a and b\n  x\nend\n", {{1, 1, 3}}, {}},
      {"while a or b do\n  if c\n    x\n  end\nend\n", {{1, 1, 5}, {2, 1, 4}}, {{1, 1, 1}}},
      {"case x\nwhen 1\n  y if z\nend\n", {{1, 1, 4}, {2, 3, 1}}, {}},
      // A loop condition continued after a logical operator that ends its first line.
      {"\nuntil a or\n    b && c do\n  x if d\nend\n", {{1, 1, 5}, {2, 4, 1}}, {{2, 3, 2}}},
      {"\nwhile a ||\n    b\n  x\nend\n", {{1, 1, 5}}, {}},
      // A singleton class closed inside a condition is one of its operands.
      {"\nif !(class << m; a; end).include?(X) && b\n  y if c\nend\n", {{1, 1, 4}, {2, 3, 1}}, {{2, 2, 1}}},
      // A statement begins after ";": a block there takes its condition and its own `end`.
      {"x = 1; if a && b then\n  y\nend\n", {{1, 1, 3}}, {{1, 1, 1}}},
      {"f {|n| if n && m then n end}\n", {{1, 1, 1}}, {{1, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting_of(c.text);
    ASSERT_EQ(r.blocks.size(), c.blocks.size());
    int deepest = 0;
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
      EXPECT_EQ(r.blocks[i].depth, c.blocks[i].depth) << i;
      EXPECT_EQ(r.blocks[i].startLine, c.blocks[i].start) << i;
      EXPECT_EQ(r.blocks[i].linesOfCode, c.blocks[i].loc) << i;
      deepest = std::max(deepest, c.blocks[i].depth);
    }
    EXPECT_EQ(r.deepest, deepest);
    ASSERT_EQ(r.conditionals.size(), c.conditionals.size());
    for (std::size_t i = 0; i < c.conditionals.size(); ++i) {
      EXPECT_EQ(r.conditionals[i].startLine, c.conditionals[i].start) << i;
      EXPECT_EQ(r.conditionals[i].endLine, c.conditionals[i].end) << i;
      EXPECT_EQ(r.conditionals[i].numberOfBranches, c.conditionals[i].branches) << i;
    }
  }
}

TEST(RubyNesting, TheTableRowMeasuresFunctionsAndWholeFiles) {
  const auto parser = hc::nested_complexity_parser_for(".rb");
  ASSERT_NE(parser, nullptr);
  const auto r = (*parser)("a.rb", "\nif a\n  items.each do |i|\n    x\n  end\nend\n");
  EXPECT_EQ(r.nested_complexity, "2");
  // a file whose first line opens a block
  const auto opening = (*parser)("a.rb", "if defined?(W) and W.on?\n  items.each do |i|\n    x\n  end\nend\n");
  EXPECT_EQ(opening.nested_complexity, "2");
}

}  // namespace

namespace {

// A method's text runs from its `def` line to its `end` line, and a file holds classes and
// modules: each definition takes its own `end` and adds no level, so the fast pass reads
// such texts to their ends and the nesting is that of the blocks inside.
TEST(RubyNesting, DefinitionsTakeTheirOwnEnds) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"def f(a)\n  if a\n    x\n  end\nend\n", 1},
      {"def f; x; end\n", 0},
      {"class Gem::Validator < Base\n  def verify\n    items.each do |i|\n      y if i\n    end\n  end\nend\n", 2},
      {"module Net::Protocol\n  class Reader\n    def read\n      while more?\n        step\n      end\n    end\n  end\nend\n", 1},
      // Constructs of real code that once failed the grammar: an assigned block, `until` as a
      // loop without `do` and as a modifier, a guarded `end`, a keyword after a dot, one-line
      // methods, a modifier whose condition is on the next line or ends at ";", a `for` loop
      // with `do`, and a module closed on its own line and guarded.
      {"def kind(x)\n  k = case x\n      when 1\n        a if b\n      end\n  k\nend\n", 2},
      {"def wait\n  sleep 1 until ready?\nend\n", 1},
      {"def climb(path)\n  until File.directory?(path)\n    path = File.dirname(path) if path\n  end\nend\n", 2},
      {"def pick(specs)\n  specs.find_all do |s|\n    s.ok?\n  end if specs\nend\n", 1},
      {"def show(q)\n  q.pp self.end if self.end\nend\n", 1},
      {"class Money\n  def +(o) = Money.new(amount + o.amount)\n  def zero? = amount.zero?\n  def self.none = new(0)\n"
       "  def add(o)\n    if o\n      o\n    end\n  end\nend\n",
       1},
      {"def check(x)\n  raise ArgumentError unless\n    x.valid?\n  x\nend\n", 1},
      {"def each_path(paths)\n  paths.collect!{|d| raise E, d unless File.exist?(d); d.dup}.each do |path|\n"
       "    yield path\n  end\nend\n",
       1},
      {"def sum(xs)\n  t = 0\n  for x in xs do\n    t += x if x\n  end\nend\n", 2},
      {"module English end if false\n", 0},
      // A loop whose condition is a block; words that open blocks as variables, symbols and keys;
      // a setter whose parameter has no parentheses.
      {"def summarize(l)\n  while begin x = l.shift; x end\n    yield(x) if x\n  end\nend\n", 2},
      {"def module\n  return @module if @module\n  @class = f(:end, begin: 1, if: 2)\nend\n", 1},
      {"def store= store\n  @file = store if store\nend\n", 1},
      // Blocks whose value is appended or added.
      {"def put(io, p)\n  io << if p.element?\n    p.content if p\n  else\n    text(p)\n  end\nend\n", 2},
      {"def search(rules)\n  rules.inject(0) do |set, r|\n    set + if r\n      1\n    else\n      0\n    end\n  end\nend\n", 2},
      // Blocks whose value is passed in parentheses.
      {"def pick(a, t)\n  x = (if a then 1 else 2 end)\n  t.push(case a\n    when 1 then 2\n  end)\n  x\nend\n", 1},
      {"def pick(a, b)\n  if a\n    y = foo(1, (unless b then 2 end))\n  end\nend\n", 2},
      // A block other than `begin` repeated by a loop modifier after its `end`.
      {"def connect(s)\n  case s.connect\n  when 0\n    break\n  end while true\n  s\nend\n", 1},
      {"def drain(q)\n  x = begin\n    q.pop if q\n  end until q.empty?\nend\n", 2},
      // A class opened and closed on one line inside brackets, its value taken.
      {"def mixin\n  kernel = (class << ::Kernel; self; end)\n  if kernel\n    x\n  end\nend\n", 1},
      // A `case` or `for` after other tokens of its statement, an assigned `case` on the line
      // after a backslash, blocks after ";", a condition ended by `then` after other tokens,
      // a method defined in a modifier's condition, a class of one line holding a method, and
      // methods named by block words.
      {"def format_of(o)\n  say case o\n      when 1 then a if b\n      end\nend\n", 2},
      {"def type_to_sql(t)\n  sql = \\\n    case t\n    when 1 then a if b\n    end\n  sql\nend\n", 2},
      {"def timing(x, n)\n  x.report { for i in 1..n; a if b; end }\nend\n", 2},
      {"def render(h)\n  @r = begin; if h then 1 else 2 end; end\n  x = 1; while a\n    b\n  end\nend\n", 2},
      {"def pick(vs)\n  vs.select {|n| if n == 2 then a if b end}\n  vs.reject {|n| unless n then 1 end}\nend\n", 2},
      {"def test_defs\n  raise 'bug' unless def self.t;:ok;end\n  if a\n    b\n  end\nend\n", 1},
      {"class Failure < E; def initialize(v) super(); @v = v; end; attr_reader :v; end\n"
       "module M; def self.f; g; end; end\ndef h\n  x if y\nend\n",
       1},
      {"def f; begin; x; rescue; end; end\ndef g\n  x if y\nend\n", 1},
      {"class Range\n  def begin; end\n  def end; end\n  def last\n    x if y\n  end\nend\n", 1},
      // Symbols spelt as keywords, and a keyword ending a ternary's branch before its ":".
      {"def f(c)\n  if a\n    x = c ? begin 1 end: 2\n  end\n  send :or if b\n  y = c ? self: :then\nend\n", 1},
      // Variables named by keywords: a `@then` once opened a `then` block.
      {"def g(c)\n  @then = 1\n  x = @then\n  if a\n    @@else = $then\n  end\nend\n", 1},
  };
  for (const auto& [text, deepest] : cases) {
    SCOPED_TRACE(text);
    const auto before = hl::full_context_pass_count().load();
    EXPECT_EQ(nesting_of(text).deepest, deepest);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

// A loop whose value is taken is one block as `x = if c` is, wherever it stands: after a value
// taker or, a `for`, after any token, its `do` sharing its `end`. The method around it keeps its
// span and the method after it its own; the loop is one decision and one level of nesting, its
// condition a conditional of its own. Loops and blocks that were read so already read so still.
TEST(RubyNesting, ALoopUsedAsAValueIsOneBlock) {
  struct Case {
    const char* loop;  // the statement, its lines indented as a method's
    int decisions;     // of the method
    std::vector<Block> blocks;
    std::vector<Conditional> conditionals;
  };
  const std::vector<Case> cases = {
      // the blocks a loop as a value reads as
      {"  w = if c\n    x\n  end\n", 2, {{1, 1, 4}}, {}},
      {"  w = case c\n  when 1 then x\n  end\n", 3, {{1, 1, 4}}, {}},
      // loops with `do`, on one line or more, their body empty or holding a block
      {"  w = while c do\n    x\n  end\n", 2, {{1, 1, 4}}, {}},
      {"  w = until c && d do\n    x\n  end\n", 3, {{1, 1, 4}}, {{2, 2, 1}}},
      {"  r = for x in xs do\n    y\n  end\n", 2, {{1, 1, 4}}, {}},
      {"  w = while c do x end\n", 2, {{1, 1, 2}}, {}},
      {"  r = for x in xs do y end\n", 2, {{1, 1, 2}}, {}},
      {"  w = while c do end\n", 2, {{1, 1, 2}}, {}},
      {"  w = while c or\n      d do\n    x if y\n  end\n", 4, {{1, 1, 5}, {2, 4, 1}}, {{2, 2, 1}}},
      {"  w = while c do\n    if d\n      x\n    end\n  end\n", 3, {{1, 1, 6}, {2, 2, 4}}, {}},
      // passed as an argument, after `||=`, after `return` and in a block
      {"  foo(while c do x end)\n", 2, {{1, 1, 2}}, {}},
      {"  foo(until c do\n    x\n  end)\n", 2, {{1, 1, 4}}, {}},
      {"  @w ||= while c do\n    x\n  end\n", 3, {{1, 1, 4}}, {}},
      {"  return for x in xs do\n    y\n  end\n", 2, {{1, 2, 3}}, {}},
      {"  x.report { for i in 1..n do f end }\n", 2, {{1, 2, 1}}, {}},
      // loops as values without `do`, and loops, blocks and modifiers as statements
      {"  w = while c\n    x\n  end\n", 2, {{1, 1, 4}}, {}},
      {"  r = for x in xs\n    y\n  end\n", 2, {{1, 2, 3}}, {}},
      {"  while c do\n    x\n  end\n", 2, {{1, 1, 4}}, {}},
      {"  xs.each do |x|\n    y\n  end\n", 2, {{1, 2, 3}}, {}},
      {"  loop do\n    y\n  end\n", 1, {{1, 2, 3}}, {}},
      {"  a while b\n", 2, {{1, 2, 1}}, {}},
      {"  begin\n    x\n  end while c\n", 2, {{1, 1, 4}}, {}},
  };
  const auto row = hc::nested_complexity_parser_for(".rb");
  ASSERT_NE(row, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop);
    const std::string method = std::string("def f(c)\n") + c.loop + "end\n";
    const int lines = static_cast<int>(std::count(method.begin(), method.end(), '\n'));
    const auto before = hl::full_context_pass_count().load();
    const auto functions = hl::parse_function_statistics("lib/a.rb", method + "def g\n  z\nend\n");
    ASSERT_EQ(functions.size(), 2U);
    EXPECT_EQ(functions[0].start_line, 1);
    EXPECT_EQ(functions[0].end_line, lines);
    EXPECT_EQ(functions[1].name, "g");
    EXPECT_EQ(functions[1].start_line, lines + 1);
    EXPECT_EQ(hr::function_level("lib/a.rb", method), std::to_string(c.decisions));
    int deepest = 0;
    for (const Block& b : c.blocks) deepest = std::max(deepest, b.depth);
    EXPECT_EQ((*row)("a.rb", method).nested_complexity, std::to_string(deepest));
    // each block and conditional written as its numbers, so that a failure shows them all
    const auto r = nesting_of(method);
    std::vector<std::vector<int>> blocks, conditionals, expected_blocks, expected_conditionals;
    for (const auto& b : r.blocks) blocks.push_back({b.depth, b.startLine, b.linesOfCode});
    for (const auto& b : c.blocks) expected_blocks.push_back({b.depth, b.start, b.loc});
    for (const auto& k : r.conditionals) conditionals.push_back({k.startLine, k.endLine, k.numberOfBranches});
    for (const auto& k : c.conditionals) expected_conditionals.push_back({k.start, k.end, k.branches});
    EXPECT_EQ(blocks, expected_blocks);
    EXPECT_EQ(conditionals, expected_conditionals);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/ruby/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Ruby file is also measured as a whole, so the code outside its methods counts: the
// top-level condition of the fixture and the deepest nesting of its methods.
TEST(RubyWholeFile, TheRealisticFixtureIncludingItsTopLevelCode) {
  const std::string text = fixture("Billing.rb");
  const std::string top_level = "if ENV['BILLING_DEBUG'] && $stdout.tty? || ENV['CI']\n  $audit_log << 'debug'\nend\n";
  ASSERT_NE(text.find(top_level), std::string::npos);
  EXPECT_EQ(hr::total_in_file("lib/billing.rb", top_level), 3);
  std::string without = text;
  without.erase(without.find(top_level), top_level.size());
  EXPECT_EQ(hr::total_in_file("lib/billing.rb", text), hr::total_in_file("lib/billing.rb", without) + 3);
  EXPECT_EQ(hc::max_nested_complexity_in_file("lib/billing.rb", text), 5);
}

}  // namespace
