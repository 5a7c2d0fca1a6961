#pragma once

// Two parts of one call run at once: one on a helper thread started for it, the other on the
// calling thread, for work whose parts share nothing but their inputs (a large file's measures
// that read its text alone beside those that parse it).

#include <functional>

namespace veltarion::util {

// Runs `beside` on a helper thread while `here` runs on this thread, and returns once both have
// ended. What the helper needs of this thread's own state (its memo view, its scopes) `beside`
// installs itself; its cancellation is carried here: the helper runs under a token of its own,
// cancelled when this thread's token is (a cancellation or a time limit around the call) and
// when `here` fails, so that the call never waits for the rest of the helper's work. A failure
// of either part is rethrown here after both have stopped: the first of them, where the helper's
// interruption that this thread's failure caused does not count. A rethrown interruption clears
// this thread's token, as a check of it would have. Without a thread to be had (an address-space
// ceiling), `beside` runs here first, then `here`.
void side_by_side(const std::function<void()>& beside, const std::function<void()>& here);

}  // namespace veltarion::util
