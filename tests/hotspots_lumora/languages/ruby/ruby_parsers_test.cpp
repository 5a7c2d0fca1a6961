// The function-scan parser the measures run against the generated parser it stands for: on
// text the first stage cannot parse, the recovering stage takes the rest of the text from a
// fresh first-stage parse wherever that reaches the end, and the tree must stay node for node
// (error nodes included) the one the grammar's own recovering parse gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

void expect_same_tree(std::string_view text) {
  SCOPED_TRACE(std::string(text));
  const auto generated = hl::ruby::generated_scan_tree(text);
  const auto measured = hl::ruby::scan_tree(text);
  EXPECT_EQ(measured.tree, generated.tree);
  EXPECT_EQ(measured.errors, generated.errors);
  EXPECT_EQ(measured.full_pass, generated.full_pass);
}

// `count` texts of 1 to `most` pieces drawn at random, each handed to `check` until one fails.
template <class Check>
void for_random_texts(const std::vector<std::string>& pieces, unsigned seed, int count, int most, Check check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, most);
  for (int n = 0; n < count && !::testing::Test::HasFailure(); ++n) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
    check(text);
  }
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

// Random texts against the generated parser: pieces that parse on their own, among them
// stray or missing `end`s and unbalanced lines, so that the rest after a fault is often
// one the first stage can take.
TEST(RubyScanParser, RandomTextsAgreeWithTheGrammar) {
  const std::vector<std::string> pieces = {
      "class Foo\n  def m(a, b = 1)\n    a + b\n  end\nend\n",
      "class Bar < Foo\n  def self.build(a, *rest, &blk)\n    new(a)\n  end\n  def value=(v)\n    @v = v\n  end\nend\n",
      "module M\n  def helper\n    if a && b\n      x\n    end\n  end\nend\n",
      "class << self\n  def now = Time.now\nend\n",
      "def ==(other) = id == other.id\n",
      "def empty?\n  items.each do |i|\n    puts i\n  end\nend\n",
      "def run\n  begin\n    x\n  rescue => e\n    y\n  end\nend\n",
      "def pick(x)\n  case x\n  when 1 then a\n  else b\n  end\nend\n",
      "def loop\n  while running\n    step\n  end\n  return 1 if done\n  raise Error unless ok\nend\n",
      "describe Foo do\n  context \"a\" do\n    it \"works\" do\n      y\n    end\n  end\nend\n",
      "worker = Fiber.new do\n  puts 1\nend\n",
      "$stdout = STDOUT\n@@total = 0\n",
      "x = if y\n  1\nend\n",
      // Faults.
      "end\n",
      "end\n",
      "def open(a)\n",
      "class Open\n",
      "  if x\n",
      "  elsif y\n",
      "  do\n",
      "  x = compute(a, b)\n",
  };
  for_random_texts(pieces, 41, 300, 8, [](const std::string& text) { expect_same_tree(text); });
}

// The choices at a token that can only be passed over are answered without reading its line:
// lines long and short, with and without the keywords that end a construct's leading run
// (a modifier, a `do`, a `begin` or `case` after other tokens), keep the grammar's trees in
// both the function scan and the nesting parse.
TEST(RubyScanParser, PassedOverTokensKeepTheGrammarsTrees) {
  const auto repeated = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::vector<std::string> pieces = {
      "def f(a)\n  " + repeated("x.each |y| ", 40) + "\nend\n",
      repeated("fn() { } ", 30) + "\n",
      "  " + repeated("a + b; ", 20) + "\n",
      "  y = foo(1, 2) if a && b\n",
      "  items.map { |i| i * 2 }.each do |i|\n    puts i\n  end\n",
      "  k = a.b.c; d = begin; e; end\n",
      "  v = x.y case z\n  when 1 then 2\n  end\n",
      "  raise E unless ok? or (a and b)\n",
      "  t.push(if a then b else c end)\n",
      "  while x do y end\n",
      "class A; def g = 1; end\n",
      "$g = 1; @@c = 2\n",
      "  " + repeated("begin ", 5) + "\n",
      "end\n",
      "  x.each do |y| " + repeated("z ", 30) + "\n",
  };
  for_random_texts(pieces, 7, 200, 6, [](const std::string& text) {
    expect_same_tree(text);
    const auto fast = hl::ruby::fast_nesting_tree(text);
    const auto measured = hl::ruby::nesting_tree(text);
    EXPECT_EQ(measured.tree, fast.tree) << text;
    EXPECT_EQ(measured.errors, fast.errors) << text;
  });
}

}  // namespace

namespace {

// A class opened by `class Name` and a loop opened by a line-start `until` are guessed in the
// fast stage; the guess must give the grammar's tree whether the text parses or not: classes
// and loops nested in blocks, left open, closed twice, written on one line, `class` as a hash
// key or a method name, a loop whose condition holds a `do`, and `until` after a `;`. Where
// the guessed construct fails and the engine passes over its first token, the fast stage must
// still succeed as the engine's does.
TEST(RubyScanParser, GuessedClassesAndLoopsKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "module M\n  class A < B\n    def f(x)\n      x\n    end\n  end\nend\n",
      "class ::Top::Name; end\n",
      "class A; def g = 1; end\n",
      "class A; x if y; end\n",
      "class A < Struct.new(:a) do\n  def f\n  end\nend\n",
      "def f\n  class Open\nend\n",
      // the engine passes over a class its text never closes: the guess must give way
      "class Open\n",
      "x = 1\nclass Open < Base\n  def f\n  end\n",
      "  until x\n",
      "module M\n  class A\n    def f\n    end\n  end\n  end\nend\n",
      "link_to 'x', class: 'btn'\nclass A\nend\n",
      "def class\n  1\nend\n",
      "until done\n  step\nend\n",
      "def f\n  until a.empty? do a.pop end\n  x; until b\n    c\n  end\nend\n",
      "begin\n  x\nend\nuntil y\n",
      "def f\n  until\nend\n",
      "module M\n  class A\n    until x\n    end\n  end\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {
      "class A\n", "class A < B\n", "class ::C\n", "class << self\n", "  def f(a)\n", "  end\n", "end\n",
      "  until x\n", "  until y do z end\n", "; until w\n", "  x.y(class: 1)\n", "  a = b if c\n",
      "  items.each do |i|\n", "module N\n", "  class D; end\n",
  };
  for_random_texts(pieces, 70, 400, 10, [](const std::string& text) { expect_same_tree(text); });
}

}  // namespace

namespace {

// A statement whose leading run a keyword of its line ends (a modifier, a block handed to a
// call) is guessed at its first token in the fast stage: the tree must be the grammar's for
// modifiers after plain and value-taking tokens (`x = if y` opens a block), with a `begin`
// later on the line, with the condition on the next line or missing, for blocks never closed
// or closed twice, with `;` on the line and for keywords after a dot; a modifier's condition
// ended by the line, another modifier or an `end`; blocks opened at a statement's start and
// line ends before anything else; definitions with parameters in parentheses, with and
// without an "=" after them. Where a guess fails, the fast stage must give way as with
// the guessed classes.
TEST(RubyScanParser, GuessedStatementRunsKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "def f(o)\n  o.dump(\"c\", o.c) if o.respond_to?(:c)\n  x = 1 unless y\n  step while busy?\nend\n",
      "def f\n  x = if y\n    1\n  end\n  a << if b then c end\n  t.push(unless d then e end)\nend\n",
      "def f\n  x if y; begin; z; end\nend\n",
      "def f\n  x if\n    y\nend\n",
      "def f\n  x if\nend\n",
      "x if\n",
      "def f\n  items.map do |i|\n    i.each do |j| j end\n  end.reverse\nend\n",
      "def f\n  items.each do |i|\n",
      "items.each do |i|\n  i\nend\nend\nitems.each do\n",
      "def f\n  a; b if c; d.each do e end\nend\n",
      "def f\n  range.end if range.begin\n  x.do_it if x.if\nend\n",
      "def f\n  x unless y if z\n  a if b while c\nend\n",
      "class A\n  attr_reader :a if defined?(B)\n  def g = a\nend\n",
      "def f\n  return x if y\n  raise E, 'm' unless ok\nend\n",
      "def f\n  loop do\n    break if done\n  end\nend\n",
      "def f\n  x = items.select do |i| i if i end\nend\n",
      // a modifier's condition running on to the line's end, or into another modifier or an `end`
      "def f\n  o.dump(n, m) if o.respond_to?(:c) && !o.frozen? || x[1].y\nend\n",
      "def f\n  x if a if b\n  y unless c while d\n  z if e end\nend\n",
      // blocks opened at the start of a statement, and line ends before anything else
      "def f\n  if a\n    b\n  end\n  begin\n    c\n  end\n  case d\n  when 1 then 2\n  end\nend\n",
      "def f\n  for i in x do y end\n  while a do b end\n  do\nend\n",
      "def f\n  if a\nend\n",
      "\n\n;\n(x)\n",
      "def f\n  (col...n).step(c).map do |i|\n    i\n  end\n  (a) if b\nend\n",
      // definitions with parameters in parentheses, one-line ones, and lists left open
      "def f(a, b = g(1), *c, d: 2)\n  a\nend\ndef e?(x); x; end\ndef h(a) = a + 1\ndef k() = 1\n",
      "class A\n  def f(a) end\n  def ==(o)\n  end\n  def self.g(a)\n  end\n  def m(a)\nend\n",
      "def f(\n",
      "def f(a\n  b\nend\n",
      // long runs before a modifier, one ending in a value taker, one made of a single token
      "def f\n  a.b(c, d).e[f] += g if h\n  k = l unless m\n  n while o\n  p q, r if s\n  t = if u then v end\nend\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {
      "def f(a)\n", "  end\n", "end\n", "  x.y(1) if z\n", "  a = b unless c\n", "  s while t\n",
      "  items.each do |i|\n", "  k = if m\n", "  v if\n", "; w if q\n", "  n.each do |p| p end\n",
      "  r if s; begin\n", "class A\n", "  u = e do\n", "  x = 1\n", "  if g\n", "  begin\n", "\n",
      "  h if i.j(k) || l\n", "  m if n if o\n", "def q(r, s = t(1))\n", "def u(v) = w\n", "  (x) if y\n",
  };
  for_random_texts(pieces, 71, 400, 10, [](const std::string& text) { expect_same_tree(text); });
}

// A ";" before a word that opens no block, with no keyword after it on its line that ends a
// construct's leading run, is passed over in the fast stage, and so are the decisions whose
// next token leaves one alternative: the tree must be the grammar's with such a keyword later
// on the line (a `begin`, `do`, `case` or modifier after the ";" opens its construct there),
// with an opener right after the ";", with several ";" on a line, a ";" last on its line, and
// in parameter lists, keyword parameters and headers the next token does not settle alone.
TEST(RubyScanParser, SemicolonsAndFirstTokenChoicesKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "def f(o)\n  c = begin o.c; rescue TypeError; nil end\n  a; b; c\nend\n",
      "def f\n  a; x = begin y end\n  b; items.each do |i| i end\n  c; d = case e when 1 then 2 end\nend\n",
      "def f\n  a; b if c\n  d; e unless g; h while k\nend\n",
      "def f\n  a; if b then c end; d\n  e; while g do h end\n  k;\n  ;\nend\n",
      "def f; end; def g(a, *b, c: 1, **d, &e); a; end\n",
      "def f(a, b:, c: {}, *d)\n  a; b\nend\ndef g a, b = 1; a; end\ndef h(...) = k(...)\n",
      "class A; def f; 1; end; end; class B < A; end\n",
      "module M; X = 1; end; x = 1; end; y\n",
      "a; end\nb; begin\nc; do\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {
      "def f(a, b: 1)\n", "def g a, *b\n", "  end\n", "end\n", "; ", "  a; b\n", "  x = begin y; z end\n",
      "; items.each do |i|\n", "  c; d if e\n", "; if g\n", "  h;\n", "class A;", " k = case m\n", "\n",
      "; rescue E; nil end\n", "  n.map { |p| p }; q\n", "def r(s) = s\n",
  };
  for_random_texts(pieces, 72, 400, 10, [](const std::string& text) { expect_same_tree(text); });
}

// A block's `end` with no guard after it closes the block in the fast stage without the
// engine reading on: the tree must be the grammar's for every block an `end` closes, guarded
// (`end if x`, `end unless x`, `end while x`) or not, followed by another statement on its
// line, by `.` or `;`, by the end of the text, and for a stray or missing `end`.
TEST(RubyScanParser, BlockClosesKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "class A\n  def f\n    if a\n      b\n    end\n  end\nend\n",
      "def f\n  x\nend if defined?(g)\ndef h\nend unless k\nbegin\n  m\nend while n\n",
      "module M\n  class << self\n    def f = 1\n  end\nend; x\nclass B; end.new\n",
      "def f\n  items.each do |i|\n    i\n  end.map { |j| j }\n  case a\n  when 1 then 2\n  end\nend",
      "def f\n  while a do b end if c\n  begin d end until e\nend\nend\n",
      "class A\n  def f\n    if a\n  end\nend\n",
      "end if\nend unless\nend while\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {
      "class A\n", "def f(a)\n", "  if b\n", "  items.each do |i|\n", "  begin\n", "end\n", "end if c\n",
      "end unless d\n", "end while e\n", "end.f\n", "end; g\n", "end", "  x = 1\n", "module M\n", "  y if z\n",
  };
  for_random_texts(pieces, 73, 400, 10, [](const std::string& text) { expect_same_tree(text); });
}

// The parameter choices the next two tokens settle (a name followed by ":" or not, by "=",
// "," or the line's end) are answered from the grammar's tables in the fast stage: the tree
// must be the grammar's for every parameter form, with and without parentheses, a name
// followed by ":" that begins the body (`def f a` / `:sym`), and parameter lists left open.
TEST(RubyScanParser, ParameterChoicesByTwoTokensKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "def f(a, b = 1, *c, d:, e: 2, **f, &g)\n  a\nend\n",
      "def f a, b = x, c: 1\n  a\nend\ndef g a\nend\n",
      "def h a\n  :sym\nend\ndef k a:\n  :sym\nend\n",
      "def m(a,\n      b:)\n  b\nend\ndef n(\n  a\n)\nend\n",
      "def self.o(a, b) = a\ndef p(...) = q(...)\ndef r=(v)\n  @r = v\nend\n",
      "def s(a, b\nend\ndef t a,\nend\n",
      // destructuring parameters, in parentheses only
      "def u((a, b), (c, *d), e)\nend\ndef v=((a, b))\nend\ndef w (a, b)\nend\ndef x((a), &b) a end\n",
      "def y a, (b, c)\nend\ndef z((a, (b,\n  c), ))\nend\ndef q((a\nend\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {"def f(", "def g ", "a", "b", ":", ": 1", " = 2", ", ", "*c", "**d",
                                           "&e", ")", "\n", "  x\n", "end\n", ";", ":sym\n", "...", "("};
  for_random_texts(pieces, 75, 600, 12, [](const std::string& text) { expect_same_tree(text); });
}

// Choices the next two tokens leave open where the lowest alternative is also the lowest that
// takes the first token (a rest parameter's name, a keyword parameter's default, a class's
// base, a module's name), and the lazy run before a `begin` (left at the `begin`), are guessed
// in the fast stage: the tree must be the grammar's where the name, default, base or run is
// taken and where it is not, with a rest parameter last in a list without parentheses, a
// base that is an expression, a module left without a name, and a `begin` later on its line.
TEST(RubyScanParser, LowestTwoTokenGuessesKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "def f(*arg, grep: nil)\n  a\nend\ndef g *rest\n  rest\nend\ndef h(*, **o, &b)\nend\n",
      "def f a, *b\nend\ndef g(a: nil, b: 'x', c: 1)\n  a\nend\ndef h a:, b: nil\n  b\nend\n",
      "module IRB\n  module Ext::Cmd\n    class Ls < Nop\n      class Out < Struct.new(:a)\n      end\n    end\n  end\nend\n",
      "class A < B; end\nclass C <\n  D\nend\nmodule\nend\nmodule M; end\n",
      "def f(o)\n  c = begin o.c; rescue TypeError; nil end\n  x = y begin\n  a b begin z end\nend\n",
      "def f\n  c = begin begin d end end\n  e; begin f end; g\nend\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {
      "def f(", "*a", ", ", "b: nil", "c: 1", ")", "\n", "  x\n", "end\n", "class A < B\n", "module M\n",
      "module N::P\n", "  y = begin z end\n", "  w begin\n", "; ", "*", "def g ", "a",
  };
  for_random_texts(pieces, 77, 600, 12, [](const std::string& text) { expect_same_tree(text); });
}

// A loop written with `do` (`for i in 0...n do`, `while a do`, `until b do`, its condition
// running over lines after `and` or `||`) opens its loop in the fast stage without the engine
// reading on to the end of the text, and one without `do` its keyword's block: the tree must
// be the grammar's for loops nested in loops and methods, after ";", without `do`, with a
// block as the condition, with `do` right after the keyword, a block word in the condition, a
// line end in it after no operator, and for loops left open or closed twice.
TEST(RubyScanParser, LoopsWithDoKeepTheGrammarsTrees) {
  const std::vector<std::string> fixtures = {
      "def f(a, n)\n  for i in 0...n do\n    for j in 0...n do\n      a[i] += j if j > i\n    end\n  end\n  a\nend\n",
      "def f\n  while a.any? do\n    a.shift\n  end\n  until b.empty? or\n      c do\n    b.pop\n  end\nend\n",
      "def f\n  x; for i in y do z end\n  while a &&\n    b do c end\nend\n",
      "def f\n  for i in x\n    y\n  end\n  while do\n  end\nend\n",
      "def f\n  while a if b do\n  end\nend\n",
      "def f\n  while a\n    b do\n  end\nend\n",
      "def f\n  for i in x do\n    y\nend\n",
      "def f\n  for i in x do y end\n  end\nend\n",
      "class A\n  def f\n    until done? do step end\n  end\n\n  def g\n    for k, v in h do k end\n  end\nend\n",
      // without `do`: the keyword's block, or a loop whose condition is a block
      "def f\n  until fits?(s, c) || c == 1\n    c -= 1\n  end\n  while begin l = a.shift; l end\n    b\n  end\nend\n",
      "def f\n  while a ||\n    b\n    c\n  end\n  for i in x\n  end\nend\n",
  };
  for (const auto& text : fixtures) expect_same_tree(text);
  const std::vector<std::string> pieces = {
      "def f(a)\n", "  for i in 0...n do\n", "  while a.b? do\n", "  until c or\n", "    d do\n", "  end\n",
      "end\n", "; while e do g end\n", "  for j in k\n", "  x = 1 if y\n", "  items.each do |i|\n", "\n",
      "  while m do\n", "  while\n", "  until p || q\n", "  while begin r end\n",
  };
  for_random_texts(pieces, 76, 600, 12, [](const std::string& text) { expect_same_tree(text); });
}

}  // namespace

namespace {

void expect_same_nesting_tree(std::string_view text) {
  SCOPED_TRACE(std::string(text));
  const auto engine = hl::ruby::fast_nesting_tree(text);
  const auto measured = hl::ruby::nesting_tree(text);
  EXPECT_EQ(measured.tree, engine.tree);
  EXPECT_EQ(measured.errors, engine.errors);
  EXPECT_EQ(measured.full_pass, engine.full_pass);
}

// A `def` or `class` with no block keyword or `end` after it on its line opens its definition
// in the nesting parse's fast stage without the engine reading on to its `end`, a line end
// that opens no block is passed over, and a line whose run a `do` ends opens that block: the
// tree must be the one the engine's own predictions give, for one-line methods, definitions
// inside classes and blocks, a `def` passed over (a `begin` or modifier later on its line,
// `x.def`), a class closed on its own line, assigned blocks, definitions left open or closed
// twice, and where a guess fails and the stage runs again.
TEST(RubyNestingParser, GuessedDefinitionsKeepTheEnginesTrees) {
  const std::vector<std::string> fixtures = {
      "class L\n  def initialize type = nil, *items\n    @type = type\n  end\n  def << item\n    @items << item\n  end\nend\n",
      "def == other # :nodoc:\n  self.class == other.class and\n    @type == other.type\nend\n",
      "def size = @items.size\ndef f(a) = a + 1\ndef g\n  if a\n    b\n  end\nend\n",
      "x = def f; end\ndef g; begin; h; end; end\ndef k; x if y; end\n",
      "items.each do |i|\n  def m\n    i\n  end\nend\n",
      "def f\n  def g\n  end\nend\nend\n",
      "def f\n  if a\nend\n",
      "module M\n  def self.f(a, b)\n    a.each { |x| x }\n  end\nend\ndef\n",
      // a class opened and closed on its line, in parentheses: the engine takes a run of the line
      "def f\n  k = (class << ::Kernel; self; end)\n  unless (class<<@io;self;end).include?(H)\n    g\n  end\nend\n",
      "class A; end\nclass B\n  x = 1\nend\n",
  };
  for (const auto& text : fixtures) expect_same_nesting_tree(text);
  const std::vector<std::string> pieces = {
      "def f(a)\n", "def g a, b = 1\n", "def h = 1\n", "  end\n", "end\n", "  if x\n", "  y if z\n",
      "  items.each do |i|\n", "class A\n", "def k; begin\n", "  a.def\n", "\n", "def m; n; end\n",
      "  while c do\n", "  x = case d\n", "  when 1 then 2\n", "  k = (class << self; self; end)\n",
      "class B < A\n", "  x = y\n", "  z = if w\n", "  items.map do |i| i end\n",
  };
  for_random_texts(pieces, 74, 400, 10, [](const std::string& text) { expect_same_nesting_tree(text); });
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
    const auto parse = hl::ruby::nesting_tree(c.text);
    EXPECT_NE(parse.tree.find(c.definition), std::string::npos) << parse.tree;
    EXPECT_EQ(parse.errors, 0u);
    EXPECT_FALSE(parse.full_pass);
  }
}

}  // namespace
