#pragma once

// The declaration modifiers the Kotlin lexer reads as plain names, and the words a declaration
// may begin with. An expression body read without its line breaks cannot tell `x as List<T>`
// then `internal fun f()` on the next line from an operand after a '>': these words settle it.

#include <string_view>

namespace hotspots_lumora::languages {

// A modifier that is a name to the lexer ('internal', 'inline', 'tailrec', ...).
inline bool kotlin_modifier_name(std::string_view word) {
  for (std::string_view m : {"internal", "protected", "inline", "noinline", "crossinline", "tailrec", "operator",
                             "infix", "external", "const", "lateinit", "sealed", "inner", "enum", "companion",
                             "value", "reified"}) {
    if (word == m) return true;
  }
  return false;
}

// A word a declaration may begin with after a modifier: a declaring keyword, or another
// modifier (of the names above, or one the lexer gives a type of its own).
inline bool kotlin_declaration_word(std::string_view word) {
  if (kotlin_modifier_name(word)) return true;
  for (std::string_view w : {"fun", "val", "var", "class", "object", "interface", "typealias", "constructor", "data",
                             "open", "abstract", "final", "override", "private", "public", "suspend", "annotation",
                             "expect", "actual"}) {
    if (word == w) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
