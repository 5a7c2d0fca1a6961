#include "veltarion/devtools/commands/sign.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"
#include "veltarion/util/strings.hpp"

namespace sg = veltarion::devtools::commands::sign;
namespace cfg = veltarion::devtools::config;
using veltarion::util::Value;

namespace {

const std::string kKey = "abcdefghijklmnopqrstuvwxyz012345";

class SignTest : public testing::Test {
 protected:
  void SetUp() override { cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{sg::kSigningKeyVariable, kKey}}); }
  void TearDown() override { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
};

std::string hmac(const std::string& key, const std::string& data) {
  unsigned char out[32];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  return std::string(reinterpret_cast<const char*>(out), len);
}

std::string user_message(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const veltarion::devtools::UserFacingError& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace

TEST_F(SignTest, FourPartsWithTheTagOverPayloadSaltAndStamp) {
  const std::string sig = sg::sign(R"({"a":1,"b":[true,null,"x"]})");
  const auto parts = veltarion::util::split_any(sig, ".");
  ASSERT_EQ(parts.size(), 4u) << sig;
  EXPECT_EQ(parts[1].size(), 43u);
  EXPECT_EQ(parts[2].size(), 16u);
  EXPECT_EQ(parts[3].size(), 11u);
  EXPECT_EQ(sig.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."), std::string::npos);

  const std::string payload = veltarion::util::b64u_decode(parts[0]);
  const std::string salt = veltarion::util::b64u_decode(parts[2]);
  const std::string stamp = veltarion::util::b64u_decode(parts[3]);
  EXPECT_EQ(payload.substr(0, 4), std::string("NPY\x08", 4));
  EXPECT_EQ(veltarion::util::b64u_decode(parts[1]), hmac(kKey, payload + salt + stamp));

  const Value expected = Value::map({{Value::keyword("a"), 1},
                                     {Value::keyword("b"), Value::vector({true, nullptr, "x"})}});
  EXPECT_EQ(veltarion::util::serialisation::thaw(payload), expected);

  std::int64_t seconds = 0;
  for (unsigned char c : stamp) seconds = (seconds << 8) | c;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::llabs(now - seconds), 5);
}

TEST_F(SignTest, SamePayloadSamePartOneFreshSalt) {
  const auto a = veltarion::util::split_any(sg::sign("[1,2]"), ".");
  const auto b = veltarion::util::split_any(sg::sign("[1,2]"), ".");
  EXPECT_EQ(a[0], b[0]);
  EXPECT_NE(a[2], b[2]);
  EXPECT_NE(a[1], b[1]);
}

TEST_F(SignTest, DeterministicCoreGivesTheSameSignatureForTheSameInputs) {
  const auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000999));
  const std::string salt(12, '\x01');
  const std::string sig = sg::compact_signature(Value(42), kKey, salt, t);
  EXPECT_EQ(sig, sg::compact_signature(Value(42), kKey, salt, t));
  // The stamp is whole seconds: the milliseconds are dropped.
  EXPECT_EQ(veltarion::util::b64u_decode(veltarion::util::split_any(sig, ".")[3]),
            std::string("\0\0\0\0\x65\x53\xf1\x00", 8));
  EXPECT_NE(sig, sg::compact_signature(Value(42), "another-key", salt, t));
  EXPECT_THROW(sg::compact_signature(Value(42), "", salt, t), std::invalid_argument);
}

TEST_F(SignTest, PayloadParsing) {
  // Only the first value counts; anything after it is ignored.
  EXPECT_EQ(sg::payload_json_to_obj(R"({"a":1} trailing {"b":2})"), Value::map({{Value::keyword("a"), 1}}));
  EXPECT_EQ(sg::payload_json_to_obj("\"text\""), Value("text"));
  EXPECT_EQ(sg::payload_json_to_obj("2.5"), Value(2.5));
  for (const char* bad : {"", "   ", "{", "not json", "{'a':1}"}) {
    EXPECT_EQ(user_message([&] { sg::payload_json_to_obj(std::string(bad)); }), "Could not parse payload as json.")
        << bad;
  }
}

TEST_F(SignTest, NoConfiguredKeyIsAUserFacingErrorNotAnEmptyKey) {
  for (const auto& layer : {cfg::OverrideMap{{sg::kSigningKeyVariable, std::nullopt}},
                            cfg::OverrideMap{{sg::kSigningKeyVariable, ""}}}) {
    cfg::set_env_overrides(cfg::kProcessLayer, layer);
    EXPECT_NE(user_message([] { sg::sign("{}"); }).find(sg::kSigningKeyVariable), std::string::npos);
  }
}
