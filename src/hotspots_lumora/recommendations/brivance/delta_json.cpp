#include "hotspots_lumora/recommendations/brivance/delta_json.hpp"

#include "hotspots_lumora/recommendations/code_properties_json.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

using Json = nlohmann::ordered_json;

template <class T>
void put_list(Json& j, const char* key, const std::vector<T>& items) {
  if (items.empty()) return;
  Json a = Json::array();
  for (const auto& item : items) a.push_back(to_json(item));
  j[key] = std::move(a);
}

}  // namespace

Json to_json(const Location& location) {
  Json j = Json::object();
  put(j, "function", location.function);
  put(j, "start-line", location.start_line);
  put(j, "end-line", location.end_line);
  put(j, "start-line-before", location.start_line_before);
  put(j, "end-line-before", location.end_line_before);
  return j;
}

Json to_json(const ChangeDetail& detail) {
  Json j = Json::object();
  j["change-type"] = detail.change_type;
  j["description"] = detail.description;
  put(j, "value", detail.value);
  put(j, "value-before", detail.value_before);
  if (detail.locations) put_list(j, "locations", *detail.locations);
  put(j, "new-pp", detail.new_pp);
  put(j, "delta-pp", detail.delta_pp);
  return j;
}

Json to_json(const DeltaFinding& finding) {
  Json j = Json::object();
  j["category"] = finding.category;
  j["change-type"] = finding.change_type;
  put(j, "old-pp", finding.old_pp);
  put(j, "new-pp", finding.new_pp);
  put_list(j, "change-details", finding.change_details);
  put(j, "threshold", finding.threshold);
  return j;
}

}  // namespace hotspots_lumora::recommendations::brivance
