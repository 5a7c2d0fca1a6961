#pragma once

// A repository linked to one of the user's projects, per server and account, in
// "ide/project-links.json" of the application folder (shared by every editor on the
// machine), and the editor's operations on top of the sign-in session: list the projects, read
// a repository's link, link or unlink it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/auth/api.hpp"
#include "veltarion/devtools/ide/auth/credentials.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::auth {

// The key of a link; absent equals only absent.
struct LinkKey {
  std::optional<std::string> server_url;
  std::optional<std::string> account_id;
  std::optional<std::string> repo_root;
  friend bool operator==(const LinkKey&, const LinkKey&) = default;
};

std::filesystem::path links_file();
// {"links": []}, which a missing or unreadable file reads as.
util::Json empty_links();
util::Json load_links();

std::optional<ProjectSummary> linked_project(const util::Json& links, const LinkKey& key);
// The key's link replaced by one at the end, or removed when no project is given; every other
// field and link kept in order.
util::Json with_link(const util::Json& links, const LinkKey& key, const std::optional<ProjectSummary>& project);
util::Json save_link(const LinkKey& key, const std::optional<ProjectSummary>& project);

// The nearest folder, from the canonical path up, holding a ".git" folder or file; the path
// need not exist. Raises "Not inside a git repository: <path as given>" (an invalid parameter).
std::string repo_root(const std::string& path);

// What the project operations need of the sign-in session.
class SessionAccess {
 public:
  virtual ~SessionAccess() = default;
  // The status published last.
  virtual AuthStatus status() = 0;
  // The active credential; raises with "auth/not-signed-in" when there is none.
  virtual Credential require_auth() = 0;
};

// The key of the repository for the session's current server and account.
LinkKey link_key(SessionAccess& session, const std::string& repo_path);
std::vector<ProjectSummary> list_projects(SessionAccess& session);
// {"project": the linked project or null}; needs no sign-in.
util::Json project_link(SessionAccess& session, const std::string& repo_path);
// Links the repository to the user's project of that id, or unlinks it without an id; answers
// {"project": ...}. Nothing is written when the path or the id is not valid.
util::Json set_project_link(SessionAccess& session, const std::string& repo_path,
                            const std::optional<std::string>& project_id);

}  // namespace veltarion::devtools::ide::auth
