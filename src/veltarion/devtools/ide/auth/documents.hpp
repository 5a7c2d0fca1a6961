#pragma once

// Small JSON documents under the application folder that every editor process on the machine
// shares (the editor settings, the project links). Reads take no lock; an update is a
// read-modify-write under "<document>.lock", and every write replaces the document by an
// atomic move of a temporary file from the same folder, so a reader never sees half a
// document and no process loses another's update.

#include <filesystem>
#include <functional>

#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::auth {

// The document, or `fallback` when the file is missing, unreadable or not JSON. Never fails,
// never writes.
util::Json read_json(const std::filesystem::path& file, const util::Json& fallback);

// Applies `change` to the current document (or `fallback`) under the document's lock and
// writes the result, creating the folder on first use. `change` runs with the lock held: it
// must be quick and must not update a document of the same lock. A failure leaves the
// document as it was and reaches the caller unchanged. Returns the document as written.
util::Json update_json(const std::filesystem::path& file, const util::Json& fallback,
                       const std::function<util::Json(util::Json)>& change);

}  // namespace veltarion::devtools::ide::auth
