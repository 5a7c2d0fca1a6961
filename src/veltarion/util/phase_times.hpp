#pragma once

// Where a review's time goes: the function scan, the measures, the score, the delta and the
// editor's notification. Collected for the calling thread only while a PhaseRecording is alive
// on it (the benches do this); otherwise a probe costs one thread-local test. Phases nest, and
// a phase's time excludes the phases inside it: a parse made by a measure counts as scan.

#include <array>
#include <chrono>
#include <cstddef>

namespace veltarion::util::phases {

enum class Phase : std::size_t { other, scan, measures, score, delta, notification, count };
inline constexpr std::array<const char*, static_cast<std::size_t>(Phase::count)> kPhaseNames{
    "other", "scan", "measures", "score", "delta", "notification"};

struct PhaseTimes {
  std::array<double, static_cast<std::size_t>(Phase::count)> ms{};
  double& operator[](Phase p) { return ms[static_cast<std::size_t>(p)]; }
  double operator[](Phase p) const { return ms[static_cast<std::size_t>(p)]; }
};

// Records into `into` on this thread until destroyed (time outside every probe is "other").
class PhaseRecording {
 public:
  explicit PhaseRecording(PhaseTimes& into);
  ~PhaseRecording();
  PhaseRecording(const PhaseRecording&) = delete;
  PhaseRecording& operator=(const PhaseRecording&) = delete;
};

// Counts the time until destroyed as `phase` (when this thread records).
class PhaseProbe {
 public:
  explicit PhaseProbe(Phase phase);
  ~PhaseProbe();
  PhaseProbe(const PhaseProbe&) = delete;
  PhaseProbe& operator=(const PhaseProbe&) = delete;

 private:
  bool active_ = false;
  Phase outer_ = Phase::other;
};

}  // namespace veltarion::util::phases
