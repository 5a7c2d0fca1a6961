class P {
  P.origin() : this(0);
  factory P.f(Map m) => P();
  int get x => 1;
  bool operator ==(Object o) => true;
  static const a = 1, b = 2;
}
