defmodule M do
  def a(x), do: x
  def b(x) do
    case x do
      1 -> if y do
        ~H"""
        <p><%= @x %></p>
        """
    end
  end
