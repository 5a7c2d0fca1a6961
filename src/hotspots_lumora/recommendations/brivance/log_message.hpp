#pragma once

// Log messages assembled from parts: each part in its printed form, neighbours joined by one
// blank (so a part that begins or ends with a blank gives a double blank, as the messages that
// users and log filters know have always read).

#include <sstream>
#include <string>

namespace hotspots_lumora::recommendations::brivance {

template <class... Parts>
std::string blank_joined(const Parts&... parts) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : " ") << parts, first = false), ...);
  return out.str();
}

}  // namespace hotspots_lumora::recommendations::brivance
