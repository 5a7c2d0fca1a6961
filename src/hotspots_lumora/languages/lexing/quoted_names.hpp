#pragma once

// The names a language's literal reading (quoted_literals.hpp) looks at around a position, for
// a language whose names take letters beyond ASCII wherever ASCII ones may (wide_letters.hpp):
// whether a word stands before a quote or a sign, which word a keyword test reads. They must
// read a name as that language's token rules do, or `maß / 2` begins a pattern at its "/".

#include <cstddef>

#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::quoting {

// The end of the name that starts at `i` (`i` itself when none does).
inline std::size_t wide_name_end(Text text, std::size_t i) {
  if (i >= text.size() || !is_wide_name_start(text[i])) return i;
  while (i < text.size() && is_wide_name_part(text[i])) ++i;
  return i;
}

}  // namespace hotspots_lumora::languages::quoting
