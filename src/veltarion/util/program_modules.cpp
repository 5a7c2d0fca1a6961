/*
 * Loads shared modules that sit near the running executable and looks up functions in them by
 * name, turning each failure into a std::runtime_error that names the module. The handle returned
 * by the first function is what the second takes.
 */
#include "veltarion/util/program_modules.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#ifndef VX_MODULE_DIR_FROM_PROGRAM
#error "VX_MODULE_DIR_FROM_PROGRAM names the installed module folder relative to the programs' folder"
#endif

namespace veltarion::util {

void* open_program_module(const std::string& file_name) {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("Cannot load " + file_name + ": the running program cannot be found");
  const auto folder = program.parent_path();
  // A path with a "/" is opened as it is, never searched for in the library path.
  const std::vector<std::filesystem::path> places{folder / file_name,
                                                  (folder / VX_MODULE_DIR_FROM_PROGRAM / file_name).lexically_normal()};
  std::string why;
  for (const auto& place : places) {
    // RTLD_NOW resolves undefined symbols here, so a module with a missing dependency fails inside
    // this loop and the next place is tried.
    if (void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    // Read before the next dlopen, which would replace the message.
    const char* error = dlerror();
    if (!why.empty()) why += "; ";
    why += error ? error : place.string();
  }
  throw std::runtime_error("Cannot load " + file_name + ", which is installed with the program: " + why);
}

void* module_function(void* module, const std::string& file_name, const char* name) {
  void* fn = dlsym(module, name);
  if (!fn) throw std::runtime_error("Cannot load " + file_name + ": it lacks " + name);
  return fn;
}

}  // namespace veltarion::util
