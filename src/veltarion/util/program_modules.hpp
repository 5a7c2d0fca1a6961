#pragma once

// Modules that ship with the programs and are opened only by the commands that need them, so a
// start of the programs maps neither them nor the libraries they bring.

#include <string>

namespace veltarion::util {

// Opens the module `file_name` (never closed) from beside the running program, as a build tree
// holds it, or from the module folder of an installation, found from the program's own place, so
// an installed copy works from any folder. Throws std::runtime_error naming every place tried.
void* open_program_module(const std::string& file_name);

// The function `name` of an open module; throws std::runtime_error when it lacks it.
void* module_function(void* module, const std::string& file_name, const char* name);

}  // namespace veltarion::util
