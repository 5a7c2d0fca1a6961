/*
 * Checks how key names turn into database, kebab and camel spellings by comparing table rows and
 * single calls with exact expected text.
 */
#include "veltarion/features/util/maps.hpp"

#include <gtest/gtest.h>

namespace {

namespace m = veltarion::features::util::maps;

TEST(DbKeyNames, ColumnNames) {
  // A digit run starts a new word but a letter after it does not, so v2beta gives v_2beta. A
  // namespace before a slash is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"active?", "active"},       {"a?b", "ab"},           {"is-active?", "is_active"},
      {"isActive?", "is_active"},  {"XMLParser", "xml_parser"}, {"ProjectID", "project_id"},
      {"sha256", "sha_256"},       {"v2beta", "v_2beta"},    {"__x--y__", "x_y"},
      {"group-ids", "group_ids"},  {"ns/settings-id", "settings_id"}, {"github-file-comments", "github_file_comments"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(m::db_name(in), out) << in;
}

TEST(DbKeyNames, KebabAndCamel) {
  EXPECT_EQ(m::kebab("group_id"), "group-id");
  EXPECT_EQ(m::kebab("active?"), "active?");
  EXPECT_EQ(m::camel("is-active?"), "isActive");
  EXPECT_EQ(m::camel("api-URL"), "apiUrl");
  EXPECT_EQ(m::camel("is_active?"), "isActive");
  // A name made only of separators still gives one empty word, not an empty list.
  EXPECT_EQ(m::words("--"), std::vector<std::string>{""});
}

}  // namespace
