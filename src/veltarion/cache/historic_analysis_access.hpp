#pragma once

// How an analysis reads what an earlier analysis of the same project produced. The one
// implementation here stands for "no earlier analysis" and answers every question with nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace veltarion::cache {

class HistoricAnalysisAccess {
 public:
  virtual ~HistoricAnalysisAccess() = default;
  // File name to its Brivance scores now, a month before and a year before.
  virtual std::optional<nlohmann::ordered_json> all_brivance_scores() const = 0;
  // The aggregated scores with the dates they were sampled at.
  virtual std::optional<nlohmann::ordered_json> brivance_statistics() const = 0;
  virtual std::optional<nlohmann::ordered_json> json_content(const std::filesystem::path& path) const = 0;
  virtual std::optional<std::filesystem::path> result_file_for(const std::string& result_file_name) const = 0;
};

class NoHistoricAnalysisAccess final : public HistoricAnalysisAccess {
 public:
  std::optional<nlohmann::ordered_json> all_brivance_scores() const override { return std::nullopt; }
  std::optional<nlohmann::ordered_json> brivance_statistics() const override { return std::nullopt; }
  std::optional<nlohmann::ordered_json> json_content(const std::filesystem::path&) const override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> result_file_for(const std::string&) const override { return std::nullopt; }
};

inline std::unique_ptr<HistoricAnalysisAccess> make_default_analysis_cache() {
  return std::make_unique<NoHistoricAnalysisAccess>();
}

}  // namespace veltarion::cache
