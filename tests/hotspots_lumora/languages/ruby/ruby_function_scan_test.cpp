// The Ruby function scan end to end through the parse entry: qualified names, kinds of
// definition, test blocks, lines and bodies, and what the scan does not report.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/parsed_function.hpp"
#include "ruby_scan_trees.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body;
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string names;
  for (const auto& f : fns) names += f.name + " ";
  return names;
}

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  SCOPED_TRACE(text);
  const auto actual = hl::parse_function_statistics("lib/a.rb", text);
  ASSERT_EQ(actual.size(), expected.size()) << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_EQ(actual[i].body, expected[i].body);
    EXPECT_FALSE(actual[i].function_type.has_value());
    EXPECT_FALSE(actual[i].test_code.has_value());
  }
}

TEST(RubyFunctionScan, DefinitionsAndTheirNames) {
  struct Case {
    std::string text;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      {"def add(a, b)\n  a + b\nend\n", {{"add", 1, 3, "a+b"}}},
      // The receiver self is not part of the name; classes qualify it.
      {"class Shape\n  def self.create\n    new\n  end\n  def area\n    1\n  end\nend\n",
       {{"Shape::create", 2, 4, "new"}, {"Shape::area", 5, 7, "1"}}},
      {"class Outer\n  class Inner\n    def run\n    end\n  end\nend\n", {{"Outer::Inner::run", 3, 4, ""}}},
      // Setters keep their "="; endless methods have no body of their own.
      {"def value=(v)\n  @v = v\nend\n", {{"value=", 1, 3, "@v=v"}}},
      {"def ==(other) = id == other.id\n", {{"==", 1, 1, "endless method - no body"}}},
      {"def full_name = first +\n  last\n\n", {{"full_name", 1, 2, "endless method - no body"}}},
      {"def self.now = Time.now\n", {{"now", 1, 1, "endless method - no body"}}},
      // An endless method ends with its expression: the bare words on the lines after it are
      // none of it, but brackets, blocks, a line ending in an operator or a comma and a line
      // beginning with a call on its value carry it on.
      {"def other = 1\npublic\ndef run = 2\n",
       {{"other", 1, 1, "endless method - no body"}, {"run", 3, 3, "endless method - no body"}}},
      {"class A\n  def a = @a\n  attr_reader :b\n  private\n\n  def c = f(1,\n    2)\n  protected\nend\n",
       {{"A::a", 2, 2, "endless method - no body"}, {"A::c", 6, 7, "endless method - no body"}}},
      {"def a = [\n  1\n]\ndef b = x ||\n  y\ndef c = list\n  .map { |v| v }\n  &.first\nx = 1\n",
       {{"a", 1, 3, "endless method - no body"}, {"b", 4, 5, "endless method - no body"},
        {"c", 6, 8, "endless method - no body"}}},
      {"def d = items.each do |i|\n  i\nend\nputs 1\n", {{"d", 1, 3, "endless method - no body"}}},
      // A name on the line after its `def`, blank and comment lines between too.
      {"def\n  area\n  1\nend\n", {{"area", 1, 4, "1"}}},
      {"class S\n  def # c\n\n    area(w, h)\n    w * h\n  end\nend\n", {{"S::area", 2, 6, "w*h"}}},
      // Text after a line that is `__END__` alone is data.
      {"def f\n  1\nend\n__END__\ndef g\n  2\nend\n", {{"f", 1, 3, "1"}}},
      {"def f\n  1\nend\r\n__END__\r\ndef g\nend\n", {{"f", 1, 3, "1"}}},
      {"x = __END__\n  __END__\n__END__ x\ndef g\n  2\nend\n__END__", {{"g", 4, 6, "2"}}},
      {"def empty?\n  true\nend\n", {{"empty?", 1, 3, "true"}}},
      // Modules do not qualify; class << self adds nothing to the enclosing class.
      {"module Util\n  def helper\n  end\nend\n", {{"helper", 2, 3, ""}}},
      {"class A\n  class << self\n    def build\n    end\n  end\nend\n", {{"A::build", 3, 4, ""}}},
      // A fiber assigned to a name: its do and end belong to the body.
      {"worker = Fiber.new do\n  puts 1\nend\n", {{"worker", 1, 3, "doputs1end"}}},
      // A nested definition is part of the outer one.
      {"def outer\n  def inner\n  end\n  x\nend\n", {{"outer", 1, 5, "definnerendx"}}},
      {"class A\n  def run\n  end\nend\nclass B\n  def run\n  end\nend\n",
       {{"A::run", 2, 3, ""}, {"B::run", 6, 7, ""}}},
      // Windows line ends keep their carriage returns and the same lines; a block comment ends
      // at an `=end` line so ended too (its methods are none of the code).
      {"def f\r\n  x\r\nend\r\n", {{"f", 1, 3, "\rx\r"}}},
      {"class A\r\n=begin\r\ndef g\r\n=end\r\n  def f\r\n  end\r\nend\r\n", {{"A::f", 5, 6, "\r"}}},
      // A carriage return alone ends a statement too, on the same line.
      {"class A\r  def f\r    x\r  end\r  def g\r  end\rend\r", {{"A::f", 1, 1, "\rx\r"}, {"A::g", 1, 1, "\r"}}},
  };
  for (const auto& c : cases) expect_functions(c.text, c.expected);
}

TEST(RubyFunctionScan, TestBlocks) {
  struct Case {
    std::string text;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      // describe blocks are no scopes.
      {"describe \"Calc\" do\n  it \"adds\" do\n    x\n  end\nend\n", {{"\"adds\"", 2, 4, "x"}}},
      // Only the innermost test is reported, qualified by its contexts.
      {"describe Foo do\n  context \"a\" do\n    context \"b\" do\n      it \"x\" do\n      end\n    end\n  end\nend\n",
       {{"\"a\"::\"b\"::\"x\"", 4, 5, ""}}},
      // A context without any test is reported once, spanning the outer block.
      {"describe Foo do\n  context \"a\" do\n    context \"b\" do\n      y\n    end\n  end\nend\n",
       {{"\"a\"", 2, 6, "context\"b\"doyend"}}},
      // A test inside a method comes after it, with its description alone.
      {"def helper\n  it 'works' do\n  end\nend\n", {{"helper", 1, 4, "it'works'doend"}, {"'works'", 2, 3, ""}}},
      // Tests in a context block inside a reported method are reported when it closes.
      {"def helper\n  context 'c' do\n    it 'works' do\n    end\n  end\nend\ndef after\nend\n",
       {{"helper", 1, 6, "context'c'doit'works'doendend"}, {"'c'::'works'", 3, 4, ""}, {"after", 7, 8, ""}}},
  };
  for (const auto& c : cases) expect_functions(c.text, c.expected);
}

TEST(RubyFunctionScan, WhatIsNotReported) {
  for (const std::string text : {
           "",
           "x = 1\n",
           "# def f\n# end\n",
           "=begin\ndef f\nend\n=end\n",
           "it 'x' do\nend\n",
           "items.each do |i|\n  puts i\nend\n",
       }) {
    EXPECT_TRUE(hl::parse_function_statistics("a.rb", text).empty()) << text;
  }
}

// Unbalanced input still yields a review: the scan recovers and goes on.
TEST(RubyFunctionScan, RecoversFromUnbalancedInput) {
  expect_functions("end\ndef f\nend\n", {{"f", 2, 3, ""}});
  expect_functions("class A\ndef f\nend\n", {{"f", 2, 3, ""}});
  for (const std::string text : {"def", "class", "end end", "def f(", "\"", "Fiber.new do", "describe do"}) {
    EXPECT_NO_THROW(hl::parse_function_statistics("a.rb", text)) << text;
  }
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/ruby/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Measured {
  std::string name;
  int start;
  int end;
  std::string complexity;
};

// The methods of `text`, each with its lines and the complexity of those lines.
void expect_measured(const std::string& text, const std::vector<Measured>& expected) {
  const auto actual = hl::parse_function_statistics("lib/a.rb", text);
  ASSERT_EQ(actual.size(), expected.size()) << names_of(actual);
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(actual[i].name, e.name);
    EXPECT_EQ(actual[i].start_line, e.start);
    EXPECT_EQ(actual[i].end_line, e.end);
    EXPECT_EQ(hr::function_level("lib/a.rb", vx_test::lines_of(text, e.start, e.end)), e.complexity);
  }
}

// Constructs of real code that once closed a class early, swallowed the methods after them
// or lost a method's name: each fixture is read by the fast pass alone, and every method has
// its class, its lines and the complexity of those lines.
TEST(RubyFunctionScan, RealConstructsKeepEveryMethodWhole) {
  struct Case {
    std::string fixture;
    std::vector<Measured> expected;
  };
  const std::vector<Case> cases = {
      {"Namespaces.rb",
       {{"Gem::Validator::verify", 3, 5, "2"},
        {"Conf::mode", 15, 17, "2"},
        {"Reader::read", 26, 28, "1"},
        {"Last::name", 35, 37, "1"}}},
      {"Loops.rb",
       {{"Logger::level=", 4, 12, "5"},
        {"Logger::wrap", 14, 16, "1"},
        {"Logger::indent", 18, 20, "1"},
        {"Queue::drain", 24, 28, "2"},
        {"Queue::each_slot", 30, 37, "3"},
        {"Queue::push", 39, 41, "2"},
        {"Queue::poll", 43, 48, "2"},
        {"Queue::settle", 50, 54, "2"}}},
      {"Operators.rb",
       {{"Money::==", 3, 5, "2"},
        {"Money::add", 7, 9, "3"},
        {"Money::<=>", 11, 14, "2"},
        {"Money::[]=", 16, 18, "2"},
        {"Money::[]", 20, 22, "1"},
        {"Money::<<", 24, 26, "1"},
        {"Money::-@", 28, 30, "1"},
        {"Money::=~", 32, 34, "1"},
        {"Money::+", 36, 36, "1"},
        {"Money::context", 38, 40, "2"},
        {"Money::return", 42, 44, "1"},
        {"Tms::/", 48, 48, "1"},
        {"Tms::%", 50, 52, "2"}}},
      {"Openings.rb", {{"Dir::next", 8, 10, "1"}, {"Dir::tmpdir", 13, 15, "3"}, {"Dir::count", 17, 25, "3"}}},
      // Quoting the grammars' words do not see: here-documents opened in a string's code, words
      // that open blocks as variable names, symbols and keys, a setter whose parameter has no
      // parentheses, an assigned pattern over lines with quotes; a loop whose condition is a block;
      // a block whose value is appended (`io << if`).
      {"Quoting.rb",
       {{"Forwardable::delegate_method", 2, 13, "1"},
        {"Forwardable::module", 15, 18, "2"},
        {"Forwardable::store=", 20, 23, "2"},
        {"Forwardable::limit=", 25, 27, "2"},
        {"Forwardable::summarize", 35, 40, "4"},
        {"Writer::put", 44, 50, "3"},
        {"Writer::flush", 52, 54, "2"}}},
      // Calls without parentheses whose first argument is a here-document or a percent literal
      // (`ui.info <<-EOS`, `Context.module_eval %[`); a loop condition over lines; a loop whose
      // value is assigned; a class named from the top namespace; blocks opened after "(" and
      // ";"; a pattern before a modifier; a setter's symbol before one; the singleton class of
      // `::Kernel`; a keyword as a method name after a trailing dot, which is no decision either; a
      // pattern over lines as the first argument in parentheses; a block as a value in parentheses.
      {"Calls.rb",
       {{"Issue::run", 2, 7, "1"},
        {"Issue::report", 9, 15, "2"},
        {"Issue::extend_command", 17, 23, "1"},
        {"Issue::notes", 25, 31, "3"},
        {"Issue::distance", 33, 39, "4"},
        {"Digest::Class::file", 43, 45, "2"},
        {"Candidates::candidate", 49, 58, "5"},
        {"Candidates::reduce", 60, 73, "7"},
        {"Candidates::converge", 75, 77, "3"},
        {"CParser::do_methods", 81, 87, "2"},
        {"CParser::do_missing", 89, 91, "2"},
        {"Resolver::resolve", 95, 99, "3"},
        {"Resolver::ready?", 101, 103, "2"}}},
      // Characters written with "?" (`?.` before a line's `if`, `?#`, `?"` after a call's ")"), an
      // operator's symbol before a modifier (`:[]= unless`), and setters named with keyword
      // words.
      {"Characters.rb",
       {{"Path::step", 4, 11, "3"},
        {"Path::quote", 13, 18, "2"},
        {"Path::to_s", 20, 23, "1"},
        {"Path::context=", 27, 29, "2"},
        {"Path::describe=", 31, 31, "1"},
        {"Path::comment?", 33, 35, "2"}}},
      // Block keywords no modifier can be: an `if` or `unless` after the "|" closing a block's
      // parameters, and a method defined in a modifier's condition with an `end` of its own.
      {"Conditions.rb",
       {{"Flip::shared", 4, 8, "4"},
        {"Flip::defined_in_condition", 10, 15, "4"},
        {"Flip::guarded", 17, 19, "2"},
        {"Flip::after", 21, 24, "3"}}},
      // A block as a logical operator's right operand (`a || if b`, `x or unless y`).
      {"Operands.rb", {{"describe", 4, 15, "6"}, {"ready?", 17, 21, "3"}}},
      // Keys, keyword arguments and keyword parameters spelt as keywords (`end: 5`, `do: :run`)
      // are names: no decisions, and no blocks opened or closed; an `if:` is a decision still.
      {"Labels.rb",
       {{"Span::initialize", 3, 5, "1"},
        {"Span::binding_of", 7, 9, "2"},
        {"Span::options", 11, 13, "2"},
        {"Span::each_step", 15, 19, "3"},
        {"Span::last", 21, 23, "1"}}},
      // Symbols spelt as keywords (`:raise`, `:then`, `send :or if x`, `:if=>`) and a keyword
      // ending a ternary's branch before its ":" (`c ? begin 1 end: 2`): no decisions, and every
      // block closed by its own `end`.
      {"Symbols.rb",
       {{"Dispatch::policy", 3, 7, "1"},
        {"Dispatch::guarded", 9, 12, "2"},
        {"Dispatch::matched", 14, 17, "2"},
        {"Dispatch::listed", 19, 21, "1"},
        {"Dispatch::chosen", 23, 29, "3"},
        {"Dispatch::after", 31, 33, "2"}}},
      {"Receivers.rb",
       {{"Finder::first", 4, 6, "2"},
        {"Finder::ui=", 8, 10, "1"},
        {"Finder::build", 12, 14, "1"},
        {"Finder::cached", 17, 19, "1"},
        {"size", 23, 25, "1"},
        {"inspect", 29, 31, "2"},
        {"reset", 33, 33, "1"},
        {"flush_all", 35, 37, "1"}}},
      // Methods defined on the value of an expression in parentheses (`def (o = Object.new).to_str;
      // "-"; end`), on one line and over lines, inside other methods.
      {"SingletonReceivers.rb",
       {{"Partition::test_partition", 2, 6, "1"},
        {"Partition::test_limited", 8, 11, "1"},
        {"Partition::test_escape", 13, 18, "2"},
        {"Partition::after", 20, 22, "2"}}},
      // Statements the grammars once misread, each losing the class around the methods after
      // it or cutting a method: a `case` as an argument and on the line after a backslash,
      // blocks after ";", a class of one line holding a method, a `for` after other tokens, a
      // method named `end`.
      {"Statements.rb",
       {{"Report::format_of", 2, 7, "4"},
        {"Report::type_to_sql", 9, 15, "3"},
        {"Report::render", 17, 19, "3"},
        {"Report::Failure::initialize", 21, 21, "1"},
        {"Report::timing", 23, 25, "2"},
        {"Report::end", 27, 27, "1"},
        {"Report::after", 29, 31, "2"}}},
      // Names holding letters beyond ASCII, whole: methods, a setter, a predicate and a one-line
      // method, classes, and keywords' letters inside names (`çif`, `größefor`, `.éach`), which
      // open no block and count as no decision.
      {"Letters.rb",
       {{"Größe::berechne_größe", 6, 11, "2"},
        {"Größe::maß=", 13, 15, "2"},
        {"Größe::größer?", 17, 17, "1"},
        {"Größe::çif", 19, 21, "2"},
        {"Κύκλος::εμβαδόν", 26, 33, "2"},
        {"Счётчик::увеличить", 37, 39, "3"},
        {"計算", 42, 47, "4"}}},
      // Names holding characters beyond ASCII that are no letters, whole (`∂x`, `x‿y`, a
      // no-break space), and keywords' letters before one (`if→`, a key `end→:`, `while→(x)`),
      // which open no block and count as no decision, but `.each→` is the loop of `.each`; a
      // here-document's terminator so named (`<<~FIN→`) ends its body.
      {"Signs.rb",
       {{"Δ::∂x", 6, 10, "2"},
        {"Δ::after", 12, 16, "2"},
        {"Δ::→", 18, 18, "1"},
        {"Δ::🎉", 20, 26, "1"},
        {"Δ::doc", 28, 34, "1"},
        {"Δ::∑?", 36, 39, "3"}}},
      // A fiber assigned a block, keys spelt as keywords in a parameter list, `begin` blocks
      // closed by a loop modifier and a modifier's condition ended by a block.
      {"Fibers.rb",
       {{"worker", 6, 8, "1"},
        {"Pipe::binding_of", 11, 14, "3"},
        {"Pipe::pump", 16, 27, "3"},
        {"Pipe::linked?", 29, 35, "4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string text = fixture(c.fixture);
    ASSERT_FALSE(text.empty());
    const auto scan = vx_test::ruby_scan_tree(text);
    EXPECT_EQ(scan.errors, 0u);
    EXPECT_FALSE(scan.full_pass);
    expect_measured(text, c.expected);
  }
}

// A block keyword after a key's ":" or "=>", a keyword argument's or a ternary's ":" opens a
// block whose value is taken, closed by its own `end`: read as a modifier, the `end` closed the
// method, which then ended lines early. Modifiers after a hash or a keyword argument stay so.
TEST(RubyFunctionScan, ABlockThatAKeyTakesEndsAtItsOwnEnd) {
  struct Case {
    std::string text;
    std::vector<Measured> expected;
  };
  const std::string b = "\ndef b\n  2\nend\n";
  const std::vector<Case> cases = {
      {"def a\n  h = {\n    a: if c\n      1\n    end\n  }\nend\n" + b, {{"a", 1, 7, "2"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = {\n    a: while c do\n      1\n    end\n  }\nend\n" + b, {{"a", 1, 7, "2"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = {\n    key: case x\n    when 1 then 2\n    end\n  }\nend\n" + b,
       {{"a", 1, 7, "3"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = {\n    k: unless c\n      1\n    end\n  }\nend\n" + b, {{"a", 1, 7, "2"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = {\n    k: until c\n      1\n    end\n  }\nend\n" + b, {{"a", 1, 7, "2"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = {\n    k: begin\n      1\n    end\n  }\nend\n" + b, {{"a", 1, 7, "1"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = {\n    \"a\" => if c\n      1\n    end\n  }\nend\n" + b,
       {{"a", 1, 7, "2"}, {"b", 9, 11, "1"}}},
      {"def a\n  h = { a: 1, \"b\" => while c do\n      1\n    end }\nend\n" + b,
       {{"a", 1, 5, "2"}, {"b", 7, 9, "1"}}},
      {"def a\n  f(a: if c\n      1\n    end)\nend\n" + b, {{"a", 1, 5, "2"}, {"b", 7, 9, "1"}}},
      {"def a\n  x = c ? 1 : if d\n      2\n    end\nend\n" + b, {{"a", 1, 5, "2"}, {"b", 7, 9, "1"}}},
      // modifiers after a value, and a symbol spelt as a keyword before "=>"
      {"def a\n  h = { a: 1 } if c\n  x = y if c\n  return a: 1 if c\n  f :if => x\nend\n" + b,
       {{"a", 1, 6, "4"}, {"b", 8, 10, "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vx_test::ruby_scan_tree(c.text).errors, 0u);
    expect_measured(c.text, c.expected);
  }
}

TEST(RubyFunctionScan, RowAndParseFunction) {
  const auto* row = hl::find_parser_row(".rb");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Ruby");
  EXPECT_EQ(row->parse_function->id, "ruby-micro");
}

}  // namespace

// A line of opening words being typed (nothing closes them) inside a class: the parse keeps
// the fast pass, and the methods after the line keep their lines.
TEST(RubyFunctionScan, OpeningWordsBeingTypedStayInTheFastPass) {
  for (const std::string opener : {"begin ", "x.each do |y| "}) {
    for (const int n : {10, 300}) {
      std::string line;
      for (int i = 0; i < n; ++i) line += opener;
      const std::string text = "class Box\n  def open(a)\n    a if a\n  end\n" + line +
                               "\n  def self.size = 1\n  def close(b)\n    b.each do |c|\n      c\n    end\n  end\nend\n";
      SCOPED_TRACE(opener + std::to_string(n));
      const auto before = hl::full_context_pass_count().load();
      const auto actual = hl::parse_function_statistics("lib/a.rb", text);
      EXPECT_EQ(hl::full_context_pass_count().load(), before);
      ASSERT_FALSE(actual.empty());
      const auto& last = actual.back();
      EXPECT_EQ(last.name.substr(last.name.size() - 5), "close") << names_of(actual);
      EXPECT_EQ(last.start_line, 7);
      EXPECT_EQ(last.end_line, 11);
    }
  }
}

// One line typed into a file whose blocks are all closed opens a block that nothing closes
// ("    if x" above code that is already there). The block is read as its indentation says,
// closed where the line stands, so the parse keeps the fast pass instead of wrapping the
// rest of the file in the open block, and every method keeps its name and lines, the one the
// line was typed into as well.
TEST(RubyFunctionScan, ABlockBeingTypedLeavesEveryMethodWhole) {
  const std::string text = fixture("Typing.rb");
  ASSERT_FALSE(text.empty());
  const auto plain = hl::parse_function_statistics("lib/a.rb", text);
  const std::vector<Expected> expected = {{"Switch::initialize", 7, 10, ""},
                                          {"Switch::parse_arg", 12, 19, ""},
                                          {"Switch::conv_arg", 21, 28, ""},
                                          {"parse", 31, 35, ""}};
  ASSERT_EQ(plain.size(), expected.size()) << names_of(plain);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(plain[i].name, expected[i].name);
    EXPECT_EQ(plain[i].start_line, expected[i].start);
    EXPECT_EQ(plain[i].end_line, expected[i].end);
  }
  // With `typed` inserted after line `after`: read in the fast pass, every method whole, its
  // lines shifted.
  const auto expect_whole_after = [&](int after, const std::string& typed) {
    const std::string mended = vx_test::lines_of(text, 1, after) + typed + "\n" + vx_test::lines_of(text, after + 1, 100);
    const auto before = hl::full_context_pass_count().load();
    const auto actual = hl::parse_function_statistics("lib/a.rb", mended);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
    ASSERT_EQ(actual.size(), plain.size()) << names_of(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) {
      const auto shifted = [&](int line) { return line > after ? line + 1 : line; };
      EXPECT_EQ(actual[i].name, plain[i].name);
      EXPECT_EQ(actual[i].start_line, shifted(plain[i].start_line)) << plain[i].name;
      EXPECT_EQ(actual[i].end_line, shifted(plain[i].end_line)) << plain[i].name;
    }
  };
  // After the line: in the comment before the module, where a method's body dedents to the
  // method's own indentation, deeper than the statement around it, in an else branch, between
  // the class and the next method, inside a do block.
  for (const int after : {2, 13, 17, 24, 29, 32}) {
    for (const std::string typed : {"    if x", "    x.each do |y|", "    while x", "    case x", "    begin"}) {
      SCOPED_TRACE(typed + " after line " + std::to_string(after));
      expect_whole_after(after, typed);
    }
  }
  // A line of braces that nothing closes stands in no "end"'s way: each "end" still closes its
  // block, and the braces are closed where they stand.
  for (const int after : {2, 13, 24, 32}) {
    for (const int n : {10, 300}) {
      SCOPED_TRACE(std::to_string(n) + " x \"if (x) { \" after line " + std::to_string(after));
      std::string line;
      for (int i = 0; i < n; ++i) line += "if (x) { ";
      expect_whole_after(after, line);
    }
  }
  // A block typed at the end of the text, with nothing after it, is still the parser's to
  // close: the method being written there is found.
  const auto at_end = hl::parse_function_statistics("lib/a.rb", text + "def more(a)\n  if a\n    a\n");
  ASSERT_FALSE(at_end.empty());
  EXPECT_EQ(at_end.back().name, "more") << names_of(at_end);
}
