#pragma once

// Browser sign-in that answers at once: a request starts the OAuth flow of the editor's client
// and gets the login record back; the editor opens the authorize URL (the program never opens
// a browser), a background wait takes the loopback callback, and the outcome reaches the editor
// as a status change. The pending sign-in can be cancelled by its id.

#include <string>

#include "veltarion/devtools/ide/auth/session.hpp"

namespace veltarion::devtools::ide::auth::login {

struct StartOptions {
  bool quiet = false;  // the caller answers the signing-in status itself
};

// The login record of the pending sign-in, or of a new one. A start that fails with a sign-in
// code publishes that error (notified) and fails again with it.
LoginRecord start(AuthSession& session, const StartOptions& options = {});

// The status after cancelling the pending sign-in with this id ("auth/cancelled", not
// notified); any other id answers the current status and changes nothing.
AuthStatus cancel(AuthSession& session, const std::string& login_id);

}  // namespace veltarion::devtools::ide::auth::login
