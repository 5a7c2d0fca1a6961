// The fast paths of elixir: what each stands in for and the texts it is held to.

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ElixirLexer.h"
#include "ElixirParser.h"

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"
#include "hotspots_lumora/languages/elixir/elixir_piece_reuse.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "hotspots_lumora/languages/elixir/elixir_words.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/fast_path_entries.hpp"
#include "support/piece_reuse_entry.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/word_table_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

// The hand-written lexer alone, as a parse reads it.
using ElixirHandLexer = hl::ElixirMeasureLexer;

using EngineParser = hl::PredictingParser<gen::ElixirParser, hl::LocalPredictions>;

// The function scan and every function measure read from `translationunit`.
template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<hl::ElixirTextLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); },
      {"expression", "function_body_token", "anything"});
}

// Each function's text of a file, as the function measures read it.
std::vector<std::string> function_texts(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  const auto functions = hl::parse_function_statistics(path, text);
  for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(text, functions))
    out.push_back(f.body);
  return out;
}

// Modules of definitions in the forms the scan reads: bodies over lines and on one, guards,
// clauses, tests, documentation, aliases, templates and macros defining functions, with blank
// and comment lines between them.
std::vector<std::string> definition_modules() {
  const std::vector<std::string> definitions = {
      "  def a(x) do\n    x + 1\n  end\n",
      "  def b(x), do: x\n",
      "  defp c(x) when is_atom(x) and x != nil do\n    case x do\n      :a -> 1\n      _ -> 2\n    end\n  end\n",
      "  def d(%{k: v} = m, [h | t]) do\n    if v, do: h, else: t\n  end\n",
      "  def e(x) do\n    Enum.map(x, fn y -> y * 2 end)\n  end\n",
      "  @doc \"\"\"\n  def in_doc do\n  end\n  \"\"\"\n  def f(s), do: \"a\n#{s}\"\n",
      "  def g(1), do: :one\n  def g(n) do\n    cond do\n      n > 1 -> :many\n      true -> :none\n    end\n  end\n",
      "  test \"it works\" do\n    assert a(1) == 2\n  end\n",
      "  def h(assigns) do\n    ~H\"\"\"\n    <p>{@x}</p>\n    \"\"\"\n  end\n",
      "  defmacro m(name) do\n    quote do\n      def unquote(name)(), do: 1\n    end\n  end\n",
      "  def i(x) do\n    with {:ok, y} <- x,\n         {:ok, z} <- y do\n      z\n    end\n  end\n",
      "  def j(x) do\n    try do\n      x.()\n    rescue\n      _ -> :error\n    end\n  end\n",
      "  def k(x), do: ~r/de[f]/ |> Regex.match?(x)\n",
      "  def l(x) do\n    \"\"\"\n    def not_one do\n    \"\"\"\n    x\n  end\n",
      "  def n(x) do\n    x = '''\n    def in_charlist\n    '''\n    x\n  end\n",
      "  def z(a, b \\\\ 2)\n",
      "  test \"after a head\" do\n    :ok\n  end\n",
      "  defmodule Inner do\n    def y, do: 1\n  end\n",
  };
  const std::vector<std::string> between = {"", "\n", "  # a comment\n", "\n  # def commented(x) do\n\n",
                                            "  alias A.{B, C}\n", "  @type t :: term\n"};
  std::mt19937 random(20270102);
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<std::string> texts;
  for (int n = 0; n < 600; ++n) {
    const bool in_module = pick(4) != 0;
    std::string text = in_module ? "defmodule M do\n  alias X.Y\n  use Z\n" : "";
    const std::size_t count = 2 + pick(7);
    for (std::size_t d = 0; d < count; ++d) text += between[pick(between.size())] + definitions[pick(definitions.size())];
    if (in_module) text += "end\n";
    if (pick(5) == 0) text.pop_back();  // no last line break
    texts.push_back(std::move(text));
  }
  return texts;
}

// How many tokens passed over as one the nodes of `rule` (a definition's or a test's do ... end
// body) hold below `root` as children of their own.
std::size_t passed_under(antlr4::ParserRuleContext* root, std::size_t rule) {
  std::size_t n = 0;
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    const bool inside = static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex() == rule;
    for (auto* child : node->children) {
      if (inside && hl::is_terminal(child) &&
          hl::is_passed_tokens(static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol()))
        ++n;
      stack.push_back(child);
    }
  }
  return n;
}

const fp::Registration elixir_fast_paths({
    // The generated lexer with its repairs.
    fp::lexer_twin<ElixirHandLexer, hl::ElixirTextLexer>(
        {.id = "elixir-hand-lexer",
         .language = "elixir",
         .reference = "generated ElixirLexer with its repairs",
         .serves = {"elixir-functions", "elixir-assertions", "elixir-parser", "elixir-nested-parser"},
         .pinned = {
            "",
            "\n",
            "defmodule App do\n  def f(x) when x > 0, do: x\n  defp g(y) do\n    y\n  end\nend\n",
            // keywords against longer words; 'as:' and 'do:' take their colon
            "fn fnx if iffy case cases cond conds receive try tryx when whence defp defps def defx do done end ends",
            "for fork and andy or ore test tests alias aliases use user as as: as:x do: do:x do:: x_do do? end?",
            "assert assert_receive assert_raise assert_Foo assert_ assert__ assert_a1 assert_a? asserts refute",
            // words past eight characters from a keyword's letters, a keyword's letters with one
            // beyond ASCII, and every run a token reads (name, blanks, number, atom, comment,
            // sigil modifiers) ending the text
            "defmodule defdelegate receiver receives aliasing endpoints fnord iffy_one testing usermod whenever",
            "dé ené fń ïf cäse álias reçeive ⅾo", "abc", "x  ", "12", ":ok", "x # c", "~w(a)xyz", "x = ?", "?\\",
            // operators and the symbol characters ('>' only first)
            "-> ->> - -x --> -- > >> >>> >a >= => = == === :: : :a :-> :> :? :1 %{} <<>> < <= <- && & || | |> .",
            "a+b a,b a-b a>b a?b a!b a*b _x x1 X1 !x *x +x ?a ?? ?> ?( ?\\n ?\\\\ ?\\ ? x ?\n \\\\ \\ \\x \\\"",
            "1 12a 1.5 0x1F 1_000 :ok :\"x\" ::a",
            // strings: escapes, quotes an escape could take, line breaks, no close
            R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"a\nb\" c", R"("" "" x)", "\"abc", "\"\\", "\"",
            R"("a\\\"b" "\\\\" "\q")", "\"\\\n\"", "\"\"\"\ndoc \\\"\"\" still\n\"\"\"\n", "\"\"\"\"", "x \"\"\" y",
            "s = \"one\n  two end\"\n  x\n", "s = \"a\n\"\"b\"", "?\" \"x\n\"", "?\\\" \"x\n\"", "\\\"x\n\"",
            // charlists and charlist heredocs
            "'a' 'ab '' ''' x' '\n' 'it''s'", "x = '''\n  def a do\n  '''\ny", "x = ''' \r\n'''", "x = '''\nno close",
            "@doc \"\"\"\n  x = '''\n\"\"\"\n'''\nend\n", "@doc \"\"\"\n''' \n'''\n\"\"\"\n", "'''\n'''\n'''\n'''\n",
            // sigils of each delimiter, escapes, over lines, modifiers, never closed; regexes
            "~w(a b) ~s[x] ~c{y} ~r<z> ~r|a\\|b| ~r/a/ ~w(do end fn)a ~S(x\\) y) ~x(1\n2) ~HTML(x) ~ABC[y] ~Ab(x)",
            "~r/a\\/b/ ~r/a\\\\/b/ ~r/a\\/b/i ~r/x ~r/x\n/ ~r/ ~w( ~s\"x\" ~S\"\"\" ~H\"\"\" ~H ~c ~s ~w ~x ~ ~1 ~(x)",
            "~s(\\", "~s(\\)", "~w[a\\]b]c", "~s<a>", "~s|\n|", "~r/a\\\n/ ~r/\\//", "~r/a\\/b/iu x",
            // interpolations in lower-case sigils: the delimiter in their code, strings and braces,
            // never closed, the sigil not closed after one that is, and upper-case sigils
            "~s|a #{b || c} d| x", "~s{#{x}}", "~s{#{ {1} }}y", "~s|#{\"|\"}|", "~s|#{\"\\\"|\"}|", "~s|#{a|b}",
            "~s|#{a|b}|", "~s|#{ |", "~s(#{a}#{b}#{c)})", "~r/#{a}\\/#{b}/i", "~S|#{a || b}|", "~s|\\#{a|b}|",
            "~s|#{\"a\nb\"}|", "~s|#{\n}|x", "~s|#{#{}}|", "~s|#{{}|",
            // sigils left open many times over, of one kind and of several, then closed
            "~s(~s(~s(~s(", "~S(~S(~S( x", "~s(~S(~s[~s( )", "~s(#{~s(#{~s(", "~s(a\\~s(b\\)", "~s(~s(x)",
            // strings whose interpolations hold strings: words in them, a quote that would end the
            // string, holes that never close on the line, braces and escapes in them, several holes
            "\"#{x <> \"do it\"}\" end", "\"#{x <> \" the end\"}\"\n  x\nend", "\"#{\"}\"}\" \"#{ {\"}\"} }\"",
            "\"#{a}#{\"b\"}\" \"#{\"a\\\"b\"}\" \"#{\"\\\\\"}\"", "\"#{x\" y\"", "\"#{\"x}\"", "\"#{\n}\"", "\"#{{}\"",
            "\"#{\"#{\"#{\"", "\"a\\\"#{\"}\"}\"", "\"\\#{\"}\" x\"", "\"#{a\" \"}\" \"", "\"#{\"a\n\"}\"", "\"##{\"}\"}\"",
            // a line break after a binary operator that ends its line
            "a <>\nb |>\nc ++\nd --\ne &&\nf ||\ng and\nh or\ni =\nj ==\nk !=\nl <=\nm >=\n",
            "a ->\nb =>\nc >>\nd >\ne +\nf <> # c\ng \"<>\"\nh ?=\ni <>\r\nj <>\n\nk andx\nl <>",
            "a :==\nb :<>\nc :&&\nd :||\ne: :=\nf \\\\ =\ng.==\nh \xC3\xA9=\ni",
            // comments
            "# x\n#{y}\n#\n# \r\na # b\r\nc #", "#", "x #\ty", "\"#{x}\" # z",
            "@moduledoc @moduledocs @doc @modul",
            // the repairs: keys, fields and calls without a block
            "case: x, if: y, end: z, fn: 1, for: 2, cond: 3, try: 4, receive: 5, do: 6, when: 7",
            "x.do x.end Kernel.if a.fn r.case y.for z.cond .try .receive x.do: x.when",
            "case(x, [])\nif(x, do: 1)\nif(x) do\nend\ncase(\"(\", y)\ncond( [do: 1] )\nfor(x <- y) do\nend",
            "if(x)do end if(x) done if(x) do_it if(x)\tdo end if(a, b) do: 1 if(x, [do: 1]) if(x, xdo: 1)",
            "if(x, a.do: 1) if(x, :do: 1) if(x, 'do: 1') if(x, \"do:\") if(\"a\\\"b\") do end if(", "case(x",
            "if(x, \xE4\xB8\xAD" "do: 1) if(x) do\xE4\xB8\xAD end if(y) do\xC3\xA9",
            // line ends, a last line without one, other characters
            "a\r\nb\rc\n", "def a, do: 1", "x\n  ", "\t \t", "a;b$c^d/e`f",
            "(defn \xC3\xA9t\xC3\xA9 [] \"\xE2\x82\xAC\")", "x \xFF\xFE if (a) \xED\xA0\x80 ;", std::string("a\0b ?\0 '\0'", 11),
            // letters beyond ASCII in names, atoms and keys, first and further, a keyword's letters
            // after one, and the characters beyond ASCII beside them that are no letters
            "def berechne_größe(a) do größe end :größe größe: 1 Größe.x ç é_1 _é aé1 λ計算 :ε? ?ö ?é x",
            "çif (a) größefor x ödo end dö fnλ assert_größe assert_é casé: 1 x.çend",
            "a×b a→b a\u00A0b \uFEFFdef x a÷b :× ×a ª µ º ٣ 𝐀x \U000E0001 \U0010FFFF",
            "if(x, größedo: 1) if(x, ödo: 1) if(x) dö end if(x) do ö end case(x) do→ end",
         },
         .fixture_extensions = {".ex", ".exs"},
         .corpus_variable = "VX_ELIXIR_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "<", ">", "|", "/", "~", "\"", "'", "\\", "\n", "\r", "\t", " ", "#", ",",
                            ":", ".", "?", "-", "=", "&", "%", "@moduledoc", "1", "x", "X", "r", "s", "H", "do", "end", "if", "fn",
                            "#{", "<>", "and", "++",
                            "case", "as", "def", "assert", "_", "\"\"\"", "'''", "''", "\xC3\xA9", std::string(1, '\0'),
                            "ö", "中", "×", "→", "\u00A0", "\uFEFF",
                        },
                        .count = 20000,
                        .seed = 78,
                        .note = "the pieces the longest-match rules, strings, regexes, sigils and the repairs turn on"}},
         .files = {"elixir/elixir_hand_lexer.cpp", "elixir/elixir_hand_lexer.hpp"}}),
    // Choices at definitions, guards and body elements predicted over a text whose do/fn ... end
    // blocks, triple-quoted strings and sigils in parentheses are passed over. The parser here
    // reads every body as written, as the measures' does; the bodies and filler the scan's parser
    // passes over are held to the bodies read in elixir_passed_bodies_test.cpp.
    fp::prediction(
        {.id = "elixir-prediction",
         .language = "elixir",
         .reference = "Elixir grammar `translationunit` trees",
         .serves = {"elixir-functions", "elixir-cohesion", "elixir-method-arguments"},
         .pinned = {
            "",
            "defmodule M do\n  def f(x) when x > 0 and x < 9 do\n    case x do\n      1 -> :a\n      _ -> :b\n    end\n  end\n"
            "  defp g, do: 1\nend\n",
            // a head without a body, protocols and their implementations
            "defprotocol P do\n  def size(d)\nend\ndefimpl P, for: Map do\n  def size(m), do: map_size(m)\nend\n",
            // anonymous functions as default values, in bodies and in assertions
            "def f(cb \\\\ fn x -> x end) do\n  Enum.map(xs, fn x -> if x, do: 1, else: 2 end)\nend\n",
            "test \"t\" do\n  assert_raise E, fn -> f() end\n  assert x == 1\nend\n",
            // a test's context map closing on a later line, after a comma's line break too, and
            // one never closed
            "test \"a\", %{\n  x: x\n} do\n  x\nend\ntest \"b\",\n  %{y: [1,\n    2]} do\nend\ntest \"c\", %{\n  z do\nend\n",
            // a keyword `do:` ending a parameter list
            "defp add(path, ctrl, opts, do: context) do\n  path\nend\ndef f(do: x), do: x\n",
            // names with letters beyond ASCII, a keyword's letters after one
            "defmodule Größe do\n  def berechne_größe(a, größe: g) when a > g do\n    çif(a)\n  end\n"
            "  defp 計算(x), do: x\n  def сумма(a) do\n    größefor a\n  end\nend\n",
            // documentation and strings that hold words of the grammar
            "@doc \"\"\"\n  def x do\n    end\n\"\"\"\ndef y do\n  s = ~s(do end fn)\n  \"\"\"\n  end\n  \"\"\"\nend\n",
            // top-level triple quotes: docs one after another, one holding a head, one never closed
            "@moduledoc \"\"\"\nx\n\"\"\"\n@doc \"\"\"\n  def a do\n\"\"\"\ndef b, do: 1\nx = \"\"\"\n\"\"\"\n@doc false\n\"\"\"\n",
            // empty blocks, generic blocks and comprehensions
            "def f do\n  if x do end\n  with {:ok, v} <- g() do\n    for y <- v do\n      y\n    end\n  end\nend\n",
            // a one-line body whose opener closes on a later line
            "defp filter(x),\n  do: fn {k, t} ->\n    t == :a\n  end\ndef g, do: 1\n",
            "def f, do: ~S\"\"\"\n  text do\n\"\"\"\ndef g do\n  1\nend\n",
            // a triple-quoted string after a "do:" on its line: a comprehension's, a definition's and
            // an if's one-line body, the if's "do:" on the line after its condition
            "def f(c) do\n  case c do\n    {:error, r} ->\n      x =\n        for {a, v} <- c,\n            ok?(v),\n"
            "            do: \"\"\"\n            A: #{a} do\n            \"\"\"\n      x\n  end\nend\ndef g, do: 2\n",
            "def usage, do: \"\"\"\n  mix run end\n\"\"\"\ndef g(x) do\n  with {:ok, y} <- x, do: \"\"\"\n  #{y}\n  \"\"\"\nend\n",
            "def f(x) do\n  if x, do: \"\"\"\n  yes\n  \"\"\", else: 1\n  if x,\n    do: \"\"\"\n  no end\n  \"\"\"\nend\ndef g, do: 1\n",
            // a "test" that names no test, and a clause's guard, before a triple-quoted string
            "def f(c) do\n  in_tmp(c.test, fn ->\n    File.write(\"a\", \"\"\"\n    def x do\n    \"\"\")\n  end)\nend\n"
            "def g, do: 1\n",
            "x = context.test\ntest \"t\", %{test: t} do\n  s = \"\"\"\n  end\n  \"\"\"\nend\n",
            "def f(x) do\n  case x do\n    {:ok, y} when y != 1 ->\n      y\n    _ -> 0\n  end\nend\n"
            "@doc \"\"\"\n  end do\n\"\"\"\ndef g, do: 1\n",
            "def f(x) do\n  Enum.map(x, fn y when y > 0 -> \"\"\"\n  do\n  \"\"\" end)\nend\n",
            // a guard among definitions that reads on over a documentation string: the text is read
            // as it stands, and every documentation block of it is one still; quotes left open last
            "defmodule R do\n  defguard is_r(d)\n           when is_tuple(d) and tuple_size(d) > 0\n\n  @doc \"\"\"\n"
            "  Defines.\n      defmodule U do\n        def f, do: fn -> 1 end\n      end\n  \"\"\"\n"
            "  defmacro defr(name) do\n    quote do\n      x\n    end\n  end\n\n  @doc \"\"\"\n  Same.\n  \"\"\"\n"
            "  def g(x), do: x\n  @doc \"\"\"\nend\n",
            "defguardp is_y(y) when y in 1..9\n@doc \"\"\"\n  end\n\"\"\"\ndef g(y) when is_y(y), do: \"\"\"\n  a\n\"\"\"\n"
            "@doc \"\"\"\n  b -> c\n\"\"\"\ndef h do\n  x = \"\"\"\n  fn\n  \"\"\"\nend\n",
            // a guard with no arrow reads on over the string
            "def f do\n  assert_receive {:m, y} when y > 0\n  s = \"\"\"\n  end\n  \"\"\"\nend\ndef g, do: 1\n",
            // an opener after a "do:" on its line that closes on a later one, among definitions
            // that come before and after it, at the top level, in a module and in a test's block
            "defmodule M do\n  def a(x) do\n    if(x, do: 1) do\n      2\n    end\n  end\n  def b(y) do\n    case y do\n"
            "      1 -> :a\n    end\n  end\nend\n",
            "def p(name, do: block) do\n  quote do\n    def x, do: unquote(block)\n  end\nend\ndef q do\n  if a do\n    b\n"
            "  end\nend\n",
            "def a do\n  1\nend\ndefp f(x),\n  do: fn {k, t} ->\n    if t, do: k\n  end\ndef g(y) do\n  for z <- y do\n"
            "    z\n  end\nend\n",
            "def f, do: with x <- y do\n  x\nend\ndef g do\n  if a do b end\nend\nend\ndef h, do: 1\n",
            "describe \"d\" do\n  test \"a\" do\n    with(x, do: y) do\n      z\n    end\n  end\n  test \"b\" do\n    assert c\n"
            "  end\nend\ndef k do\n  cond do\n    a -> 1\n  end\nend\n",
            "def a do\n  f(do: fn ->\n    1\n  end)\n  def b do\n    case x do\n      1 -> 2\n    end\n  end\nend\n"
            "def c, do: g(do: fn -> 1 end\n)\n",
            "import K, except: [def: 1, defp: 2]\ndefmodule M do\n  def a(x) do\n    if(x, do: 1) do\n      2\n    end\n  end\n"
            "  def b(y) do\n    case y do\n      1 -> :a\n    end\n  end\nend\n",
            // a "do:" that follows no comma (a call's keyword argument, a comprehension's head's end)
            // begins no one-line body: the block after it on its line pairs as it stands
            "describe \"d\" do\n  defmacrop f(a, o \\\\ quote(do: [c: []])) do\n    quote do\n      g(unquote(a))\n"
            "    end\n  end\n  test \"t\" do\n    assert f(1) =~ \"\"\"\n    case 1 do\n    end\n    \"\"\"\n  end\nend\n"
            "test \"u\" do\n  x\nend\n",
            "def f(x) do\n  y = quote(do: x) |> g(fn ->\n    1\n  end)\n  for z <- x do: z\nend\ndef g, do: 1\n",
            "def f(x) do\n  for(z <- x, do: z) |> h(fn ->\n    2\n  end)\n  k(x,\n    do: fn ->\n      3\n    end)\nend\n",
            // a triple-quoted string in a head's reach: after a head without a body, after a
            // type annotation's "when", plain or holding words that end or begin a body
            "defmodule E do\n  def reduce(e, acc, fun)\n\n  @doc \"\"\"\n  Counts `e` (all of it).\n\n      iex> count([1, 2])\n"
            "      2\n  \"\"\"\n  @callback count(t) :: integer\n  def count(e) do\n    reduce(e, 0, fn _, a -> a + 1 end)\n  end\nend\n",
            "defmodule L do\n  @macrocallback level(a) :: :ok | {:error, a}\n        when a: atom()\n  defdelegate level(a), to: :logger\n\n"
            "  @doc \"\"\"\n  Puts the level (see `level/1`).\n  \"\"\"\n  def put(l) when is_atom(l) do\n    l\n  end\nend\n",
            "def reduce(e, acc, fun)\n@doc \"\"\"\n  x = fn y -> y end\n\"\"\"\ndef count(e) do\n  e\nend\n",
            "def reduce(e, acc, fun)\n@doc \"\"\"\n  if x do (y\n\"\"\"\ndef count(e) do\n  e\nend\n",
            "@callback init(a :: term) :: {:ok, s}\n          when s: any\n@doc \"\"\"\n  Invoked (with `a`) -> x\n\"\"\"\n"
            "def f(x) do\n  case x do\n    1 -> 2\n  end\nend\n",
            "def reduce(e, acc, fun)\n@doc \"\"\"\n  Reduces if `e` is a list, case by case.\n\n      iex> reduce([1], 0, fn x, a -> x + a end)\n"
            "      1\n\"\"\"\n@callback count(t) :: integer\ndef count(e) do\n  e\nend\n",
            "def reduce(e, acc, fun)\n@doc \"\"\"\n  reduce([1], 0, fn x, a -> if x end)\n\"\"\"\ndef count(e) do\n  e\nend\n",
            "@callback level(a) :: :ok\n      when a: atom()\n@doc \"\"\"\n  Puts it if needed, fn x -> x end\n\"\"\"\n"
            "def put(l) do\n  l\nend\n",
            // a type annotation's or a guard macro's "when" among the definitions of a module: a plain
            // token, the documentation after it passed over whatever words it holds; a "when" in
            // a body, or in a module nested deeper than the definitions before it, still reads on
            "defmodule S do\n  @callback handle(a, s) :: {:noreply, n}\n            when n: term, a: term\n\n  @doc \"\"\"\n"
            "  It should do any cleanup, end it (fn -> x) if needed.\n  \"\"\"\n  def stop(s) when is_pid(s),\n    do: stop(s, :normal)\n"
            "  defguardp is_h(h) when h in 0..23\n  @doc \"\"\"\n  for x do y end\n  \"\"\"\n  def h(x) when is_h(x), do: x\n"
            "  def g(a) do\n    receive do\n      b when b > a ->\n        \"\"\"\n        end\n        \"\"\"\n    end\n  end\nend\n",
            "defmodule T do\n  def a, do: 1\n  defmodule U do\n    @callback b(x) :: x when x: var\n    @doc \"\"\"\n    do it\n    \"\"\"\n"
            "    def b(x), do: x\n  end\n  @type t :: x when x: y\n  @doc \"\"\"\n  -> end\n  \"\"\"\n  def c(y) when y > 1 do\n    y\n  end\nend\n",
            "@callback f(a) :: a when a: term\n@doc \"\"\"\n  do: x\n  \"\"\"\ndef f(a) when a, do: a\nx when y\n\"\"\"\ndo end\n\"\"\"\n",
            // an "if" or a "case" whose condition reaches the "end" of what holds it before any
            // "do": taken as a construct, it takes that "end" too
            "def f(x) do\n  if a end\n  , do: x\n", "def f(x) do\n  case a end\n  do\n  x\nend\n",
            "def f(x) do\n  if a end\n  , do: x\nend\n", "def f(x) do\n  y = if a end do 1 end\nend\nend\ndef g, do: 1\n",
            "def f(x) do\n  case Enum.find(x, fn y -> y end) do\n    nil -> 1\n  end\n  if g(fn -> h end), do: 2\nend\n",
            "def f(x) do\n  if g(fn -> end end), do: 1\n  case fn end end do\n  end\nend\nend\n",
            "def f(x) do\n  case x do\n    y when \"\"\"\n    -> z\n    \"\"\" -> 1\n  end\nend\ndef g, do: 2\n",
            "def f(x) do\n  receive do\n    y when y > \"\"\"\n    fn end\n    \"\"\" -> 1\n  end\nend\ndef g, do: 2\n",
            "def f(x) do\n  case x do\n    y when g(\"\"\"\n    end\n    \"\"\") -> 1\n  end\nend\ndef g, do: 2\n",
            "def f do\n  x when \"\"\"\n  end\n  \"\"\"\nend\ndef g do\n  1\nend\n",
            "def f do\n  x when y\n  \"\"\"\n  do\n  \"\"\"\nend\ndef g do\n  1\nend\nend\n",
            "defmodule M do\n  def f do\n    g(fn x when x > 1 ->\n      \"\"\"\n      if x do\n      \"\"\"\n    end)\n  end\n  def h, do: 1\nend\n",
            // openers and closers that do not pair: text being typed
            "def f do\n  if a do\n    if b do\n      x\n  end\nend\n", "def a do\n  x\nend\nend\ndef b do\n  y\nend\n",
            "def a do\n  fn x -> x\nend\ndef b do\n  y\nend\n",
            // a clause's guard in a body, stopped by each token it does not take, or by none
            "def f(x) do\n  case x do\n    y when y > 0 and (y < 9 or is(y)) -> y\n  end\nend\n",
            "def f do\n  x when y do\n    1\n  end\nend\n", "def f do\n  x when y fn -> 1 end\nend\n",
            "def f do\n  x when y\nend\ndef g, do: 1\n", "def f do\n  x when y def g do end\nend\n",
            "def f do\n  x when y defp g do end\nend\n", "def f do\n  x when y", "def f do\n  x when y -> z when w\n",
            // one-line bodies whose brackets close on later lines, nested, of the wrong kind, never
            // closed, or holding a block, an "fn" or a definition
            "def f(x),\n  do: g(%{a: [1,\n    2], b: {x,\n    y}})\ndef h, do: 1\n",
            "def f, do: g([\n  1 )\n  ]\ndef h(x), do: (x\n", "def f, do: [ ) } ( [ ]\ndef g(x), do: x\n",
            "defp g, do: ) ( } ( ) end end\n ) do: )\n",
            "def f, do: g(\n  if a do\n    b\n  end, fn x -> x end)\ndef h, do: k([1\n  def i, do: 2\n  ])\n",
            "defmodule M do\n  def f, do: {:ok,\n    x}\n  def g(y), do: [y |\n    y]\nend\n",
            // one-line brackets holding an "fn": its "end" paired, nested, missing, one too many, or a
            // closer, an opener, a block or a string's "end" inside it
            "def f(a), do: g(fn k, v -> h(k, {v}) end, %{}, [a,\n  b])\ndef i, do: 1\n",
            "def f, do: g(fn -> fn -> 1 end end, [a,\n b])\n", "def f, do: g(fn -> 1 end end, {a})\ndef h, do: 1\n",
            "def f, do: g(fn -> 1 ) end, {a})\ndef h, do: 1\n", "def f, do: g(fn -> ( end, {a})\ndef h, do: 1\n",
            "def f, do: g(fn -> x do 1 end end, {a})\n", "def f, do: g(fn -> \"\"\"\nend\n\"\"\" end, {a})\n",
            "def f, do: g(fn -> 1, {a})\ndef h, do: 1\n", "def f, do: g(fn -> 1 end\n)\ndef h, do: (fn -> 2 end)\n",
            // a definition's word: completing at "do", at ", do:", over line breaks, or not at all
            "def f do\n  1\nend\n", "def f(a, b),\n  do: a\n", "def f, do:", "def f, do: 1", "def\ndef f do end\n",
            "def (x) do end\n", "def f x\ndef g do end\n", "def f(a) when a > 0 end\ndef g, do: 1\n",
            "defp f(cb \\\\ fn -> 1 end), do: cb\n", "def f(\"\"\"\nx\n\"\"\") do\nend\n", "def assert_x(y), do: y\n",
            "def test(y), do: y\ndefp t, do: test(1)\n", "def f(x)\n", "def f(x), \n\n  do: x\n",
            // a test's word: its parameters on the name's line or after a comma on the next lines,
            // a block or a one-line body, or neither
            "test \"a\" do\n  x\nend\n", "test \"a\", %{x: y} do end\n", "test \"a\",\n  %{x: y} do\n end\n",
            "test \"a\",\n\n  %{x: y} do end\n", "test \"a\", do: x\n", "test \"a\",\n  do: x\n", "test \"a\"\n",
            "test \"a\" x\ndo end\n", "test \"a\",\n  b,\n  c do end\n", "test x do\n", "test \"a\" do\n  1\n",
            "test \"t\", do: x", "test \"a\", c do end end\ntest b, do: 1\n", "test \"a\", fn -> 1 end do\nend\n",
            "test \"a\" do\n  x\nend\nend\ntest \"b\" do\n", "test(\"a\") do end\ntest :b do end\n", "test\n",
            // a comma whose one-line body completes while the guard reads on to a block of its own
            "def f, do: 1\nx do\nend\n", "def f(a), do: a, else: b\n  g do\n  end\n", "def f, x, do: y\n",
            "def f, do: g(\n  a)\ndef h, do: 1\n", "def f(a),\n\n", "def f(a), x\n", "def f(a), do",
            // a head's parenthesised group: closed, nested, holding line breaks, strings, a do or an fn
            "def f(%{a: b} = c) when is_map(c) do\n  c\nend\n", "def f((a)) do end\n", "def f(a) when (a) (b), do: 1\n",
            "def f(a when (is(a) or x)) do end\n", "def f(\na\n) do end\n", "def f(a, \"\"\"\n)\n\"\"\") do end\n",
            "def f(a do) end\n", "def f(a, fn -> 1 end) do end\n", "def f(a\ndef g do end\n", "def f(a)) do end\n",
            "def f(a) (b end\n", "def f() do end\n", "def f(()) do end\n",
            // parameter lists the engine reads, or not: every kind of pattern, defaults, no commas, a
            // comma before ")", maps, operators, line breaks, a list never closed, no body after
            "def f(a, b \\\\ 1, [x | [y]], {a, {b}}, <<c>>, %S{d: e}, x = %T{}, :z, 1.5, 2) do\n  a\nend\n",
            "def f(a b) do end\n", "def f(a,) do end\n", "def f(%{a: b}) do end\n", "def f(a = ) do end\n",
            "def f(a + b) do end\n", "def f(a\n) do end\n", "def f([a) do end\n", "def f(a) do\n", "def f(a) x\n",
            "def f(a), do: a\n", "def f({a) do end\n", "def f(a \\\\ fn -> 1 end) do end\n", "def f(%) do end\n",
            "def f(a) when a > 0,\n  do: a\n", "def f(a) when is_atom(a), do: a\ndef f(b), do: b\n",
            // patterns of any shape: maps and structs of several keys, strings, calls, defaults of
            // calls and fn, a list over lines, and the tokens that end no pattern
            "def f(%{a: b, c: d} = e, %M.S{x: y, z: w}, \"s\" <> r, g(h, i), x \\\\ y(), cb \\\\ fn -> 1 end) do end\n",
            "def f(\n  a,\n  [{b, c} | d],\n  %{\n    e: f\n  }\n) do end\n", "def f(a\n, b) do end\n", "def f(a,\n\n b\n\n) do end\n",
            "def f(a, do: b) do end\n", "def f(a, (if x do 1 end)) do end\n", "def f(fn -> fn -> 1 end end) do end\n",
            "def f({a]) do end\n", "def f(<<a>>, <<b) do end\n", "def f(fn -> 1) do end\n", "def f(a, \n) do end\n",
            "def f(def) do end\n", "def f(a end) do end\n", "def f(%{a: do: 1}) do end\n", "def f([a,\n b]), do: a\n",
            "def unquote(name)(a, b) do end\n", "def unquote(k)(), do: v\n", "def f(a) (b) do end\n", "def f(a)(b\n",
            "def f(a)(b)(c) do end\n", "def f(a) when (b) do end\n", "def f(include: [], exclude: []) do end\n",
            // comprehensions: one-line, with a block, over lines, with nothing before "do:", no "end" after
            "def f do\n  for x <- y, do: x\nend\n", "def f do\n  for x <- y do\n    x\n  end\nend\n",
            "def f do\n  for\n  x <- y do x end\nend\n", "def f do\n  for do: x\nend\n", "def f, do: for x <- y, do: x\n",
            "def f do\n  for x <- y,\n    into: %{},\n    do: {x, x}\nend\n", "def f do\n  for x <- \"\"\"\n\"\"\" do\n  end\nend\n",
            "def f do\n  for x do\n", "def f do\n  fn -> for x <- y, do: x end\nend\n",
            // module references: dotted, renamed, a braced list, without a dot, cut short
            "alias A.B\nalias A.B.C, as: D\nalias A.{B, C}\nalias A\nalias A.B, as:\nalias A.B,\nuse X\nuse\nuse 1\n",
            "alias A.B", "alias A.", "use X", "use", "alias A.B.C\ndef f do\n  alias X.Y\nend\n",
            // definitions and tests written as calls: a one-line body inside the parentheses, over
            // lines, holding brackets, blocks, strings; a block after them; a guard; cut short
            "def(f(x), do: x)\ndefp(g(a, b), do: a + b)\n", "def(line, do: __ENV__.line)\n",
            "def(f(x) when x > 0 and (x < 9), do: x)\n", "def(f(x)) do\n  if x, do: 1\nend\n",
            "def(f(x),\n  do: g(x, fn y -> y end, (1))\n)\n", "def(f(x), do: quote do\n  x\nend)\ndef g, do: 1\n",
            "def(f(x), do: \"\"\"\n  )\n\"\"\")\n", "quote(do: def(line, do: __ENV__.line))\n",
            "test(\"t\", %{}, do: assert(x))\n", "test(unquote(msg), unquote(ctx), do: unquote(block))\n",
            "test(\"t\") do\n  assert x\nend\n", "def(f(x))\ndef g, do: 1\n", "def(f(x), do: (x)\n", "def(f(x), do: x",
            "def(f(x) when x do end)\n", "def(f(x)), do: x\n", "test(1, do: 2)\n", "def(f(x) do\n  x\nend)\n",
         },
         .fixture_extensions = {".ex", ".exs"},
         .corpus_variable = "VX_ELIXIR_CORPUS",
         .generated = {
        {.form = fp::Form::token_soup,
         .words = {"def f", "defp g(a)", "def", "(", "(", ")", ")", ",", ", do:", "do:", "do", "end", "end", "\n", "\n", "when", "fn ->", "x", "and", "alias A.", "B", "alias", ", as:", "use X", "use", "\"\"\"", "1", "[a]", "{b}", "%S{c}", "\\\\ 1", "= d", "for x <-", "fn ->"},
         .count = 3000,
         .note = "trees on soups of heads and references"},
        {.form = fp::Form::token_soup,
         .words = {"def f(x)", "defp g", "do", "do", "end", "end", "fn x ->", ",", "do:", "if a", "case b", "when", "and", "\n", "\n", "\"\"\"", "~s(", ")", "test \"t\"", "assert", "->", "x"},
         .count = 1500,
         .note = "trees on token soups"},
        {.form = fp::Form::token_soup,
         .words = {"def f(x) when", "test \"t\",", "cond", "for x <- y", "with", "do", "do", "end", "end", "end", "fn ->", "\"\"\"", "\"\"\"", ", do:", "\n", "\n", "or", "~w(a end)", "receive", "after", "try", "x ->"},
         .count = 2000,
         .note = "trees on soups of heads and strings"},
        {.form = fp::Form::token_soup,
         .words = {"test", "c.test,", "test \"t\"", "when y", "when", "->", "->", "do", "end", "end", "fn ->", "def f", "\"\"\"", "\"\"\"", ", do:", "\n", "\n", "case a", "x", "(", ")"},
         .count = 2000,
         .note = "trees on soups of guards and test words"},
        {.form = fp::Form::token_soup,
         .words = {"def f(x),", "defp g", ", do:", "do:", "(", "(", ")", ")", "[", "]", "%{", "}", "\n", "\n", "do", "end", "x ->", "y", "x,", "when", "->", "end"},
         .count = 3000,
         .note = "trees on soups of one line brackets"},
        {.form = fp::Form::token_soup,
         .words = {"def f(x),", ", do:", "(", "(", ")", ")", "[", "]", "%{", "}", "\n", "fn ->", "fn x ->", "end", "end",
                   "do", "\"\"\"", "x,", "when", "y"},
         .count = 2000,
         .note = "trees on soups of one line brackets holding anonymous functions"},
        {.form = fp::Form::token_soup,
         .words = {"def f(x)", "defp g", "when y", "test \"t\"", "for x <- y", "case a", "if b", "@doc", "\"\"\"", "\"\"\"", "\"\"\"", "(", ")", "x", "[1]", "\n", "\n", "do", "end", "end", ", do:", "fn ->", "fn x ->", "->", "cond", "when"},
         .count = 3000,
         .note = "trees on soups of plain strings in heads"},
        {.form = fp::Form::token_soup,
         .words = {"quote(do:", "x)", "f(a,", "do:", ", do:", "do", "do", "end", "end", "fn ->", "\n", "\n", "def f(x)", "test \"t\"", "\"\"\"", "[", "]", "(", ")", "for x <-", "case a", "->"},
         .count = 3000,
         .note = "trees on soups of do colons in calls"},
        {.form = fp::Form::token_soup,
         .words = {"def(f(x)", "defp(g", "test(\"t\"", "def f", "(", ")", ")", ", do:", "do", "end", "fn ->", "when", "and", "\n", "\"\"\"", "x", ",", "%{}", "do:", "quote("},
         .count = 3000,
         .note = "trees on soups of definitions written as calls"},
        {.form = fp::Form::token_soup,
         .words = {"@callback f(a) :: a", "when a: term", "defguardp g(x) when x", "@doc", "\"\"\"", "\"\"\"", "do", "end",
                   "fn", "->", "for", "if", "def f(x)", "when", ", do: x", "do", "end", "\n", "\n", "receive do",
                   "y when y ->", "x"},
         .count = 1500,
         .around = {{"defmodule M do\n  def a, do: 1\n", "\nend\n"}},
         .note = "trees on soups of type annotations' and guard macros' \"when\" before documentation strings, alone and "
                 "among a module's definitions"}},
         .fixture_texts = function_texts,
         .stop_at_first_difference = true,
         .parts = 2,
         .files = {"elixir/elixir_bounded_parser.hpp", "elixir/elixir_predictions.cpp"}},
        tree_of<hl::ElixirBoundedParser>, tree_of<EngineParser>),
    // A text most of whose pieces the scan read before is read from its readings of them, the
    // pieces it has not read each parsed alone: the functions and the cohesion reading must be
    // those of a scan of the whole text. A text whose pieces cannot stand for it (one piece, a
    // definition being typed, openers that do not pair) is declined.
    fp::piece_reuse<hl::cohesion::ElixirCohesionPropertiesListener>(
    {.id = "elixir-piece-reuse",
     .language = "elixir",
     .reference = "the scan of the whole text (ElixirScanListener)",
     .serves = {"elixir-functions", "elixir-cohesion"},
     .declined = {
         // one piece; a definition being typed; a carriage return; a definition inside another's
         // body, whose pieces alone leave a body open
         "defmodule M do\n  x = 1\nend\n",
         "defmodule M do\n  def a, do: 1\n  def b, do: 2\n  def c, do: 3\n  def d(x) do\n    x\n  def e, do: 5\nend\n",
         "defmodule M do\r\n  def a, do: 1\r\n  def b, do: 2\r\n  def c, do: 3\r\n  def d, do: 4\r\nend\r\n",
         "defmodule M do\n  def a do\n    quote do\n  def b, do: 2\n    end\n  end\n  def c, do: 3\n  def d, do: 4\n  def e, do: 5\nend\n",
         // a head without a body before a test, whose body it would take
         "defmodule M do\n  def a, do: 1\n  def b, do: 2\n  def h(x)\n  test \"t\" do\n    1\n  end\n  def c, do: 3\nend\n",
         // a construct whose condition reads on to the next definition's "do" or "do:"; a test's
         // head whose line ends in a comma, which reads on over the next line
         "defmodule M do\n  def a do\n    if\n  end\n  def b do\n  end\n  def c, do: 3\nend\n",
         "defmodule M do\n  def a do\n    for x\n  end\n  def b, do: 2\n  def c, do: 3\nend\n",
         "defmodule M do\n  def a, do: 1\n  test \"x\",\n  def b do\n  end\n  def c, do: 3\nend\n",
     },
     .taken = {
         // heredocs and strings over lines holding definitions, comments between definitions, a
         // last line without a line break, tests, aliases standing between definitions
         "defmodule M do\n  @moduledoc \"\"\"\n  def x do\n  \"\"\"\n  alias A.B\n  def a(x) do\n    \"s\n    def y\"\n  end\n  # c\n  def b, do: 2\n  alias C.{D, E}\n  test \"t\" do\n    assert 1\n  end\n  defp c(x) when x > 1, do: x\nend",
         "def a(x) do\n  x\nend\n\ndef b(y) do\n  ~s[\n  ]\nend\n\ndef c, do: 1\ndef d, do: 2\n",
     },
     .fixture_extensions = {".ex", ".exs"},
     .corpus_variable = "VX_ELIXIR_CORPUS",
     .generated = {{.form = fp::Form::custom,
                    .count = 600,
                    .make = definition_modules,
                    .least_taken_percent = 50,
                    .note = "modules of definitions of every form the scan reads, with lines between them"},
                   {.form = fp::Form::token_soup,
                    .words = {"def", "defp", "test", "f(x)", "do", "end", ",", "do:", "x", "fn", "->", "(", ")", "[",
                              "]", "{", "}", "when", "\"s\"", "\"\"\"\n", "'''\n", "~s[", "?\"", "# c\n", "\n",
                              "\n  def g, do: 1\n", "\n  def h(y) do\n", "alias", "A.B", "@doc", "\n  def k(z)\n",
                              "\n  test \"u\" do\n", "\nend\n"},
                    .count = 3000,
                    .seed = 20270103,
                    .around = {{"defmodule M do\n  def a, do: 1\n  def b(", ") do\n    2\n  end\n  def c, do: 3\nend\n"},
                               {"defmodule M do\n  def a, do: 1\n  def b do\n", "\n  end\n  def c, do: 3\n  def d, do: 4\nend\n"}},
                    .note = "soups of definition words, openers and line breaks, inside and between definitions"}},
     .files = {"elixir/elixir_piece_reuse.cpp", "elixir/elixir_piece_reuse.hpp", "elixir/elixir_hand_lexer.cpp",
               "elixir/elixir_hand_lexer.hpp"}},
     "a.ex", [](const std::string& text) { return hl::elixir_pieces(text); }, hl::elixir_piece_scan()),
    // The scan's one tree gives the cohesion reading of the file: the cohesion measure of the
    // same text takes it, once, and it is the reading of a parse of its own. A text the parse
    // repairs (an "if" never closed) too: both readings are of the one tree. Templates the
    // scan finds inside a definition are the scan's alone.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::ElixirCohesionPropertiesListener>>(
        {.id = "elixir-kept-cohesion",
         .language = "elixir",
         .reference = "the cohesion measure's own parse and the function listener walked alone",
         .serves = {"elixir-cohesion"},
         .pinned = {"defmodule A do\n  alias A.{Repo, Cache}\n  use Plug\n  def f(x), do: Repo.get(x)\n"
             "  defp g(y) do\n    if y do\n      Cache.put(y)\n    end\n  end\nend\n",
             "defmodule B do\n  alias B.Repo\n  def open(x) do\n    if x do\n",
             "defmodule C do\n  alias C.Other\n  def h, do: Other.x()\nend\n",
             "defmodule V do\n  alias V.Repo\n  def render(assigns) do\n    ~H\"\"\"\n    <p/>\n    \"\"\"\n"
             "    Repo.get(assigns)\n  end\n  test \"t\" do\n    ~H\"\"\"\n    <i/>\n    \"\"\"\n  end\n"
             "  def size(data)\n  defp g(x), do: Repo.put(x)\nend\n",
             "defmodule W do\n  use Plug\n  def a(x) when x > 0, do: x\n  def a(x) do\n    case x do\n"
             "      1 -> ~H\"\"\"\n      <b/>\n      \"\"\"\n    end\n"},
         .fixture_extensions = {".ex", ".exs"},
         .files = {"elixir/elixir_function_listener.hpp"}},
        "a.ex", {.scan_alone = fp::functions_alone(hl::elixir_grammar<hl::ElixirFunctionListener>(), "a.ex")}),
    // Definitions' and tests' do ... end bodies that the fast stage of the scan passes over as one
    // run of tokens: the functions and the module references the listeners read are those of
    // the grammar's token-by-token reading, which the same parse gives with a parse listener
    // attached. A body the predictions leave to the engine is read as written.
    fp::passed_bodies(
        {.id = "elixir-passed-bodies",
         .language = "elixir",
         .reference = "the scan's fast stage reading every token",
         .serves = {"elixir-functions", "elixir-cohesion"},
         .declined = {
             // a body holding a template
             "def render(a) do\n  ~H\"\"\"\n  <p>x</p>\n  \"\"\"\nend\n",
             // a body holding a sigil whose parentheses its rules read
             "def f do\n  ~s(\nend\n",
             // an if's head reaching an end before its do
             "def f(x) do\n  if a end\n  , do: x\nend\ndef g do\n  1\nend\n",
             // a case's head reaching an end
             "def f(x) do\n  case a end\n  do\n  x\nend\n",
             // a head holding an fn still open at its do
             "def f(x) do\n  if fn do\n    1\n  end\n  end\nend\n",
             // a comprehension's head reaching an end
             "def f(x) do\n  for x end\n  , do: y\nend\n",
             // an end too many after a body
             "def a do\n  x\nend\nend\ndef b do\n  y\nend\n",
             // a block never closed before a complete body
             "def a do\n  fn x -> x\nend\ndef b do\n  y\nend\n",
             // a module's words, attributes and calls between its definitions, passed over as
             // filler, the definitions and references among them read
             "defmodule M do\n  @moduledoc false\n  @behaviour B\n  alias A.B\n  @callback f(t) :: t\n  def f(x), do: x\n"
             "  IO.puts(:loaded)\n  use X\nend\n",
         },
         .taken = {
             // bodies of definitions and tests in a module, with references around them
             "defmodule M do\n  alias A.B\n  def f(x) when x > 0 do\n    case x do\n      1 -> :a\n      _ -> :b\n    end\n  end\n"
             "  defp g(a, b), do: a + b\n  use X\n  test \"t\" do\n    assert f(1) == :a\n  end\nend\n",
             // blocks, anonymous functions and constructs nested in a body
             "def f(xs) do\n  with {:ok, v} <- g() do\n    Enum.map(xs, fn x -> if x, do: 1, else: 2 end)\n"
             "    for y <- v do\n      cond do\n        y -> receive do\n          m -> m\n        end\n      end\n    end\n  end\nend\n"
             "def h, do: 1\n",
             // empty bodies and one-line bodies beside them
             "def a do end\ndef b, do: 1\ndef c(x) do\nend\n",
             // a definition written as a call and a macro around definitions
             "def(f(x), do: x)\ndefmacro m(n) do\n  quote do\n    def unquote(n)(a) do\n      a\n    end\n  end\nend\n",
             // keywords, fields and atoms that look like block words
             "def f(x) do\n  x.end\n  y.do\n  [do: 1, end: 2, if: 3, case: 4, for: 5]\n  :end\n  Kernel.if(a, b)\nend\n",
             // constructs called with parentheses and a one-line if whose body holds blocks
             "def f(x) do\n  if(x, do: 1)\n  case(x, [])\n  if x, do: fn -> 1 end, else: quote(do: 2)\n  if g(fn -> h end), do: 2\n"
             "  case Enum.find(x, fn y -> y end) do\n    nil -> 1\n  end\nend\n",
             // a guard of a clause in a body
             "def f(x) do\n  case x do\n    y when y > 0 and (y < 9 or is(y)) -> y\n  end\nend\n",
             // a body holding a triple-quoted string, beside one passed over
             "def f do\n  s = \"\"\"\n  end\n  \"\"\"\nend\ndef g do\n  1\nend\n",
             // an opener after a do: on its line closing on a later one
             "def a do\n  1\nend\ndefp f(x),\n  do: fn {k, t} ->\n    if t, do: k\n  end\ndef g(y) do\n  for z <- y do\n"
             "    z\n  end\nend\n",
             // the same in a module, read as it stands to the next definition
             "defmodule M do\n  def a(x) do\n    if(x, do: 1) do\n      2\n    end\n  end\n  def b(y) do\n    case y do\n"
             "      1 -> :a\n    end\n  end\nend\n",
             // documentation blocks holding words of the grammar, before a body passed over
             "@moduledoc \"\"\"\n  def x do\n    if a, do: fn ->\n\"\"\"\n@doc \"\"\"\n  end end\n  alias A.B\n\"\"\"\n"
             "def a(x) do\n  x\nend\n@doc false\n\"\"\"\n",
         },
         .fixture_extensions = {".ex", ".exs"},
         .corpus_variable = "VX_ELIXIR_CORPUS"},
        fp::scan_stage<hl::ElixirScanLexer, hl::ElixirScanParser>(
            [](gen::ElixirParser& p) { return p.translationunit(); },
            {.reads = {vx_test::functions_read<hl::ElixirFunctionListener>,
                       vx_test::functions_read<hl::cohesion::ElixirCohesionPropertiesListener>},
             .passed = [](antlr4::ParserRuleContext* root) {
               return passed_under(root, gen::ElixirParser::RuleMulti_line);
             }})),
    // The constructs and logical operators every Elixir reader agrees on (elixir_words.hpp): each
    // word is its token, and the tokens are those the complexity rules name; a one-line
    // comprehension's rule names the ", do:" its head ends at beside "for".
    fp::word_table<gen::ElixirLexer, gen::ElixirParser>(
        {.id = "elixir-words",
         .language = "elixir",
         .reference = "generated ElixirLexer, Elixir.g4 `if_block` `single_line_if` `case_construct` "
                      "`cond_construct` `receive` `try_catch` `comprehension` `logical_operator`",
         .serves = {"elixir-functions", "elixir-parser", "elixir-nested-parser"},
         .files = {"elixir/elixir_words.hpp"}},
        [] {
          std::vector<hl::elixir::Word> words(std::begin(hl::elixir::kConstructs), std::end(hl::elixir::kConstructs));
          words.insert(words.end(), std::begin(hl::elixir::kLogicalOperators), std::end(hl::elixir::kLogicalOperators));
          return words;
        }(),
        {gen::ElixirLexer::DO_COLON},
        {gen::ElixirParser::RuleIf_block, gen::ElixirParser::RuleSingle_line_if, gen::ElixirParser::RuleCase_construct,
         gen::ElixirParser::RuleCond_construct, gen::ElixirParser::RuleReceive, gen::ElixirParser::RuleTry_catch,
         gen::ElixirParser::RuleComprehension, gen::ElixirParser::RuleLogical_operator}),
},
// Served by their grammars alone: none.
{},
// The grammar's own helpers: the lexer with its repairs the hand lexer is the twin of, the
// measures' one parse of a text.
{.language = "elixir", .files = {"elixir/elixir_function_measures.cpp", "elixir/elixir_function_measures.hpp",
                                 "elixir/elixir_text_lexer.hpp"}});

}  // namespace
