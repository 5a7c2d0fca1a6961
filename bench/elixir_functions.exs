# Lists the functions of Elixir files as Elixir's own parser reads them, to count how many of
# them the function scan finds: one line a function, FILE<TAB>LINE<TAB>NAME<TAB>KIND.
#
#   elixir bench/elixir_functions.exs [--parameters] FILE... > functions.tsv
#
# With --parameters each line has a fifth column, for bench/argument_counts.js --listing: the
# number of arguments of the head (a default `\\ value`, a pattern and a destructuring each
# one; a head without parentheses none, as the argument rules read it; a test none).
#
# What counts is what the function scan's rules count: a def or defp with a body (a do block or
# a do: keyword; a head alone is none), Kernel.def as well, and a test named by a string or a
# word (a variable, unquote(name)) with a body,
# wherever they stand (a module, a describe block, a quote inside a macro), but nothing inside
# the body of one of them. defmacro and defmacrop are not functions to the scan: the
# definitions their quotes write are.
#
# Compare the lines with the start lines of the functions of folder_review_bench's RESULTS
# file. A file the parser rejects is named on standard error.

defmodule ElixirFunctions do
  def walk({kind, meta, [head, body]}, file) when kind in [:def, :defp] do
    if has_body?(body), do: emit(file, meta, head_name(head), kind, arity(head)), else: walk_all([head, body], file)
  end

  # Kernel.def name(args) do ... end, as a protocol's generated code writes it.
  def walk({{:., _, [{:__aliases__, _, [:Kernel]}, kind]}, meta, [head, body]}, file) when kind in [:def, :defp] do
    if has_body?(body), do: emit(file, meta, head_name(head), kind, arity(head)), else: walk_all([head, body], file)
  end

  def walk({:test, meta, [name | rest]} = node, file) when rest != [] do
    if test_name?(name) and has_body?(List.last(rest)) do
      emit(file, meta, test_title(name), :test, 0)
    else
      walk_children(node, file)
    end
  end

  def walk(node, file), do: walk_children(node, file)

  defp walk_children({call, _meta, args}, file) when is_list(args), do: walk_all([call | args], file)
  defp walk_children({call, _meta, _context}, file), do: walk(call, file)
  defp walk_children({left, right}, file), do: walk_all([left, right], file)
  defp walk_children(list, file) when is_list(list), do: walk_all(list, file)
  defp walk_children(_leaf, _file), do: :ok

  defp walk_all(nodes, file), do: Enum.each(nodes, &walk(&1, file))

  defp has_body?(body), do: is_list(body) and Keyword.keyword?(body) and Keyword.has_key?(body, :do)

  defp test_name?(name) when is_binary(name), do: true
  defp test_name?({:<<>>, _, _}), do: true
  # A word: a variable, or a call such as unquote(name) in a macro's quote.
  defp test_name?({name, _, _}) when is_atom(name), do: true
  defp test_name?(_), do: false

  defp test_title(name) when is_binary(name), do: inspect(name)
  defp test_title(name), do: Macro.to_string(name)

  defp head_name({:when, _, [call | _]}), do: head_name(call)
  defp head_name({name, _, _}) when is_atom(name), do: Atom.to_string(name)
  defp head_name(head), do: Macro.to_string(head)

  defp arity({:when, _, [call | _]}), do: arity(call)
  defp arity({_name, meta, args}) when is_list(args), do: if(Keyword.has_key?(meta, :closing), do: length(args), else: 0)
  defp arity(_head), do: 0

  defp emit(file, meta, name, kind, parameters) do
    name = name |> String.replace(~r/\s+/, " ") |> String.slice(0, 80)
    column = if Process.get(:parameters), do: "\t#{parameters}", else: ""
    IO.puts("#{file}\t#{meta[:line]}\t#{name}\t#{kind}#{column}")
  end

  def run(file) do
    case file |> File.read!() |> Code.string_to_quoted(file: file, columns: true, token_metadata: true, emit_warnings: false) do
      {:ok, ast} -> walk(ast, file)
      {:error, reason} -> IO.puts(:stderr, "unreadable: #{file}: #{inspect(reason)}")
    end
  end
end

files =
  case System.argv() do
    ["--parameters" | files] ->
      Process.put(:parameters, true)
      files

    files ->
      files
  end

Enum.each(files, &ElixirFunctions.run/1)
