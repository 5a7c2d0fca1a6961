defmodule A do
  alias A.{B, C}
  def f(x, y \\ 1) when x > 0 and y < 2 do
    case x do
      1 -> if y, do: 1, else: 2
      _ -> fn a -> a end
    end
  end
  def g(%{k: v} = m), do: v
end