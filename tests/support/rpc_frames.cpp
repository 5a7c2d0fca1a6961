/*
 * Writes length-prefixed JSON messages to a descriptor and gathers incoming ones on a reader
 * thread. That thread appends under mutex_ and signals changed_ after each frame and once more at
 * the end of the stream, which is what the waiting methods sleep on. Messages are only ever
 * appended, so a position found by one wait can be the starting point of the next.
 */
#include "support/rpc_frames.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "rpcwire/framing.hpp"

namespace vx_test {

bool write_frame(int fd, const Json& message) {
  const std::string body = message.dump();
  return write_bytes(fd, "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

bool write_bytes(int fd, std::string_view bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    // A signal before any byte was taken is no failure, so the same rest is tried again; a partial
    // write just shortens it.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

FrameReader::FrameReader(int fd) : fd_(fd) {
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  thread_ = std::thread([this] { run(); });
}

FrameReader::~FrameReader() {
  // Wakes the reader through the pipe end that run() gave its source, so that join() returns even
  // while the peer keeps the stream open.
  [[maybe_unused]] auto n = ::write(wake_[1], "x", 1);
  thread_.join();
  ::close(fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void FrameReader::run() {
  rpcwire::ByteSource in(fd_, wake_[0]);
  rpcwire::ReadOptions raw;
  raw.kebab_keys = false;
  rpcwire::read_frames(in, raw, [this](rpcwire::Inbound value) {
    std::lock_guard lock(mutex_);
    if (value.parse_error) ++unreadable_;
    else messages_.push_back(std::move(value.message));
    changed_.notify_all();
    return true;
  });
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

std::vector<Json> FrameReader::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::optional<Json> FrameReader::wait_for(const std::function<bool(const Json&)>& match,
                                          std::chrono::milliseconds timeout, std::size_t from,
                                          std::size_t* at) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  // Kept across wake-ups, so each message is tested once: with from = 2 and five stored, 2 to 4
  // are tested, then the wait is for 5. match runs under the lock and must not call this reader.
  std::size_t next = from;
  for (;;) {
    for (; next < messages_.size(); ++next) {
      if (match(messages_[next])) {
        if (at != nullptr) *at = next;
        return messages_[next];
      }
    }
    // Checked after the scan, so a message that came just before the end is still found.
    if (closed_) return std::nullopt;
    // A message that slipped in as the time ran out gets one more scan before giving up.
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && next == messages_.size())
      return std::nullopt;
  }
}

std::optional<Json> FrameReader::response(const Json& id, std::chrono::milliseconds timeout) const {
  // A request from the peer may carry the same id; having no "method" marks the answer.
  return wait_for([&](const Json& m) { return !m.contains("method") && m.value("id", Json()) == id; }, timeout);
}

bool FrameReader::wait_closed(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

std::size_t FrameReader::unreadable() const {
  std::lock_guard lock(mutex_);
  return unreadable_;
}

}  // namespace vx_test
