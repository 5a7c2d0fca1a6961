// Method bodies that the fast stage of the Ruby function scan passes over as one run of tokens:
// the methods the scan reads (names, spans, body texts, arguments) and the fields and methods
// the cohesion reading takes from the same tree are those of the grammar's token-by-token
// reading, which the same parse gives with a parse listener attached. A body holding a word
// that opens, closes or begins a construct (a modifier, a block, a nested definition, a class,
// a test), a here-document or a data section's mark, or whose `end` a `begin` later on its line
// may take into a statement, is read as written.
#include <filesystem>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/ruby/ruby_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/ruby/ruby_micro_function_listener.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "support/lexed_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

using Passing = hl::ruby::RubyPassingScanParser;

const auto kStart = [](hl::ruby::RubyScanParser& p) { return p.scanned_prog(); };

// The runs the passing scan passed over in `text` (the insides of method bodies alone).
std::size_t runs_passed(const std::string& text) {
  vx_test::FastScan<hl::RubyScanLexer, Passing> scan(text, true, kStart);
  return scan.root == nullptr ? 0 : vx_test::passed_runs(scan.root);
}

// Empty where the scan's two fast stages read the same methods (with their arguments) and the
// same cohesion fields and methods from `text`, and some body is passed over exactly where
// `passes` says; else what differs.
std::string passing_unlike_reading(const std::string& text, bool passes) {
  return vx_test::passing_unlike_reading<hl::RubyScanLexer, Passing, hl::RubyMicroFunctionListener,
                                         hl::cohesion::RubyCohesionPropertiesListener>(text, passes, kStart);
}

// The same for any text, passing over bodies or not: where the fast stage gives up on the text
// (the recovering stage then reads it), the passing one gives up as well.
std::string read_apart(const std::string& text) {
  vx_test::FastScan<hl::RubyScanLexer, Passing> passing(text, true, kStart);
  vx_test::FastScan<hl::RubyScanLexer, Passing> reading(text, false, kStart);
  if ((passing.root == nullptr) != (reading.root == nullptr)) return "only one fast stage gave a tree";
  if (passing.root == nullptr) return "";
  return passing_unlike_reading(text, vx_test::passed_runs(passing.root) > 0);
}

TEST(RubyPassedBodies, TheScanFindsTheMethodsOfTheGrammarsReading) {
  const std::vector<vx_test::PassedCase> cases{
      {"plain bodies of methods, methods on self and setters in a class",
       "class A\n  def initialize(a, b = 1, *r, k: 2, &blk)\n    @a = a\n    @b = [b, r.size]\n  end\n"
       "  def run(x)\n    @a.call(x) + @b\n  end\n  def self.make(y)\n    new(y, 2)\n  end\n"
       "  def level=(v)\n    @level = v\n  end\nend\n",
       true},
      {"bodies on the header's line, empty bodies and one-line methods beside them",
       "def a; @x; end\ndef b\nend\ndef c = 1\ndef d(x) x end\n", true},
      {"a body closed by a guarded end", "def x\n  @x\nend unless method_defined?(:x)\n", true},
      {"keywords read as names, labels and symbols",
       "def f(r)\n  r.end + r.begin\n  self.class\n  { if: 1, end: 2, do: 3 }\n  x.then { |v| v }\n  :def\nend\n", true},
      {"rescue, else and ensure in a body",
       "def f\n  g\nrescue IOError => e\n  retry\nelse\n  h\nensure\n  @done = true\nend\n", true},
      {"a documentation block in a body, which the lexer drops", "def f\n=begin\nend if\n=end\n  @x\nend\n", true},
      {"a modifier", "def f(x)\n  return 1 if x\n  2\nend\n", false},
      {"a block handed to a call", "def each\n  @items.each do |i|\n    yield i\n  end\nend\n", false},
      {"a loop's modifier, which opens no block", "def f\n  @n += 1 until done?\nend\n", false},
      // (the inner body is passed over: the outer one, read as written, holds the inner method)
      {"a nested definition", "def outer\n  def inner(a)\n    a\n  end\n  inner(1) if a\nend\n", true},
      {"a method made by a call", "def make\n  define_method(:x) { @x }\nend\n", true},
      {"a method made by a call with a block", "def make\n  define_method(:x) do\n    @x\n  end\nend\n", false},
      {"a singleton class inside", "def eigen\n  class << self\n    self\n  end\nend\n", false},
      {"a test word", "def spec\n  it 'works'\nend\n", false},
      {"a here-document", "def text\n  <<~T\n    def x\n  T\nend\n", false},
      {"a string holding a here-document", "def text\n  \"#{<<~T}\"\n    @inner\n  T\nend\n", false},
      {"a data section's mark", "def f\n  1\n__END__\nend\n", false},
      {"a begin after the end on its line", "def f; @x; end; y = begin\n  2\nend\n", false},
  };
  for (const vx_test::PassedCase& c : cases) EXPECT_EQ(passing_unlike_reading(c.text, c.passes), "") << c.what;
}

// The row's whole parse (the checks before it, the mended text, the recovering stage) finds the
// same methods passing over bodies as reading them, where the text is cut short or mended too.
TEST(RubyPassedBodies, WholeParsesFindTheSameMethods) {
  const auto scan = [](auto spec, const std::string& text) {
    return hl::run_parse(spec, [](auto& listener) { return hl::to_parsed_functions(listener); }, "a.rb", text);
  };
  const std::vector<std::string> texts = {
      "def a\n  @x\nend\ndef b\n  @y\n",
      "class A\n  def f\n    @x = (\n  end\n  end\n  def g\n    @x\n  end\nend\nend\n",
      "class A\n  def f\n    @x\n  end\n  def g\n    if @x\n  end\nend\n",
      "def a\n  @x\nend\nend\ndef b\n  @y\nend\n",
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
  EXPECT_GT(runs_passed(fixture), 0u);
}

// The argument and cohesion measures read a method's text with the grammar's reading of its
// body: their parser passes nothing over.
TEST(RubyPassedBodies, TheMeasuresParserPassesNothing) {
  vx_test::FastScan<hl::RubyScanLexer, hl::ruby::RubyScanParser> measures("def f(x)\n  @x = x\nend\n", true, kStart);
  ASSERT_NE(measures.root, nullptr);
  EXPECT_EQ(vx_test::passed_runs(measures.root), 0u);
}

}  // namespace
