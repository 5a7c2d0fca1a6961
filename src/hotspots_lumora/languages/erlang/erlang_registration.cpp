// The table rows of Erlang.

#include "hotspots_lumora/languages/erlang/erlang_form_reuse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration erlang_rows({".erl"}, [] {
  return ParserRegistration::Rows{
    {".erl", "Erlang", 48, erlang_piece_scan().scan()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
