// The handler the compiler puts in every virtual table slot of a pure virtual function, defined in
// each program with the C++ library's own behaviour. Referenced from the C++ library it takes
// every such slot, some five thousand, one dynamic symbol relocation each that the loader
// processed at every start; defined here they are fixed at link time.

#include <cstdio>
#include <exception>

extern "C" [[noreturn]] void __cxa_pure_virtual() {  // NOLINT: the name is the C++ ABI's
  std::fputs("pure virtual method called\n", stderr);
  std::terminate();
}
