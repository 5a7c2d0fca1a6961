namespace n { class C { public: C() : x(0) {} int f(void) const { return 0; } }; }
extern "C" { static int g(unsigned int n, void (*cb)(int)) { do { n--; } while (n); return n; } }
describe(@"D", ^{ context(@"c", ^{ it(@"i", ^{ switch (1) { default: break; } }); }); });
#ifdef X
void h() { }
#else
void h() { }
#endif
