#include "veltarion/util/log.hpp"

#include <gtest/gtest.h>

namespace lg = veltarion::util::log;

namespace {

struct MaskCase {
  const char* name;
  std::string in;
  std::string out;
};

}  // namespace

TEST(MaskSecretsInLog, PatternTable) {
  const std::vector<MaskCase> cases = {
      {"header line", "Authorization: Bearer abc.def-123 sent to host", "Authorization: Bearer *** sent to host"},
      {"header lower case", "authorization:  Basic dXNlcjpwdw==", "authorization:  Basic ***"},
      {"printed map, quoted key", R"({"Authorization" "Basic dXNlcjpwdw==", "x" 1})",
       R"({"Authorization" "Basic ***", "x" 1})"},
      {"printed map, keyword key", R"({:authorization "Bearer t0k en", :a 1})", R"({:authorization "Bearer ***", :a 1})"},
      {"basic-auth option", "{:basic-auth [\"u\" \"p\"]}\nnext line", "{:basic-auth ***\nnext line"},
      {"private token", "PRIVATE-TOKEN: glpat-123 more", "PRIVATE-TOKEN: *** more"},
      {"JSON tokens with blank", R"({"access_token": "a1", "refresh_token": "r2"})",
       R"({"access_token": "***", "refresh_token": "***"})"},
      {"compact JSON tokens", R"({"access_token":"a1","refresh_token":"r2"})", R"({"access_token":"***","refresh_token":"***"})"},
      {"pretty JSON token", "{\n  \"access_token\" : \"a1\"\n}", "{\n  \"access_token\" : \"***\"\n}"},
      {"printed token keys", R"({:access-token "a1" :refresh-token "r2"})", R"({:access-token "***" :refresh-token "***"})"},
      {"a key that merely ends in a token word", R"({"access_token","x"})", R"({"access_token","x"})"},
      {"query", "grant=x&client_secret=s3cr3t&id_token=abc&z=1", "grant=x&client_secret=***&id_token=***&z=1"},
      {"printed client secret", R"({:client-secret "s3"})", R"({:client-secret "***"})"},
      {"printed token", R"({:token "abc" :x 1})", R"({:token *** :x 1})"},
      {"URL user info", "clone https://user:p%40ss@example.com/r.git", "clone https://***example.com/r.git"},
      {"URL without user info", "see https://example.com/a/b?c=d", "see https://example.com/a/b?c=d"},
      {"nothing secret", "plain message: 42", "plain message: 42"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lg::mask_secrets_in_log(std::string_view(c.in)), c.out) << c.name;
}

TEST(MaskSecretsInLog, AbsentStaysAbsentAndMaskingIsIdempotent) {
  EXPECT_EQ(lg::mask_secrets_in_log(std::optional<std::string>()), std::nullopt);
  EXPECT_EQ(lg::mask_secrets_in_log(std::optional<std::string>("token=x")), "token=***");
  EXPECT_EQ(lg::mask_secrets_in_log(std::string("token=x")), "token=***");
  EXPECT_EQ(lg::mask_secrets_in_log("token=x"), "token=***");
  const std::string once = lg::mask_secrets_in_log(std::string_view("Authorization: Bearer x https://a:b@h/"));
  EXPECT_EQ(lg::mask_secrets_in_log(std::string_view(once)), once);
}

TEST(MaskSecretsInLog, LongUrlWithoutUserInfoIsLeftAlone) {
  const std::string url = "https://" + std::string(200000, 'a');
  EXPECT_EQ(lg::mask_secrets_in_log(std::string_view(url)), url);
}

TEST(MaskSecrets, GeneralFormKeepsTheFirstGroupOfEveryMatch) {
  const std::vector<veltarion::util::Regex> patterns{veltarion::util::Regex("(k=)\\d+")};
  EXPECT_EQ(lg::mask_secrets(patterns, "#", std::string_view("k=1 k=22 k=x")), "k=# k=# k=x");
}
