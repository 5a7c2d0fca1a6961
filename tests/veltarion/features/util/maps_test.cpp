#include "veltarion/features/util/maps.hpp"

#include <gtest/gtest.h>

namespace {

namespace m = veltarion::features::util::maps;

TEST(DbKeyNames, ColumnNames) {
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
  EXPECT_EQ(m::words("--"), std::vector<std::string>{""});
}

}  // namespace

namespace {

using veltarion::util::Value;
Value kw(const char* name) { return Value::keyword(name); }
Value rec(std::vector<std::pair<Value, Value>> entries) { return Value::map(std::move(entries)); }

TEST(DbKeyNames, WholeRecordsConvertEveryMapInside) {
  // Nested through vectors, lists and sets; values themselves untouched.
  const Value nested = rec({{kw("group-id"), Value::vector({rec({{kw("is-active?"), true}})})},
                            {Value("label-text"), Value::list({Value::set({rec({{kw("x"), Value("a-b")}})})})}});
  EXPECT_EQ(m::db_keys(nested),
            rec({{kw("group_id"), Value::vector({rec({{kw("is_active"), true}})})},
                 {kw("label_text"), Value::list({Value::set({rec({{kw("x"), Value("a-b")}})})})}}));
  EXPECT_EQ(m::db_keys(rec({{kw("ns/settings-id"), 1}})), rec({{kw("settings_id"), 1}}));

  // Kinds are kept by kebab and snake; camel makes keywords.
  EXPECT_EQ(m::kebab_keys(rec({{Value("group_id"), 1}, {kw("active?"), true}})),
            rec({{Value("group-id"), 1}, {kw("active?"), true}}));
  EXPECT_EQ(m::snake_keys(rec({{Value("group-id"), 1}, {kw("isActive?"), true}})),
            rec({{Value("group_id"), 1}, {kw("is_active?"), true}}));
  EXPECT_EQ(m::camel_keys(rec({{kw("is-active?"), 1}, {kw("api-URL"), 2}, {Value("is_active?"), 3}})),
            rec({{kw("isActive"), 1}, {kw("apiUrl"), 2}}));  // two keys become one: the later in the map's order wins

  // Refusals name the key.
  for (const auto& convert : {m::kebab_keys, m::snake_keys, m::camel_keys}) {
    try {
      convert(Value::vector({rec({{kw("ns/id"), 1}})}));
      ADD_FAILURE() << "a namespaced keyword passed";
    } catch (const m::KeyConversionError& e) {
      EXPECT_STREQ(e.what(), "Namespaced keywords are not supported");
      EXPECT_EQ(e.input(), kw("ns/id"));
    }
    EXPECT_THROW(convert(rec({{Value(3), 1}})), m::KeyConversionError);
  }
  EXPECT_THROW(m::db_keys(rec({{Value(), 1}})), m::KeyConversionError);
}

TEST(DbKeyNames, RowsComeBackWithTheirBooleansMarked) {
  EXPECT_EQ(m::kebab_keys_marking_booleans(rec({{kw("id"), 7}, {kw("group_id"), 3}, {kw("active"), true}})),
            rec({{kw("id"), 7}, {kw("group-id"), 3}, {kw("active?"), true}}));
  EXPECT_EQ(m::kebab_keys_marking_booleans(rec({{kw("active"), false}})), rec({{kw("active?"), false}}));
  EXPECT_EQ(m::kebab_keys_marking_booleans(rec({{kw("active"), Value()}})), rec({{kw("active"), Value()}}));
  // Only the outermost map is marked.
  EXPECT_EQ(m::kebab_keys_marking_booleans(rec({{kw("inner_map"), rec({{kw("on"), true}})}})),
            rec({{kw("inner-map"), rec({{kw("on"), true}})}}));

  EXPECT_EQ(m::rename_boolean_keys(rec({{kw("active?"), true}, {kw("ns/off"), false}, {kw("count"), 0}})),
            rec({{kw("active??"), true}, {kw("ns/off?"), false}, {kw("count"), 0}}));
  EXPECT_THROW(m::rename_boolean_keys(rec({{Value("active"), true}})), m::KeyConversionError);
}

TEST(DbKeyNames, RecordsNamedAfterTheirVariables) {
  EXPECT_EQ(m::map_of({{"id", 1}, {"ns/name", Value("n")}}), rec({{kw("id"), 1}, {kw("ns/name"), Value("n")}}));
  EXPECT_EQ(m::map_of_db({{"project-id", 1}, {"name", Value("n")}, {"active?", true}}),
            rec({{kw("project_id"), 1}, {kw("name"), Value("n")}, {kw("active"), true}}));
  EXPECT_EQ(m::map_of_kebab({{"project_id", 1}, {"name", 2}, {"name", 3}}), rec({{kw("project-id"), 1}, {kw("name"), 3}}));
  EXPECT_EQ(m::map_of_kebab_marking_booleans({{"is_on", true}, {"count", 0}}),
            rec({{kw("is-on?"), true}, {kw("count"), 0}}));
  EXPECT_THROW(m::map_of_kebab({{"ns/x", 1}}), m::KeyConversionError);
}

TEST(GroupByStar, NestedLevelsLeavesAndOrders) {
  const auto r = [](const char* category, const char* label, int n) {
    return rec({{kw("category"), Value(category)}, {kw("label"), Value(label)}, {kw("n"), n}});
  };
  const std::vector<Value> records{r("a", "l1", 1), r("b", "l1", 2), r("a", "l2", 3), r("a", "l1", 4)};
  const std::vector<m::GroupKey> by_category_label{m::GroupKey::by_field(kw("category")),
                                                   m::GroupKey::by_field(kw("label"))};

  const auto grouped = m::group_by_star(by_category_label, {}, records);
  EXPECT_EQ(grouped.keys(), (std::vector<Value>{Value("a"), Value("b")}));
  ASSERT_NE(grouped.group(Value("a")), nullptr);
  EXPECT_EQ(*grouped.group(Value("a"))->leaf(Value("l1")), Value::vector({records[0], records[3]}));
  EXPECT_EQ(*grouped.group(Value("b"))->leaf(Value("l1")), Value::vector({records[1]}));
  EXPECT_EQ(grouped.leaf(Value("a")), nullptr) << "an earlier level holds groups, not leaves";

  m::GroupOptions dissoc;
  dissoc.dissoc_keys = true;
  EXPECT_EQ(*m::group_by_star(by_category_label, dissoc, records).group(Value("a"))->leaf(Value("l2")),
            Value::vector({rec({{kw("n"), 3}})}));

  m::GroupOptions count;
  count.accumulate = [](const Value& so_far, const Value&) { return Value(so_far.is_nil() ? 1 : so_far.as_int() + 1); };
  EXPECT_EQ(*m::group_by_star(by_category_label, count, records).group(Value("a"))->leaf(Value("l1")), Value(2));

  auto descending = by_category_label;
  descending[0].before = [](const Value& a, const Value& b) { return b < a; };
  EXPECT_EQ(m::group_by_star(descending, {}, records).keys(), (std::vector<Value>{Value("b"), Value("a")}));

  // A computed key removes nothing even with dissoc_keys.
  m::GroupKey parity{[](const Value& rec) { return Value(rec.get(Value::keyword("n"))->as_int() % 2); }, {}, {}};
  EXPECT_EQ(*m::group_by_star({parity}, dissoc, records).leaf(Value(0)), Value::vector({records[1], records[3]}));

  EXPECT_TRUE(m::group_by_star(descending, {}, {}).empty());
  EXPECT_THROW(m::group_by_star({}, {}, records), std::invalid_argument);
}

}  // namespace
