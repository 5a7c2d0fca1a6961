class Sample {
  // @Veltarion(disable:"Complex Method") @Veltarion(disable:"Large Method")
  void f(int a) { if (a > 0) { g(); } }
  /* @VELTARION(disable-all) */
  void g() {}
  // @Veltarion(disable:"Complex Method", disable:"Bumpy Road Ahead")
  int h() { return 1; }
}
