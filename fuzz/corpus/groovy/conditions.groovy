class A { def f(x, int y = 1) { if (x && y) { y } else if (x) z(); } }
