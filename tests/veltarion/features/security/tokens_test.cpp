/*
 * Checks keyed hashing of text into URL-safe base64 tokens, in plain, salted and time-step forms,
 * and the pseudonyms built on the plain form. Plain tokens are deterministic and can be recomputed
 * for comparison; salted ones differ from call to call and are checked through their validator.
 * The two validators treat undecodable input differently: the plain one returns false, the salted
 * one throws.
 */
#include "veltarion/features/security/tokens.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/config.hpp"
#include "veltarion/features/event_tracking/util.hpp"
#include "veltarion/util/encodings.hpp"

namespace tk = veltarion::features::security::tokens;
namespace et = veltarion::features::event_tracking;
namespace cfg = veltarion::devtools::config;

namespace {

bool url_safe(const std::string& s) {
  return s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
}

TEST(Tokens, RandomTokensAreUrlSafeAndFresh) {
  const auto a = tk::b64_random_token();
  EXPECT_EQ(a.size(), 43u);
  EXPECT_TRUE(url_safe(a)) << a;
  EXPECT_NE(a, tk::b64_random_token());
}

TEST(Tokens, PlainTokenIsTheKeyedHashAndChecksBack) {
  // HMAC-SHA256 of RFC 4231 test case 2.
  EXPECT_EQ(veltarion::util::hex(tk::hmac_sha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  const auto token = tk::b64_token("abc", "s1");
  EXPECT_EQ(token.size(), 43u);
  EXPECT_EQ(token, tk::b64_token("abc", "s1"));
  EXPECT_NE(token, tk::b64_token("abc", "s2"));
  EXPECT_TRUE(tk::valid_b64_token(token, "abc", "s1"));
  EXPECT_FALSE(tk::valid_b64_token(token, "abd", "s1"));
  // A missing token or value merely fails the check, whereas making a token from a missing value
  // throws.
  EXPECT_FALSE(tk::valid_b64_token(std::nullopt, "abc", "s1"));
  EXPECT_FALSE(tk::valid_b64_token(token, std::nullopt, "s1"));
  // The standard alphabet does not decode: false, not an error.
  EXPECT_FALSE(tk::valid_b64_token("ab+/cd", "abc", "s1"));
  EXPECT_THROW(tk::b64_token(std::nullopt, "s1"), std::invalid_argument);
}

TEST(Tokens, SaltedTokensDifferAndBothCheck) {
  const auto a = tk::b64_salted_token("v", "k");
  const auto b = tk::b64_salted_token("v", "k");
  // 48 characters are 36 bytes, four more than the 32 of an HMAC-SHA256. As 36 is a multiple of
  // three, no padding arises.
  EXPECT_EQ(a.size(), 48u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(tk::valid_b64_salted_token(a, "v", "k"));
  EXPECT_TRUE(tk::valid_b64_salted_token(b, "v", "k"));
  EXPECT_FALSE(tk::valid_b64_salted_token(a, "w", "k"));
  EXPECT_FALSE(tk::valid_b64_salted_token(a, "v", "other"));
  EXPECT_FALSE(tk::valid_b64_salted_token(a, std::nullopt, "k"));
  // A token made without a value is never accepted.
  EXPECT_FALSE(tk::valid_b64_salted_token(tk::b64_salted_token(std::nullopt, "k"), std::nullopt, "k"));
  EXPECT_ANY_THROW(tk::valid_b64_salted_token("a+b", "v", "k"));
  // Valid base64, but it decodes to only three bytes, fewer than the hash alone needs.
  EXPECT_ANY_THROW(tk::valid_b64_salted_token("AAAA", "v", "k"));
}

TEST(Tokens, TimeStepSequenceStepsBackThirtySeconds) {
  const std::string key(32, '\x07');
  const std::int64_t now = 1700000012345;
  const tk::TotpSeq seq(key, now);
  // 1700000012345 / 30000 is step 56666667 with 2345 ms already elapsed, so one more millisecond
  // stays in that step and 30000 fewer lands in step 56666666.
  EXPECT_EQ(seq.first_step(), now / 30000);
  EXPECT_EQ(seq.at(0), tk::TotpSeq(key, now + 1).at(0));  // same step
  EXPECT_EQ(seq.at(1), tk::TotpSeq(key, now - 30000).at(0));
  EXPECT_NE(seq.at(0), seq.at(1));
  // The counter is the step number as 8 big-endian bytes.
  const auto step = static_cast<std::uint64_t>(now / 30000);
  std::string counter(8, '\0');
  // Byte i counts from the least significant and goes to position 7 - i, which gives big-endian
  // order on any host.
  for (int i = 0; i < 8; ++i) counter[7 - i] = static_cast<char>((step >> (8 * i)) & 0xff);
  EXPECT_EQ(seq.at(0), veltarion::util::b64_urlsafe(tk::hmac_sha256(key, counter)));
  EXPECT_EQ(tk::b64_totp_seq(veltarion::util::b64_urlsafe(key)).at(0), tk::b64_totp_seq_bytes(key).at(0));
}

TEST(Anonymize, PseudonymIsKeyedByBaseAndSuffix) {
  EXPECT_EQ(et::anonymize_string(std::nullopt, "base"), std::nullopt);
  // The key is the base followed by the suffix; without a base the suffix alone is the key.
  EXPECT_EQ(et::anonymize_string("user", std::nullopt), tk::b64_token("user", et::kDefaultAnonymizationSuffix));
  EXPECT_EQ(et::anonymize_string("user", "inst"), tk::b64_token("user", std::string("inst") + et::kDefaultAnonymizationSuffix));
  EXPECT_NE(et::anonymize_string("user", "inst"), et::anonymize_string("user", "other"));
  EXPECT_EQ(std::string(et::kDefaultAnonymizationSuffix).size(), 23u);

  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{et::kAnonymizationSuffixSetting, "another-suffix"}});
  const auto configured = et::anonymize_string("user", std::nullopt);
  // The override is process-wide, so it is cleared before the assertion and later tests see the
  // default suffix again.
  cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt);
  EXPECT_EQ(configured, tk::b64_token("user", "another-suffix"));
}

}  // namespace
