test "x" do
  assert a
  assert_raise E, fn ->
    g()
  end
  ~H"""
  <p/>
  """
end
