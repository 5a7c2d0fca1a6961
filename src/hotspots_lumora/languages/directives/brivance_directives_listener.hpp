#pragma once

#include <string_view>

#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"

namespace hotspots_lumora::languages::directives {

// One comment text through the directive grammar.
recommendations::brivance::directives::DirectiveRequests parse_directives(std::string_view file_path,
                                                                          std::string_view text);

}  // namespace hotspots_lumora::languages::directives
