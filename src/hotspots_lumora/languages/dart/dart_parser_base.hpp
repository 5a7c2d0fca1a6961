#pragma once

// The base of the Dart grammar's parser. A generated rule asks for the parser's prediction
// engine at each of its decisions through the runtime's getInterpreter<ParserATNSimulator>(), a
// dynamic_cast across the runtime's shared library (a walk of the class tree, comparing type
// names), and the Dart scan decides at every token of a function body: a twelfth of a warm
// review went there. A parser's engine is always a ParserATNSimulator, so that one is a static
// cast here; any other type is asked as before.

#include <type_traits>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/interruptible_parser.hpp"

namespace hotspots_lumora::languages {

class DartParserBase : public InterruptibleParser {
 public:
  using InterruptibleParser::InterruptibleParser;

  // Found before the runtime's by the generated rules' calls.
  template <class T>
  T* getInterpreter() const {
    if constexpr (std::is_same_v<T, antlr4::atn::ParserATNSimulator>) {
      return static_cast<T*>(_interpreter);
    } else {
      return antlr4::Recognizer::getInterpreter<T>();
    }
  }
};

}  // namespace hotspots_lumora::languages
