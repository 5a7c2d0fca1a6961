/*
 * Turns a JSON payload into a signed, printable token. The command handler takes the payload text
 * from the parsed options or leaves it to standard input; the text is parsed, the key looked up,
 * and only then does the signing step run. That step receives key, salt and time as arguments, so
 * the random bytes and the clock enter one level above it.
 */
#include "veltarion/devtools/commands/sign.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/serialisation.hpp"

namespace veltarion::devtools::commands::sign {

namespace {

// Most significant byte first, whatever the host's byte order: 258 gives six zero bytes, then 1
// and 2. The unsigned copy keeps the shift well defined for negative values.
std::string be64(std::int64_t v) {
  std::string out(8, '\0');
  auto u = static_cast<std::uint64_t>(v);
  for (int i = 7; i >= 0; --i, u >>= 8) out[static_cast<std::size_t>(i)] = static_cast<char>(u & 0xff);
  return out;
}

}  // namespace

util::Value payload_json_to_obj(const std::optional<std::string>& text) {
  std::string input;
  // An empty text still counts as given: it fails in the parser below instead of making the
  // command read standard input.
  if (text) {
    input = *text;
  } else {
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  // The payload is walked recursively once read: deeper nesting than any reader allows is
  // refused like malformed text.
  if (util::nesting_depth(input) > util::kMaxJsonDepth) throw_at_user("Could not parse payload as json.");
  // Stream extraction reads one value and leaves whatever follows it.
  std::istringstream in(input);
  nlohmann::ordered_json json;
  try {
    in >> json;
  } catch (const nlohmann::ordered_json::exception&) {
    throw_at_user("Could not parse payload as json.");
  }
  return util::from_json(json);
}

std::string signing_key() {
  auto key = config::getenv(kSigningKeyVariable);
  if (!key || key->empty()) {
    throw_at_user(std::string("No signing key is configured: set ") + kSigningKeyVariable + ".");
  }
  return *key;
}

std::string compact_signature(const util::Value& value, const std::string& key, const std::string& salt,
                              std::chrono::system_clock::time_point now) {
  if (key.empty()) throw std::invalid_argument("empty signing key");
  const std::string payload = util::serialisation::freeze(value, util::serialisation::Compression::lz4);
  const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() / 1000;
  const std::string stamp = be64(seconds);
  // The tag covers the raw bytes in the order payload, salt, stamp, although the text below puts
  // the tag second; a checker must decode the parts and join them in this order. With a 12-byte
  // salt the last three parts are 43, 16 and 11 characters long.
  const std::string tag = util::hmac_sha256(key, payload + salt + stamp);
  return util::b64_urlsafe(payload) + "." + util::b64_urlsafe(tag) + "." + util::b64_urlsafe(salt) + "." +
         util::b64_urlsafe(stamp);
}

std::string sign(const std::optional<std::string>& payload) {
  // Parsed before the key is looked up, so a malformed payload is reported even when no key is
  // set.
  util::Value value = payload_json_to_obj(payload);
  std::string key = signing_key();
  return compact_signature(value, key, util::secure_random_bytes(kSaltSize), std::chrono::system_clock::now());
}

void sign_cmd(const cli::ParseResult& result) {
  std::optional<std::string> payload;
  if (auto it = result.opts.find("payload"); it != result.opts.end() && !it->is_null()) {
    payload = it->is_string() ? it->get<std::string>() : it->dump();
  }
  std::cout << sign(payload) << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"sign"};
  e.fn = sign_cmd;
  e.args_to_opts = {"payload"};
  // Kept as text: the parser's own reading of a bare word ("1e400", "true") would change what
  // gets signed, or fail before the payload is looked at.
  e.option_table = cli::OptionSpec{{"payload", "", cli::Coerce::String, {}, {}, "payload"}};
  return e;
}

}  // namespace veltarion::devtools::commands::sign
