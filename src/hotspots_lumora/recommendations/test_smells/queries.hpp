#pragma once

// Whether a file is test code, from its path alone: the path, lower-cased, holds "test"
// anywhere or ".t." anywhere. The pipeline falls back on this when the file's parser marks no
// test functions.

#include <string_view>

namespace hotspots_lumora::recommendations::test_smells {

bool test_code(std::string_view file_path);

}  // namespace hotspots_lumora::recommendations::test_smells
