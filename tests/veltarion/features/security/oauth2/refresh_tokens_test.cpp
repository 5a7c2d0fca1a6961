/*
 * Fixes the text of refresh tokens, the text of their stored hashes, and the way a token is
 * matched with its database record. Hashing is also checked against values made elsewhere, so a
 * mistake shared by hash_secret and verify_secret would still show. The iteration count is one
 * setting for the whole process, and the tests expect it to be 1 except where IterationSetting
 * changes it. Bad token text gives an empty result and a warning, whereas bad hash text throws.
 */
#include "veltarion/features/security/oauth2/refresh_tokens.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "veltarion/util/encodings.hpp"

namespace tp = veltarion::features::security::oauth2::token_persistence;
using veltarion::util::Json;

namespace {

// The padding sign = is left out on purpose of the check: a new token must not contain it.
const std::string kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Made with Python's hashlib.pbkdf2_hmac("sha512", b"vx-refresh-golden", salt, n, 64) for the
// salt 000102030405060708090a0b.
const std::string kGoldenPlain = "vx-refresh-golden";
const std::string kGoldenOne =
    "pbkdf2+sha512$000102030405060708090a0b$1$"
    "125ebf8928ca847a946bb3ef300c3c36f156a9ebfd030f72d09a8f955d299e74248bb6a28925324a2b3c4e5d8b1e69df43b24c2a61d6ae7b3eab1e3689e8a4d7";
const std::string kGoldenThree =
    "pbkdf2+sha512$000102030405060708090a0b$3$"
    "e5d55ddf4a3ad0827aa44d4c19b8ed7fe2a9624e01911fac04e9ae75429096a8016ad19778b72dbc3412ff820583d6bd77a07a8dec7a45c01359ec8d229fba03";

// Changes the process-wide iteration count for one scope. The old value is read before the new one
// is set and is put back by the destructor, so it is restored even when an ASSERT leaves the test
// early.
class IterationSetting {
 public:
  explicit IterationSetting(int n) : before_(tp::hasher_options().iterations) { tp::set_hash_iterations(n); }
  ~IterationSetting() { tp::set_hash_iterations(before_); }

 private:
  int before_;
};

}  // namespace

TEST(RefreshToken, IsUrlSafeBase64OfCompactJsonWithTheUserAndRandomBytes) {
  const std::string token = tp::new_token(5);
  // The JSON has 50 bytes: 16 up to the random part, 32 of base64 for 24 random bytes, and 2 to
  // close. 50 bytes are 400 bits, which take 67 characters of 6 bits without padding.
  EXPECT_EQ(token.size(), 67u);
  EXPECT_EQ(token.find_first_not_of(kUrlSafe), std::string::npos);
  const std::string json = veltarion::util::b64u_decode(token);
  ASSERT_EQ(json.size(), 50u);
  EXPECT_EQ(json.substr(0, 16), R"({"id":5,"rand":")");
  // The inner text is decoded with b64_decode, the token around it with b64u_decode.
  const std::string rand = veltarion::util::b64_decode(json.substr(16, 32));
  EXPECT_EQ(rand.size(), 24u);
  EXPECT_EQ(json.substr(48), "\"}");
  EXPECT_NE(tp::new_token(5), token);

  const auto info = tp::token_info(token);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id, Json(5));
  EXPECT_EQ(info->rand, Json(json.substr(16, 32)));
  EXPECT_TRUE(tp::refresh_token(token));
  // Apart from the id the JSON takes 49 bytes, so a seven-digit id makes 56.
  EXPECT_EQ(tp::new_token(1234567).size(), veltarion::util::b64_urlsafe(std::string(49 + 7, 'x')).size());
}

TEST(RefreshToken, GoldenTextDecodesToItsIdAndRandomPart) {
  // {"id":5,"rand":"AAECAwQFBgcICQoLDA0ODxAREhMUFRYX"}, bytes 0..23.
  const std::string golden = "eyJpZCI6NSwicmFuZCI6IkFBRUNBd1FGQmdjSUNRb0xEQTBPRHhBUkVoTVVGUllYIn0";
  const auto info = tp::token_info(golden);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id, Json(5));
  EXPECT_EQ(info->rand, Json("AAECAwQFBgcICQoLDA0ODxAREhMUFRYX"));
  // Decoding puts up with padding, although the padded text no longer matches a stored record, as
  // the record test shows.
  EXPECT_EQ(tp::token_info(golden + "="), info);
}

TEST(RefreshToken, DecodingKeepsOnlyIdAndRandAndWarnsWithoutRepeatingTheInput) {
  auto enc = [](const std::string& json) { return veltarion::util::b64_urlsafe(json); };
  struct Case {
    std::string token;
    std::optional<tp::TokenInfo> info;
    bool shaped;
  };
  // The last field is what refresh_token answers: both keys must be there, but a null value counts
  // as present. An array or a bare null decodes to an empty result without a warning.
  const Case cases[] = {
      {enc(R"({"id":9})"), tp::TokenInfo{Json(9), std::nullopt}, false},
      {enc(R"({"x":1,"rand":"r","id":2,"y":[]})"), tp::TokenInfo{Json(2), Json("r")}, true},
      {enc(R"({"id":null,"rand":null})"), tp::TokenInfo{Json(nullptr), Json(nullptr)}, true},
      {enc("[1,2]"), tp::TokenInfo{}, false},
      {enc("null"), tp::TokenInfo{}, false},
  };
  for (const auto& c : cases) {
    vx_test::LogCapture log;
    EXPECT_EQ(tp::token_info(c.token), c.info) << c.token;
    EXPECT_EQ(tp::refresh_token(c.token), c.shaped) << c.token;
    EXPECT_TRUE(log.lines().empty()) << c.token;
  }

  const std::string secretish = "c2QtdhA2VJDpQ8VfmP+/";  // standard alphabet
  // In turn: characters outside the URL-safe alphabet, text that is not JSON, JSON values of the
  // wrong kind, and a lone character, whose 6 bits cannot make a byte.
  const std::string failures[] = {secretish, enc("not json"), enc("42"), enc("\"text\""), enc("true"), "A"};
  for (const auto& token : failures) {
    vx_test::LogCapture log;
    EXPECT_EQ(tp::token_info(token), std::nullopt) << token;
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << token;
    EXPECT_EQ(lines[0].rfind("warning|Couldn't decode refresh token (", 0), 0u) << lines[0];
    // The warning must not give the token away. For the token "A" this means no capital A anywhere
    // in the line.
    EXPECT_EQ(lines[0].find(token), std::string::npos) << lines[0];
  }
}

TEST(RefreshTokenHash, GoldenHashesFromAnotherToolVerifyAndAChangedByteDoesNot) {
  for (const auto* hashed : {&kGoldenOne, &kGoldenThree}) {
    EXPECT_TRUE(tp::verify_secret(kGoldenPlain, *hashed).valid) << *hashed;
    EXPECT_FALSE(tp::verify_secret("vx-refresh-goldeN", *hashed).valid);
    std::string changed_key = *hashed;
    // Picks a digit that differs from the present one, so the key really changes: a final 7
    // becomes 8, a final 3 becomes 7.
    changed_key.back() = changed_key.back() == '7' ? '8' : '7';
    EXPECT_FALSE(tp::verify_secret(kGoldenPlain, changed_key).valid);
    std::string changed_salt = *hashed;
    // The prefix is 14 characters long, so this is the first salt digit, 0 in both texts. The
    // result is still valid hex and is refused as a mismatch, not as malformed.
    changed_salt[14] = '1';
    EXPECT_FALSE(tp::verify_secret(kGoldenPlain, changed_salt).valid);
  }
  // The count the text carries is used, and a count other than the configured one asks for
  // a new hash.
  EXPECT_FALSE(tp::verify_secret(kGoldenPlain, kGoldenOne).update);
  EXPECT_TRUE(tp::verify_secret(kGoldenPlain, kGoldenThree).update);
  // A wrong secret does not ask for a new hash, even though the count of 3 differs from the
  // configured one.
  EXPECT_FALSE(tp::verify_secret("wrong", kGoldenThree).update);
  IterationSetting three(3);
  EXPECT_FALSE(tp::verify_secret(kGoldenPlain, kGoldenThree).update);
  EXPECT_TRUE(tp::verify_secret(kGoldenPlain, kGoldenOne).update);
}

TEST(RefreshTokenHash, NewHashesHaveTheStoredFormAndFreshSalts) {
  const std::string a = tp::hash_secret("plain");
  const std::string b = tp::hash_secret("plain");
  // 14 characters of prefix, 24 of hex for a 12-byte salt, 3 for the count between its signs, and
  // 128 of hex for a 64-byte key make 169.
  ASSERT_EQ(a.size(), 169u);
  EXPECT_EQ(a.substr(0, 14), "pbkdf2+sha512$");
  EXPECT_EQ(a.substr(14, 24).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(a.substr(38, 3), "$1$");
  EXPECT_EQ(a.substr(41).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(tp::verify_secret("plain", a).valid);
  EXPECT_TRUE(tp::verify_secret("plain", b).valid);

  IterationSetting four(4);
  const std::string c = tp::hash_secret("plain");
  EXPECT_EQ(c.substr(38, 3), "$4$");
  EXPECT_TRUE(tp::verify_secret("plain", c).valid);
  EXPECT_THROW(tp::set_hash_iterations(0), std::invalid_argument);
}

TEST(RefreshTokenHash, TextsThatAreNoHashAreRefusedWithoutRepeatingThem) {
  // Besides empty and plain text these cover too few and too many parts, another algorithm, a salt
  // that is not hex, a count of zero, a count that is no number, and an empty key.
  const std::string bad[] = {
      "",
      "plain-text-secret",
      "pbkdf2+sha512$0001$1",
      "pbkdf2+sha512$0001$1$00$extra",
      "pbkdf2+sha256$000102030405060708090a0b$1$00",
      "pbkdf2+sha512$0g0102030405060708090a0b$1$00",
      "pbkdf2+sha512$000102030405060708090a0b$0$00",
      "pbkdf2+sha512$000102030405060708090a0b$x$00",
      "pbkdf2+sha512$000102030405060708090a0b$1$",
  };
  for (const auto& text : bad) {
    try {
      tp::verify_secret("secret", text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::invalid_argument& e) {
      // The empty text is left out because find reports an empty string as present in every
      // message.
      if (!text.empty()) EXPECT_EQ(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

TEST(RefreshTokenRecord, OnlyAnUnexpiredRecordMatchesAndOnlyItsOwnToken) {
  // One reading of the time is passed to each call, so the one-second lifetime cannot run out
  // however slow the test is.
  const auto now = std::chrono::system_clock::now();
  const std::string token = tp::new_token(3);
  tp::DbRefreshToken record;
  record.user_id = 3;
  record.client_id = "ide";
  record.hashed = tp::hash_secret(token);
  record.expires_at = now + std::chrono::seconds(1);
  record.active = false;  // the flag does not count here

  EXPECT_TRUE(tp::active(record, now));
  const auto hit = tp::match_db_token(token, record, now);
  EXPECT_TRUE(hit.valid);
  EXPECT_FALSE(hit.update);
  EXPECT_EQ(hit.token, record);
  EXPECT_FALSE(tp::match_db_token(tp::new_token(3), record, now).valid);
  // The token is compared as text through its hash, so a padded form that decodes to the same
  // content is still refused.
  EXPECT_FALSE(tp::match_db_token(token + "=", record, now).valid);

  record.expires_at = now;
  // The limit itself is already too late: a record that expires exactly now is no longer active.
  EXPECT_FALSE(tp::active(record, now));
  // An expired record is refused before any hashing: even a hash text that would throw.
  record.hashed = "not a hash";
  EXPECT_FALSE(tp::match_db_token(token, record, now).valid);
  record.expires_at = now + std::chrono::seconds(1);
  // The same text throws once the record is unexpired again, which shows that the date check alone
  // had kept it from being parsed.
  EXPECT_THROW(tp::match_db_token(token, record, now), std::invalid_argument);
}
