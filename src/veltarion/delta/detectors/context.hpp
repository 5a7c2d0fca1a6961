#pragma once

// What the delta detectors need of the analysis they run in: where its result files are, and
// how the interpretations of a file are made (rules per file).

#include <filesystem>
#include <functional>
#include <string_view>

#include "hotspots_lumora/recommendations/brivance_interpretations.hpp"

namespace veltarion::delta::detectors {

struct DetectorContext {
  // The path of a result file of the current analysis, by its name; required by the readers
  // of result files.
  std::function<std::filesystem::path(std::string_view result_file_name)> analysis_path_fn;
  hotspots_lumora::recommendations::brivance_interpretations::AnalysisContext interpretations;
};

}  // namespace veltarion::delta::detectors
