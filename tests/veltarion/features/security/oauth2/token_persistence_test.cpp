/*
 * Checks the self-contained access token format: a token built from a user, an optional account
 * and an expiry decodes back to the same values without any store. The tests then cover the text
 * form, inputs that must decode to nothing, and the expiry rule, which takes the current time as
 * an argument so its boundary can be tested exactly.
 */
#include "veltarion/features/security/oauth2/token_persistence.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "veltarion/util/encodings.hpp"

namespace tp = veltarion::features::security::oauth2::token_persistence;

TEST(AccessToken, IssuedTokensDecodeToTheirUserAccountAndExpiry) {
  const std::int64_t expiry = 1'900'000'000;
  EXPECT_EQ(tp::access_token_info(tp::new_access_token(7, std::nullopt, expiry)),
            (tp::AccessTokenInfo{7, std::nullopt, expiry}));
  EXPECT_EQ(tp::access_token_info(tp::new_access_token(7, 12, expiry))->account_id, 12);
  // Account 0 means no account, so it reads back as absent.
  EXPECT_EQ(tp::access_token_info(tp::new_access_token(7, 0, expiry))->account_id, std::nullopt);
  EXPECT_EQ(tp::access_token_info(tp::new_access_token(-5, std::nullopt, -1)),
            (tp::AccessTokenInfo{-5, std::nullopt, -1}));
  // User and account ids must fit a signed 32-bit integer; these two calls use the first values
  // outside that range.
  EXPECT_THROW(tp::new_access_token(2147483648LL, std::nullopt, expiry), std::overflow_error);
  EXPECT_THROW(tp::new_access_token(1, -2147483649LL, expiry), std::overflow_error);
}

TEST(AccessToken, TheBodyIsUnpaddedUrlSafeBase64AndFreshEveryTime) {
  const auto a = tp::new_access_token(1, 2, 3);
  const auto b = tp::new_access_token(1, 2, 3);
  // The 4-character prefix plus 43 characters, the unpadded base64 length of 32 bytes.
  ASSERT_EQ(a.size(), 47u);
  EXPECT_EQ(a.substr(0, 4), "vxa_");
  EXPECT_EQ(a.substr(4).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(a, b);
  // One '=' brings the 43 body characters to 44, which is correct padding, so the token still
  // decodes to the same fields.
  EXPECT_EQ(tp::access_token_info(a + "="), tp::access_token_info(a));
}

TEST(AccessToken, MalformedTokensGiveNothingAndLogOnlyDecodingErrors) {
  const std::string prefix(tp::kAccessTokenPrefix);
  const std::string good = tp::new_access_token(1, 2, 3);
  struct Case {
    std::optional<std::string> token;
    bool logs;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {"", false},
      {prefix, false},
      {prefix + std::string(42, 'A'), false},  // 31 bytes
      {"VXA_" + good.substr(4), false},        // the prefix is exact
      {prefix + std::string(41, 'A'), true},   // bits left over
      {prefix + "+" + good.substr(5), true},   // the standard alphabet
      {prefix + "/" + good.substr(5), true},
  };
  for (const auto& c : cases) {
    vx_test::LogCapture log;
    EXPECT_EQ(tp::access_token_info(c.token), std::nullopt) << c.token.value_or("<absent>");
    EXPECT_EQ(log.text().find("Couldn't decode access token") != std::string::npos, c.logs)
        << c.token.value_or("<absent>");
  }
}

TEST(AccessToken, ExpiryHasFiveMinutesOfLeniency) {
  const std::int64_t now = 1'800'000'000;
  // Expiry plus 300 is compared with now: at now - 300 the sum equals now and still passes, at now
  // - 301 it is one second short. The maximum expiry throws because the sum does not fit in 64
  // bits.
  EXPECT_FALSE(tp::access_token_expired({1, std::nullopt, now - 300}, now));
  EXPECT_TRUE(tp::access_token_expired({1, std::nullopt, now - 301}, now));
  EXPECT_THROW(tp::access_token_expired({1, std::nullopt, std::numeric_limits<std::int64_t>::max()}, now),
               std::overflow_error);
}

TEST(AccessToken, ShapeTestLooksAtThePrefixOnly) {
  EXPECT_TRUE(tp::oauth2_access_token("vxa_not-base64!"));
  EXPECT_FALSE(tp::oauth2_access_token("VXA_abc"));
  EXPECT_FALSE(tp::oauth2_access_token(std::nullopt));
}
