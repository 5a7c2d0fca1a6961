#pragma once

// Cancellation observed by a hand-written reader as a parser observes it, so that a review
// cancelled during a fast path ends as one cancelled during the parse it stands in for.

#include <cstddef>

#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// Ends the reading with ParserInterrupted where the review has been cancelled.
inline void throw_if_interrupted() {
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
}

// At the first step (a parser checks on entering its first rule), then every few thousand.
class InterruptionCheck {
 public:
  void step() {
    if (--until_check_ != 0) return;
    until_check_ = kCheckEvery;
    throw_if_interrupted();
  }

 private:
  static constexpr std::size_t kCheckEvery = 4096;
  std::size_t until_check_ = 1;
};

}  // namespace hotspots_lumora::languages
