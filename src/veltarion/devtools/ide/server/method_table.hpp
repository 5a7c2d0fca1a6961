#pragma once

// The editor server's methods: twenty requests and three notifications, all "vx-ide/...".
// Every handler takes the params it needs (keys already kebab-case), canonicalises repository
// roots where the workspace keys repositories by them, and hands the work to its owner on the
// request executor, so every failure is answered the same way: -32603 with its own message.

#include <filesystem>
#include <memory>

#include "rpcwire/server.hpp"
#include "veltarion/devtools/ide/server/runtime.hpp"

namespace veltarion::devtools::ide::server {

// Built once; the same table serves every endpoint of the process.
const std::shared_ptr<const rpcwire::HandlerTable>& method_table();

// An absolute, normalised form of a repository root, symbolic links resolved where they
// exist, also for a path that does not; anything but a text fails.
std::filesystem::path canonical_root(const Json& value);

}  // namespace veltarion::devtools::ide::server
