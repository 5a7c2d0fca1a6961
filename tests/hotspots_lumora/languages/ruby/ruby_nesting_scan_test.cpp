// The one-pass Ruby nesting scan against the nesting grammar's own parse: the same blocks,
// lines and conditionals on hand-made texts, the Ruby fixtures and texts stitched from
// fragments where blocks, conditions, modifiers and closers start and stop; the grammar's
// parse wherever the scan declines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"
#include "support/nesting_scan_agreement.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

const vx_test::NestingScanUnderTest& ruby() {
  static const vx_test::NestingScanUnderTest scan{hl::scan_ruby_nesting_text,
                                                  hl::ruby_nesting_grammar_parser("ruby-nested-complexity-grammar"),
                                                  ".rb"};
  return scan;
}

class RubyNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(RubyNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(ruby().expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RubyNestingScanAgrees,
    ::testing::Values(
        "", "x = 1\n", "def f(a)\n  a\nend\n", "def f(a, b = 1, *c)\n  if a && b || c\n    x\n  end\nend\n",
        // if with elsif lines and a guarded end; unless and case, whose conditions are not counted
        "def f\n  if a and b\n    x\n  elsif c || d\n    y\n  else\n    z\n  end if e && f\nend\n",
        "def f\n  unless a && b\n    case c\n    when 1 then x\n    end\n  end\nend\n",
        // loops with and without `do`, a begin block, a block at the start of a line
        "def f\n  while a or b do\n    x\n  end\n  until c\n    y\n  end\n  for i in xs do\n    z\n  end\nend\n",
        "def f\n  begin\n    x\n  rescue E => e\n    y\n  ensure\n    z\n  end\nend\n",
        "def f\n  items.each do |i|\n    i.map do |j|\n      j\n    end.compact\n  end\n  do_it\n  do\n  end\nend\n",
        // modifiers, their conditions ending at ";" or `end`, and blocks whose value is taken
        "def f(x)\n  return x if x && y\n  raise E unless ok; x\n  sleep 1 while busy? or wait\n  run until done\nend\n",
        "def f\n  a = if b\n    1\n  elsif c\n    2\n  end\n  @d ||= begin\n    3\n  end\n  io << case e\n  when 1 then 2\n  end\n"
        "  t.push(unless g then 4 end)\nend\n",
        // one-line blocks, definitions after other words, class and module bodies
        "\nif a then b else c end\nclass A < B; end\nmodule M\n  private def g(a = (1))\n    h if a\n  end\nend\n",
        "class << self\n  def a; b; end\nend\n",
        // operator and setter names, parameters over two lines, conditions on the next line and
        // holding further modifiers, and `begin` ... `end while`, whose condition runs over lines
        "def ==(o)\n  a == o.a && b\nend\ndef <=>(o)\n  x if o\nend\ndef []=(k, v)\n  @h[k] = v unless k\nend\n"
        "def width=(v)\n  @w = v if v\nend\ndef Foo.bar(a = 1,\n    b = 2)\n  a if b\nend\n",
        "def f\n  raise E unless\n    ok? || x\n  next if a unless b && c\n  y\nend\n",
        "def f\n  begin\n    x\n  end while a && b\n  z || w\nend\n",
        "def f\n  begin\n    x\n  end until a or\n  b\n  if c\n    d\n  end\nend\n",
        "x = 1; y = 2\nputs [1, 2].map { |v| v if v }\n",
        // blocks left open or closed twice, and the last line without its line end
        "def f\n  if a\n    x\nend\n", "def f\n  x if y\nend"));

}  // namespace

