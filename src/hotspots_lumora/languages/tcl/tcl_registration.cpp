// The Tcl row of the parse table: the declaration scan, with comments predicted from the
// whole text.

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_function_listener.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration tcl_rows({".tcl"}, [] {
  return ParserRegistration::Rows{
    {".tcl", "Tcl", 36,
     make_function_scan("tcl-functions", parser_spec<tcl::TclScanLexer, tcl::TclDeclarationParser, TclFunctionListener>(
                                             [](generated::TclParser& p) { return p.translationunit(); }))},
}; });

// Tcl has no keyword blocks, but a word may hold any parenthesis unmatched (the grammar pairs
// braces and square brackets only), and a backslash makes the brace after it a plain character
// ("\{").
const KeywordBlocksRegistration tcl_blocks({"Tcl.g4"}, [] { return KeywordBlockWords{.openers = {},
                                                       .line_openers = {},
                                                       .closers = {},
                                                       .not_after = "",
                                                       .not_before = "",
                                                       .literal_signs = "\\",
                                                       .plain_brackets = "()"}; });

}  // namespace

}  // namespace hotspots_lumora::languages
