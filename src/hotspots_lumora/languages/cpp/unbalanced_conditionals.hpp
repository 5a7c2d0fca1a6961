#pragma once

// Which conditionals inside a C or C++ function body are read where they stand.
//
// A body passes over the first branch of a conditional as one unit: its braces do not count,
// as each branch opens or closes what the others do (`#if A` `if (a) {` `#else` `{` `#endif`),
// and the branches after it are read. A conditional of one branch whose braces do not pair
// within it closes or opens a brace of the code around it: most often one opened by a branch
// of an earlier conditional each of whose branches opens one, closed once under a condition
// that holds for all of them. Passed over, its brace was lost and the body ran on to the end
// of the file. Such a conditional is read in place instead, its braces counted. One whose
// braces pair within it reads the same either way and keeps being passed over.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// At a conditional's opening directive (LT(1)): whether it has a single branch (no #else or
// #elif of its own before its #endif) whose braces do not pair within it. A conditional left
// open at the end of the text is passed over as before.
template <class Parser>
bool reads_conditional_in_place(antlr4::TokenStream* input) {
  int depth = 0;
  long braces = 0;
  bool unpaired = false;
  for (ssize_t k = 2;; ++k) {
    switch (input->LA(k)) {
      case Parser::PRE_PROC_IF:
      case Parser::PRE_PROC_IFDEF:
      case Parser::PRE_PROC_IFNDEF:
        ++depth;
        break;
      case Parser::PRE_PROC_ELSE:
      case Parser::PRE_PROC_ELIF:
        if (depth == 0) return false;
        break;
      case Parser::PRE_PROC_ENDIF:
        if (depth == 0) return unpaired || braces != 0;
        --depth;
        break;
      case Parser::LeftBrace:
        ++braces;
        break;
      case Parser::RightBrace:
        if (--braces < 0) unpaired = true;
        break;
      case antlr4::Token::EOF:
        return false;
      default:
        break;
    }
  }
}

}  // namespace hotspots_lumora::languages
