#pragma once

// Data schemas of the server's analysis, registered under "veltarion.analysis.specs" (and the
// warning fields under "veltarion.analysis.analysis-warnings"): the project configuration,
// authors, teams and analytical units, the analysis parameters, the warnings and the records
// that pass between the pipeline's steps. They test dynamic values (keywords, sets,
// date-times, periods and functions have no JSON form).

#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::analysis::specs {

inline constexpr std::string_view kNs = "veltarion.analysis.specs";
inline constexpr std::string_view kWarningsNs = "veltarion.analysis.analysis-warnings";

// Interfaces a host object names in Object::implements to pass the interface tests.
inline constexpr std::string_view kPmDataProviderInterface = "veltarion.pm-data.pm-data-provider/PmDataProvider";
inline constexpr std::string_view kAuthorResolverInterface = "tidemark.app.author-resolver/AuthorResolver";
inline constexpr std::string_view kHistoricAnalysisAccessInterface =
    "veltarion.cache.historic-analysis-access-api/historic-analysis-access";

// One function per group; registry() calls register_specs.
void register_entity_specs(schemas::Registry& registry);    // authors, teams, transformations, units
void register_project_specs(schemas::Registry& registry);   // project configuration
void register_params_specs(schemas::Registry& registry);    // analysis parameters
void register_warning_specs(schemas::Registry& registry);   // the eleven warning kinds
void register_pipeline_specs(schemas::Registry& registry);  // mining results, context, result
void register_specs(schemas::Registry& registry);

}  // namespace veltarion::analysis::specs
