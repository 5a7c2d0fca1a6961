#pragma once

// Project-management data: the interface of a provider of issue-tracker data, and the data
// schemas of what it hands back.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::pm_data {

inline constexpr std::string_view kSpecNs = "veltarion.pm-data.specs";

// The ticket ids a commit refers to, from its revision, git time and message.
using TicketIdExtractor =
    std::function<std::vector<std::string>(std::string_view rev, std::string_view date_time, std::string_view msg)>;

class PmDataProvider {
 public:
  virtual ~PmDataProvider() = default;
  virtual TicketIdExtractor make_ticket_id_extractor(std::optional<std::string_view> repo) const = 0;
  // One pm data record (see the "pm-data" schema).
  virtual schemas::Json get_pm_data() const = 0;
};

inline TicketIdExtractor make_ticket_id_extractor(const PmDataProvider& provider, std::optional<std::string_view> repo) {
  return provider.make_ticket_id_extractor(repo);
}

inline schemas::Json get_pm_data(const PmDataProvider& provider) { return provider.get_pm_data(); }

void register_specs(schemas::Registry& registry);

}  // namespace veltarion::pm_data
