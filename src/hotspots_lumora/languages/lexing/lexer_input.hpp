#pragma once

// Moving a generated lexer's input on past text a hand-written reader has measured.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// Moves `lexer`'s input on to `end`, counting lines and columns as its own rules would.
template <class Lexer>
void consume_to(Lexer& lexer, std::size_t end) {
  antlr4::CharStream* in = lexer.getInputStream();
  auto* simulator = lexer.template getInterpreter<antlr4::atn::LexerATNSimulator>();
  while (in->index() < end) simulator->consume(in);
}

}  // namespace hotspots_lumora::languages
