/*
 * Computes the editor's sign-in status from the active credential source and the service's
 * answers. With no source the result is signed out; otherwise the service is asked for the user
 * and account, and an exception on the way is turned into a status by its error code. A network
 * failure keeps the user signed in with an error attached, while other failures sign out. A
 * rejected setting token causes a second computation without that token.
 */
#include "veltarion/devtools/ide/auth/compute.hpp"

#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/ide/auth/api.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::auth {

namespace core = devtools::auth::core;

namespace {

AuthStatus base(const StatusContext& context) {
  AuthStatus fields = empty_status();
  fields.server = context.server;
  fields.oauth_supported = context.oauth_supported;
  fields.env_token_present = env_token().has_value();
  return fields;
}

// Ids are compared as text, so a remote id 7 matches "7". A matching account without a name gives
// nothing, and the caller then shows the id as the name. A failed fetch throws and so fails the
// whole signed-in status.
std::optional<std::string> account_name(const Credential& credential, const std::string& account_id) {
  const auto accounts = with_api_errors([&] {
    return devtools::auth::sessions::fetch_remote_accounts(config::config(), credential.auth_header.value_or(""));
  });
  for (const auto& account : accounts) {
    if (std::to_string(account.id) == account_id && account.name) return account.name;
  }
  return std::nullopt;
}

AuthStatus signed_in_status(const StatusContext& context, const std::string& source, const SimpleClient& client) {
  AuthStatus fields = base(context);
  const Credential credential = auth_for(source, context.setting_token, client);
  const SignedInUser who = me(credential.auth_header.value_or(""));
  fields.credential_source = credential.source;
  fields.user = AuthUser{who.user_id, who.user_name};
  if (who.account_id) {
    fields.account = AuthAccount{*who.account_id, account_name(credential, *who.account_id).value_or(*who.account_id)};
  }
  if (credential.source == kSourceOauth) {
    // The stored session carries seconds; the editor reads milliseconds.
    if (credential.expires_at) fields.expires_at = *credential.expires_at * 1000;
    // Holding an OAuth credential settles the question, whatever the context says about support.
    fields.oauth_supported = true;
  }
  return signed_in(fields);
}

AuthStatus network_status(const StatusContext& context, const std::string& source) {
  AuthStatus fields = base(context);
  fields.credential_source = source;
  // The service could not confirm the user, so the details come from the previous status if it
  // fits. Otherwise the user is still reported signed in, without them. The dereferences below
  // rely on this check being false for an empty `previous`.
  if (reusable_previous(context, context.previous, source)) {
    fields.user = context.previous->user;
    fields.account = context.previous->account;
    fields.expires_at = context.previous->expires_at;
  }
  return with_error(signed_in(fields), error(kNetwork));
}

AuthStatus failure_status(const StatusContext& context, const std::string& source, const std::exception& failure) {
  const AuthError err = exception_error(failure);
  if (err.code == kNetwork) return network_status(context, source);
  AuthStatus fields = base(context);
  // A rejected token means a revoked session only when it came from OAuth; from another source the
  // error keeps its own code.
  fields.error = source == kSourceOauth && err.code == kInvalidToken ? error(kSessionRevoked) : err;
  return signed_out(fields);
}

std::optional<AuthError> signed_out_error(const StatusContext& context, const SimpleClient& client) {
  // An expired stored session is reported ahead of missing OAuth support, so when both hold the
  // user sees the revoked session.
  const auto stored = core::oauth_status(config::config(), client, devtools::auth::slot_services());
  if (stored.status == core::kExpired) return error(kSessionRevoked);
  if (context.oauth_supported == false) return error(kOauthUnsupported);
  return std::nullopt;
}

AuthStatus computed_status(const StatusContext& context, const SimpleClient& client) {
  const auto source = active_source(context.setting_token, client);
  if (!source) {
    AuthStatus fields = base(context);
    fields.error = signed_out_error(context, client);
    return signed_out(fields);
  }
  try {
    // Only this call is guarded: failures while finding the source or the signed-out error reach
    // the caller as exceptions.
    return signed_in_status(context, *source, client);
  } catch (const util::Interrupted&) {
    // A cancellation has to leave as an exception; the general handler below would report it as a
    // sign-in failure.
    throw;
  } catch (const std::exception& failure) {
    if (*source == kSourceSettingToken && exception_error(failure).code == kInvalidToken) {
      // A rejected setting never blocks browser sign-in: report what the OAuth slot gives.
      StatusContext without = context;
      without.setting_token.reset();
      AuthStatus status = computed_status(without, client);
      // The second result's own error wins. If OAuth signs the user in without one, the status is
      // signed in but still tells that the setting token was rejected.
      if (!status.error) status.error = error(kInvalidToken);
      return status;
    }
    return failure_status(context, *source, failure);
  }
}

}  // namespace

// Server and source must both match, so a user seen on another server or through another kind of
// credential is never carried over.
bool reusable_previous(const StatusContext& context, const std::optional<AuthStatus>& previous,
                       const std::string& source) {
  return previous && previous->state == kStateSignedIn && previous->server == context.server &&
         previous->credential_source == source;
}

AuthStatus current_status(const StatusContext& context, const std::optional<AuthError>& error) {
  AuthStatus status = computed_status(context, ide_client());
  // The caller's error only fills a gap; one found during the computation is kept.
  if (error && !status.error) status = with_error(std::move(status), error);
  return status;
}

}  // namespace veltarion::devtools::ide::auth
