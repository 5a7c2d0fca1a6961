// The Elixir function scan through the parse entry: def, defp and test records with their
// names, lines and bodies, embedded ~H templates, what the scan does not report, and the
// island grammar's handling of strings, documentation and incomplete definitions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Expected = vx_test::ExpectedFunction;

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  SCOPED_TRACE(text);
  vx_test::expect_functions(hl::parse_function_statistics("lib/m.ex", text), expected);
}

TEST(ElixirFunctionScan, DefinitionsWithTheirLinesAndBodies) {
  // A one-line body runs from the comma before "do:" to its line break.
  expect_functions("defmodule M do\n\n\n\n  def add(a, b), do: a + b\nend\n", {{"add", 5, 5, ",do:a+b"}});
  // A block body from "do" to "end", line feeds dropped.
  expect_functions("def inc(n) do\n  n + 1\nend\n", {{"inc", 1, 3, "don+1end"}});
  // defp is recorded like def; defmacro, defmodule and defstruct are no definitions.
  expect_functions("defmacro m(x), do: x\ndefp secret?(x), do: x\ndefstruct [:a]\n",
                   {{"secret?", 2, 2, ",do:x"}});
  // A macro's body passes through the top level, so a definition it quotes is one; inside a
  // function's body a quoted definition is a body token.
  expect_functions("defmacro wrap(n) do\n  quote do\n    def unquote(n)(), do: :ok\n  end\nend\n"
                   "def g do\n  quote do\n    def h, do: 1\n  end\nend\n",
                   {{"unquote", 3, 3, ",do::ok"}, {"g", 6, 10, "doquotedodefh,do:1endend"}});
  // Every clause of a multi-clause function is a record of its own, in source order.
  expect_functions("def fact(0), do: 1\ndef fact(n) do\n  n * fact(n - 1)\nend\n",
                   {{"fact", 1, 1, ",do:1"}, {"fact", 2, 4, "don*fact(n-1)end"}});
  // A test keeps the quotes of its name; a test named by a symbol keeps the symbol.
  expect_functions("test \"adds numbers\" do\n  assert 1 + 1 == 2\nend\ntest name, do: :ok\n",
                   {{"\"adds numbers\"", 1, 3, "doassert1+1==2end"}, {"name", 4, 4, ",do::ok"}});
  // The head (guard, parameters without parentheses) is never part of the body.
  expect_functions("def f(x) when is_integer(x) and x > 0,\n    do: x\n", {{"f", 1, 2, ",do:x"}});
  expect_functions("def f(x)\n    when x > 0 do\n  x\nend\n", {{"f", 1, 4, "doxend"}});
  expect_functions("def add a, b do\n  a + b\nend\n", {{"add", 1, 3, "doa+bend"}});
  expect_functions("", {});
  expect_functions("IO.puts(\"no functions\")\n", {});
}

TEST(ElixirFunctionScan, NamesTheGrammarDoesNotTakeAsDefinitions) {
  // "use" is a keyword and no function name; "test" and assertion words name a definition
  // after def, and longer words do too.
  expect_functions("def test(a) do\n  a\nend\ndef use(x), do: x\ndef assert_valid(x), do: x\n",
                   {{"test", 1, 3, "doaend"}, {"assert_valid", 5, 5, ",do:x"}});
  expect_functions("def assert_file(path) do\n  if File.exists?(path), do: :ok\nend\n",
                   {{"assert_file", 1, 3, "doifFile.exists?(path),do::okend"}});
  expect_functions("def testing(a), do: a\ndef do_work(a), do: a\ndef end_turn(a), do: a\ndef run!(a), do: a\n",
                   {{"testing", 1, 1, ",do:a"},
                    {"do_work", 2, 2, ",do:a"},
                    {"end_turn", 3, 3, ",do:a"},
                    {"run!", 4, 4, ",do:a"}});
  // A test named by an atom or a single-quoted string is no test; its body's def is found.
  expect_functions("test :atom do\n  def inner, do: 1\nend\ntest 'x' do\n  :ok\nend\n", {{"inner", 2, 2, ",do:1"}});
  // A head without a body is no definition; the next complete clause is.
  expect_functions("def f(a, b \\\\ nil)\ndef f(a, b) do\n  a\nend\n", {{"f", 2, 4, "doaend"}});
}

TEST(ElixirFunctionScan, ALastLineWithoutLineBreakKeepsItsDefinition) {
  // A one-line definition ends at its line break; the text's last line gets one.
  expect_functions("def a, do: 1\ndef f(a), do: a", {{"a", 1, 1, ",do:1"}, {"f", 2, 2, ",do:a"}});
  expect_functions("def f(a) do a end", {{"f", 1, 1, "doaend"}});
  expect_functions("test \"t\", do: assert true", {{"\"t\"", 1, 1, ",do:asserttrue"}});
  // The line numbers and bodies are those of the text with its final line break.
  const std::string text = "defmodule M do\n  def g(x), do: x * 2\nend\n";
  const auto with = hl::parse_function_statistics("m.ex", text);
  const auto without = hl::parse_function_statistics("m.ex", text.substr(0, text.size() - 1));
  ASSERT_EQ(with.size(), 1u);
  EXPECT_EQ(without, with);
  // The function's own lines, as the measures cut them, are a function again.
  const auto cut = hl::parse_function_statistics("m.exs", "  def g(x), do: x * 2");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].body, ",do:x*2");
}

TEST(ElixirFunctionScan, StringsAndDocumentationHideTheirWords) {
  // Documentation blocks hold examples that are no definitions.
  expect_functions("@moduledoc \"\"\"\n  def add(a, b), do: a + b\n\"\"\"\n@doc \"\"\"\ntest \"x\" do\nend\n\"\"\"\n"
                   "def real, do: 1\n",
                   {{"real", 8, 8, ",do:1"}});
  // An "end" inside a heredoc, a one-line string, a sigil in parentheses, an atom or a
  // longer name does not close the body.
  expect_functions("def f do\n  x = \"\"\"\n  the end\n  \"\"\"\n  y = \"the end\"\n  z = ~s(the end)\n"
                   "  [:end, ending, end_at]\nend\n",
                   {{"f", 1, 8, "dox=\"\"\"theend\"\"\"y=\"the end\"z=~s(the end)[:end,ending,end_at]end"}});
  // The keyword key "end:" is a name, so it leaves the body open.
  expect_functions("def f(x) do\n  slice(x, start: 1, end: 2)\nend\ndef g, do: 1\n",
                   {{"f", 1, 3, "doslice(x,start:1,end:2)end"}, {"g", 4, 4, ",do:1"}});
  // A sigil with other delimiters is one token, so its "end" closes nothing.
  expect_functions("def f do\n  ~s[the end]\nend\n", {{"f", 1, 3, "do~s[the end]end"}});
  // A never-closed triple quote is a single token; definitions after it are still found.
  expect_functions("x = \"\"\"\ndef after_it, do: 1\n", {{"after_it", 2, 2, ",do:1"}});
}

TEST(ElixirFunctionScan, StringsInsideInterpolationsAreStrings) {
  // A string in the code of an interpolation neither ends the string around it nor lets its
  // words open or close blocks.
  expect_functions("defmodule I do\n  def msg(x) do\n    \"#{x <> \"do it\"}\"\n  end\n  def other(y), do: y\nend\n",
                   {{"msg", 2, 4, "do\"#{x <> \"do it\"}\"end"}, {"other", 5, 5, ",do:y"}});
  expect_functions("def msg(x) do\n  \"#{x <> \" the end\"}\"\n  x\nend\n",
                   {{"msg", 1, 4, "do\"#{x <> \" the end\"}\"xend"}});
  // Holes with braces and a quote in their strings, and several holes in one string.
  expect_functions("def f(m) do\n  \"#{m[\"}\"]} #{ %{a: \"end\"}.a } end\"\n  m\nend\ndef g, do: 1\n",
                   {{"f", 1, 4, "do\"#{m[\"}\"]} #{ %{a: \"end\"}.a } end\"mend"}, {"g", 5, 5, ",do:1"}});
}

TEST(ElixirFunctionScan, BodiesThatCannotCloseAndNestedBlocks) {
  // No "end" anywhere: no definition.
  expect_functions("def foo do\n  1\n", {});
  // A missing "end" runs to the next one, taking the definitions in between.
  expect_functions("def a do\n  x\ndef b do\n  y\nend\n", {{"a", 1, 5, "doxdefbdoyend"}});
  // Anonymous functions and branching constructs close with their own "end"; a plain
  // do ... end block closes at the first "end".
  expect_functions("def f(list) do\n  Enum.map(list, fn x -> x * 2 end)\n  if ok do\n    1\n  end\nend\n",
                   {{"f", 1, 6, "doEnum.map(list,fnx->x*2end)ifokdo1endend"}});
  // Modules and describe blocks pass through: the definitions inside are top-level records.
  expect_functions("defmodule A do\n  defmodule B do\n    def f, do: 1\n  end\nend\n"
                   "describe \"math\" do\n  test \"adds\" do\n    :ok\n  end\nend\n",
                   {{"f", 3, 3, ",do:1"}, {"\"adds\"", 7, 9, "do:okend"}});
  // CRLF line ends: one carriage return per line break stays in the body.
  expect_functions("def f do\r\n  1\r\nend\r\n", {{"f", 1, 3, "do\r1\rend"}});
}

TEST(ElixirFunctionScan, ATestsContextMapMayCloseOnALaterLine) {
  expect_functions("test \"a\", %{\n  x: x\n} do\n  assert x\nend\ntest \"b\", %{conn: c} do\n  c\nend\n",
                   {{"\"a\"", 1, 5, "doassertxend"}, {"\"b\"", 6, 8, "docend"}});
  expect_functions("describe \"d\" do\n  test \"a\", %{\n    x: x,\n    y: [1,\n      2]\n  } do\n    x\n  end\nend\n",
                   {{"\"a\"", 2, 8, "doxend"}});
}

TEST(ElixirFunctionScan, KeywordKeysSpelledLikeConstructsOpenNothing) {
  // "case: :lower" is an option, not a case whose condition runs on to the next test's "do".
  expect_functions("test \"a\" do\n  assert \"a\" == encode(x, case: :lower)\nend\n\n"
                   "test \"b\" do\n  assert :ok\nend\nend\n",
                   {{"\"a\"", 1, 3, "doassert\"a\"==encode(x,case::lower)end"}, {"\"b\"", 5, 7, "doassert:okend"}});
  expect_functions("def f(x) do\n  g(x, if: 1, for: 2, fn: 3, try: 4)\nend\ndef h, do: 1\n",
                   {{"f", 1, 3, "dog(x,if:1,for:2,fn:3,try:4)end"}, {"h", 4, 4, ",do:1"}});
  // With a blank the keyword is the construct's again.
  expect_functions("def f(x) do\n  case x do\n    _ -> 1\n  end\nend\n", {{"f", 1, 5, "docasexdo_->1endend"}});
}

TEST(ElixirFunctionScan, FormsOfValidCodeKeepTheirDefinitions) {
  // The formatter's layout of a long head: "do:" on the line after the comma.
  expect_functions("defp split_flags([\"unique\" | rest], name, attrs),\n  do: split_flags(rest, name, [name | attrs])\n"
                   "def g, do: 2\n",
                   {{"split_flags", 1, 2, ",do:split_flags(rest,name,[name|attrs])"}, {"g", 3, 3, ",do:2"}});
  // A generic do ... end block holds constructs with their own "end"s.
  expect_functions("def load(path) do\n  with {:ok, bin} <- File.read(path) do\n    case decode(bin) do\n"
                   "      {:ok, v} -> v\n      _ -> nil\n    end\n  end\n"
                   "  if path == \"\" or path == nil, do: :empty, else: :ok\nend\n",
                   {{"load", 1, 9,
                     "dowith{:ok,bin}<-File.read(path)docasedecode(bin)do{:ok,v}->v_->nilendend"
                     "ifpath==\"\"orpath==nil,do::empty,else::okend"}});
  // A sigil's text is no code whatever its delimiters.
  expect_functions("test \"a\" do\n  assert ~S|defmodule App.Web do| == x\nend\ntest \"b\" do\n  :ok\nend\n",
                   {{"\"a\"", 1, 3, "doassert~S|defmodule App.Web do|==xend"}, {"\"b\"", 4, 6, "do:okend"}});
  expect_functions("def f do\n  x = ~w[do end]a\n  y = ~r{end}\n  x\nend\ndef g, do: 1\n",
                   {{"f", 1, 5, "dox=~w[do end]ay=~r{end}xend"}, {"g", 6, 6, ",do:1"}});
  // A keyword after a dot is a field or a function, not a block's keyword.
  expect_functions("def f(x) do\n  if x.do, do: x.end, else: Kernel.if(x)\nend\ndef g, do: 1\n",
                   {{"f", 1, 3, "doifx.do,do:x.end,else:Kernel.if(x)end"}, {"g", 4, 4, ",do:1"}});
  // "end:" is a key, not the end of the body.
  expect_functions("def span(a, b) do\n  r = %{start: a, end: b}\n  r\nend\n",
                   {{"span", 1, 4, "dor=%{start:a,end:b}rend"}});
  // A protocol's head has no body: the implementations after the protocol keep theirs.
  expect_functions("defprotocol Size do\n  def size(data)\nend\n\ndefimpl Size, for: Map do\n"
                   "  def size(map), do: map_size(map)\n  def empty?(map) do\n    map == %{}\n  end\nend\n",
                   {{"size", 6, 6, ",do:map_size(map)"}, {"empty?", 7, 9, "domap==%{}end"}});
  expect_functions("defprotocol P do\n  @callback encode(t, options) :: iodata\n  def encode(value, options)\nend\n"
                   "defimpl P, for: Atom do\n  def encode(nil, _), do: \"null\"\nend\n",
                   {{"encode", 6, 6, ",do:\"null\""}});
  // A sigil in parentheses is text in a comprehension's head as in a body.
  expect_functions("test \"k\" do\n  for k <- ~w(do end fn)c do\n    assert k\n  end\nend\ndef g, do: 1\n",
                   {{"\"k\"", 1, 5, "dofork<-~w(do end fn)cdoassertkendend"}, {"g", 6, 6, ",do:1"}});
  // A one-line if inside an anonymous function leaves the function's "end" to it.
  expect_functions("test \"r\" do\n  s = Stream.map(xs, fn a -> if a == :e, do: throw(:e), else: a end)\n"
                   "  assert s\nend\ndef g, do: 1\n",
                   {{"\"r\"", 1, 4, "dos=Stream.map(xs,fna->ifa==:e,do:throw(:e),else:aend)assertsend"},
                    {"g", 5, 5, ",do:1"}});
  // An anonymous function as a default value still ends inside the head.
  expect_functions("def flush(callback \\\\ fn x -> x end) do\n  callback.(1)\nend\n",
                   {{"flush", 1, 3, "docallback.(1)end"}});
}

// A definition or a test written as a call: the head and a one-line body inside the
// parentheses, over lines too. The body is the call's text up to its closing parenthesis.
TEST(ElixirFunctionScan, DefinitionsAndTestsWrittenAsCallsKeepTheirDefinitions) {
  const std::vector<std::pair<std::string, std::vector<Expected>>> cases = {
      {"def(f(x), do: x)\ndefp(g(a, b), do: a + b)\n", {{"f", 1, 1, ",do:x"}, {"g", 2, 2, ",do:a+b"}}},
      {"def(h(x) when x > 0 and x < 9, do: x)\n", {{"h", 1, 1, ",do:x"}}},
      // Brackets, an "fn" and a block inside the body, and the body over lines.
      {"def(f(x), do: g(x, (1), fn y -> y end))\ndef z, do: 0\n",
       {{"f", 1, 1, ",do:g(x,(1),fny->yend)"}, {"z", 2, 2, ",do:0"}}},
      {"def(f(x),\n  do: quote do\n    x\n  end\n)\ndef z, do: 0\n",
       {{"f", 1, 5, ",do:quotedoxend"}, {"z", 6, 6, ",do:0"}}},
      // A macro named def or test: its block is no definition's body, the definitions it quotes are.
      {"defmacro def(call, expr \\\\ nil) do\n  define(call, expr)\nend\ndefmacro test(message) do\n  quote do\n"
       "    def unquote(name)(_), do: flunk(message)\n  end\nend\ndefmacro defp(_) do\n  raise \"x\"\nend\n",
       {{"unquote", 6, 6, ",do:flunk(message)"}}},
      // A macro's quote passes through the top level.
      {"defmacro __using__(_) do\n  quote(do: def(line, do: __ENV__.line))\nend\n",
       {{"line", 2, 2, ",do:__ENV__.line"}}},
      {"test(\"named\", %{}, do: assert(1))\ntest(unquote(msg), unquote(context), do: unquote(block))\n",
       {{"\"named\"", 1, 1, ",do:assert(1)"}, {"unquote", 2, 2, ",do:unquote(block)"}}},
      // Calls that define nothing: no body, a test that names none, a parenthesis never closed.
      {"def(f(x))\ntest(1, do: 2)\ndef z, do: 0\ndef(g(x), do: (x)\n", {{"z", 3, 3, ",do:0"}}},
  };
  for (const auto& [text, expected] : cases) expect_functions(text, expected);
}

// The same forms in one module, measured from their lines: each is a function where Elixir's
// own parser has one, with the complexity of its guard.
TEST(ElixirFunctionScan, TheFixtureOfDefinitionsWrittenAsCalls) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/elixir/definitions_as_calls.ex");
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"f", 4, 4, "1"},      {"g", 5, 5, "1"},         {"guarded", 6, 6, "2"},     {"over_lines", 8, 10, "1"},
      {"line", 13, 13, "1"}, {"unquote", 18, 18, "1"}, {"\"named\"", 22, 22, "1"}, {"after_them", 29, 29, "1"},
  };
  EXPECT_EQ(vx_test::function_complexities("lib/calls.ex", text), expected);
}

// Names hold letters beyond ASCII (Latin-1, Greek, Cyrillic, CJK) wherever ASCII letters stand,
// in definitions, parameters and keys; a keyword's letters inside such a name are no keyword.
TEST(ElixirFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/elixir/wide_names.ex");
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"berechne_größe", 2, 8, "2"}, {"λ_summe", 10, 15, "2"}, {"сумма", 17, 17, "2"},
      {"計算", 19, 24, "2"},          {"çif", 26, 26, "1"},     {"größefor", 28, 30, "1"},
  };
  EXPECT_EQ(vx_test::function_complexities("lib/größe.ex", text), expected);
  // A construct's keyword after such a letter is part of the name: "çif(x)" opens no if, and
  // "中do:" is no one-line body of it.
  expect_functions("def f(x) do\n  çif(x, 中do: 1)\nend\ndef g, do: 1\n",
                   {{"f", 1, 3, "doçif(x,中do:1)end"}, {"g", 4, 4, ",do:1"}});
}

TEST(ElixirFunctionScan, TextAndCallsThatRunOverLinesKeepTheirDefinitions) {
  // A construct called with parentheses, with no "do:" inside and no "do" after, takes no
  // block: the tests after it keep theirs.
  expect_functions("test \"a\" do\n  expand(quote(do: case(e, [])))\nend\ntest \"b\" do\n  if(x)\nend\n"
                   "test \"c\" do\n  :ok\nend\n",
                   {{"\"a\"", 1, 3, "doexpand(quote(do:case(e,[])))end"},
                    {"\"b\"", 4, 6, "doif(x)end"},
                    {"\"c\"", 7, 9, "do:okend"}});
  // ... while one with a block or a "do:" is the construct still.
  expect_functions("def f(x) do\n  case(x) do\n    _ -> 1\n  end\n  if(x, do: 1)\nend\n",
                   {{"f", 1, 6, "docase(x)do_->1endif(x,do:1)end"}});
  // A double-quoted string over lines is text: its "end" and "def" are words.
  expect_functions("test \"help\" do\n  assert out == \"Usage:\n  the end\n  def x\"\nend\ndef g, do: 1\n",
                   {{"\"help\"", 1, 5, "doassertout==\"Usage:  the end  def x\"end"}, {"g", 6, 6, ",do:1"}});
  // A lone quote inside a heredoc and a character literal ?" open no string.
  expect_functions("def f do\n  x = \"\"\"\n  say \"hi\n  \"\"\"\n  y = ?\"\nend\ndef g do\n  \"b\"\nend\n",
                   {{"f", 1, 6, "dox=\"\"\"say\"hi\"\"\"y=?\"end"}, {"g", 7, 9, "do\"b\"end"}});
  // A one-line body goes on over a heredoc, an anonymous function and brackets that close
  // on later lines, and over a line break right after "do:".
  expect_functions("defp v,\n  do: ~S\"\"\"\n  end do\n  \"\"\"\ndef g, do: 1\n",
                   {{"v", 1, 4, ",do:~S\"\"\"enddo\"\"\""}, {"g", 5, 5, ",do:1"}});
  expect_functions("defp f(r),\n  do: fn {k, t} ->\n    t == :c\n  end\ndef g, do: 1\n",
                   {{"f", 1, 4, ",do:fn{k,t}->t==:cend"}, {"g", 5, 5, ",do:1"}});
  expect_functions("defp e(t, l),\n  do:\n    {:error,\n     [line: l],\n     f(t,\n       l)}\ndef g, do: 1\n",
                   {{"e", 1, 6, ",do:{:error,[line:l],f(t,l)}"}, {"g", 7, 7, ",do:1"}});
  // The "when" of a pattern is no clause guard that runs on over a later fn to its "->".
  expect_functions("test \"f\" do\n  assert g(&match?(x when x < 3, &1)) == [1]\n  assert g(fn _ -> true end)\nend\n"
                   "def h, do: 1\n",
                   {{"\"f\"", 1, 4, "doassertg(&match?(xwhenx<3,&1))==[1]assertg(fn_->trueend)end"}, {"h", 5, 5, ",do:1"}});
  // A test's context pattern on the line after its name.
  expect_functions("test \"p\",\n     %{registry: r} do\n  assert r\nend\ntest \"q\",\n  do: :ok\n",
                   {{"\"p\"", 1, 4, "doassertrend"}, {"\"q\"", 5, 6, ",do::ok"}});
  // A bracket never closed (text being typed) leaves the body to end at its line break.
  expect_functions("def f(x), do: g(x,\ndef h, do: 1\n", {{"f", 1, 1, ",do:g(x,"}, {"h", 2, 2, ",do:1"}});
  // A one-line body goes on over a line that ends in a binary operator; a comment after the
  // operator changes nothing, and a line of any other last token ends the body.
  expect_functions("defp a(_),\n  do:\n    \"one \" <>\n      \"two \"\n"
                   "def b(x), do: x |> f() ++ # more\n  [1] ||\n  y\n"
                   "def c(x), do: x >\n1\ndef d(x), do: x =\n  1\n",
                   {{"a", 1, 4, ",do:\"one \"<>\"two \""},
                    {"b", 5, 7, ",do:x|>f()++[1]||y"},
                    {"c", 8, 8, ",do:x>"},
                    {"d", 10, 11, ",do:x=1"}});
  // A lower-case sigil interpolates: its delimiter inside the code of a "#{...}" closes
  // nothing, so its quotes stay text and the next definition keeps its own lines.
  expect_functions("def r(s) do\n  [\n    ~s|live \"/:#{s.opts[:key] || :id}\", #{inspect(s)}.Show\\n|\n  ]\nend\n"
                   "def i(s) do\n  ~s{#{s}}\nend\ndef u, do: ~S|#{|\n",
                   {{"r", 1, 5, "do[~s|live \"/:#{s.opts[:key] || :id}\", #{inspect(s)}.Show\\n|]end"},
                    {"i", 6, 8, "do~s{#{s}}end"},
                    {"u", 9, 9, ",do:~S|#{|"}});
}

TEST(ElixirFunctionScan, HeredocTextAndKeywordParametersKeepTheirBodies) {
  // Brackets and words inside heredocs (terminal colours, a regular expression's "\(") pair
  // nothing, so no test is cut to its "do"; a parameter list holding "do:" keeps its body.
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/elixir/heredoc_text.ex");
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"\"prints metadata\"", 5, 14, "1"},    {"\"prints a heading\"", 16, 22, "1"},
      {"\"translates crashes\"", 24, 30, "1"}, {"build_if", 33, 35, "1"},
      {"build_if", 37, 42, "2"},               {"last", 44, 44, "1"},
  };
  EXPECT_EQ(vx_test::function_complexities("lib/docs.ex", text), expected);
  // Parentheses in a head: nested, holding an operator of the guard, or never closed.
  expect_functions("def f(a, opts \\\\ [do: 1]) when (a > 0 and (a < 9)) do\n  a\nend\n",
                   {{"f", 1, 3, "doaend"}});
  expect_functions("def f(a do\n  a\nend\n", {{"f", 1, 3, "doaend"}});
}

TEST(ElixirFunctionScan, CharacterLiteralsEscapedQuotesAndCharlistHeredocsAreText) {
  // "?#" starts no comment, "?\"" no string, "?(" and "?{" pair nothing; an escaped quote in a
  // heredoc does not close it; a charlist heredoc's "def one do" is text.
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/elixir/char_literals.ex");
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"escape", 3, 9, "3"},           {"path", 11, 11, "1"},           {"path", 12, 12, "1"},
      {"last", 14, 19, "2"},           {"\"heredoc\"", 26, 30, "1"},    {"\"aligned heredoc\"", 32, 36, "1"},
      {"\"missing end\"", 39, 52, "1"}, {"\"unexpected end\"", 54, 66, "2"},
  };
  EXPECT_EQ(vx_test::function_complexities("test/text_test.exs", text), expected);
  // A lone "?(" or "?{" opens nothing.
  expect_functions("def f do\n  [{?{, 1}, ?(]\nend\ndef g, do: 1\n", {{"f", 1, 3, "do[{?{,1},?(]end"}, {"g", 4, 4, ",do:1"}});
  // A "?" before a blank or at the end stays a name; "?a" was one already.
  expect_functions("def f(x), do: x ?\n", {{"f", 1, 1, ",do:x?"}});
  expect_functions("def f(c), do: c == ?a\n", {{"f", 1, 1, ",do:c==?a"}});
  // Three apostrophes never closed, or closed only past a documentation heredoc, stay as before.
  expect_functions("def f do\n  \'\'\'\n  x\nend\n", {{"f", 1, 4, "do\'\'\'xend"}});
  expect_functions("@doc \"\"\"\n\'\'\'\n\"\"\"\ndef f do\n  \'\'\'\n  x\nend\n", {{"f", 4, 7, "do\'\'\'xend"}});
  // Outside a double-quoted heredoc, a charlist heredoc (a ~S doc) holds the triple double
  // quotes of its samples: their definitions are text, the one after the doc is code.
  expect_functions("@moduledoc ~S\'\'\'\n  @doc \"\"\"\n  Adds.\n  \"\"\"\n  def add(a, b) do\n    a + b\n  end\n"
                   "\'\'\'\ndef f do\n  1\nend\n",
                   {{"f", 9, 11, "do1end"}});
}

TEST(ElixirFunctionScan, AGuardWithoutClauseArrowStopsAtTheEnd) {
  // The guard ends before the comprehension's "end", so each body closes at its own "end".
  expect_functions("defmodule M do\n  defp p(s) do\n    for _ <- s do\n      assert_receive {:t, c} when c > 0\n"
                   "    end\n  end\n\n  def q, do: 1\nend\n",
                   {{"p", 2, 6, "dofor_<-sdoassert_receive{:t,c}whenc>0endend"}, {"q", 8, 8, ",do:1"}});
  // A with clause's guard in a one-line form leaves the next definition alone.
  expect_functions("def f(v) do\n  with {:ok, v} when v > 0 <- fetch(v), do: v\nend\ndef g do\n  2\nend\n",
                   {{"f", 1, 3, "dowith{:ok,v}whenv>0<-fetch(v),do:vend"}, {"g", 4, 6, "do2end"}});
}

TEST(ElixirFunctionScan, TemplatesAreEmbeddedBlocksOfTheirDefinition) {
  const std::string text =
      "def render(assigns) do\n"                   // 1
      "  ~H\"\"\"\n"                               // 2
      "  <p>if the end</p>\n"                      // 3
      "  \"\"\"\n"                                 // 4
      "  if x do\n"                                // 5
      "    ~H\"\"\"\n    <b/>\n    \"\"\"\n"        // 6-8
      "  end\n"                                    // 9
      "end\n"                                      // 10
      "test \"t\" do\n  ~H\"\"\"\n  <i/>\n  \"\"\"\nend\n"  // 11-15
      "def one_line do\n  ~H\"<p/>\"\nend\n";       // 16-18
  const auto fns = hl::parse_function_statistics("lib/view.ex", text);
  ASSERT_EQ(fns.size(), 3u);
  EXPECT_EQ(fns[0].name, "render");
  EXPECT_EQ(fns[0].start_line, 1);
  EXPECT_EQ(fns[0].end_line, 10);
  const std::vector<hl::EmbeddedCode> blocks = {{2, 4}, {6, 8}};
  EXPECT_EQ(fns[0].embedded_code, std::optional(blocks));
  // Templates in tests are not collected; a one-line ~H string is no template.
  EXPECT_EQ(fns[1].name, "\"t\"");
  EXPECT_FALSE(fns[1].embedded_code.has_value());
  EXPECT_FALSE(fns[2].embedded_code.has_value());
}

}  // namespace
