/*
 * Starts one thread for `beside`, runs `here` on the calling thread, joins, and then rethrows at
 * most one failure. Cancellation flows from the caller's token to the helper's through a waker,
 * and a failing `here` cancels the helper too.
 */
#include "veltarion/util/side_by_side.hpp"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::util {

namespace {

// This thread's cancellation reaches the helper's token for the guard's extent.
class CancelsHelper {
 public:
  CancelsHelper(CancellationTokenPtr outer, const CancellationTokenPtr& helper)
      : outer_(std::move(outer)), id_(outer_->add_waker([helper] { helper->cancel(); })) {}
  ~CancelsHelper() { outer_->remove_waker(id_); }
  CancelsHelper(const CancelsHelper&) = delete;
  CancelsHelper& operator=(const CancelsHelper&) = delete;

 private:
  CancellationTokenPtr outer_;
  std::uint64_t id_;
};

}  // namespace

void side_by_side(const std::function<void()>& beside, const std::function<void()>& here) {
  const CancellationTokenPtr outer = current_token();
  const CancellationTokenPtr token = CancellationToken::create();
  std::atomic<bool> abandoned{false};
  std::exception_ptr helper_failure;  // written by the helper alone, read after it was joined
  std::exception_ptr own_failure;
  {
    // Declared before the thread is started and destroyed after the join, so cancellation is
    // passed on for the helper's whole run.
    const CancelsHelper cancels(outer, token);
    std::thread helper;
    try {
      helper = std::thread([&] {
        const CancellationScope scope(token);
        try {
          beside();
        } catch (...) {
          // A failure after `here` has failed is dropped.
          if (!abandoned.load(std::memory_order_acquire)) helper_failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
    }
    // Reached without a thread when starting one threw a system_error.
    if (!helper.joinable()) {
      beside();
      here();
      return;
    }
    try {
      here();
    } catch (...) {
      own_failure = std::current_exception();
      // Set before the cancel, so the interruption that follows is not recorded as the helper's
      // own failure.
      abandoned.store(true, std::memory_order_release);
      token->cancel();
    }
    // The lambda uses locals by reference, so the thread must end before they do.
    helper.join();
  }
  const std::exception_ptr first = helper_failure ? helper_failure : own_failure;
  if (!first) return;
  try {
    std::rethrow_exception(first);
  } catch (const Interrupted&) {
    // The helper's interruption came from this thread's token, which nothing here has checked.
    if (first == helper_failure) outer->clear();
    throw;
  }
}

}  // namespace veltarion::util
