#pragma once

// The prediction simulator of a generated parser, for the grammars that hide the runtime's
// getInterpreter with it: a parser's simulator is always a ParserATNSimulator (or one derived
// from it), and the runtime's dynamic cast, which compares type names across libraries at
// every decision, was a tenth of the parse of a grammar whose rules each take a token or two.
// Any other type is looked up as the runtime does.

#include <type_traits>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

template <class T>
T* interpreter_of(antlr4::atn::ATNSimulator* interpreter) {
  if constexpr (std::is_same_v<T, antlr4::atn::ParserATNSimulator>) {
    return static_cast<T*>(interpreter);
  } else {
    return dynamic_cast<T*>(interpreter);
  }
}

}  // namespace hotspots_lumora::languages
