/*
 * Runs the life of an OAuth2 token pair against a store: creation, matching, rotation,
 * access-token lookup and periodic clean-up. Searches take the user id from the presented token,
 * fetch that user's records and verify the secret against each hash until one fits. A caller
 * refreshing tokens passes the record found by valid_token to rotate_refresh_token, which retires
 * it before storing a successor. No state is kept here between calls; init_cleanup needs a current
 * job pool to exist first.
 */
#include "veltarion/features/security/oauth2/token_service.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "veltarion/features/scheduling/ephemeral.hpp"
#include "veltarion/features/security/oauth2/token_persistence.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::features::security::oauth2::token_persistence {
namespace {

std::int64_t now_epoch_seconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000;
}

std::int64_t checked_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("integer overflow");
  return sum;
}

// The instant of an access token's embedded expiry; one beyond what a date-time holds is an
// overflow, not a wrapped date.
TimePoint epoch_instant(std::int64_t seconds) {
  // Cutting the clock's largest duration down to whole seconds means a value within the limit
  // still fits after conversion to the clock's own, possibly finer, tick.
  const auto limit = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count();
  if (seconds > limit || seconds < -limit) throw std::overflow_error("integer overflow");
  return TimePoint(std::chrono::seconds(seconds));
}

}  // namespace

CreatedToken create_refresh_token(const RefreshTokenPersistence& persistence, const CreationParams& params) {
  CreatedToken created;
  created.secret = new_token(params.user_id);
  std::int64_t lifetime_seconds = 0;
  // Days become seconds, so 30 days are 2,592,000; the multiplication is checked because the day
  // count comes straight from the caller.
  if (__builtin_mul_overflow(params.refresh_expiry_days, std::int64_t{86'400}, &lifetime_seconds)) {
    throw std::overflow_error("integer overflow");
  }
  const auto now = std::chrono::system_clock::now();
  const auto room = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::max() - now).count();
  // Refuses a lifetime that would carry the expiry past the latest instant the clock type holds.
  // The room is rounded down to whole seconds, and the comparison also refuses equality.
  if (lifetime_seconds >= room) throw std::overflow_error("integer overflow");
  const std::chrono::seconds lifetime(lifetime_seconds);
  const std::int64_t access_expires = checked_add(now_epoch_seconds(), params.access_expiry_seconds);
  created.access_token = new_access_token(params.user_id, params.account_id, access_expires);

  DbRefreshToken& r = created.record;
  r.user_id = params.user_id;
  r.client_id = params.client_id;
  r.account_id = params.account_id;
  r.scopes = params.scopes;
  r.resource = params.resource;
  r.expires_at = now + lifetime;
  r.active = true;
  r.hashed = hash_secret(created.secret);
  r.access_token_hashed = hash_secret(created.access_token);
  // Like the other range checks, this conversion runs before insert_token, so an overflow throws
  // with nothing stored.
  r.access_token_expires_at = epoch_instant(access_expires);

  spdlog::info("Created OAuth2 refresh token for user={} client={}", params.user_id, params.client_id);
  created.id = persistence.insert_token(r);
  // The id exists only once the store has assigned it, so the returned record is completed after
  // the insert.
  r.id = created.id;
  return created;
}

std::optional<DbRefreshToken> valid_token(const RefreshTokenPersistence& persistence, std::string_view token) {
  const auto info = token_info(token);
  // Only a whole number can be a user id; anything else matches no record.
  if (!info || !info->id || !info->id->is_number_integer()) return std::nullopt;
  const auto user_id = info->id->get<std::int64_t>();
  // Negative ids, and unsigned ones beyond the signed 64-bit range, are turned away without a
  // query.
  if (user_id < 0 || (info->id->is_number_unsigned() && info->id->get<std::uint64_t>() > INT64_MAX)) {
    return std::nullopt;
  }
  const auto now = std::chrono::system_clock::now();
  // The id inside the token only narrows the search; the hash decides. All records are judged
  // against the same instant. Retired ones are not skipped here, so that rotate_refresh_token can
  // recognise a secret that is used again.
  for (const auto& record : persistence.user_tokens(user_id)) {
    if (match_db_token(token, record, now).valid) return record;
  }
  return std::nullopt;
}

std::optional<Rotated> rotate_refresh_token(const RefreshTokenPersistence& persistence,
                                            const DbRefreshToken& presented, std::int64_t access_expiry_seconds) {
  // The number of rows changed decides, not presented.active, which may be out of date by now.
  // Zero means the record was already retired or is gone. A record without an id takes the same
  // path, and testing that first keeps the empty optional from being read.
  if (!presented.id || persistence.deactivate_token(*presented.id) == 0) {
    spdlog::warn("OAuth2 refresh token reuse detected for user={} client={} \u2014 revoking all tokens",
                 presented.user_id, presented.client_id);
    persistence.delete_user_client_tokens(presented.user_id, presented.client_id);
    return std::nullopt;
  }
  Rotated rotated;
  rotated.refresh_token = new_token(presented.user_id);
  const std::int64_t access_expires = checked_add(now_epoch_seconds(), access_expiry_seconds);
  rotated.access_token = new_access_token(presented.user_id, presented.account_id, access_expires);

  DbRefreshToken next;
  next.user_id = presented.user_id;
  next.client_id = presented.client_id;
  next.account_id = presented.account_id;
  next.scopes = presented.scopes;
  next.resource = presented.resource;
  // Rotation does not extend the session: a 30-day token rotated on day 10 gets a successor with
  // 20 days left.
  next.expires_at = presented.expires_at;
  next.active = true;
  next.hashed = hash_secret(rotated.refresh_token);
  next.access_token_hashed = hash_secret(rotated.access_token);
  next.access_token_expires_at = epoch_instant(access_expires);
  rotated.id = persistence.insert_token(next);
  spdlog::info("Rotated OAuth2 refresh token for user={} client={}", presented.user_id, presented.client_id);
  return rotated;
}

std::optional<DbRefreshToken> access_token_owner(const RefreshTokenPersistence& persistence,
                                                 std::optional<std::string_view> token) {
  const auto info = access_token_info(token);
  // The expiry comes from the token itself, including the leniency, so this needs neither the
  // store nor any hashing.
  if (!info || access_token_expired(*info)) return std::nullopt;
  for (const auto& record : persistence.user_tokens(info->user_id)) {
    // The hash covers the whole token text, prefix included, just as it was made at issue. Reading
    // the optional token is valid here because decoding succeeded only if it was present.
    if (record.access_token_hashed && verify_secret(*token, *record.access_token_hashed).valid) return record;
  }
  return std::nullopt;
}

std::optional<DbRefreshToken> valid_access_token(const RefreshTokenPersistence& persistence,
                                                 std::optional<std::string_view> token,
                                                 const std::optional<std::string>& resource) {
  auto owner = access_token_owner(persistence, token);
  // Two absent resources are equal, but an absent one is no wildcard: a token bound to "a" is
  // refused when no resource is asked for.
  if (!owner || owner->resource != resource) return std::nullopt;
  return owner;
}

void init_cleanup(std::shared_ptr<const RefreshTokenPersistence> persistence) {
  // Checked at registration so that a null store fails in the caller, not later on a worker
  // thread.
  if (!persistence) throw std::invalid_argument("The clean-up needs a refresh-token store");
  // The job holds its own share of the store, which keeps it alive for as long as the job's
  // function exists.
  scheduling::ephemeral::recurring_job(
      [persistence] {
        // A failed run is reported and the next one still comes: one unreachable database
        // must not leave expired tokens piling up for good.
        try {
          persistence->delete_expired_tokens();
        } catch (const veltarion::util::Interrupted&) {
          // Cancellation is not treated as a failed run: it goes on to the pool, where a run that
          // ends with an error is the job's last.
          throw;
        } catch (const std::exception& e) {
          spdlog::error("{} failed: {}", kCleanupDescription, e.what());
        }
      },
      kCleanupIntervalMs, std::string(kCleanupDescription));
}

}  // namespace veltarion::features::security::oauth2::token_persistence
