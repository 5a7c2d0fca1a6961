#pragma once

// The programming language of a file name, as the duplication detector names it.

#include <string>
#include <string_view>

namespace veltarion::mining_tasks {

// The language's name, or "Unknown". The extension is lower-cased first.
std::string file_to_programming_language(std::string_view file_name);

}  // namespace veltarion::mining_tasks
