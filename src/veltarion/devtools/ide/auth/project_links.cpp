#include "veltarion/devtools/ide/auth/project_links.hpp"

#include <system_error>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/documents.hpp"

namespace veltarion::devtools::ide::auth {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLinks = "links";

util::Json text_or_null(const std::optional<std::string>& value) { return value ? util::Json(*value) : util::Json(); }

bool field_is(const util::Json& link, const char* name, const std::optional<std::string>& value) {
  auto it = link.find(name);
  if (it == link.end() || it->is_null()) return !value;
  return value && it->is_string() && it->get_ref<const std::string&>() == *value;
}

bool matches(const util::Json& link, const LinkKey& key) {
  return link.is_object() && field_is(link, "server-url", key.server_url) &&
         field_is(link, "account-id", key.account_id) && field_is(link, "repo-root", key.repo_root);
}

const util::Json* links_of(const util::Json& links) {
  if (!links.is_object()) return nullptr;
  auto it = links.find(kLinks);
  return it != links.end() && it->is_array() ? &*it : nullptr;
}

ProjectSummary project_by_id(SessionAccess& session, const std::string& id) {
  for (auto& project : list_projects(session)) {
    if (project.id == id) return project;
  }
  throw_invalid_params("No Veltarion project with id " + id);
}

}  // namespace

fs::path links_file() { return config::app_dir() / "ide" / "project-links.json"; }

util::Json empty_links() { return util::Json{{kLinks, util::Json::array()}}; }

util::Json load_links() { return read_json(links_file(), empty_links()); }

std::optional<ProjectSummary> linked_project(const util::Json& links, const LinkKey& key) {
  const util::Json* list = links_of(links);
  if (!list) return std::nullopt;
  for (const auto& link : *list) {
    if (!matches(link, key)) continue;
    auto project = link.find("project");
    if (project == link.end() || project->is_null()) return std::nullopt;
    return project_summary(*project);
  }
  return std::nullopt;
}

util::Json with_link(const util::Json& links, const LinkKey& key, const std::optional<ProjectSummary>& project) {
  util::Json out = links.is_object() ? links : empty_links();
  util::Json list = util::Json::array();
  if (const util::Json* old = links_of(links)) {
    for (const auto& link : *old) {
      if (!matches(link, key)) list.push_back(link);
    }
  }
  if (project) {
    list.push_back(util::Json{{"server-url", text_or_null(key.server_url)},
                              {"account-id", text_or_null(key.account_id)},
                              {"repo-root", text_or_null(key.repo_root)},
                              {"project", to_json(*project)}});
  }
  out[kLinks] = std::move(list);
  return out;
}

util::Json save_link(const LinkKey& key, const std::optional<ProjectSummary>& project) {
  return update_json(links_file(), empty_links(), [&](util::Json links) { return with_link(links, key, project); });
}

std::string repo_root(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  if (!ec) {
    for (fs::path dir = canonical;; dir = dir.parent_path()) {
      std::error_code exists_ec;
      if (fs::exists(dir / ".git", exists_ec)) return dir.string();
      if (dir == dir.parent_path()) break;
    }
  }
  throw_invalid_params("Not inside a git repository: " + path);
}

LinkKey link_key(SessionAccess& session, const std::string& repo_path) {
  const AuthStatus status = session.status();
  LinkKey key;
  if (status.server) key.server_url = status.server->url;
  if (status.account) key.account_id = status.account->id;
  key.repo_root = repo_root(repo_path);
  return key;
}

std::vector<ProjectSummary> list_projects(SessionAccess& session) {
  const Credential credential = session.require_auth();
  return projects(credential.auth_header.value_or(""));
}

util::Json project_link(SessionAccess& session, const std::string& repo_path) {
  const auto project = linked_project(load_links(), link_key(session, repo_path));
  return util::Json{{"project", project ? to_json(*project) : util::Json()}};
}

util::Json set_project_link(SessionAccess& session, const std::string& repo_path,
                            const std::optional<std::string>& project_id) {
  session.require_auth();
  const LinkKey key = link_key(session, repo_path);
  std::optional<ProjectSummary> project;
  if (project_id) project = project_by_id(session, *project_id);
  save_link(key, project);
  return util::Json{{"project", project ? to_json(*project) : util::Json()}};
}

}  // namespace veltarion::devtools::ide::auth
