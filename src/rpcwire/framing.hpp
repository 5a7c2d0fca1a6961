#pragma once

// Framing of JSON-RPC messages over byte streams: "Content-Length" headers, a blank line and
// a body of exactly that many bytes. A reader thread turns an input stream into a channel of
// parsed messages (keys in kebab-case); a writer thread turns a channel of messages into
// frames on an output stream (keys in camelCase). This layer never answers the peer: an
// unreadable frame becomes one parse-error value on the input channel.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "rpcwire/detail/channel.hpp"
#include "rpcwire/messages.hpp"
#include "veltarion/util/json.hpp"

namespace rpcwire {

using InputChannel = detail::Channel<Inbound>;
using OutputChannel = detail::Channel<Json>;

// Frames announcing more than this are refused unread; the stream resynchronises on the next
// frame's length header.
inline constexpr std::int64_t kDefaultMaxContentLength = std::int64_t{64} * 1024 * 1024;
// A header line is kept up to this many bytes; the rest of a longer one is read and dropped.
inline constexpr std::size_t kMaxHeaderLine = 64 * 1024;
// Bodies nested deeper than this are refused rather than walked.
inline constexpr int kMaxJsonDepth = veltarion::util::kMaxJsonDepth;

// Header name -> value; a line without a colon is kept under the whole line with no value.
using Headers = std::map<std::string, std::optional<std::string>>;

// Buffered reads from a file descriptor that a second descriptor can interrupt: when the
// wake descriptor becomes readable the source reports the end of the stream.
class ByteSource {
 public:
  explicit ByteSource(int fd, int wake_fd = -1) : fd_(fd), wake_fd_(wake_fd) {}
  // The next byte, or -1 at the end of the stream (read errors and wake-ups included).
  int next();
  // Appends exactly n bytes to `out`; false when the stream ends first.
  bool read_into(std::string& out, std::size_t n);
  // Consumes exactly n bytes without keeping them; false when the stream ends first.
  bool skip(std::uint64_t n);
  // Makes `bytes` the next bytes read, ahead of the rest of the stream.
  void replay(std::string_view bytes);
  // Whether bytes given back with `replay` are still to be read.
  bool replaying() const { return replay_pos_ < replay_.size(); }

 private:
  bool fill();

  int fd_;
  int wake_fd_;
  char buffer_[64 * 1024];
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  std::string replay_;
  std::size_t replay_pos_ = 0;
};

// The header that starts every frame; where it follows other bytes in a line the stream has
// lost count of a length, and the frame starts there.
inline constexpr std::string_view kLengthHeader = "Content-Length:";

// The next header line with every carriage return dropped, or nothing at the end of input.
// A line in which kLengthHeader follows other bytes (the rest of a body whose length could not
// be read, joined to the next frame's first line) is returned from its last such header on,
// and `*resynchronised` is set.
std::optional<std::string> read_header_line(ByteSource& in, bool* resynchronised = nullptr);
void parse_header(std::string_view line, Headers& headers);
std::string parse_charset(const std::optional<std::string>& content_type);
// Decodes `bytes` in the named charset, replacing invalid sequences by U+FFFD. Nothing when
// the charset is unknown.
std::optional<std::string> decode_body(std::string_view bytes, std::string_view charset);

struct ReadOptions {
  std::int64_t max_content_length = kDefaultMaxContentLength;
  // Applied to every object key of every body; kebab-case by default.
  bool kebab_keys = true;
};

// Reads one body after a header block; the mark of a parse error when anything fails. What
// a fault costs is kept to its own frame: the body of a length with blanks around it is
// skipped, a length past the maximum is not skipped by (the lines after it are dropped up to
// the next that starts with kLengthHeader), and a body that fails after a complete JSON value
// (its length was too large) gives the bytes after that value back to be read as the next
// frames.
Inbound read_message(ByteSource& in, const Headers& headers, const ReadOptions& options = {});
// Reads frames until the input ends (true) or `deliver` refuses a value (false): the reader
// thread's loop.
bool read_frames(ByteSource& in, const ReadOptions& options, const std::function<bool(Inbound)>& deliver);
// Parses one body text (already decoded) the way `read_message` does.
Inbound parse_body(std::string_view text, const ReadOptions& options = {});

// The frame of one message: keys in camelCase (verbatim subtrees kept), compact JSON, UTF-8.
// A member given as responses::written is put in as its text stands.
std::string frame_message(const Json& message);
// A value as frame_message writes it inside a message: the text responses::written carries.
std::string wire_text(const Json& value);
// Writes one frame under the process-wide write lock; throws on a write failure.
void write_message(int fd, const Json& message);

// Owns the input descriptor and the reader thread that fills the input channel.
class FramedInput {
 public:
  FramedInput(int fd, ReadOptions options = {});
  // Stops the reader (even one waiting for bytes), joins it and closes the descriptor.
  ~FramedInput();
  FramedInput(const FramedInput&) = delete;
  FramedInput& operator=(const FramedInput&) = delete;
  const std::shared_ptr<InputChannel>& channel() const { return channel_; }

 private:
  void run();

  int fd_;
  int wake_fd_;
  ReadOptions options_;
  std::shared_ptr<InputChannel> channel_;
  std::thread thread_;
};

// Owns the output descriptor and the writer thread that drains the output channel. The
// descriptor is closed once the channel is closed and everything in it is written.
class FramedOutput {
 public:
  explicit FramedOutput(int fd);
  // Closes the channel, lets the writer finish what is queued and joins it.
  ~FramedOutput();
  FramedOutput(const FramedOutput&) = delete;
  FramedOutput& operator=(const FramedOutput&) = delete;
  const std::shared_ptr<OutputChannel>& channel() const { return channel_; }
  // True once a write failed (the channel is then closed).
  bool failed() const { return failed_.load(); }

 private:
  void run();

  int fd_;
  std::shared_ptr<OutputChannel> channel_;
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace rpcwire
