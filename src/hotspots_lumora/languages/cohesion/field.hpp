#pragma once

// One field a cohesion listener found: a name that functions of the module may use.

#include <string>
#include <utility>

namespace hotspots_lumora::languages::cohesion {

struct Field {
  // How the listener came to record the name; the ordinals are stable.
  enum class Origin {
    instanceMember = 0,  // a declared member, a member access on the self object, ...
    plainAccessor = 1,   // a property, or a getter or setter too short to count as a function
  };

  Field(std::string name_, Origin origin_) : name(std::move(name_)), origin(origin_) {}

  std::string name;
  Origin origin;
};

}  // namespace hotspots_lumora::languages::cohesion
