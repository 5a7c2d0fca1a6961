class T { int P { private get; set; } Foo f = new Foo() { A = 1 };
  int F(ref int a, (int x, int y) p, List<int> xs = null) => a switch { 1 => '}', _ => p.x ?? 2 };
  void G() { if (a && b) { foreach (var (k, v) in M(x)) while (c) x(); } else if (d) { } do { } while (e);
    Assert.AreEqual(1, x); CollectionAssert.AreEqual(a, "b;c"); } }
