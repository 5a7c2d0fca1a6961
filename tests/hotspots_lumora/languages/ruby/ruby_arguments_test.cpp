// The Ruby argument measure: one fixed word per parameter, in source order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RubyMicroLexer.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_listeners.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "ruby_scan_trees.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

Names arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::RubyMicroLexer, gen::RubyMicroParser, hl::arguments::RubyMethodArgumentsExtractor>(
      [](gen::RubyMicroParser& p) { return p.prog(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) {
          EXPECT_EQ(d.getArgumentName(), "");
          out.push_back(d.typeName());
        }
        return out;
      },
      "a.rb", text);
}

TEST(RubyArguments, AFixedWordPerParameter) {
  const Names six(6, "dynamic");
  const std::vector<std::pair<const char*, Names>> cases = {
      {"def f(a, b = 1, *rest, key:, **opts, &blk)\nend\n", six},
      {"def f(*, **, &)\nend\n", {"dynamic_placeholder", "dynamic_placeholder", "dynamic_placeholder"}},
      {"def f(...)\nend\n", {"dynamic_placeholder"}},
      {"def f(a, *)\nend\n", {"dynamic", "dynamic_placeholder"}},
      {"def f\nend\n", {}},
      {"def m a, b\nend\n", {"dynamic", "dynamic"}},
      // Methods on self have their parameters in the header like any other method.
      {"def self.build(a, b)\n  new(a, b)\nend\n", {"dynamic", "dynamic"}},
      {"def self.sq(x) = x * x\n", {"dynamic"}},
      // Methods on a constant, and setters on self.
      {"def Finder.first(a, b)\n  a\nend\n", {"dynamic", "dynamic"}},
      {"def self.ui=(x)\n  @ui = x\nend\n", {"dynamic"}},
      // A list without parentheses ends at its line end, a default value with it.
      {"def wrap width = 80\n  lines.map { |l| l[0, width] }\nend\n", {"dynamic"}},
      // Keyword defaults of several tokens, and a list over several lines.
      {"def f(b: 10, c: :sym, d: [])\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def f(\n  a,\n  b = 1\n)\nend\n", {"dynamic", "dynamic"}},
      {"def ==(other)\n  x\nend\n", {"dynamic"}},
      // Default values whose brackets hold commas.
      {"def f(a = [1, 2], b = g(x, (y, z)))\nend\n", {"dynamic", "dynamic"}},
      {"def step iter, events = [:line, :return]\nend\n", {"dynamic", "dynamic"}},
      // A list the header cannot take is body: no parameters.
      {"def f(a = [1,\n  2])\nend\n", {}},
      // Test-suite words are plain names as parameters.
      {"def f(context, options)\nend\n", {"dynamic", "dynamic"}},
      {"def f(it, describe: 1, &context)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def f describe, context = nil\nend\n", {"dynamic", "dynamic"}},
      // `raise` is a method, not a keyword: it names parameters too.
      {"def f(attributes, raise = false, &block)\n  raise E if raise\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def g raise, *raise_args\nend\ndef h(raise:)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      // Keyword parameters whose keys are spelt as keywords.
      {"def allow(warnings = :all, if: true, &block)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def debugger pre: nil, if: nil\nend\n", {"dynamic", "dynamic"}},
      // A keyword's default whose brackets hold commas or close a parenthesis of their own.
      {"def f(node, receiver: -> (n) { n }, args: 1)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def f(at: [0, 1], by: g(x, (y)), &b)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def f(a, if: -> (x, y) { x }, **o)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      // A destructuring parameter is one, however many names it binds.
      {"def line((x1, y1), (x2, y2))\nend\n", {"dynamic", "dynamic"}},
      {"def location=((filename, lineno))\n  @filename = filename\nend\n", {"dynamic"}},
      {"def assert_step(expected, (from, *args), inf: false)\nend\n", {"dynamic", "dynamic", "dynamic"}},
      {"def ma1((a), &b) nil && a end\n", {"dynamic", "dynamic"}},
      {"def f(a, (b, (c, d), *), e)\nend\n", {"dynamic", "dynamic", "dynamic"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
  EXPECT_NE(hr::function_arguments::find_argument_parser(".rb"), nullptr);
}

}  // namespace

namespace {

// The lines first..last (1-based) of `text`, each with its line end.
std::string lines_of(const std::string& text, int first, int last) {
  std::string out;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (line >= first && line <= last) out.push_back(text[i]);
    if (text[i] == '\n') ++line;
  }
  return out;
}

// A method on lines of its own carries the arguments the scan read in it, the statistics the
// argument measure reads from its lines alone; one sharing a line with other code, or read from
// a tree with syntax errors, carries none and is measured from its lines.
TEST(RubyArguments, TheScanHandsOverTheArgumentsOfMethodsOnTheirOwnLines) {
  const auto& scan = *hl::find_parser_row(".rb")->parse_function;
  const auto* arguments = hr::function_arguments::find_argument_parser(".rb");
  ASSERT_NE(arguments, nullptr);
  const std::string text =
      "class Shape\n  def area(w, h = 2, *rest, key: 1, **opts, &blk)\n    w.each do |x|\n      x if h\n    end\n  end\n"
      "  def self.build(a, (b, c), d = f(1, 2))\n    new(a)\n  end\n  def ==(other)\n    other\n  end\n"
      "  def nested(a)\n    def inner(b, c); end\n  end\n  def plain; end\n"
      "  x = 1; def shared(a); end\n  def commented(a)\n  end # a comment after it\nend\n";
  const auto fns = scan.parse("a.rb", text, nullptr);
  std::vector<std::string> handed;
  for (const auto& fn : fns) {
    if (fn.scanned_arguments == nullptr) continue;
    handed.push_back(fn.name);
    const auto own = arguments->parse("a.rb", lines_of(text, fn.start_line, fn.end_line));
    EXPECT_EQ(hr::function_arguments::statistics_for(hr::function_arguments::argument_records(*fn.scanned_arguments),
                                                     *arguments->types),
              own)
        << fn.name;
  }
  EXPECT_EQ(handed, (std::vector<std::string>{"Shape::area", "Shape::build", "Shape::==", "Shape::nested", "Shape::plain"}));
  // parameters named with test-suite words or `raise`, and keyword parameters spelt as
  // keywords (`begin:`, `end: 5`), read by the fast pass alone
  using Counts = std::vector<std::pair<std::string, std::size_t>>;
  const std::vector<std::pair<std::string, Counts>> fixtures = {
      {"Parameters.rb",
       {{"OptionMerger::initialize", 2},
        {"OptionMerger::renew", 1},
        {"OptionMerger::render", 2},
        {"OptionMerger::describe_with", 2},
        {"OptionMerger::environment", 2},
        {"OptionMerger::allow", 3},
        {"OptionMerger::create", 3}}},
      {"Labels.rb",
       {{"Span::initialize", 3}, {"Span::binding_of", 5}, {"Span::options", 1}, {"Span::each_step", 1}, {"Span::last", 0}}},
  };
  for (const auto& [name, expected] : fixtures) {
    std::ifstream in(std::string(VX_FIXTURES_DIR) + "/ruby/" + name, std::ios::binary);
    const std::string fixture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(fixture.empty()) << name;
    EXPECT_FALSE(vx_test::ruby_scan_tree(fixture).full_pass) << name;
    Counts counts;
    for (const auto& fn : scan.parse("a.rb", fixture, nullptr)) {
      ASSERT_NE(fn.scanned_arguments, nullptr) << fn.name;
      counts.emplace_back(fn.name, hr::function_arguments::argument_records(*fn.scanned_arguments).size());
    }
    EXPECT_EQ(counts, expected) << name;
  }
  // a tree with syntax errors (a method left open) hands nothing over
  for (const auto& fn : scan.parse("a.rb", "def f(a)\n  a\nend\ndef g(b)\n  if b\n", nullptr)) {
    EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
  }
}

}  // namespace
