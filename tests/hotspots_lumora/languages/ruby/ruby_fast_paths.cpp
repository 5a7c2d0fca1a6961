// The fast paths of ruby: what each stands in for and the texts it is held to.

#include <string>


#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration ruby_fast_paths({
    fp::nesting_scan(
        {.id = "ruby-nesting-scan",
         .language = "ruby",
         .reference = "RubyNestedComplexity.g4 `method`",
         .serves = {"ruby-nested-complexity"},
         // a logical operator at a line's end takes the value on the next line, blocks among them
         .pinned = {"\"end\"<<~EOS\nif a\nEOS\n\ndef g\nend\nif  or  unless b || c \nbegin\n  x\nrescue\nend\n\nx = if a\n  1\nend then # if\n\nelse\nf(unless b then c end)\ndef g\nif self.end && \nend<<~EOS\nif a\nEOS\n"},
         .declined = {
                            "def size = @items.size\n",                        // one-line methods have no `end`
                            "def self.size = 1\n",                             // after a receiver too
                            "def f\n  x until a unless b\nend\n",              // an until that another modifier's run may pass
                            "describe X do\n  it 'a' do\n    x\n  end\nend\n",   // test-suite blocks
                            "context 'a' do\n  x\nend\n",
                            "def f\n  if !(class << o; a; end).include?(M)\n    x\n  end\nend\n",  // a class in a condition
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
                            "; if a", "; while b", "; case c", "; x = if a", " \\\n", " then", "x.r { for i in y", "; elsif b"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}}},
        hl::scan_ruby_nesting_text, hl::ruby_nesting_grammar_parser("ruby-nested-complexity-grammar"), ".rb"),
    fp::held("ruby-shared-lexer", "ruby", fp::Role::lexer, "generated RubyLexer", {"ruby-micro", "ruby-arguments", "ruby-cohesion"},
             "ruby_shared_lexer_test.cpp"),
    fp::held("ruby-measure-decisions", "ruby", fp::Role::decision_tokens, "RubyComplexity.g4 `method`", {"ruby-complexity"},
             "ruby_parsers_test.cpp"),
});

}  // namespace
