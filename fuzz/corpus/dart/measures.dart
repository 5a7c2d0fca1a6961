int f(int a, {required String b}) {
  if (a > 0 && b.isEmpty) {
    for (final x in xs) { while (x) { do { } while (y || z); } }
  } else if (c) { switch (a) { case 1: break; } }
  return a;
}
