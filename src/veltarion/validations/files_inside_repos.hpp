#pragma once

// The containment check: a path meant to lie under a known parent folder is refused when, once
// normalised, it lies outside it (../../etc/passwd under a repository).

#include <stdexcept>
#include <string>

#include "veltarion/util/call_stack.hpp"

namespace veltarion::validations {

// An input/output failure without a data record; its message names neither path.
class PathNotFound : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  PathNotFound() : std::runtime_error("Path not found") {}
};

// True when `resolved_path`, normalised lexically ("." dropped, ".." removing the element before
// it), starts with `known_parent` element by element. Neither is made absolute, so a relative
// path never lies under an absolute parent.
bool child_path(const std::string& resolved_path, const std::string& known_parent);

// `resolved_path` unchanged when it lies under `known_parent`; otherwise logs the violation and
// throws PathNotFound.
const std::string& throw_on_non_child_path(const std::string& known_parent, const std::string& resolved_path);

}  // namespace veltarion::validations
