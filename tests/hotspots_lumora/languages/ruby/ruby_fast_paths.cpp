// The fast paths of ruby: what each stands in for and the texts it is held to.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RubyComplexityLexer.h"
#include "RubyComplexityParser.h"
#include "RubyMicroLexer.h"
#include "RubyNestedComplexityLexer.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_counters.hpp"
#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/fast_path_entries.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "ruby_passed_bodies.hpp"
#include "ruby_scan_trees.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/tabled_words_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// A two-stage parse's tree, its syntax errors and whether the second stage ran.
fp::Outcome scan_outcome(const vx_test::RubyScanTree& t) {
  return t.tree + "\n" + std::to_string(t.errors) + " errors" + (t.full_pass ? " (second stage)" : " (first stage)");
}

// The scan's guesses give the engine's tree and errors in its stage, or in the first stage
// where the engine's own fast stage fails and its full-context stage reads the same tree
// (a guessed singleton class whose line goes on to an unclosed `do`).
std::string same_tree_in_its_stage_or_the_first(const std::string&, const fp::Outcome& fast,
                                                const fp::Outcome& reference) {
  if (fast == reference) return "";
  const std::string first = " (first stage)";
  const std::string second = " (second stage)";
  if (!fast.ends_with(first) || !reference.ends_with(second)) return "differs";
  return fast.substr(0, fast.size() - first.size()) == reference.substr(0, reference.size() - second.size())
             ? ""
             : "differs";
}

// `count` texts of 1 to `most` pieces drawn at random from `seed`: the pieces are constructs
// whole, their openings and their ends, so that many texts are broken where a guess must give
// way and the rest after a fault is often one the first stage can take.
fp::Generated drawn_pieces(std::vector<std::string> pieces, std::uint32_t seed, int count, int most, std::string note) {
  return {.form = fp::Form::random_words,
          .words = std::move(pieces),
          .count = count,
          .seed = seed,
          .most = most,
          .fewest = 1,
          .note = std::move(note)};
}

// The choices at a token that can only be passed over are answered without reading its line:
// lines long and short, with and without the keywords that end a construct's leading run (a
// modifier, a `do`, a `begin` or `case` after other tokens), in the function scan and the
// nesting parse alike.
fp::Generated passed_over_tokens() {
  return drawn_pieces({
      "def f(a)\n  " + fp::repeated("x.each |y| ", 40) + "\nend\n",
      fp::repeated("fn() { } ", 30) + "\n",
      "  " + fp::repeated("a + b; ", 20) + "\n",
      "  y = foo(1, 2) if a && b\n",
      "  items.map { |i| i * 2 }.each do |i|\n    puts i\n  end\n",
      "  k = a.b.c; d = begin; e; end\n",
      "  v = x.y case z\n  when 1 then 2\n  end\n",
      "  raise E unless ok? or (a and b)\n",
      "  t.push(if a then b else c end)\n",
      "  while x do y end\n",
      "class A; def g = 1; end\n",
      "$g = 1; @@c = 2\n",
      "  " + fp::repeated("begin ", 5) + "\n",
      "end\n",
      "  x.each do |y| " + fp::repeated("z ", 30) + "\n",
                      },
                      7, 200, 6, "long and short lines passed over, with and without the keywords that end a run");
}

// Loops whose value is taken, their `do` sharing their `end` (after a value taker, and a
// `for` after any token), with the loops, blocks and modifiers beside them that read as before:
// every reader of the text is held to these.
std::vector<std::string> value_loops() {
  return {
      "def f(c)\n  w = while c do\n    x\n  end\n  r = for x in xs do y end\nend\ndef g\n  z\nend\n",
      "def f(c)\n  w = until c && d do end\n  v = while c or\n      d do\n    x if y\n  end\nend\n",
      "def f(c)\n  foo(while c do x end)\n  @w ||= while c do\n    if d\n      x\n    end\n  end\nend\n",
      "def f(xs)\n  return for x in xs do\n    y\n  end\nend\ndef g(x)\n  x.report { for i in 1..n do f end }\nend\n",
      "def f(c)\n  h = { a: while c do x end }\n  w = while c\n    x\n  end\n  xs.each do |x| y end\n"
      "  loop do\n    y\n  end\n  while c do\n  end\n  a while b\n  begin\n    x\n  end while c\nend\n",
      "w = while c do\n  x\nend\nr = (for x in xs do y end)\nwhile a do b.each do |d| d end end\n",
  };
}

// Blocks whose value a hash key, a keyword argument or a ternary takes, closed over lines, and
// modifiers after a value.
std::vector<std::string> hash_values() {
  return {
      "def a\n  h = {\n    a: if c\n      1\n    end\n  }\nend\ndef b\n  2\nend\n",
      "def a\n  h = {\n    a: while c do\n      1\n    end,\n    key: case x\n    when 1 then 2\n    end,\n"
      "    b: until d\n      3\n    end\n  }\nend\n",
      "def a\n  h = { k: unless c\n    1\n  end, k2: begin\n    2\n  end }\n  g = { \"a\" => if c\n    1\n  end }\nend\n",
      "def a\n  f(a: if c\n      1\n    end)\n  x = c ? 1 : if d then 2 else 3 end\n  y = {\"k\"=>while e do f end}\nend\n",
      "def a\n  h = { a: 1 } if c\n  x = y if c\n  return a: 1 if c\n  f :if => x, :unless => y\n  z = {a: 1} unless c\nend\n",
      "h = {\n  a: if c\n    1\n  end\n}\nclass A\n  X = { b: case y\n  when 1 then 2\n  end }\nend\n",
  };
}

// Texts the function scan's guesses turn on: each one a case its parse once read otherwise,
// or an edge where a guess must give the grammar's tree or give way.
std::vector<std::string> scan_prediction_pinned() {
  return {
      // lines ended by lone carriage returns, each a line end (texts whose conditions and
      // defaults ran on to the end of the text while the grammars took such a text for one line):
      // modifiers in a method, a class, a block and a module, a block opening in a condition, a
      // `begin` after, and texts that end before an `end` they need
      "def m(x)\r  if x > 1\r    x + 1\r  else\r    x - 1\r  end\rend\r\rdef n(x)\r  if x\r    1\r  end\rend\r",
      "class A\r  def m(x)\r    if x\r      1\r    end\r  end\rend\rmodule B\r  def n\r    unless y then 2 end\r  end\rend\r",
      "x.each do |y|\r  if y\r    z\r  end\rend\rdef f\r  while a\r    b\r  end\rend\r",
      "def f(x)\r  if x\r    y.each do |z|\r      z\r    end\r  end\rend\r",
      "def f(x)\r  if x\r    1\r  end\rend\rbegin\r  g\rend\r", "def f(x)\r  if x\r    1\r  end\r",
      "def f\r  x if y\r  end\rend\r", "def f\r  x = if y\r    1\r  end\rend\r",
      // parameter defaults with and without parentheses, a comma or a method after them; bodies
      // that open with `case`, `for` or `if`, a `begin` later
      "class A\r  def f\r    case x\r    when 1 then 2\r    end\r  end\r  def g\r    2\r  end\rend\r",
      "class A\r  def f\r    for i in x\r      1\r    end\r  end\rend\r", "def m\r  if a\r    b if c\r  end\rend\r",
      "class A\r  def f\r    case x\r    when 1 then 2\r    end\r  end\r  def g\r    begin\r      2\r    end\r  end\rend\r",
      "module A\r  def f\r    1\r  end\rend\r",
      "class A\r  def f\r    if x\r      1\r    end\r  end\r  def g\r    2\r  end\rend\r",
      "class A\r  def f x = 1\r    g\r  end\rend\r", "module A\r  def f a:, b: 1\r    a\r  end\rend\r",
      "module A\r  def f\r    1, 2\r  end\rend\r", "module A\r  x = 1\r  def f(y)\r    y if y\r  end\rend\r",
      "def f\r  1\rend\rdef g x = 1\r  end\rend\r", "class A\r  def f(a: end)\r  end\rend\r",
      "module A\r  def f\r    if x\r  end\rend\rend\r", "class A\r  x.each do |y|\r  end\r  def f\r  end\rend\r",
      // methods of `self`, blocks and modifiers, and texts that fail (an `end` too few; a comma)
      "module M\r  class A < B\r    def self.name\r      :x\r    end\r    def up(g)\r      return [] unless g\r"
      "      g.each do |e|\r        e.drop if e.root?\r      end\r    end\r  end\rend\r",
      "class A\r  def f x = 1\r    g do |y|\r      y unless y\r    end\r  end\r  def h\r    2\r  end\rend\r",
      "class A\r  def f x = 1\r    g\r  end\rend\rif y\r  z\rend\r",
      "module A\r  def self.f\r    x.each do |y|\r      y\r    end\r    a, b = 1, 2\r  end\rend\r",
      // bare headers: a class's methods opening with `if`, a method of `self` closed early, and
      // a setter's name at the top
      "class A\r  def m0\r    if x\r      1\r    end\r  end\r\r  def m1\r    if x\r      1\r    end\r  end\rend\r",
      "class A\r  def self.from_specs\r  end\r  end\r  def inspect # :nodoc:\rend\r",
      "def f\r  if x\r    1\r  end\rend\rdef g\r  2\rend\n",
      // a fiber assigned a block: the choices from its name's line to its `do` are the
      // engine's, on one line or over several, at the top and in a method
      "fib = Fiber.new do\n  x if y\nend\nclass A\n  def f\n    g = Fiber.new do\n      h\n    end\n  end\nend\n",
      "f =\n  Fiber.new do\n  1\nend\nx if y\nclass B < C\nend\n",
      "f\n=\nFiber.new do\nend\ng = Fiber.new { 1 }\n",
      "a; f = Fiber.new do\n  b\nend\n",
      // tokens before an `end` that closes their line's runs, and a ";" before them: a
      // modifier or block after that `end` begins no construct there, a `begin` after it may
      "it 'x' do\n  def io.tty?; true; end if tty\n  class << o; self; end.class_eval do\n    x\n  end\nend\n",
      "def f\n  a; b end; c if d\n  e; g end; h = begin k end\n  m end.each do |n| n end\n  p; q; end while r\nend\n",
      // a test block's word as a variable is passed over as a name, but not where its line
      // holds a run's keyword, a fiber is assigned to it, or a description follows it
      "def f\n  context = OpenStruct.new(auto_indent_mode: true)\n  it = super()\n  g(context, it)\nend\n"
      "it = x\ncontext 'a' do\n  it 'b' do\n    y\n  end\nend\n",
      "def f\n  it = items.map do |i| i end\n  context = if a then b end\n  describe = c unless d\nend\n",
      "context = Fiber.new do\n  1\nend\nit = 2; it 'x' do end\nit\ncontext\n",
      "class A\n  def initialize(context, it)\n    @context = context\n    it.call\n  end\nend\n",
      // operators of an object open its method, but not a one-line one, nor one whose
      // parameters run on over lines; setters of an object are the engine's
      "def obj.<=>(other)\n  0\nend\ndef o1.<=>(x); -1; end\ndef fallback.[](x)\n  x\nend\n"
      "def o.exclude_end=(v) @exclude_end = v end\ndef self.+(o)\n  o\nend\n",
      "def obj.<=>(o) = 0\ndef o.x=(v) = 1\ndef obj.==(\n  other\n) = true\ndef a.[]=(k, v) k end\n",
      "class A\n  def obj.== o\n    true\n  end\n  def o.!; end\n  def self.-@\n    1\n  end\n  def o.x= v\n  end\nend\n",
      // names with letters beyond ASCII: methods, setters, objects' methods, classes and modules,
      // and keywords' letters inside such names, which open nothing
      "class Größe < Maß\n  def berechne_größe(a, b)\n    çif a\n    a if b\n  end\n  def maß= m\n  end\n"
      "  def self.größer?(x) = x\n  def größe.ändern!(x)\n    x.éach do |y| y end\n  end\nend\nmodule 名前::Κύκλος\nend\n",
      // names with any other character beyond ASCII, signs, arrows, emoji and blanks, whole, and
      // keywords' letters before one, which open and close nothing
      "class Δ\n  def ∂x(a)\n    if a\n      1\n    end\n  end\n\n"
      "  def after(b)\n    if b\n      2\n    end\n  end\nend\n",
      "\uFEFFclass A\n  def →(o) = o\n  def 🎉\n    x‿y = { end→: if→, do\u00A0: 1 }\n    @end× = :end→\n  end\n"
      "  def o.∑?(a) a end\n  def x×=(v)\n    while→(v)\n  end\nend\n",
      // a `case` after other tokens of its statement opens its block, after "=" too, but not
      // where another stop comes first, after ";", or in a one-line method
      "def f(from)\n  max = case from\n  when 1 then 2\n  else 3\n  end\n  say case x when 1 then 2 end\nend\n",
      "def f\n  a = b if c; d = case e\n  when 1 then 2\n  end\n  y = x.map do |v| case v when 1 then 2 end end\n"
      "  k; m = case n when 1 then 2 end\nend\ndef g = case x when 1 then 2 end\n",
      "def f(x, n)\n  tf = x.report(\"for:\") { for _ in 1..n; '1'; end }\n  x.report { for i in y; z; end }\n"
      "  a; for k in v do k end\n  b = for j in w do j end\n  c.each { |m| for q in m\n    q\n  end }\nend\n",
      // a variable's name begins its assignment at the top of a file or class alone
      "def f\n  $VERBOSE, v = nil, $VERBOSE\n  @@x = 1\n  $y = 2 if z\nend\n$g = 1\n@@h = 2\nclass A\n  $k = 3\nend\n",
      // a modifier whose run passes ";", but not one right after it, nor a run that a block
      // word or an `end` stops before the modifier
      "def f\n  (0..).step {|x| a << x; break if a.size == 10 }\n  b; c; d unless e\n  g; if h then i end\nend\n",
      "def f\n  x; y.each do |z| z end; w if v\n  k; begin; l; end; m while n\n  o; end; p if q\nend\n",
      "def f\n  a; b if\n  c; d while e; f\nend\nx; y if z",
      // a parameter list goes on at a separator only before a token a parameter can begin with
      "class A\n  def g if: 1, case: 2, when: 3, begin: 4, end: 5\n    a ||= 0\n  end\nend\n",
      "def g case: 2, when: 3\n  a\nend\ndef h(a,\n  b, when: 1)\nend\ndef k a,\n  b\nend\n",
      // an `until` after other tokens of its statement is passed over with them, but not right
      // after a value taker, where it opens a block whose value is taken, nor where a later
      // keyword of its line ends a run
      "def f\n  Thread.pass until t.stop?\n  x = until done\n    step\n  end\n  y += until z do w end\nend\n",
      "def f\n  a until b if c\n  d until e; g.each do |h| h end\n  k until m do n end\n  (until p; q; end)\nend\n",
      "begin\n  x\nend until y\nz = [until w do v end]\nu until s || r\n",
      "def f\n  a = b until c\n  x = until\nend\n",
      // defaults of parameters and their parts, rest and block parameters with names or none
      "def bench(type = :bm, *args, &block)\nend\ndef g(a, ctx = nil, s = [], t = f(1, 2))\nend\n"
      "def h(seq: nil, tty: true, **opts, &b) end\ndef k r = 0.31, l = 100\nend\ndef m(**, &) n end\n",
      "def f(a = ) end\ndef g(b = 1\nend\ndef h(*, **o = 1)\nend\n",
      // global variables assigned at the top, compared, and in a method
      "$data = nil\n$x == 1\n$y = 2 if z\ndef f\n  $v = 3\nend\n$w\n$u =\n  4\n",
      // class names qualified by their namespaces, the base's too
      "class T < Test::Unit::TestCase\n  def f\n  end\nend\nclass A::B::C < D::E; end\nclass F < G::\nend\n",
      // classes opened by `class Name` and loops by a line-start `until`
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
      // singleton classes: opened where no keyword that ends a leading run follows before the
      // line's first `end` (a `do` or a modifier after it begins a construct of its own), left
      // to the engine where one does or a `begin` follows anywhere on the line (the run of a
      // `begin` block passes an `end`)
      "class A\n  class << self\n    def f = 1\n  end\nend\n",
      "def f\n  class << o1; self; end.class_eval do\n    x\n  end\n  class << o; def g; end; end\nend\n",
      "def f\n  class << o; x if y; end\nend\n",
      "def f\n  class << o; end; x = begin 1 end\nend\n",
      "def f\n  class << o; end; x = begin 1 end\n  end\nend\n",
      "def f\n  class << o; end.each do |i| i end\nend\n",
      "def f\n  class << o; self; end.send(:define_method, :g) do |a| a end if b\nend\n",
      "def f\n  class << o; end unless x\n  class << o; self; end.class_eval do\nend\n",
      "def f\n  class << o; self; end.instance_eval { begin; x; end }\nend\n",
      "def f\n  class << o; def g; end; end.class_eval do\n    x\n  end\nend\n",
      "class << o; if a then b end; end.each do |x| x end\n",
      "class << o; self; end.class_eval do\n  def g; end\n",
      "class A\n  class << self\n",
      "def f\n  class << o\n    x\nend\n",
      // a block handed to a call opens at the run's first `do`, or at a later one of its line
      // where the first would leave the text unread, and closed on its line or not
      "def f\n  parts = parts.map do |part|\n    part\n  end if b\n  a.each do |x| y.map do |z| z end end\nend\n",
      "a do b do\nend\nend\nfoo do end; bar x do |y|\nend\nc.d(do_e) do\nend\n",
      "x.each do |a| a end do |b|\n  b\nend\nz do\n",
      "def f\n  a do\n  end.each do |x|\n    x\nend\n",
      // a block opened after ";" that is no loop, and the statements after ";" whose run a later
      // keyword of the line ends (a modifier, a `begin` or `do` block)
      "def f\n  @result = begin;  if html? then text else '' end ; end\n  x = begin; unless a then b end; end\nend\n",
      "def f\n  a; case b\n  when c then d\n  end\n  e; do_it do\n  end; g; begin; h; end while k\nend\n",
      "def f\n  a; if b then c end while d\n  e; if g then h end.each do |m| m end\n  n; unless p; q; end\nend\n",
      "x; if y\n",
      // methods of an object: a receiver of one word, a name and anything but a setter's "="
      // open the plain form, with its parameters in parentheses, without them or none; setters,
      // a receiver of more tokens and a name after "::" are the engine's
      "class A\n  def self.f(a, b)\n    a\n  end\n  def self.g a, b\n  end\n  def Finder.first\n    (x)\n  end\nend\n",
      "def self.f (a)\n  a\nend\ndef self.g; (x); end\ndef self.h(*)\nend\ndef K.k &b\nend\ndef self.m\n",
      "def self.x=(v)\nend\ndef self.y= v\nend\ndef @conf.inspect\n  1\nend\ndef self::build(x)\nend\n",
      "def self.f(a) = a\ndef self.g\nend\ndef self.h(\n  a\n)\nend\ndef self.k(a) b end\ndef self.",
      // statements whose leading run a modifier or a block handed to a call ends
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
      // a condition left where the rest of its line is a statement whose run a later keyword
      // ends (a block handed to a call, another modifier), or taken on where it is not
      "def f\n  return true if paths.any? do |path|\n    path\n  end\n  nil while l.gsub!(x) do\n    r\n  end\nend\n",
      "def f\n  c.x = y if c.document_self unless y.empty?\n  v.each { |p| p.s unless p == 1 } if m > 0\nend\n",
      "def f\n  x if a do |y| y end\n  z unless b; c.each do |d| d end\n  w if a.b(c).d e do\nend\n",
      "def f(ps)\n  ps.map!{|d| raise E, d unless File.exist?(d); d.dup}.each do |p|\n    p\n  end\nend\n",
      "def f\n  x if a unless b\n  y if c; if d then e end\n  z unless g; end\nend\n",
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
      // one-line methods opened at their `def`, their expression's lines read on as the
      // engine reads them (a plain line after one is its own); setters and operators left alone
      "class A\n  def self.on? = defined?(X::Y.on?) && X::Y.on?\n\n  N =\n    if a then b end\n  def g = 1\nend\n",
      "class A\n  def f(a) = a + g(a, 1)\n  attr_reader :x\n  def g\n  end\n  def h(a, b) = a\n  x if y\nend\n",
      "class A\n  def x=(v)\n    @x = v\n  end\n  def <=>(o) = 1\n  def ==(o)\n    o\n  end\n  def y= v\nend\n",
      "def self.k = 1; def m = 2\ndef n = begin 1 end\ndef o = (p)\ndef q =\n  1\nend\n",
      // methods of objects opened at their `def`, beside methods with nothing after their names;
      // a one-line form after a ")" or the name left to the engine
      "class A\n  def o.respond_to?(m, p = f(1))\n    m\n  end\n  def self.x; 1; end\n  def nil.empty?\n  end\nend\n",
      "def f\n  def o.g(a) = a\nend\nend\n", "class A\n  def self.h = 1\nend\nend\n",
      "def f; yield(nil); end; f {|a| g(a)}; undef f\ndef k\n  def m\n  end\nend\ndef n",
      "def stat.mtime() 0 end\ndef o.p(a) x end\ndef q.r(a) =\n  a\nend\n",
      // a one-line method's text alone, as the measures read it: no line end after it
      "def self.on? = defined?(X::Y.on?) && X::Y.on?", "def f(a) = a + g(a, 1) if a", "def f = x\n  y z",
      "def f(a\n  b\nend\n",
      // long runs before a modifier, one ending in a value taker, one made of a single token
      "def f\n  a.b(c, d).e[f] += g if h\n  k = l unless m\n  n while o\n  p q, r if s\n  t = if u then v end\nend\n",
      // ";" before words that open blocks or none, and choices the next token settles
      "def f(o)\n  c = begin o.c; rescue TypeError; nil end\n  a; b; c\nend\n",
      "def f\n  a; x = begin y end\n  b; items.each do |i| i end\n  c; d = case e when 1 then 2 end\nend\n",
      "def f\n  a; b if c\n  d; e unless g; h while k\nend\n",
      "def f\n  a; if b then c end; d\n  e; while g do h end\n  k;\n  ;\nend\n",
      "def f; end; def g(a, *b, c: 1, **d, &e); a; end\n",
      "def f(a, b:, c: {}, *d)\n  a; b\nend\ndef g a, b = 1; a; end\ndef h(...) = k(...)\n",
      "class A; def f; 1; end; end; class B < A; end\n",
      "module M; X = 1; end; x = 1; end; y\n",
      "a; end\nb; begin\nc; do\n",
      // `end`s guarded or not, followed by a statement, `.`, `;` or the text's end
      "class A\n  def f\n    if a\n      b\n    end\n  end\nend\n",
      "def f\n  x\nend if defined?(g)\ndef h\nend unless k\nbegin\n  m\nend while n\n",
      "module M\n  class << self\n    def f = 1\n  end\nend; x\nclass B; end.new\n",
      "def f\n  items.each do |i|\n    i\n  end.map { |j| j }\n  case a\n  when 1 then 2\n  end\nend",
      "def f\n  while a do b end if c\n  begin d end until e\nend\nend\n",
      "class A\n  def f\n    if a\n  end\nend\n",
      "end if\nend unless\nend while\n",
      // parameter choices the next two tokens settle
      "def f(a, b = 1, *c, d:, e: 2, **f, &g)\n  a\nend\n",
      "def f a, b = x, c: 1\n  a\nend\ndef g a\nend\n",
      "def h a\n  :sym\nend\ndef k a:\n  :sym\nend\n",
      "def m(a,\n      b:)\n  b\nend\ndef n(\n  a\n)\nend\n",
      "def self.o(a, b) = a\ndef p(...) = q(...)\ndef r=(v)\n  @r = v\nend\n",
      "def s(a, b\nend\ndef t a,\nend\n",
      // destructuring parameters, in parentheses only
      "def u((a, b), (c, *d), e)\nend\ndef v=((a, b))\nend\ndef w (a, b)\nend\ndef x((a), &b) a end\n",
      "def y a, (b, c)\nend\ndef z((a, (b,\n  c), ))\nend\ndef q((a\nend\n",
      // the lowest of two-token choices: rest names, keyword defaults, bases, module names, runs before `begin`
      "def f(*arg, grep: nil)\n  a\nend\ndef g *rest\n  rest\nend\ndef h(*, **o, &b)\nend\n",
      "def f a, *b\nend\ndef g(a: nil, b: 'x', c: 1)\n  a\nend\ndef h a:, b: nil\n  b\nend\n",
      "module IRB\n  module Ext::Cmd\n    class Ls < Nop\n      class Out < Struct.new(:a)\n      end\n    end\n  end\nend\n",
      "class A < B; end\nclass C <\n  D\nend\nmodule\nend\nmodule M; end\n",
      "def f(o)\n  c = begin o.c; rescue TypeError; nil end\n  x = y begin\n  a b begin z end\nend\n",
      "def f\n  c = begin begin d end end\n  e; begin f end; g\nend\n",
      // loops with `do` and without, conditions over lines, left open or closed twice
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
      // a block keyword after the "|" closing a block's parameters: `if` and `unless` open a
      // block there, a loop's keyword keeps its reading, and `||` is still a logical operator
      "class A\n  def f(vs)\n    vs.select {|n| if n == 2..n == 16 then 1 end}\n    vs\n  end\nend\n",
      "def f\n  v.map do |x| unless x then 0 else x end end\n  v.map { |a, b| if a; b; end }\nend\n",
      "def f\n  y.each {|i| while i > 0 do i -= 1 end}\n  a || if b then c end\n  x | if y\nend\n",
      // a method defined in a modifier's condition, beside guarded definitions
      "class A\n  def f\n    raise \"bug\" unless def t;:ok;end\n    x if def self.p; 1; end\n  end\nend\n",
      "def f\n  x\nend unless y\ndef g\n  z if def\nend\ndef h\n  w unless def k = 1\nend\n",
      // a fiber as a method's value is a token like any other; one assigned over lines (the
      // name or "=" alone on its line) leaves every choice of the text to the engine
      "private def g\n  Fiber.new do |k|\n    x = k if k\n  end\nend\nclass A\n  def f\n    g.each do |i| i end\n  end\nend\n",
      "def f\n  a\n  Fiber.new do\n    b unless c\n  end\nend\nx = Fiber.new do\n  y if z\nend\n",
      "worker =\n  Fiber.new do\n  x if y\nend\ndef f\n  z\nend\n",
      "worker\n= \n\nFiber.new do\n  1\nend\nclass A; end\n",
      // a fiber assigned whose body is no `do` block begins no construct: the choices stay the table's
      "f = Fiber.new{\n  x if y\n}\nclass A\n  def g\n    z unless w\n  end\nend\n",
      "f =\n  Fiber.new { |a| a if b }\ndef h\n  k.each do |i| i end\nend\ng = Fiber.new(blocking: true) do\n  1\nend\n",
      "class T\n  def t\n    f = Fiber.new{\n      next if !c && d\n      e << [1] if g\n    }\n  end\nend\nw = Fiber.new\ndo\nend\n",
      // blocks typed at the margin inside a hash or a brace block that closes first: they are
      // left out before the parse, and the choices after them are the engine's as in any text
      "module M\n  class C\n    X = {\n      a: 1,\nx.each do |y| x.each do |y| x.each do |y| \n    }\n    def self.x\n      X\n    end\n  end\nend\n",
      "class T\n  def test_a\n    1.upto(3) {|w|\n      assert(w)\nif x\n    }\n  end\n\n  def test_b\n    2\n  end\nend\n",
  };
}

// What the function scan reads from a text parsed with `Parser` as its row parses it (the
// checks and repairs before the parse, both stages): its methods with their lines, bodies and
// the arguments it hands on, then the cohesion reading's fields and methods.
template <class Parser>
fp::Outcome scan_reading(const std::string& text) {
  fp::Outcome out = fp::outcome_of([&] {
    const auto functions =
        hl::run_parse(hl::ruby_prog_spec<hl::RubyMicroFunctionListener, Parser>(),
                      [](auto& listener) { return hl::to_parsed_functions(listener); }, "a.rb", text);
    fp::Outcome read;
    for (const auto& f : functions) {
      read += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " [" + f.body + "]";
      if (f.scanned_arguments != nullptr) {
        for (const auto& a : *f.scanned_arguments) read += " " + a.typeName();
      }
      read += "\n";
    }
    return read;
  });
  out += fp::outcome_of([&] {
    return hl::run_parse(hl::ruby_prog_spec<hl::cohesion::RubyCohesionPropertiesListener, Parser>(),
                         [](auto& listener) {
                           fp::Outcome read;
                           for (const auto& field : listener.getFields()) read += "field " + field.name + "\n";
                           for (const auto& f : listener.getFunctions()) read += "method " + f.name + " [" + f.body + "]\n";
                           return read;
                         },
                         "a.rb", text);
  });
  return out;
}

std::vector<fp::Generated> scan_prediction_texts() {
  return {
      drawn_pieces({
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
                   },
                   41, 300, 8, "whole constructs among stray or missing `end`s and unbalanced lines, so that the rest after a fault is often one the first stage can take"),
      passed_over_tokens(),
      drawn_pieces({
                    "class A\n", "class A < B\n", "class ::C\n", "class << self\n", "  def f(a)\n", "  end\n", "end\n",
                    "  until x\n", "  until y do z end\n", "; until w\n", "  x.y(class: 1)\n", "  a = b if c\n",
                    "  items.each do |i|\n", "module N\n", "  class D; end\n",
                   },
                   70, 400, 10, "classes opened by `class Name` and loops by a line-start `until`, nested, left open, closed twice, on one line, `class` as a key"),
      drawn_pieces({
                    "def f(a)\n", "  end\n", "end\n", "  x.y(1) if z\n", "  a = b unless c\n", "  s while t\n",
                    "  items.each do |i|\n", "  k = if m\n", "  v if\n", "; w if q\n", "  n.each do |p| p end\n",
                    "  r if s; begin\n", "class A\n", "  u = e do\n", "  x = 1\n", "  if g\n", "  begin\n", "\n",
                    "  h if i.j(k) || l\n", "  m if n if o\n", "def q(r, s = t(1))\n", "def u(v) = w\n", "  (x) if y\n",
                   },
                   71, 400, 10, "modifiers and blocks ending a statement's leading run, conditions on the next line or missing, blocks never closed or closed twice"),
      drawn_pieces({
                    "def f(a, b: 1)\n", "def g a, *b\n", "  end\n", "end\n", "; ", "  a; b\n", "  x = begin y; z end\n",
                    "; items.each do |i|\n", "  c; d if e\n", "; if g\n", "  h;\n", "class A;", " k = case m\n", "\n",
                    "; rescue E; nil end\n", "  n.map { |p| p }; q\n", "def r(s) = s\n",
                   },
                   72, 400, 10, "a \";\" before words that open blocks or none, several on a line, and parameter lists the next token does not settle"),
      drawn_pieces({
                    "class A\n", "def f(a)\n", "  if b\n", "  items.each do |i|\n", "  begin\n", "end\n", "end if c\n",
                    "end unless d\n", "end while e\n", "end.f\n", "end; g\n", "end", "  x = 1\n", "module M\n", "  y if z\n",
                   },
                   73, 400, 10, "an `end` guarded or not, followed by a statement, `.`, `;` or the text's end, stray or missing"),
      drawn_pieces({"def f(", "def g ", "a", "b", ":", ": 1", " = 2", ", ", "*c", "**d", "&e", ")", "\n", "  x\n",
                    "end\n", ";", ":sym\n", "...", "("},
                   75, 600, 12, "every parameter form, with and without parentheses, a name and \":\" beginning the body, lists left open"),
      drawn_pieces({
                    "def f(", "*a", ", ", "b: nil", "c: 1", ")", "\n", "  x\n", "end\n", "class A < B\n", "module M\n",
                    "module N::P\n", "  y = begin z end\n", "  w begin\n", "; ", "*", "def g ", "a",
                   },
                   77, 600, 12, "rest parameters, keyword defaults, bases and module names taken and not, and a `begin` later on its line"),
      drawn_pieces({
                    "def f(a)\n", "  for i in 0...n do\n", "  while a.b? do\n", "  until c or\n", "    d do\n", "  end\n",
                    "end\n", "; while e do g end\n", "  for j in k\n", "  x = 1 if y\n", "  items.each do |i|\n", "\n",
                    "  while m do\n", "  while\n", "  until p || q\n", "  while begin r end\n",
                   },
                   76, 600, 12, "loops with and without `do`, conditions over lines, nested, after \";\", left open or closed twice"),
      drawn_pieces({
                    "def f(a)\n", "  end\n", "end\n", " do", " do |x|", " end", "; if b", "; unless c", "; case d",
                    "; begin", "; do", " if e", " then g", "\n", "  h.each", " k", "def self.m", "def o.n", "(p)", " q, r",
                    "=", " = 1", "; ", "  (s)\n",
                   },
                   81, 600, 12, "blocks handed to calls, several on a line, blocks after \";\", and methods of objects with their parameters or a body beginning with \"(\" or a name"),
      drawn_pieces({
                    "def f(a)\n", "  Fiber.new do |k|\n", "  w =\n", "  w = ", "Fiber.new do\n", "  end\n", "end\n",
                    "\n", "  x if y\n", "  items.each do |i|\n", "class A\n", "  v\n", "= ", "Fiber.new",
                    "Fiber.new{\n", "Fiber.new { |k| k }\n", "  }\n", "Fiber.new(a) do\n",
                   },
                   78, 400, 10, "fibers assigned on their line, over lines, or a method's value, nested, left open or closed twice"),
      drawn_pieces({
                    "class A\n", "  class << self\n", "  class << o; self; end.each do |x|\n", "  class << o; x if y; end\n",
                    "  def self.f = 1\n", "  def o.g(a)\n", "  def h\n", "  def k(a) = a + 1\n", "  def m = x", "  def n=(v)\n",
                    "  x if a.any? do |p|\n", "  y unless b; c.each do |d|\n", "  z if a unless b\n", "  end\n", "end\n",
                    "\n", "  w = 1\n", "; end", "def p;", " begin 1 end\n",
                   },
                   80, 600, 12, "singleton classes, one-line methods, methods of objects and bare methods, modifiers before `do` or another modifier, nested, left open or closed twice"),
  };
}

// The texts the lexer twins are held to (ruby-lexers below), and the nesting tokens made from
// the scan lexer's.
std::vector<std::string> lexer_pinned() {
  return {
      // keywords as whole words only, function names, keys and the module words
      "class self end def return if elsif else then unless until while break for do case when begin",
      "module and or describe context it raise rescue retry classes end? if! ifx x_if _end it? do_ it_",
      "if: if:: ifx: module: module:: modules: :module :modules ::module :end :x= @module @@class end: 3",
      // keywords as labels, and where a "?", a ":" before or a second ":" after keeps them keywords
      "{ end: 1, begin:2, do:\n} f(if: a, unless:b) def m(case:, when: 2, class:) x ?if:y ?end: z",
      ":if: :end::X end::X begin:: self:x and: or:: it:1 describe: context: raise: rescue: retry:",
      "then: else: elsif: for: while: until: break: return: def: do:", "end:", "if:", "?do:", ":do:",
      // a `def` that ends its line, before the method's name, and words spelt so that are no `def`
      "def\n  area\n  1\nend\n", "def # c\n\n\r\n  x(a)\nend", "x.def\ny :def\nz @def\n$def\nw\ndefs\nq",
      "def\r  y", "def", "def\n", "a def\nb",
      // a line that is `__END__` alone, and lines that only begin so or hold it after other text
      "a\n__END__\nif x\n  y\n", "a\r\n__END__\r\n{", "__END__", "__END__\n", " __END__\nif x\nend",
      "__END__ x\nif y\nend", "__END__x\nif", "x = __END__\nwhile", "<<~E\n__END__\nE\nif a then b end",
      // here-documents left open one after another: once their searches cost too much, a later
      // opener looks for no body either
      [] {
        std::string t;
        for (int i = 0; i < 80; ++i) t += "x = <<~E\n";
        return t + "y = <<~F\n  def a\n  F\ndef b\nend\n";
      }(),
      // strings one after another on a line, the last left open, and holes left open many
      // times over: once the embeddings' shared steps are spent, a hole is plain text
      std::string(401, '"') + "\nif x then y end\n", fp::repeated("\"#{", 400) + "\ndef f\n  x if y\nend\n",
      fp::repeated("x = \"#{a[\"k#{b}\"]} y\" ", 50) + fp::repeated("\"#{", 200) + "\nx = \"#{a}\"\n",
      // symbols spelt as keywords, one token each, and what comes after them
      ":raise :or :and :else :elsif :when :then :rescue :retry :it :self :describe :context :return",
      ":break :if :end x=:raise :raise? :or! :else= :when: ::raise a::or :raise /x/ :or %w[a] :it ?b",
      "f(:then) if x == :else\nsend :or if y\n%i[if end raise or] %i(then)\n",
      // variables named by keywords, one token each
      "@raise @@or @and=1 @then @ensure @else? @when! $raise @@rescue.x @retry[0] @it @self @return",
      "{:if=>:a?, :unless=>b, :end => c} x == :end==y :do=~z :or=1 :then=>:else=",
      // a keyword ending a ternary's branch before its ":", and labels the ternary leaves alone
      "c ? self: x\nc ? begin 1 end: 2\nc ? nil: 1; c ? true: false\na ? b : c ? self: d\n",
      "c ? f(end: 1) : { if: 2 }\nc ? [self: 1] : 2\nx.empty? ? self: y\nx.empty? self: y\n$? ? end: 1\n",
      "\"a?\" ? self: y\n'?' end: 1\nc ? 'x: ' : y; end: 2\nc ? :a : self: 1\nc ?(x) : end: 1\n?? end: 1\n",
      "c ? \"it: \" + it: 1\nc ? 'x # ' + self: 1\nc ? x # ? self: y\nc ?\nself: 1\nc ? a::b ? self: 2 : 3\n",
      "c ? " + fp::repeated("x ", 190) + "self: y\n" + fp::repeated("x ", 250) + "c ? self: y\n",
      "Fiber.new Fiber.newer Fiber. Fiber.new? Fiber x.Fiber.new fiber.new",
      // names after a dot, over a line break too; dots before anything else
      "list.each x.each_with_index a.b? a.c! a.d!= .x .5 .. ... a.\n  each a.\r\n\tb a. \n c a.\n\n d a. b",
      "list.\n  each { |z| z }\nx.\r\n  y\nx. \n  1\nx.\n",
      // signs each set reads as tokens of its own or as catch-all characters
      "$x $_ $1 $ $x? @x @@x @@@x ** *** * & && &&& | || ||| < << <<< <<= + - ~ > ! % ^ ` ? : :: , ; ( ) [ ] { }",
      "a = b == c != d =~ e => f += g ||= h &&= i <=> j",
      // comments, embedded documentation and patterns
      "x # if while\ny\n=begin\nif x\n=end\nz =begin q =end\nw\n=begin\n=end\r\n=end\n",
      "=begin never closed\nif a\n", "a = 4 / 2 / 1\nb = x /y/ z\nc /= 2\n// /\n/\n",
      // strings, escapes, unclosed ones, and the rules' own once the search budget is spent
      "\"a\\\"b\" 'c\\'d' \"e\\\\\" 'f\\\\' \"g\\n\" \"h\nx\" 'i\n",
      fp::repeated("%w[ ", 300) + "\n x = \"a\\\"b\" + 'c\\'d' + \"e\\\\\" 'g\" \"h\n i\" 'j\n",
      fp::repeated("\"#{", 200) + "\n y = 'a' \"b\" if x\n",
      // here-documents: bodies dropped, tokens on the opener's line cut at the body
      "x = <<~EOS\n  if a\n  EOS\ny = <<-A + <<-B\na\nA\nb\nB\nz\n",
      "f(<<EOS) # note\nbody\nEOS\nio << x <<~Y =begin\n  y\n  Y\n=end\n",
      // line breaks, blanks, characters past ASCII
      "a\r\nb\rc\n\t d \t\r\r\n\xc3\xa9t\xc3\xa9 = 1 # \xe2\x82\xac\nna\xc3\xafve.each\n",
      // lines ended by lone carriage returns: a line end each, and every reader of a line's end
      // stops there (names after a dot, block comments, here-documents, continued lines, `def`,
      // `__END__`, a ternary's line)
      "class A\r  def f(x) # if\r    x.\r      each do |y| y end\r  end\rend\r=begin\rif a\r=end\rb\r=begin\r=end",
      "x = <<~EOS\r  if a\r  EOS\ry = <<-A + <<-B\ra\rA\rb\rB\rz\rraise E \\\r  if y\rdef\r  area\r",
      "c ? x :\rself: 1\ra\r__END__\rif x\r", "a\r__END__\r\nif x\r", "\"a\rb\" 'c\rd' /e\rf/ %w[g\rh]\r",
      "c ?\rself: 1\rx = y ? 1 :\rend: 2\r", "=begin\r=end\r\n=end\nif a\r", "x.\r\r y", "x. \r\n\t y",
      "x \\\n  if y\n?a ?\" ?# ?; ?=\n%w[a b] %i(c) %q{d} %Q<e> %r{f}i %{g}\n",
      // letters beyond ASCII in names, at their start, before a keyword's letters and after
      // a dot, and the characters beyond ASCII that are no letters, which names take as well:
      // x sign, arrow, no-break space, byte-order mark, ideographic space
      "def größe(maß) = maß\ndef Größe.wert!\n  çif (a)\n  größefor x\nx.größe? y.éach .eachß a.\n  ß\n",
      "@größe @@maß $größe :größe :größe= größe: 1 ifé: éif: maß? ?é é/2/ x #é\nΚύκλος::名前 한글 µªº\n",
      "a×b ×c a→b \u00A0x\u00A0 \uFEFFdef f\u3000end Ａ０ 𝐀x \U000E0001 a€ %é x %ß\n",
      "größe /x/ if a\nmaß / 2 / 3\ndef maß= m\n@modulé = 1 :endé x <<ÄRGER\nÄRGER\n",
      "x.größe? self: y\ngröße? self: 1\ngröße ? self: 1\nc ? maß: 2\nc ? ß ? end: 1 : 2\n",
      // every character beyond ASCII in names: signs, arrows, emoji, blanks, at a name's
      // start, after a keyword's letters, after a dot, "$", "@", ":" and "?", in keys and
      // here-documents' terminators, and beside the quoting's choices
      "def ∂x(a) = a\n→ 🎉 x‿y a\u00A0b if→ end×: 1 do→: 2 :end→ :→= @do→ @@∂ $∂ ∂? ∂! x.∂ x.each→ .→\n",
      "x = <<~FIN→\n  if a\nFIN→\ny = <<ÉTÉ\nb\nÉTÉ\nz <<→\nw <<-∂x\n  ∂x\n",
      "%→x→ %w→a→ ?→ ?∂x ?∂ c ? ∂? self: 1\n∂ /x/ if a\n→ / 2 / 3\ndef →= m\nc ? ∂: 2\n×? end: 1\n",
      // a byte-order mark opening the text is no name's, and the quoting reads what follows
      // it as at the start of a line
      "\uFEFF/ if a /\n", "\uFEFFend: 1\n", "\uFEFF? end: 1\n", "\uFEFF:[]= if a\n", "\uFEFF\uFEFFif\n",
      "\uFEFF", "\uFEFF<<~E\nif\nE\n", "\uFEFF%w[if] x\n", "\uFEFF= x\n", "\uFEFF?\"if\"\n",
      "", "\n", "end", "\"", "'", "=", "=begin", ".", "$", "@", ":", "<", "/", "#",
  };
}

// The pieces stitched into texts for the lexers: words, keywords, signs, comments, patterns,
// strings and here-documents.
std::vector<std::string> stitched_lexer_words() {
  return {"if", "end", "end?", "if:", "end:", "do:", "module", "module:", ":module", "x", "_y", "Fiber.new", ".",
          ".each", ".\n ", "\n", "\r\n", "\r", " ", "\t", "$", "$g", "@", "@@", "*", "**", "&",
          "&&", "|", "||", "<", "<<", "+", "-", "=", "=begin", "=end\n", "/", "/x/", "#", "\"",
          "'", "\\", "\\\"", "%w[", "]", "(", ")", "<<~E\n", "E\n", "<<-'X'", "X\n", "?", ":",
          ";", ",", "1", "\xc3\xa9", "do", "def", "class", "self", "and", "or", "it",
          " ? ", " : ", ":raise", ":or", "self:", "{", "}", "$?", "größe", "ß", "名", "ç",
          "\u00D7", "\u2192", "\u00A0", "\uFEFF", "∂", "🎉", "<<~F→\n", "F→\n"};
}

// The lines of each function the scan row finds in a file, as the measures read a function.
std::vector<std::string> function_lines(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  for (const auto& f : hl::parse_function_statistics(path, text)) {
    std::string lines;
    int line = 1;
    for (const char c : text) {
      if (line >= f.start_line && line <= f.end_line) lines += c;
      if (c == '\n') ++line;
    }
    out.push_back(std::move(lines));
  }
  return out;
}

// Texts whose bodies the fast stage passes over, each with how much of it it passes; a text of
// the register's other than these is held for its readings alone.
const std::vector<std::pair<std::string, std::string>>& passed_cases() {
  static const std::vector<std::pair<std::string, std::string>> cases = {
      // plain bodies of methods, methods on self and setters in a class
      {"class A\n  def initialize(a, b = 1, *r, k: 2, &blk)\n    @a = a\n    @b = [b, r.size]\n  end\n"
       "  def run(x)\n    @a.call(x) + @b\n  end\n  def self.make(y)\n    new(y, 2)\n  end\n"
       "  def level=(v)\n    @level = v\n  end\nend\n",
       "a whole body"},
      // bodies on the header's line, empty bodies and one-line methods beside them
      {"def a; @x; end\ndef b\nend\ndef c = 1\ndef d(x) x end\n", "a whole body"},
      // a body closed by a guarded end
      {"def x\n  @x\nend unless method_defined?(:x)\n", "a whole body"},
      // keywords read as names, labels and symbols
      {"def f(r)\n  r.end + r.begin\n  self.class\n  { if: 1, end: 2, do: 3 }\n  x.then { |v| v }\n  :def\nend\n",
       "a whole body"},
      // rescue, else and ensure in a body
      {"def f\n  g\nrescue IOError => e\n  retry\nelse\n  h\nensure\n  @done = true\nend\n", "a whole body"},
      // a documentation block in a body, which the lexer drops
      {"def f\n=begin\nend if\n=end\n  @x\nend\n", "a whole body"},
      // a method made by a call
      {"def make\n  define_method(:x) { @x }\nend\n", "a whole body"},
      // a nested definition (the inner body is passed over: the outer one, read as written,
      // holds the inner method)
      {"def outer\n  def inner(a)\n    a\n  end\n  inner(1) if a\nend\n", "a whole body"},
      // Read as written: the lines of plain tokens before and after a construct are passed
      // over, each line that a construct begins or runs on is read as written. A modifier after
      // plain lines:
      {"def f(x)\n  y = x\n  z = y\n  return 1 if x\n  @w = 2\nend\n", "lines"},
      // a block handed to a call, plain lines in it and around it
      {"def each\n  a = 1\n  b = 2\n  @items.each do |i|\n    x = i\n    y = x\n    yield y if x\n  end\n  c\nend\n",
       "lines"},
      // a block at a statement's start and a block whose value is taken
      {"def f\n  a\n  if b\n    c\n    d\n  end\n  e = case @f\n  when 1 then 2\n  end\n  g\nend\n", "lines"},
      // loops at a statement's start
      {"def f\n  a\n  until b\n    c\n  end\n  while d do\n    e\n  end\nend\n", "lines"},
      // a loop's modifier, which opens no block
      {"def f\n  @m = 1\n  @n += 1 until done?\n  @m\nend\n", "lines"},
      // a nested definition in a method with a block
      {"def outer\n  x = 1\n  def inner(a)\n    a.each do |b|\n      b\n    end\n  end\n  x\nend\n", "lines"},
      // a method made by a call with a block
      {"def make\n  define_method(:x) do\n    @x\n    @y\n  end\nend\n", "lines"},
      // a singleton class inside
      {"def eigen\n  @a\n  class << self\n    self\n  end\n  @b\nend\n", "lines"},
      // a class inside a body (the body of the class's method is passed whole)
      {"def f\n  @a\n  class B\n    def g\n      @b\n    end\n  end\n  @c\nend\n", "a whole body"},
      // test words in a body
      {"def example\n  a\n  it 'works' do\n    b\n  end\n  context 'c' do\n  end\nend\n", "lines"},
      // a here-document
      {"def text\n  a\n  <<~T\n    def x\n  T\n  b\nend\n", "lines"},
      // The lines of a class's, a module's or the file's body are passed over as well, up to the
      // line of a variable assigned there or of a fiber made (whose name may stand lines before
      // its `Fiber.new`).
      {"require 'x'\nmodule M\n  VERSION = 1\n  class A < B\n    include C\n    has_many :d\n    $g = 1\n"
       "    @@c = 2\n    attr_reader :e\n    f =\n\n      Fiber.new do\n        @h\n      end\n    scope :i\n"
       "    def j(k) = k\n  end\nend\n$l = 2\nm\n",
       "lines"},
      // a string holding a here-document
      {"def text\n  \"#{<<~T}\"\n    @inner\n  T\nend\n", "lines"},
      // a line that begins with the data section's mark, code all the same where more follows it
      {"def f\n  1\n__END__ x\nend\n", "lines"},
      // data after the mark
      {"def f\n  a\n  b\nend\n__END__\ndef g\n  c\n", "a whole body"},
      // a begin after the end on its line
      {"def f; @x; end; y = begin\n  2\nend\n", "lines"},
  };
  return cases;
}

std::vector<std::string> passed_texts() {
  std::vector<std::string> texts;
  for (const auto& [text, passed] : passed_cases()) texts.push_back(text);
  return texts;
}

// The readings of both fast stages, then how much the passing one passed, where a case says it.
std::string passed_as_said(const std::string& text, const fp::Outcome& fast, const fp::Outcome& reference) {
  if (fast != reference) return "differs";
  for (const auto& [case_text, passed] : passed_cases()) {
    if (case_text == text && vx_test::ruby_passed_in(text) != passed) return "passed over " + vx_test::ruby_passed_in(text) + ", not " + passed;
  }
  return "";
}

// The words of the table in each token set, the decisions of the complexity lexer's and the
// block words of the nesting lexer's: as the table gives them, or (`by_grammars`) as the
// generated lexers lex each word alone and the grammars' rules name them.
fp::Outcome ruby_words(bool by_grammars) {
  using C = hl::generated::RubyComplexityLexer;
  using N = hl::generated::RubyNestedComplexityLexer;
  const C complexity_lexer(nullptr);
  using M = hl::generated::RubyMicroLexer;
  fp::Outcome out = fp::table_words<M>(by_grammars, {hl::ruby::Words<M>::keywords}) +
                    fp::table_words<N>(by_grammars, {hl::ruby::Words<N>::keywords}) +
                    fp::table_words<C>(by_grammars, {hl::ruby::Words<C>::keywords}) + "decisions: ";
  if (by_grammars) {
    const hl::generated::RubyComplexityParser complexity(nullptr);
    out += fp::type_names(complexity_lexer.getVocabulary(),
                          fp::rule_tokens(complexity.getATN(), {complexity.RuleComplexity}, true));
  } else {
    out += fp::type_names(complexity_lexer.getVocabulary(), hl::ruby::Words<C>::decisions);
  }
  return out + "\n";
}

const fp::Registration ruby_fast_paths({
    // Both twins behind Ruby's quoting, each held to its generated lexer behind the same quoting:
    // words against keywords, names after a dot, the literals each set has of its own, comments,
    // patterns, strings read by the rules once the quoting's search budget is spent, and tokens
    // a here-document's body cuts.
    fp::lexer_twins<fp::TwinOf<hl::RubyScanLexer, hl::RubyMicroTextLexer>,
                    fp::TwinOf<hl::RubyNestingLexer, hl::RubyNestedComplexityTextLexer>>(
        {.id = "ruby-lexers",
         .language = "ruby",
         .reference = "generated RubyMicroLexer and RubyNestedComplexityLexer behind RubyLiterals",
         .serves = {"ruby-micro", "ruby-arguments", "ruby-cohesion", "ruby-nested-complexity", "ruby-complexity"},
         .pinned = fp::joined(fp::joined(lexer_pinned(), value_loops()), hash_values()),
         .fixture_extensions = {".rb"},
         .generated = {{.form = fp::Form::stitched,
                        .words = stitched_lexer_words(),
                        .count = 6000,
                        .seed = 20261231,
                        .note = "words, keywords, signs, comments, patterns, strings and here-documents back to back"},
                       {.form = fp::Form::token_soup,
                        .words = {"def f(a)", "end", "x.each do |y|", "if a && b", "unless c", "y = <<~EOS\n  z\nEOS",
                                  "# c", "'s'", "\"t\\\"u\"", "%w[a b]", "@x", "@@y", "$z", "a::B", "Fiber.new do",
                                  "=begin\nq\n=end\n", "x /= 2", "/re/", "list.\n  each", "h = { if: 1, end: 2 }",
                                  "def größe(maß)", "çif a", "x.größe", "@maß", "a\u00D7b", "\uFEFFend",
                                  "def ∂x(a)", "if→ = 1", "x.each→ { }", "{ end→: 1 }", "@end× = :end→"},
                        .count = 2000,
                        .seed = 20261230,
                        .note = "statements of every kind the two sets read otherwise"}},
         .files = {"ruby/ruby_lexers.cpp", "ruby/ruby_lexers.hpp"}}),
    fp::nesting_scan(
        {.id = "ruby-nesting-scan",
         .language = "ruby",
         .reference = "RubyNestedComplexity.g4 `method`",
         .serves = {"ruby-nested-complexity"},
         // a logical operator at a line's end takes the value on the next line, blocks among them
         .pinned = fp::joined(fp::joined(value_loops(), hash_values()), {"\"end\"<<~EOS\nif a\nEOS\n\ndef g\nend\nif  or  unless b || c \nbegin\n  x\nrescue\nend\n\nx = if a\n  1\nend then # if\n\nelse\nf(unless b then c end)\ndef g\nif self.end && \nend<<~EOS\nif a\nEOS\n",
                    // more blocks left open than a parse affords, closed or dropped before the scan
                    "def g\n  if a\n  if b\n  while c do\n  if d\n  unless e\n  if f\n  case k\n  when 1\n  if h\n"
                    "  x.each do |i|\n  if m\n    n\n  end\nend\ndef k\n  x if y\nend\n",
                    "def f\n" + std::string(12, '{') + "\n  if a\n    b\n  end\nend\n",
                    // names holding any character beyond ASCII, and keywords' letters before one,
                    // which open, close and count nothing; a here-document's terminator so named
                    "def ∂x(a)\n  if a\n    1\n  end\nend\ndef 🎉\n  if→ = x‿y\n  h = { end→: 1, do\u00A0: 2 }\n"
                    "  while× a\n  x.each→ do |v|\n    v if v\n  end\nend\n",
                    "def f\n  x = <<~F→ if a\n    end\n  F→\n  if b\n    c\n  end\nend\n",
                    "\uFEFFif a\n  b\nend\n\uFEFFif c\nend\n"}),
         .declined = {
                            "def f\n  x until a unless b\nend\n",              // an until that another modifier's run may pass
                            "describe X do\n  it 'a' do\n    x\n  end\nend\n",   // test-suite blocks
                            "context 'a' do\n  x\nend\n",
                            "def f\n  x\nend\nend\n",                         // an `end` that closes nothing
                            // a `case` or `for` after other tokens, a condition ended by
                            // `then` after other tokens, a method named `end`, a module of one
                            // line holding a method, a `begin` or `do` after ";"
                            "def f(o)\n  say case o\n  when 1 then 2\n  end\nend\n",
                            "def f(x)\n  x.report { for i in y; z; end }\nend\n",
                            "def f(vs)\n  vs.select {|n| if n then 1 end}\nend\n",
                            "def end; end\n",
                            "module M; def f; end; end\n",
                            "def f\n  x; begin\n    y\n  end\n  z; do_it\nend\n",
                            // an elsif whose condition `end` closes, which Ruby rejects: the
                            // grammar recovers around it
                            "x\ndef g; x = if a; elsif b end\nunless a\nend\n",
                            "if a\n  x\nelsif b end\n",
      fp::repeated("\nif a", 450) + fp::repeated("\nend", 450),
         },
         .taken = {
             // parameters without parentheses, whose "=" gives a default: no one-line method
             "def initialize opts = {}\n  x if opts\nend\ndef initialize markup = nil, *items\n  x\nend\n",
             // modifiers after ";", also inside braces
             "def f\n  x = 1; y if z\n  @s.each {|s| d.fetch(s) {o << s}; d[s] = true} if @s\nend\n",
             // loop modifiers after the end of any block
             "def f\n  x = begin\n    y\n  end while a\n  case a\n  when 1\n    b\n  end while true\n  if c\n    d\n  end until e or\n    f\nend\n",
             // a singleton class closed on its line, then a block or a modifier after it
             "def f\n  redefine((class << Gem; self; end), :x) do |*|\n    []\n  end\n  class << p[n].last;self;end.class_eval do\n    x\n  end\n"
             "  (class << o; self; end).send(:x) if a\n  g = (class << Gem; self; end) unless b\nend\n",
             // one-line methods: no `end`, their line's words their own, among methods with ends;
             // one whose text needs it to take an `end` is read with one
             "def size = @items.size\ndef self.size = 1\nclass A\n  def f(a) = a if a\n  private def g = x; y if z\n"
             "  def ==(o) = o.a && (b or c)\n  def h\n    k unless m\n  end\nend\n",
             "class A\n  def f = 1\n  end\n",
             // a class or method defined and closed on its line inside a condition, operators in it
             // and after it, in a block's condition and a modifier's; one in a text left open
             "def f\n  if !(class << o; a || b; end).include?(M) && c\n    x\n  end\n"
             "  raise E unless def self.t; :ok; end\n  y if (class << p; self; end) or z\nend\n",
             "def f\n  if (class << o; a; end)\n    x\nend\n",
             // a block opening the text, with a modifier or a loop modifier after its end
             "begin\n  require 'x'\nrescue LoadError\n  x = nil if y\nend\nmodule M\nend if x\n",
             "begin\n  a\nend while b && c\nif d\n  e\nend\n",
             "if a || b\n  c\nelsif d\n  e\nend unless f\n", "unless a\n  b\nend\n", "case a\nwhen 1 then b\nend\n",
             // a loop whose condition is a `begin` block, on its line or over lines, guarded, nested
             "def f\n  while begin l = a.shift; r = b.shift; l or r end\n    x if r and !r.empty?\n  end\n  y\nend\n",
             "def f\n  until begin\n    x = g\n  rescue E\n    nil\n  end\n    h(x)\n    while begin y end\n      z\n    end\n  end if k\nend\n",
             // a `do` right after a modifier's condition
             "def f\n  next if search(o) do |p, c|\n    x\n  end\n  raise E unless s = @sets.find do |set|\n    set\n  end\nend\n",
             // a begin's loop condition running into a modifier on a later line
             "def f\n  begin\n    x\n  end while a\n  y if b\nend\n",
             "def f\n  begin\n    r = read\n  end while r.info?\n\n  r.uri = q\n  r.body {\n    yield r if given?\n  }\nend\n",
             // a loop condition continued after a logical operator
             "def f\n  until v.length == 0 or\n        v.shift <= o[:p] do\n    s += t\n  end\n  while a ||\n    b\n    c\n  end\nend\n",
             // blocks after ";", and after a value taker on the line after a backslash
             "def f\n  x = 1; if a && b then\n    y\n  end\n  z; w = if c then 1 end\n"
             "  if d then e; elsif f then g; end\n  @r = begin; if h then 1 else 2 end; end\n"
             "  x if a; y = case b\n  when 1 then 2\n  end\n  sql = \\\n    case t\n    when 1 then a if b\n    end\nend\n",
             // test words that begin no test-suite block
             "def f\n  context.send :namespace, :bundle do\n    x\n  end\n  it.each do |i|\n    i\n  end\nend\n",
             // loops whose value is taken, their `do` sharing their `end`
             value_loops()[0], value_loops()[1], value_loops()[2], value_loops()[3], value_loops()[5],
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",          "\n",          "\n",        "a",             " && ",         " or ",      "\nend",
                            " then ",     "\nelse",      "; ",         "x.each",        "\"end\"",      "# if\n",    "<<~EOS\nif a\nEOS\n",
                            "self.end",   "\nreturn x",  " if a",      " unless b || c", "\nif a && b\n  x\nend",
                            "\nif a\n  x\nelsif b or c\n  y\nend if d", "\nunless a\nend", "\nwhile a or b do\nx\nend",
                            "\nuntil a\nend", "\nfor x in y do\nend", "\ncase a\nwhen 1 then b\nend", "\nbegin\n  x\nrescue\nend",
                            "\nx = if a\n  1\nend", "\n@y ||= begin\n  2\nend", "\nio << case k\nend", "\nf(unless b then c end)",
                            "\nitems.each do |i|\n  i\nend", "\ndef f(a = 1)\n  a\nend", "\nclass C\n  x\nend", "\nmodule M\nend",
                            "\nif ",       "\nwhile ",    " do",        "\ndef g",
                            "(class << o; self; end)", "\nclass << x; self; end.each do", " end while a", "\ncontext.x",
                            "\ndef initialize a = nil", " if a do", "\nif !(class << o; a; end).b", " or\n", "\nuntil a ||",
                            "; if a", "; while b", "; case c", "; x = if a", " \\\n", " then", "x.r { for i in y", "; elsif b",
                            "\ndef größe(maß)", "\nçif a", " größefor ", "x.éach", " ifé", "\u00D7", "\u2192", "\u00A0", "\uFEFF"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}},
         .files = {"ruby/ruby_nesting_scan.cpp", "ruby/ruby_nesting_scan.hpp", "ruby/ruby_measure_tokens.cpp",
                   "ruby/ruby_measure_tokens.hpp"}},
        hl::scan_ruby_nesting_text, hl::ruby_nesting_grammar_parser("ruby-nested-complexity-grammar"), ".rb"),
    // The function scan, the argument and the cohesion measures read the scan lexer's twin
    // (ruby-lexers) through RubyScanParser, whose predictions must give the generated parser's
    // trees over the generated lexer's tokens, error nodes, syntax errors and stage alike, but
    // for the first stage where the engine's fails and its second reads the same tree.
    {.id = "ruby-scan-prediction",
     .language = "ruby",
     .role = fp::Role::prediction,
     .reference = "RubyMicro grammar `prog` trees",
     .serves = {"ruby-micro", "ruby-arguments", "ruby-cohesion"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return scan_outcome(vx_test::ruby_scan_tree(text)); });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return scan_outcome(vx_test::ruby_generated_scan_tree(text)); });
     },
     .pinned = fp::joined(fp::joined(scan_prediction_pinned(), value_loops()), hash_values()),
     .fixture_extensions = {".rb"},
     .corpus_variable = "VX_RUBY_CORPUS",
     .generated = scan_prediction_texts(),
     .fixture_texts = function_lines,
     .agrees = same_tree_in_its_stage_or_the_first,
     .parts = 2,
     .files = {"ruby/ruby_parsers.cpp", "ruby/ruby_parsers.hpp", "ruby/ruby_line_predictions.hpp"}},
    // The function scan's own parser passes over, in its fast stage, the method bodies and the
    // lines of plain tokens that every reading takes token by token as plain tokens: the scan
    // and the cohesion reading beside it must read from every text what they read with
    // RubyScanParser, which reads every body as written (the cases the passing turns on are in
    // ruby_passed_bodies_test.cpp).
    {.id = "ruby-scan-passing",
     .language = "ruby",
     .role = fp::Role::function_scan,
     .reference = "RubyMicro grammar `prog` read token by token: the scan's methods and cohesion reading",
     .serves = {"ruby-micro"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return scan_reading<hl::ruby::RubyPassingScanParser>(text);
     },
     .by_reference = [](const std::string& text) { return scan_reading<hl::ruby::RubyScanParser>(text); },
     // the row's whole parse (the checks before it, the mended text, the recovering stage) where
     // the text is cut short or mended
     .pinned = fp::joined(fp::joined(fp::joined(scan_prediction_pinned(), value_loops()), hash_values()),
                          {"def a\n  @x\nend\ndef b\n  @y\n",
                           "class A\n  def f\n    @x = (\n  end\n  end\n  def g\n    @x\n  end\nend\nend\n",
                           "class A\n  def f\n    @x\n  end\n  def g\n    if @x\n  end\nend\n",
                           "def a\n  @x\nend\nend\ndef b\n  @y\nend\n", "def a\n  @x\nend\nx.each do\n  y\n  z\n",
                           "def a\n  x = 1\n  y.each do |z|\n    w\n    v\n  end\n  u if t\n  s\n"}),
     .fixture_extensions = {".rb"},
     .generated = scan_prediction_texts(),
     .parts = 2,
     .files = {"ruby/ruby_parsers.hpp", "ruby/ruby_line_predictions.hpp"}},
    // RubyNestingParser's predictions from `method` must give the trees the engine's own
    // predictions give: a `def`, or a `class` with no block keyword or `end` after it on its
    // line, opens its definition without the engine reading on to its `end`, a header takes
    // the plain tokens and ";" up to its first stop, a line end that opens no block is passed
    // over, and a line whose run a `do` ends opens that block.
    {.id = "ruby-nesting-prediction",
     .language = "ruby",
     .role = fp::Role::prediction,
     .reference = "RubyNestedComplexity grammar `method` trees by the engine's predictions",
     .serves = {"ruby-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return scan_outcome(vx_test::ruby_nesting_tree(text)); });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return scan_outcome(vx_test::ruby_fast_nesting_tree(text)); });
     },
     // one-line methods, definitions inside classes and blocks, a `def` passed over (a `begin`
     // or modifier later on its line, `x.def`), a class closed on its own line, assigned blocks,
     // definitions left open or closed twice
     .pinned = fp::joined(fp::joined(value_loops(), hash_values()), {
             "class L\n  def initialize type = nil, *items\n    @type = type\n  end\n  def << item\n    @items << item\n  end\nend\n",
             "def == other # :nodoc:\n  self.class == other.class and\n    @type == other.type\nend\n",
             "def size = @items.size\ndef f(a) = a + 1\ndef g\n  if a\n    b\n  end\nend\n",
             "x = def f; end\ndef g; begin; h; end; end\ndef k; x if y; end\n",
             "items.each do |i|\n  def m\n    i\n  end\nend\n",
             "def f\n  def g\n  end\nend\nend\n",
             "def f\n  if a\nend\n",
             "module M\n  def self.f(a, b)\n    a.each { |x| x }\n  end\nend\ndef\n",
             // lines ended by lone carriage returns, a modifier after a `def` and a `module`
             "module A\r  x = 1\r  def f(y)\r    y if y\r  end\rend\r", "x = 1\rmodule B\r  y if z\rend\r",
             // blocks typed inside a hash or a brace block, left out before the parse
             "module M\n  class C\n    X = {\n      a: 1,\nx.each do |y| x.each do |y| \n    }\n    def self.x\n      X\n    end\n  end\nend\n",
             "class T\n  def test_a\n    1.upto(3) {|w|\n      assert(w)\nwhile x\n    }\n  end\nend\n",
             // a `case` or `for` ending a statement's run opens its block, with a `begin` later
             // on its line, after a value taker, after ";" and where a `class` stands in the run
             "def f(x, n)\n  tf = x.report(\"for:\") { for _ in 1..n; '1'; end }\n  say case a when 1 then 2 end\n"
             "  w.each { for q in r; begin; s; end; end }\n  k = case m\n  when 1 then 2\n  end\nend\n",
             "def f\n  a; for i in b do i end\n  c.d class for e in g; end\n  y = x.map { |v| case v when 1 then 2 end }\n"
             "  z.each { for k in m\nend\n",
             // a class opened and closed on its line, in parentheses: the engine takes a run of the line
             "def f\n  k = (class << ::Kernel; self; end)\n  unless (class<<@io;self;end).include?(H)\n    g\n  end\nend\n",
             "class A; end\nclass B\n  x = 1\nend\n",
             // a modifier's condition to its line's end, or up to `then`, ";", `do`, `end`, a
             // method or class of its own, another modifier or the text's end
             "def f\n  v.select {|n| true if (n==4)..(n==5) or (n==7)...(n==8)}\n  x if a && b || !c\nend\n",
             "def f\n  v.select {|n| if n==2..n==16 then 1 end}\n  y if a; z if b do\n  end\nend\n",
             "def f\n  x if a end\n  raise E unless def t; :ok; end\n  k if !(class << o; self; end).m\nend\n",
             "def f\n  x if a unless b\n  y if c while d\n  z if e.each do |i| i end\n  w if g\nend",
             "x if a b c",
             "def f\n  x if\n    a or\n    b\nend\n",
             // runs a modifier ends: after ";", before a `begin` on its line, after a value taker,
             // before another modifier or a `do`, and a run the modifier's `then` makes a block's
             "def f\n  a; b if c\n  x if y; begin; z; end\n  w unless v begin\n  u = if t then s end\nend\n",
             "def f\n  a unless b if c\n  d if e unless g\n  h.each do |i| i end if k\n  m if n.each do |p| p end\nend\n",
             "def f\n  v.select {|n| if n > 2 then n end}\n  w.map {|x| x unless x; y}\n  a if\nend\nb unless",
             // a loop's condition after `end while` goes on over lines up to a block keyword:
             // before a run's keyword, a line end that opens or assigns a block, a modifier
             // right after a token, and the text's end
             "def f\n  begin\n    x\n  end while a.b(c, 0.1).nil? && d\n  y = z\n  w.each do |i| i end\n  v if u\nend\n",
             "begin\n  s\nend until t.stop?\nc = Thread.new do\n  r\nend\nbegin sleep(1) end until c.stop?\n",
             "begin x end while a\nif b\n  c\nend\nbegin y end until d\nz = if e then f end\n",
             "begin\nend while a b if c\nd\nbegin\nend while a; b\ncase c\nwhen 1 then 2\nend\n",
             "begin\nend while x = y unless z\nbegin\nend until k(for i in j; end)\nbegin\nend while m begin n end\n",
             "def f\n  begin\n  end while a\n  x\nend\nbegin\nend until b",
             // a `begin` whose body holds no block word: the token after its `end` settles the
             // loop, but for a `begin` after it on its line, a condition holding block words or
             // an `end`, and a condition the text's end cuts short
             "def f\n  begin\n    s.send(1)\n    n += 1\n  end while IO.select([r]).nil?\n  n\nend\n",
             "begin sleep(0.1) end until t.stop?\nx = 1\nbegin\n  y\nend if z\nbegin; w; end\n",
             "begin\n  x\nend until y; begin z end\nbegin\nend while a\nbegin x end while b end\n",
             "begin\n  x\nend while a if b\nbegin\n  y\nend until c do\nend\nbegin z end while",
             "def f\n  begin\n    x\n  end until\n  y\nend\n",
             // definitions that begin their line and close on it, among definitions that do not
             // and a class closed on its line after other tokens
             "class A\n  def foo; yield; end\n  def pm0() end\n  def obj.foo(a, b=42); end\n  def g\n    x\n  end\nend\n",
             "def f\n  meta = class << self; self; end\n  def (o = Object.new).r?(m,*); false end\n  def h; end if x\nend\n",
             "def a; b; end; def c\n  d\nend\ndef e; begin; f; end; end\ndef g; h if k; end\n",
             "module M\n  class O; def initialize(v) @v = v end; attr_reader :v; end\n  class E < X; def f; end; end if y\nend\n",
             "x = module N; end\nmodule P; begin; q; end; end\nmodule\nclass\n",
             // tokens before an `end` that closes every run on their line but one a `begin` later ends
             "def f\n  x end.each do |y| y end\n  a b end; c = begin d end\n  e(f) end until g\nend\n",
             // a modifier's condition that a block handed to its last call ends
             "def f\n  next true if s.scan(/a/).find do |n, v|\n    v.include?(n)\n  end\n  y if a.b c do\n  end\nend\n",
             "def f\n  x if a unless b do\n  end\n  z while c.d do |e| e end\nend\n",
             // a `def` after other tokens of its line, closed on it, and the headers of classes,
             // modules and definitions that pass ";" up to their first stop, but for a block
             // word, a definition or a class in the way, or an `end` too many
             "module T\n  module Mod1; end\n  class E < X; def initialize(v, *a) super(*a); @v = v; end; attr_reader :v; end\n"
             "  class H < Hash; def initialize(v) @v = v; end end\nend\n",
             "class A; x.each do |y| y end; end\nmodule N; def f; x if y; end; end\nclass B; def g(a) a.map do |b| b end; end; end\n",
             "class C; class << self; def h; end; end; end\nmodule D; class E; end; end\nx = 1; def k(a) a end; y\n",
             "class F; def m(a) a end; end; end\ndef n; def o; end\nx; def p(q) = q; r\n",
             "def f(a); b; begin; c; end; end\ndef g(a); if b then c end; end\nmodule M; x end; y if z\n",
             // a function's text read alone, from its line's first word: a class closed on it
             "  class E < X; def initialize(v) super(); @v = v; end; attr_reader :v; end",
             "class << o; prepend M; end\n",
             "class A; x.each do |y| y end; end",
     }),
     .fixture_extensions = {".rb"},
     .corpus_variable = "VX_RUBY_CORPUS",
     .generated = {passed_over_tokens(),
                   drawn_pieces({
                        "def f(a)\n", "def g a, b = 1\n", "def h = 1\n", "  end\n", "end\n", "  if x\n", "  y if z\n",
                        "  items.each do |i|\n", "class A\n", "def k; begin\n", "  a.def\n", "\n", "def m; n; end\n",
                        "  while c do\n", "  x = case d\n", "  when 1 then 2\n", "  k = (class << self; self; end)\n",
                        "class B < A\n", "  x = y\n", "  z = if w\n", "  items.map do |i| i end\n",
                        "def größe(maß)\n", "class Κύκλος\n", "  çif x\n", "  def maß= m\n", "  a\u00D7b\u00A0\uFEFF\u2192\n",
                        "def ∂x(a)\n", "  if→ = 1\n", "  h = { end→: 1 }\n", "class Δ\n",

                                },
                                74, 400, 10, "definitions of every form among blocks, one-line methods and classes"),
                   drawn_pieces({
                        "def f(a)\n", "  end\n", "end\n", "  x if ", "  y unless ", "a", " b", "..", " && ", " or ", "\n",
                        " then ", "; ", " do ", " end", "(class << o; self; end)", "def t; 1; end", " if ", "  if ",
                        "  items.each do |i|\n", "(n==4)", ".zero?",
                                },
                                79, 400, 12, "modifiers' conditions ended by their line, `then`, \";\", `do`, `end` or the text, holding methods, classes and other modifiers"),
                   drawn_pieces({
                        "def f\n", "end\n", "  begin\n", "  end while ", "  end until ", "begin ", " end until ", "a", " b",
                        ".c?", "(d, 1)", " && ", " or ", "\n", " if ", " unless ", " do |x|\n", "x = ", "  y = if z\n",
                        "  case k\n", "  when 1\n", "; ", " case ", " for i in y; end", "  if a\n", " begin ", " = ",
                                },
                                105, 400, 12, "conditions after `end while` and `end until` running on over lines into runs, blocks and modifiers")},
     .fixture_texts = function_lines,
     .files = {"ruby/ruby_parsers.cpp", "ruby/ruby_parsers.hpp", "ruby/ruby_line_predictions.hpp"}},
    fp::decision_count(
        {.id = "ruby-measure-decisions",
         .language = "ruby",
         .reference = "RubyComplexity.g4 `method`",
         .serves = {"ruby-complexity"},
         // The count is read off the nesting lexer's tokens: where the two lexers differ (`.each`
         // against `.name`, "<<" and "+" tokens of the nesting lexer alone, before here-documents
         // and literals) it must still be the grammar's.
         .pinned = fp::joined(fp::joined(value_loops(), hash_values()), {
             "list.each do |x|\n  x if y\nend\nlist.\n  each { |z| z }\nlist.each\nq.each_pair.map(&:each)\n",
             "a << if b then c else d end\nx = y +if z then 1 end\nio <<~EOS if done\n  while and or\nEOS\n",
             "s <<-1 || t\nlist <<item if a\nv = w<<x unless y\nu <<'X'\n  if for\nX\n",
             "r = \"#{<<-\"a;\"}#{<<-\"b;\"}\"\n  if x\na;\n  while y\nb;\nz and w\n",
             "x = a.+(b) && c.<<(d)\n%w[if while].each { |w| raise w }\nh = { if: 1, else: 2 }\n",
             "def f(a)\n  a.each_with_index do |v, i|\n    next if v.nil? || i.zero?\n  end\nend\n",
             "def g(io)\n  raise IOError, \"closed\" \\\n    if io.closed?\n  io.\n    each { |l| l }\nend\n",
             // a text left open, whose openers the parses close or drop before reading it
             "def g\n  if a\n    b.each do\n  unless c\n",
             // more openers left open than a parse affords: closed or dropped where they stand
             "def g\n  if a\n  if b\n  while c do\n  if d\n  unless e\n  if f\n  case k\n  when 1\n  if h\n  "
             "for i in x\n  if m\nend\ndef k\n  x if y\nend\n",
             "def f\n  a.each { |x|\n  b.map { |y|\n  c.each { |z| if z\n  d {\n  e {\n  f {\n  g {\n  h {\n  i {\n"
             "  if j then k end\nend\n",
         }),
         .fixture_extensions = {".rb"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"if a", "unless b", "while c", "until d", "for i in x", "case y", "when 1", "elsif e",
                                  "else", "end", "do", "&&", "||", "and", "or", "rescue", "x.each", "x.\n each", ".each_pair",
                                  "<<", "<<~EOS\n if\nEOS\n", "+", "'if'", "# while\n", "/if/", "\\\n", "\n", "{", "}", "?", ":",
                                  "çif", "größefor", "x.éach", ".eachß", "ß", "\u00D7", "\u2192", "\u00A0", "\uFEFF",
                                  "if→", "∂while", "x.each→", "unless×:", "<<~F→\n if\nF→\n"},
                        .count = 2000,
                        .seed = 20261231,
                        .note = "decision words, the tokens the two lexers read otherwise, literals and comments"}},
         .files = {"ruby/ruby_measure_tokens.cpp", "ruby/ruby_measure_tokens.hpp"}},
        "a.rb", [](const std::string& text) {
          static const auto grammar =
              hr::cc_parser_for<hl::RubyComplexityTextLexer, hl::generated::RubyComplexityParser, hl::RubyComplexityCounter>(
                  "ruby-complexity-grammar");
          return (*grammar)("a.rb", text);
        }),
    // Method bodies, and lines of plain tokens in any body of statements, that the fast stage of
    // the scan passes over as one run of tokens: the methods the scan reads (names, spans, body
    // texts, arguments) and the fields and methods the cohesion reading takes from the same tree
    // are those of the grammar's token-by-token reading. A body holding a word that opens,
    // closes or begins a construct (a modifier, a block, a nested definition, a class, a test),
    // a here-document or a data section's mark, or whose `end` a `begin` later on its line may
    // take into a statement, is not passed whole: the lines a construct begins or runs on are
    // read as written, and so are the lines that the end of the text ends.
    fp::passed_bodies(
        {.id = "ruby-passed-bodies",
         .language = "ruby",
         .reference = "RubyMicro.g4 `prog` read token by token",
         .serves = {"ruby-micro", "ruby-cohesion"},
         .declined = {"def f(x)\n  return 1 if x\nend\n"},
         .taken = passed_texts(),
         .fixture_extensions = {".rb"},
         .corpus_variable = "VX_RUBY_CORPUS",
         .agrees = passed_as_said},
        fp::scan_stage<hl::RubyScanLexer, hl::ruby::RubyPassingScanParser>(
            [](hl::ruby::RubyPassingScanParser& p) { return p.scanned_prog(); },
            {.reads = {vx_test::functions_read<hl::RubyMicroFunctionListener>,
                       vx_test::functions_read<hl::cohesion::RubyCohesionPropertiesListener>}})),
    // The function scan's one tree gives the cohesion reading of the file: the cohesion measure
    // of the same text takes it, and it is the reading of a parse of its own (a repaired tree
    // too: the cohesion parse repairs it the same way); the scan's functions are its listener's
    // alone.
    fp::kept_cohesion<hl::RubyKeptCohesion>(
        {.id = "ruby-kept-cohesion",
         .language = "ruby",
         .reference = "RubyMicro.g4 `prog` read by RubyCohesionPropertiesListener alone",
         .serves = {"ruby-micro", "ruby-cohesion"},
         .pinned = fp::joined(fp::joined(value_loops(), hash_values()), {
             "$out = STDOUT\nclass A\n  def initialize(y)\n    @a = y\n    @b = 2\n  end\n  def a\n    @a if @b\n  end\n"
             "  def self.make\n    new(1)\n  end\n  def ==(o)\n    @a == o.a\n  end\nend\n",
             // repaired: a stray end and an opener left open
             "class A\n  def f\n    @x = (\n  end\n  end\n  def g\n    @x\n  end\nend\nend\n",
         }),
         .fixture_extensions = {".rb"},
         .corpus_variable = "VX_RUBY_CORPUS",
         .files = {"ruby/ruby_shared_parse.hpp"}},
        "a.rb",
        {.own = hr::cohesion::make_cohesion_parser("ruby-cohesion-grammar",
                                                   hl::ruby_prog_spec<hl::cohesion::RubyCohesionPropertiesListener>()),
         .scan_alone = fp::functions_alone(hl::ruby_prog_spec<hl::RubyMicroFunctionListener>(), "a.rb")}),
    // The table every reader of Ruby takes its words from, held to the generated lexers and the
    // complexity grammar's rules.
    fp::word_table({.id = "ruby-words",
                    .language = "ruby",
                    .reference = "RubySharedRulesLexer.g4's keywords and RubyComplexity.g4 `complexity`",
                    .serves = {"ruby-micro", "ruby-complexity", "ruby-nested-complexity"},
                    .files = {"ruby/ruby_words.hpp"}},
                   [] { return ruby_words(false); }, [] { return ruby_words(true); }),
},
{},
// Beside the sources every language has: the quoting the generated lexers read behind, with the
// labels, names and keyword blocks the grammars' lexing and the checks before a parse share.
{.language = "ruby",
 .files = {"ruby/ruby_literals.cpp", "ruby/ruby_literals.hpp", "ruby/ruby_keyword_label.hpp", "ruby/ruby_names.hpp",
           "ruby/ruby_keyword_blocks.cpp"}});

}  // namespace
