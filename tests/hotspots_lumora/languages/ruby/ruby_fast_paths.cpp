// The fast paths of ruby: what each stands in for and the texts it is held to.

#include <optional>
#include <string>

#include "RubyComplexityParser.h"
#include "hotspots_lumora/languages/ruby/ruby_complexity_counter.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// A two-stage parse's tree, its syntax errors and whether the second stage ran.
fp::Outcome scan_outcome(const hl::ruby::ScanTree& t) {
  return t.tree + "\n" + std::to_string(t.errors) + " errors" + (t.full_pass ? " (second stage)" : " (first stage)");
}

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
    // The function scan, the argument and the cohesion measures read the generated RubyMicroLexer's
    // tokens with Ruby's quoting (no hand-written lexer stands in for a generated one:
    // ruby_shared_lexer_test.cpp holds the shared token set's expected tokens) through
    // RubyScanParser, whose predictions must give the generated parser's trees. Its random texts
    // are still held by ruby_parsers_test.cpp; here, the fixtures.
    {.id = "ruby-scan-prediction",
     .language = "ruby",
     .role = fp::Role::prediction,
     .reference = "RubyMicro grammar `prog` trees",
     .serves = {"ruby-micro", "ruby-arguments", "ruby-cohesion"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return scan_outcome(hl::ruby::scan_tree(text)); });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return scan_outcome(hl::ruby::generated_scan_tree(text)); });
     },
     .fixture_extensions = {".rb"},
     .held_by = "ruby_parsers_test.cpp"},
    fp::decision_count(
        {.id = "ruby-measure-decisions",
         .language = "ruby",
         .reference = "RubyComplexity.g4 `method`",
         .serves = {"ruby-complexity"},
         // The count is read off the nesting lexer's tokens: where the two lexers differ (`.each`
         // against `.name`, "<<" and "+" tokens of the nesting lexer alone, before here-documents
         // and literals) it must still be the grammar's.
         .pinned = {
             "list.each do |x|\n  x if y\nend\nlist.\n  each { |z| z }\nlist.each\nq.each_pair.map(&:each)\n",
             "a << if b then c else d end\nx = y +if z then 1 end\nio <<~EOS if done\n  while and or\nEOS\n",
             "s <<-1 || t\nlist <<item if a\nv = w<<x unless y\nu <<'X'\n  if for\nX\n",
             "r = \"#{<<-\"a;\"}#{<<-\"b;\"}\"\n  if x\na;\n  while y\nb;\nz and w\n",
             "x = a.+(b) && c.<<(d)\n%w[if while].each { |w| raise w }\nh = { if: 1, else: 2 }\n",
             "def f(a)\n  a.each_with_index do |v, i|\n    next if v.nil? || i.zero?\n  end\nend\n",
             "def g(io)\n  raise IOError, \"closed\" \\\n    if io.closed?\n  io.\n    each { |l| l }\nend\n",
             // a text left open, whose openers the parses close or drop before reading it
             "def g\n  if a\n    b.each do\n  unless c\n",
         },
         .fixture_extensions = {".rb"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"if a", "unless b", "while c", "until d", "for i in x", "case y", "when 1", "elsif e",
                                  "else", "end", "do", "&&", "||", "and", "or", "rescue", "x.each", "x.\n each", ".each_pair",
                                  "<<", "<<~EOS\n if\nEOS\n", "+", "'if'", "# while\n", "/if/", "\\\n", "\n", "{", "}", "?", ":"},
                        .count = 2000,
                        .seed = 20261231,
                        .note = "decision words, the tokens the two lexers read otherwise, literals and comments"}}},
        "a.rb", [](const std::string& text) {
          static const auto grammar =
              hr::cc_parser_for<hl::RubyComplexityTextLexer, hl::generated::RubyComplexityParser, hl::RubyComplexityCounter>(
                  "ruby-complexity-grammar");
          return (*grammar)("a.rb", text);
        }),
});

}  // namespace
