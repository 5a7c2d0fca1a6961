#pragma once

// The decisions of one Rust text: one per `cc_introducing_construct` node of the
// `cyclomatic_complexity` tree (if, match, the loops, a let with an else, '&&', '||'); the
// look-alikes the grammar claims first (`for<'a>`, an `impl Trait for` header, a double
// borrow, a closure without parameters) add nothing. The 1 every function has of its own is
// added by the caller. The measure counts the same decisions over the tokens (see
// rust_complexity_scan.hpp); this walk of the tree is the reference its tests hold it to.

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class RustComplexityCounter
    : public FlatDecisionCounter<
          generated::RustBaseListener, generated::RustParser, generated::RustParser::RuleCc_introducing_construct,
          generated::RustParser::RuleCyclomatic_complexity, generated::RustParser::RuleCc_expression> {};

}  // namespace hotspots_lumora::languages
