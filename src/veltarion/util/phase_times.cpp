#include "veltarion/util/phase_times.hpp"

namespace veltarion::util::phases {

namespace {

using Clock = std::chrono::steady_clock;

struct Recorder {
  PhaseTimes* into = nullptr;
  Phase current = Phase::other;
  Clock::time_point since;

  // Closes the running phase's stretch and starts one of `next`.
  void switch_to(Phase next) {
    const auto now = Clock::now();
    (*into)[current] += std::chrono::duration<double, std::milli>(now - since).count();
    current = next;
    since = now;
  }
};

thread_local Recorder t_recorder;

}  // namespace

PhaseRecording::PhaseRecording(PhaseTimes& into) {
  t_recorder = Recorder{&into, Phase::other, Clock::now()};
}

PhaseRecording::~PhaseRecording() {
  t_recorder.switch_to(Phase::other);
  t_recorder.into = nullptr;
}

PhaseProbe::PhaseProbe(Phase phase) {
  if (t_recorder.into == nullptr) return;
  active_ = true;
  outer_ = t_recorder.current;
  t_recorder.switch_to(phase);
}

PhaseProbe::~PhaseProbe() {
  if (active_ && t_recorder.into != nullptr) t_recorder.switch_to(outer_);
}

}  // namespace veltarion::util::phases
