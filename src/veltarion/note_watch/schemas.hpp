#pragma once

// Goals on files: the goal vocabulary and the data schemas of notes with their
// scores and warnings.

#include <array>
#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::note_watch {

inline constexpr std::string_view kRefactorGoal = "refactor";
inline constexpr std::string_view kSuperviseGoal = "supervise";
inline constexpr std::string_view kNoProblemGoal = "no-problem";
inline constexpr std::string_view kCriticalCodeGoal = "critical-code";
// The value of a warning field that reports no warning.
inline constexpr std::string_view kGoalOk = "ok";
// Protocols an entity name may carry as a prefix ("file:src/a.c").
inline constexpr std::array<std::string_view, 1> kEntityProtocols{"file"};

inline constexpr std::string_view kSpecNs = "veltarion.note-watch.specs";

// Every character one of "0123456789abcdef"; the empty string passes.
bool only_hex_chars(std::string_view s);

void register_specs(schemas::Registry& registry);

}  // namespace veltarion::note_watch
