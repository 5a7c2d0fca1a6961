/*
 * Checks how sign-in statuses are built, how failures are turned into error codes, and how a
 * status travels as JSON. Most builder checks start from one status with each field filled, so a
 * field that a builder forgets to clear or to carry over shows up at once. Builders take a status
 * and return another, which lets the checks chain them: signed in first, then signing in again or
 * given an error. The JSON checks fix the exact text and then read it back.
 */
#include "veltarion/devtools/ide/auth/status.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

// The braces fill url, onprem, source and pat-url in that order, as the wire check below spells
// them out. The onprem flag is the one that decides about the orvel credential.
AuthServer cloud() { return {"https://cloud.example", false, "default", "https://cloud.example/users/me/pat"}; }
AuthServer onprem() {
  return {"https://vx.corp", true, "env", "https://vx.corp/configuration/user/token"};
}

AuthStatus everything() {
  AuthStatus s;
  // Not one of the state constants, so a builder that fails to set its own state is caught.
  s.state = "whatever";
  s.server = cloud();
  s.oauth_supported = true;
  s.env_token_present = true;
  s.credential_source = kSourceOauth;
  s.user = AuthUser{"7", "Ann"};
  s.account = AuthAccount{"42", "Acme"};
  // Too large for 32 bits: the value must stay a 64-bit integer through the builders and the JSON
  // round trip.
  s.expires_at = 1'700'000'000'000;
  s.login = LoginRecord{"L1", "https://cloud.example/authorize"};
  s.error = error(kNetwork);
  s.orvel_credential = true;
  return s;
}

TEST(IdeAuthStatusCodes, EveryCodeHasItsFixedMessage) {
  const std::pair<const char*, const char*> rows[] = {
      {"auth/not-signed-in", "Sign in to Veltarion first."},
      {"auth/oauth-unsupported",
       "This Veltarion server does not support browser sign-in. Use an access token instead."},
      {"auth/timeout", "Sign-in timed out after 120 seconds."},
      {"auth/cancelled", "Sign-in was cancelled."},
      {"auth/port-unavailable", "Could not start the local sign-in listener. Try again or use an access token."},
      {"auth/network", "Could not reach Veltarion. Retrying in the background."},
      {"auth/session-revoked", "Your Veltarion session has ended. Sign in again."},
      {"auth/invalid-token", "The access token was rejected by Veltarion."},
  };
  for (const auto& [code, message] : rows) {
    EXPECT_EQ(error(code), (AuthError{code, std::string(message)})) << code;
  }
  // An unlisted code is kept as it is and gets no message, which becomes a null message on the
  // wire.
  EXPECT_EQ(error("auth/unknown"), (AuthError{"auth/unknown", std::nullopt}));
}

TEST(IdeAuthStatusCodes, FailuresAreClassifiedByTheirOwnData) {
  // The code is read from the "auth-error" entry of the exception's data; the text "x" plays no
  // part.
  EXPECT_EQ(exception_error(ErrorWithData("x", {{"auth-error", "auth/invalid-token"}})), error(kInvalidToken));
  EXPECT_EQ(exception_error(UserFacingError("x", {{"auth-error", "auth/oauth-unsupported"}})),
            error(kOauthUnsupported));
  // Nobody classified these: retrying is the remedy.
  EXPECT_EQ(exception_error(std::runtime_error("boom")), error(kNetwork));
  // Data without the entry, or with null or false in it, counts as unclassified and must not fail
  // on the wrong type.
  EXPECT_EQ(exception_error(ErrorWithData("x", {{"status", 500}})), error(kNetwork));
  EXPECT_EQ(exception_error(ErrorWithData("x", {{"auth-error", nullptr}})), error(kNetwork));
  EXPECT_EQ(exception_error(ErrorWithData("x", {{"auth-error", false}})), error(kNetwork));
  try {
    throw_auth_failure("OAuth session unusable", kSessionRevoked, {{"status", "expired"}});
  } catch (const ErrorWithData& e) {
    EXPECT_EQ(exception_error(e), error(kSessionRevoked));
    // The extra data passed along survives next to the code.
    EXPECT_EQ(e.data().value("status", ""), "expired");
    EXPECT_FALSE(is_user_facing(e));
  }
}

TEST(IdeAuthStatusBuilders, EmptyStatusHasOnlyTheFlags) {
  const util::Json wire = to_json(empty_status());
  // Absent values are written as null under their key, not left out, so even the empty status has
  // all eleven keys.
  ASSERT_EQ(wire.size(), 11u);
  for (const auto& [key, value] : wire.items()) {
    if (key == "env-token-present" || key == "orvel-credential") {
      EXPECT_EQ(value, false) << key;
    } else {
      EXPECT_TRUE(value.is_null()) << key;
    }
  }
}

TEST(IdeAuthStatusBuilders, SignedInDropsLoginAndError) {
  const AuthStatus s = signed_in(everything());
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.user, (AuthUser{"7", "Ann"}));
  EXPECT_EQ(s.account, (AuthAccount{"42", "Acme"}));
  EXPECT_EQ(s.expires_at, 1'700'000'000'000);
  EXPECT_EQ(s.credential_source, kSourceOauth);
  EXPECT_TRUE(s.env_token_present);
  EXPECT_FALSE(s.login);
  EXPECT_FALSE(s.error);
  EXPECT_TRUE(s.orvel_credential);
}

TEST(IdeAuthStatusBuilders, SignedOutKeepsOnlyServerSupportEnvAndError) {
  const AuthStatus s = signed_out(everything());
  EXPECT_EQ(s.state, kStateSignedOut);
  EXPECT_EQ(s.server, cloud());
  EXPECT_EQ(s.oauth_supported, true);
  EXPECT_TRUE(s.env_token_present);
  EXPECT_EQ(s.error, error(kNetwork));
  EXPECT_FALSE(s.user || s.account || s.credential_source || s.expires_at || s.login);
  // The input had this set to true, so it has to be cleared actively.
  EXPECT_FALSE(s.orvel_credential);
}

TEST(IdeAuthStatusBuilders, RefactoringCredentialOnlyForSignedInOnTheCloud) {
  AuthStatus fields;
  struct Case {
    const char* name;
    std::optional<AuthServer> server;
    bool expected;
  };
  AuthServer unknown = cloud();
  // An unknown onprem flag is not taken for the cloud: only an explicit false earns the
  // credential.
  unknown.onprem = std::nullopt;
  for (const Case& c : {Case{"cloud", cloud(), true}, Case{"onprem", onprem(), false},
                        Case{"no server", std::nullopt, false}, Case{"onprem unknown", unknown, false}}) {
    fields.server = c.server;
    // The same fields are reused with only the server changed, so the outcome depends on the
    // server alone.
    EXPECT_EQ(signed_in(fields).orvel_credential, c.expected) << c.name;
    EXPECT_FALSE(signed_out(fields).orvel_credential) << c.name;
  }
}

TEST(IdeAuthStatusBuilders, SigningInKeepsTheRestButNotTheCredential) {
  const AuthStatus in = signed_in(everything());
  const AuthStatus s = signing_in(in, LoginRecord{"L2", "https://u"});
  EXPECT_EQ(s.state, kStateSigningIn);
  EXPECT_EQ(s.login, (LoginRecord{"L2", "https://u"}));
  EXPECT_EQ(s.user, in.user);
  EXPECT_EQ(s.account, in.account);
  EXPECT_EQ(s.credential_source, in.credential_source);
  EXPECT_EQ(s.expires_at, in.expires_at);
  // It was true in the signed-in status, on the same cloud server, so the state change alone takes
  // it away.
  EXPECT_FALSE(s.orvel_credential);
}

TEST(IdeAuthStatusBuilders, WithErrorKeepsTheState) {
  const AuthStatus s = with_error(signed_in(everything()), error(kNetwork));
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.error, error(kNetwork));
  EXPECT_TRUE(s.orvel_credential);
  EXPECT_FALSE(with_error(s, std::nullopt).error);
}

TEST(IdeAuthStatusWire, KebabKeysInOrderAndRoundTrip) {
  AuthStatus s = signing_in(signed_in(everything()), LoginRecord{"L3", "https://a"});
  // Set after the builders because signed_in drops the error. The unlisted code also puts a null
  // message into the text below.
  s.error = error("auth/other");
  const util::Json wire = to_json(s);
  // Comparing the dumped text fixes the order of the keys too, which a comparison of JSON values
  // might not make as plain.
  EXPECT_EQ(wire.dump(),
            R"({"state":"signing-in","server":{"url":"https://cloud.example","onprem":false,"source":"default",)"
            R"("pat-url":"https://cloud.example/users/me/pat"},"oauth-supported":true,"env-token-present":true,)"
            R"("credential-source":"oauth","user":{"id":"7","name":"Ann"},"account":{"id":"42","name":"Acme"},)"
            R"("expires-at":1700000000000,"login":{"login-id":"L3","authorize-url":"https://a"},)"
            R"("error":{"code":"auth/other","message":null},"orvel-credential":false})");
  EXPECT_EQ(auth_status_from_json(wire), s);
  EXPECT_EQ(auth_status_from_json(to_json(empty_status())), empty_status());
  // JSON that is not an object reads as the empty status instead of throwing.
  EXPECT_EQ(auth_status_from_json(util::Json("junk")), empty_status());
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
