#pragma once

// A file's code properties, memoised in the group `scores`: one file version under one set of
// rules is measured once while a caller attaches a cache to that group. The text is read only
// when the properties must really be computed; a result whose text could not be read, or whose
// file version cannot be identified (repo-url, name and sha), is never stored.

#include <functional>
#include <optional>
#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "veltarion/util/value.hpp"

namespace hotspots_lumora::recommendations::code_properties {

// The identity of one file version.
struct VersionId {
  std::optional<std::string> repo_url;
  std::string name;
  std::optional<std::string> sha;
};

// Reads the text (at most once) and measures it; nothing when the text cannot be read.
using Measure = std::function<std::optional<CodeProperties>()>;

std::optional<CodeProperties> cached_code_properties(const VersionId& version, const brivance::FileRules& rules,
                                                     const Measure& measure);

// The cache key: the version, the comment settings (none here), the rules without their
// rule-weight lookup, the key's format number and the Brivance model version of the language.
veltarion::util::Value code_properties_key(const VersionId& version, const brivance::FileRules& rules);

}  // namespace hotspots_lumora::recommendations::code_properties
