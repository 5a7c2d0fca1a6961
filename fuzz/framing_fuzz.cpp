// The framing reader over any bytes: it ends (no crash, no hang), delivers no more values than
// the input could hold, and holds no body beyond its cap. And over a valid sequence of requests
// with one frame spoiled (its length, its body, its blank line or its end), every frame before
// the spoiled one arrives first and unchanged, and none after the next intact one is lost.
//
// The first byte chooses: even, the rest is the stream; odd, the rest describes the sequence
// and the spoiling. Spoiling bytes never hold a colon (nor, in a length, a line feed): spoiling
// a frame is not writing a new header, and a well-formed header announcing more than the cap
// is skipped whole by design.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "rpcwire/framing.hpp"

namespace {

constexpr std::int64_t kCap = 1 << 20;

std::vector<rpcwire::Inbound> read_stream(std::string_view bytes) {
  std::vector<rpcwire::Inbound> values;
  int fd = ::memfd_create("framing-fuzz", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  for (std::string_view rest = bytes; !rest.empty();) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n <= 0) std::abort();
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::lseek(fd, 0, SEEK_SET);
  {
    rpcwire::ByteSource in(fd);
    rpcwire::ReadOptions options;
    options.max_content_length = kCap;
    rpcwire::read_frames(in, options, [&](rpcwire::Inbound value) {
      values.push_back(std::move(value));
      return true;
    });
  }
  ::close(fd);
  return values;
}

// Takes bytes off the front of the fuzzer's input.
struct Input {
  std::string_view bytes;
  std::uint8_t byte() {
    if (bytes.empty()) return 0;
    auto b = static_cast<std::uint8_t>(bytes.front());
    bytes.remove_prefix(1);
    return b;
  }
  std::string take(std::size_t most, bool line_feeds) {
    std::size_t n = std::min<std::size_t>(byte() % (most + 1), bytes.size());
    std::string out(bytes.substr(0, n));
    bytes.remove_prefix(n);
    std::replace(out.begin(), out.end(), ':', '_');
    if (!line_feeds) std::replace(out.begin(), out.end(), '\n', '_');
    return out;
  }
};

rpcwire::Json request(int id) {
  // One size for every frame (ids stay two digits), so a body of the wrong length cannot take
  // in more than the frame after it.
  return rpcwire::Json::object({{"jsonrpc", "2.0"}, {"id", 10 + id}, {"method", "m"}, {"params", "abcdefghijklmnop"}});
}

std::string frame_head(std::size_t length) { return "Content-Length: " + std::to_string(length) + "\r\n\r\n"; }

void check_spoiled_sequence(Input in) {
  const int frames = 3 + in.byte() % 6;
  const int spoiled = in.byte() % frames;
  const int how = in.byte() % 5;
  std::string stream;
  for (int i = 0; i < frames; ++i) {
    const std::string body = request(i).dump();
    if (i != spoiled) {
      stream += frame_head(body.size()) + body;
      continue;
    }
    switch (how) {
      case 0: {  // the length
        std::string length = in.take(24, false);
        // The value as the reader sees it: carriage returns dropped, blanks around it aside.
        std::string value = length;
        std::erase(value, '\r');
        const auto blank = [](char c) { return std::string_view(" \t\v\f\n").find(c) != std::string_view::npos; };
        std::string_view t = value;
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        while (!t.empty() && blank(t.back())) t.remove_suffix(1);
        if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
        const bool number = !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
        // A length beyond the cap is skipped whole, whatever it takes in.
        if (number && (t.size() > 7 || std::stoll(std::string(t)) > kCap)) return;
        stream += "Content-Length: " + length + "\r\n\r\n" + body;
        break;
      }
      case 1:  // the body
        stream += frame_head(body.size()) + in.take(2 * body.size(), true);
        break;
      case 2:  // the blank line
        stream += "Content-Length: " + std::to_string(body.size()) + "\r\n" + body;
        break;
      case 3:  // bytes before the body
        stream += frame_head(body.size()) + in.take(2 * body.size(), true) + body;
        break;
      default: {  // the end
        std::string whole = frame_head(body.size()) + body;
        stream += whole.substr(0, in.byte() % whole.size());
        break;
      }
    }
  }
  const auto values = read_stream(stream);
  std::vector<rpcwire::Json> messages;
  for (const auto& v : values)
    if (!v.parse_error) messages.push_back(v.message);
  // Those before the spoiled frame come first, unchanged.
  for (int i = 0; i < spoiled; ++i)
    if (static_cast<std::size_t>(i) >= messages.size() || messages[i] != request(i)) std::abort();
  // Those after the next intact one all come, in order, after them.
  std::size_t at = static_cast<std::size_t>(spoiled);
  for (int i = spoiled + 2; i < frames; ++i) {
    while (at < messages.size() && messages[at] != request(i)) ++at;
    if (at == messages.size()) std::abort();
    ++at;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    // Each value takes at least one byte of the stream, which is read at most twice.
    if (read_stream(bytes).size() > 2 * bytes.size() + 1) std::abort();
    return 0;
  }
  check_spoiled_sequence(Input{bytes});
  return 0;
}
