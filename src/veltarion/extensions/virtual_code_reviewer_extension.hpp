#pragma once

// The extension point of the virtual code review: an extension adds its own recommendations
// after a reviewed file's presentation items.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::extensions {

class VirtualCodeReviewerExtension {
 public:
  virtual ~VirtualCodeReviewerExtension() = default;
  virtual std::string id() const = 0;
  // Presentation items for the hotspot, possibly none.
  virtual std::vector<nlohmann::ordered_json> recommendations(std::string_view hotspot) const = 0;
};

inline std::string id(const VirtualCodeReviewerExtension& extension) { return extension.id(); }

inline std::vector<nlohmann::ordered_json> recommendations(const VirtualCodeReviewerExtension& extension,
                                                           std::string_view hotspot) {
  return extension.recommendations(hotspot);
}

}  // namespace veltarion::extensions
