#pragma once

// The C and C++ argument grammar's parser as the measure runs it: the generated parser over
// the shared simulator, with the decisions the next token settles answered from the grammar's
// next-token sets; in the fast stage the grammar passes over a body without a directive or
// `namespace` inside whole.


#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/cpp/typed_namespaces.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

using CppArgumentsParser = PredictingParser<generated::CppMethodArgumentsParser, FirstTokenPredictions>;

// The measure's start: the tokens given the types the body's rules read them by (a namespace
// typed with its brace closed where it stands, the later heads and the conditionals of
// unbalanced_conditionals.hpp), then the function's text.
inline generated::CppMethodArgumentsParser::SinglefunctionscopeContext* arguments_scope(
    generated::CppMethodArgumentsParser& p) {
  unname_emptied_namespaces<generated::CppMethodArgumentsParser>(p.getTokenStream());
  unopen_later_branch_heads<generated::CppMethodArgumentsParser>(p.getTokenStream());
  mark_conditionals_read_in_place<generated::CppMethodArgumentsParser>(p.getTokenStream());
  return p.singlefunctionscope();
}

}  // namespace hotspots_lumora::languages
