#if A
class C { void M() {
#else
}
#endif
