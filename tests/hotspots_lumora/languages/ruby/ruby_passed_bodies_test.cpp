// Method bodies, and lines of plain tokens in any body of statements, that the fast stage of
// the Ruby function scan passes over as one run of tokens: the methods the scan reads (names,
// spans, body texts, arguments) and the fields and methods the cohesion reading takes from the
// same tree are those of the grammar's token-by-token reading, which the same parse gives with a
// parse listener attached. A body holding a word that opens, closes or begins a construct (a
// modifier, a block, a nested definition, a class, a test), a here-document or a data section's
// mark, or whose `end` a `begin` later on its line may take into a statement, is not passed
// whole: the lines a construct begins or runs on are read as written, and so are the lines that
// the end of the text ends.
#include <filesystem>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/ruby/ruby_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/ruby/ruby_micro_function_listener.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "support/lexed_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Passing = hl::ruby::RubyPassingScanParser;

const auto kStart = [](hl::ruby::RubyScanParser& p) { return p.scanned_prog(); };

// How much of `text` the passing scan passed over: some method's body whole (the body's one
// child a passed run), else some lines of a body, else nothing.
enum class Passed { whole_body, lines, nothing };

Passed passed_in(const std::string& text) {
  vx_test::FastScan<hl::RubyScanLexer, Passing> scan(text, true, kStart);
  if (scan.root == nullptr || vx_test::passed_runs(scan.root) == 0) return Passed::nothing;
  std::vector<antlr4::tree::ParseTree*> stack{scan.root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    if (static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex() == gen::RubyMicroParser::RuleFunction_definition_body &&
        node->children.size() == 1 && vx_test::passed_runs(node) == 1) {
      return Passed::whole_body;
    }
    for (auto* child : node->children) stack.push_back(child);
  }
  return Passed::lines;
}

// Empty where the scan's two fast stages read the same methods (with their arguments) and the
// same cohesion fields and methods from `text`, or both give up on it (the recovering stage
// then reads it); else what differs.
std::string read_apart(const std::string& text) {
  vx_test::FastScan<hl::RubyScanLexer, Passing> passing(text, true, kStart);
  vx_test::FastScan<hl::RubyScanLexer, Passing> reading(text, false, kStart);
  if ((passing.root == nullptr) != (reading.root == nullptr)) return "only one fast stage gave a tree";
  if (passing.root == nullptr) return "";
  return vx_test::passing_unlike_reading<hl::RubyScanLexer, Passing, hl::RubyMicroFunctionListener,
                                         hl::cohesion::RubyCohesionPropertiesListener>(
      text, vx_test::passed_runs(passing.root) > 0, kStart);
}

struct Case {
  const char* what;
  std::string text;
  Passed passed;
};

TEST(RubyPassedBodies, TheScanFindsTheMethodsOfTheGrammarsReading) {
  const std::vector<Case> cases{
      {"plain bodies of methods, methods on self and setters in a class",
       "class A\n  def initialize(a, b = 1, *r, k: 2, &blk)\n    @a = a\n    @b = [b, r.size]\n  end\n"
       "  def run(x)\n    @a.call(x) + @b\n  end\n  def self.make(y)\n    new(y, 2)\n  end\n"
       "  def level=(v)\n    @level = v\n  end\nend\n",
       Passed::whole_body},
      {"bodies on the header's line, empty bodies and one-line methods beside them",
       "def a; @x; end\ndef b\nend\ndef c = 1\ndef d(x) x end\n", Passed::whole_body},
      {"a body closed by a guarded end", "def x\n  @x\nend unless method_defined?(:x)\n", Passed::whole_body},
      {"keywords read as names, labels and symbols",
       "def f(r)\n  r.end + r.begin\n  self.class\n  { if: 1, end: 2, do: 3 }\n  x.then { |v| v }\n  :def\nend\n",
       Passed::whole_body},
      {"rescue, else and ensure in a body",
       "def f\n  g\nrescue IOError => e\n  retry\nelse\n  h\nensure\n  @done = true\nend\n", Passed::whole_body},
      {"a documentation block in a body, which the lexer drops", "def f\n=begin\nend if\n=end\n  @x\nend\n",
       Passed::whole_body},
      {"a method made by a call", "def make\n  define_method(:x) { @x }\nend\n", Passed::whole_body},
      // (the inner body is passed over: the outer one, read as written, holds the inner method)
      {"a nested definition", "def outer\n  def inner(a)\n    a\n  end\n  inner(1) if a\nend\n", Passed::whole_body},
      // Read as written: the lines of plain tokens before and after a construct are passed
      // over, each line that a construct begins or runs on is read as written.
      {"a modifier after plain lines", "def f(x)\n  y = x\n  z = y\n  return 1 if x\n  @w = 2\nend\n", Passed::lines},
      {"a block handed to a call, plain lines in it and around it",
       "def each\n  a = 1\n  b = 2\n  @items.each do |i|\n    x = i\n    y = x\n    yield y if x\n  end\n  c\nend\n",
       Passed::lines},
      {"a block at a statement's start and a block whose value is taken",
       "def f\n  a\n  if b\n    c\n    d\n  end\n  e = case @f\n  when 1 then 2\n  end\n  g\nend\n", Passed::lines},
      {"loops at a statement's start", "def f\n  a\n  until b\n    c\n  end\n  while d do\n    e\n  end\nend\n",
       Passed::lines},
      {"a loop's modifier, which opens no block", "def f\n  @m = 1\n  @n += 1 until done?\n  @m\nend\n", Passed::lines},
      {"a nested definition in a method with a block",
       "def outer\n  x = 1\n  def inner(a)\n    a.each do |b|\n      b\n    end\n  end\n  x\nend\n", Passed::lines},
      {"a method made by a call with a block", "def make\n  define_method(:x) do\n    @x\n    @y\n  end\nend\n",
       Passed::lines},
      {"a singleton class inside", "def eigen\n  @a\n  class << self\n    self\n  end\n  @b\nend\n", Passed::lines},
      // (the body of the class's method is passed whole)
      {"a class inside a body", "def f\n  @a\n  class B\n    def g\n      @b\n    end\n  end\n  @c\nend\n",
       Passed::whole_body},
      {"test words in a body", "def example\n  a\n  it 'works' do\n    b\n  end\n  context 'c' do\n  end\nend\n",
       Passed::lines},
      {"a here-document", "def text\n  a\n  <<~T\n    def x\n  T\n  b\nend\n", Passed::lines},
      // The lines of a class's, a module's or the file's body are passed over as well, up to
      // the line of a variable assigned there or of a fiber made (whose name may stand lines
      // before its `Fiber.new`).
      {"calls in the bodies of a class and a module, variables assigned and a fiber made there",
       "require 'x'\nmodule M\n  VERSION = 1\n  class A < B\n    include C\n    has_many :d\n    $g = 1\n"
       "    @@c = 2\n    attr_reader :e\n    f =\n\n      Fiber.new do\n        @h\n      end\n    scope :i\n"
       "    def j(k) = k\n  end\nend\n$l = 2\nm\n",
       Passed::lines},
      {"a string holding a here-document", "def text\n  \"#{<<~T}\"\n    @inner\n  T\nend\n", Passed::lines},
      {"a data section's mark", "def f\n  1\n__END__\nend\n", Passed::lines},
      {"a body of one modifier", "def f(x)\n  return 1 if x\nend\n", Passed::nothing},
      {"a begin after the end on its line", "def f; @x; end; y = begin\n  2\nend\n", Passed::lines},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_apart(c.text), "") << c.what;
    EXPECT_EQ(passed_in(c.text), c.passed) << c.what;
  }
}

// The row's whole parse (the checks before it, the mended text, the recovering stage) finds the
// same methods passing over bodies as reading them, where the text is cut short or mended too.
TEST(RubyPassedBodies, WholeParsesFindTheSameMethods) {
  const auto scan = [](auto row, const std::string& text) {
    return hl::run_parse(row, [](auto& listener) { return hl::to_parsed_functions(listener); }, "a.rb", text);
  };
  const std::vector<std::string> texts = {
      "def a\n  @x\nend\ndef b\n  @y\n",
      "class A\n  def f\n    @x = (\n  end\n  end\n  def g\n    @x\n  end\nend\nend\n",
      "class A\n  def f\n    @x\n  end\n  def g\n    if @x\n  end\nend\n",
      "def a\n  @x\nend\nend\ndef b\n  @y\nend\n",
      "def a\n  @x\nend\nx.each do\n  y\n  z\n",
      "def a\n  x = 1\n  y.each do |z|\n    w\n    v\n  end\n  u if t\n  s\n",
  };
  for (const auto& text : texts) {
    const auto passing = scan(hl::ruby_prog_spec<hl::RubyMicroFunctionListener, Passing>(), text);
    const auto reading = scan(hl::ruby_prog_spec<hl::RubyMicroFunctionListener>(), text);
    EXPECT_EQ(passing, reading) << text;
  }
}

// Every Ruby fixture (and every file of the folder VX_RUBY_CORPUS names) reads the same passing
// over its bodies as reading them, and the fixture of passed bodies has some passed over.
TEST(RubyPassedBodies, EveryFixtureReadsAsTheGrammarReadsIt) {
  const auto ruby = [](const std::filesystem::path& p) { return p.extension() == ".rb"; };
  vx_test::for_fixtures_and_corpus(ruby, "VX_RUBY_CORPUS", [](const std::string& text) { EXPECT_EQ(read_apart(text), ""); });
  const std::string fixture = vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "ruby" / "PassedBodies.rb");
  EXPECT_EQ(passed_in(fixture), Passed::whole_body);
}

// The argument and cohesion measures read a method's text with the grammar's reading of its
// body: their parser passes nothing over.
TEST(RubyPassedBodies, TheMeasuresParserPassesNothing) {
  vx_test::FastScan<hl::RubyScanLexer, hl::ruby::RubyScanParser> measures("def f(x)\n  @x = x\nend\n", true, kStart);
  ASSERT_NE(measures.root, nullptr);
  EXPECT_EQ(vx_test::passed_runs(measures.root), 0u);
}

}  // namespace
