#pragma once

// Building JSON objects whose members hold large values.

#include <cstddef>

#include <nlohmann/json.hpp>

namespace veltarion::util {

// An empty object with room for `members` members. An object keeps its members in one vector
// whose entries cannot be moved (their names are const), so each growth copies every value
// already in it: an object given a long list before its last members would copy the list again
// at every growth. Objects built on the review's hot paths reserve their members first.
inline nlohmann::ordered_json object_with_room(std::size_t members) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j.get_ref<nlohmann::ordered_json::object_t&>().reserve(members);
  return j;
}

}  // namespace veltarion::util
