// The fast paths of elixir: what each stands in for and the texts it is held to.

#include <string>

#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"
#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;

// The hand-written lexer alone, as a parse reads it.
using ElixirHandLexer = hl::ElixirTokenSource<&hl::elixir_tokens_alone>;

const fp::Registration elixir_fast_paths({
    // The generated lexer with its repairs.
    fp::lexer_twin<ElixirHandLexer, hl::ElixirTextLexer>(
        {.id = "elixir-hand-lexer",
         .language = "elixir",
         .reference = "generated ElixirLexer with its repairs",
         .serves = {"elixir-functions", "elixir-assertions"},
         .pinned = {
            "",
            "\n",
            "defmodule App do\n  def f(x) when x > 0, do: x\n  defp g(y) do\n    y\n  end\nend\n",
            // keywords against longer words; 'as:' and 'do:' take their colon
            "fn fnx if iffy case cases cond conds receive try tryx when whence defp defps def defx do done end ends",
            "for fork and andy or ore test tests alias aliases use user as as: as:x do: do:x do:: x_do do? end?",
            "assert assert_receive assert_raise assert_Foo assert_ assert__ assert_a1 assert_a? asserts refute",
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
         },
         .fixture_extensions = {".ex", ".exs"},
         .corpus_variable = "VX_ELIXIR_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "<", ">", "|", "/", "~", "\"", "'", "\\", "\n", "\r", "\t", " ", "#", ",",
                            ":", ".", "?", "-", "=", "&", "%", "@moduledoc", "1", "x", "X", "r", "s", "H", "do", "end", "if", "fn",
                            "#{", "<>", "and", "++",
                            "case", "as", "def", "assert", "_", "\"\"\"", "'''", "''", "\xC3\xA9", std::string(1, '\0'),
                        },
                        .count = 20000,
                        .seed = 78,
                        .note = "the pieces the longest-match rules, strings, regexes, sigils and the repairs turn on"}}}),
    fp::held("elixir-prediction", "elixir", fp::Role::prediction, "Elixir grammar trees", {"elixir-functions", "elixir-cohesion", "elixir-method-arguments"},
             "elixir_prediction_test.cpp"),
    fp::held("elixir-measure-tokens", "elixir", fp::Role::decision_tokens, "the Elixir measure grammars", {"elixir-parser", "elixir-nested-parser"},
             "elixir_measure_tokens_test.cpp"),
});

}  // namespace
