/*
 * Runs the preset storage functions against real SQL tables and checks which rows come back, in
 * what order, and how many rows a write touched. The fixture creates the tables before a test body
 * runs; tests then insert through its helper and read back under different scopes. A scope picks
 * presets by group and account, and a list of further groups can widen the selection and change
 * its order. Reads mostly get compared as label lists, so one comparison covers both selection and
 * order.
 */
#include "veltarion/features/config/presets_db.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/sql_engines.hpp"

namespace {

namespace db_ = veltarion::features::config::presets_db;
using db_::Owner;
using db_::Preset;
using db_::Scope;
using veltarion::util::sql::Scalar;

// Keeps the order of the input, so a wrong sort fails a comparison as surely as a wrong row. A
// missing label turns into a visible text instead of being dropped, which keeps the list lengths
// equal.
std::vector<std::string> labels(const std::vector<Preset>& ps) {
  std::vector<std::string> out;
  for (const auto& p : ps) out.push_back(p.label.value_or("<null>"));
  return out;
}

class PresetsDb : public vx_test::SqlEngineTest {
 protected:
  // The base SetUp has to run first because the tables are created through db(). A skip raised
  // there merely returns from the base function, so without the IsSkipped check this code would go
  // on to use a database that may not be there.
  void SetUp() override {
    SqlEngineTest::SetUp();
    if (IsSkipped()) return;
    db_::create_presets_tables(db());
  }

  std::int64_t add(const std::string& label, Owner group, Owner account = Owner::any(),
                   const std::string& category = "pr-quality-gates") {
    return db_::insert_settings(db(), label, category, Scope{group, std::nullopt, account});
  }

  // Presets of groups 3, 4, 5 and global ones, labels chosen so that label order and group
  // order differ.
  void seed_groups() {
    add("a-global", Owner::none());
    add("b-five", Owner::id(5));
    add("c-four", Owner::id(4));
    add("d-three", Owner::id(3));
    add("e-global", Owner::none());
    add("f-four", Owner::id(4));
    // Group 7 is in none of the scopes under test, so this preset should show up just in reads
    // that don't restrict the group.
    add("g-seven", Owner::id(7));
  }

  // Counts the whole table instead of one preset's rows, so that rows left behind by a deleted
  // preset are noticed too.
  std::int64_t kv_rows() {
    return *db().query_first({"count", "select count(*) as c from settings_kv"})->integer("c");
  }
};

TEST_P(PresetsDb, InsertedPresetIsActiveWithItsOwners) {
  std::int64_t id = add("mine", Owner::id(5), Owner::id(9));
  auto p = db_::get_settings(db(), id, Scope::unrestricted());
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (Preset{id, "mine", "pr-quality-gates", true, 5, 9}));

  // Owner::none() is stored as a null owner, which reads back as nullopt for both group and
  // account.
  std::int64_t global = add("global", Owner::none(), Owner::none());
  p = db_::get_settings(db(), global, Scope::unrestricted());
  EXPECT_EQ(p->group_id, std::nullopt);
  EXPECT_EQ(p->account_id, std::nullopt);
  // Visible to the scopes that select presets without owner, not to an owner's scope.
  EXPECT_TRUE(db_::get_settings(db(), global, Scope::global()));
  EXPECT_FALSE(db_::get_settings(db(), global, Scope::group(5)));
  EXPECT_FALSE(db_::get_settings(db(), id, Scope::global()));
  EXPECT_FALSE(db_::get_settings(db(), id, Scope{Owner::any(), std::nullopt, Owner::id(8)}));
  EXPECT_TRUE(db_::get_settings(db(), id, Scope{Owner::any(), std::nullopt, Owner::id(9)}));
  // With positive ids the sum plus 100 is larger than both stored ids, so no preset has it.
  EXPECT_FALSE(db_::get_settings(db(), id + global + 100, Scope::unrestricted()));
}

TEST_P(PresetsDb, ScopesSelectAndOrderCategoryReads) {
  seed_groups();
  struct Case {
    const char* name;
    Scope scope;
    std::vector<std::string> expected;
  };
  // With a list of further groups, their presets come first in list order and the rest follow by
  // label. For group 5 with {3, 4}: d-three, then c-four and f-four, then a-global, b-five,
  // e-global by label; g-seven is not selected. The list also brings in global presets, even when
  // it is empty: group 5 alone gives b-five, group 5 with {} gives three presets.
  const std::vector<Case> cases{
      {"unrestricted", Scope::unrestricted(),
       {"a-global", "b-five", "c-four", "d-three", "e-global", "f-four", "g-seven"}},
      {"global only", Scope::global(), {"a-global", "e-global"}},
      {"one group", Scope::group(5), {"b-five"}},
      {"group with more groups", Scope::group(5, std::vector<std::int64_t>{3, 4}),
       {"d-three", "c-four", "f-four", "a-global", "b-five", "e-global"}},
      {"more groups without a group: order only", Scope{Owner::any(), std::vector<std::int64_t>{3, 4}, Owner::any()},
       {"d-three", "c-four", "f-four", "a-global", "b-five", "e-global", "g-seven"}},
      {"an id listed twice counts at its later place",
       Scope::group(5, std::vector<std::int64_t>{4, 3, 4}), {"d-three", "c-four", "f-four", "a-global", "b-five", "e-global"}},
      {"empty list of more groups", Scope::group(5, std::vector<std::int64_t>{}), {"a-global", "b-five", "e-global"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(labels(db_::get_settings_by_categories(db(), c.scope, {"pr-quality-gates"})), c.expected) << c.name;
    // The seeded presets are active, so the read limited to active ones has to give the same list.
    EXPECT_EQ(labels(db_::active_settings_by_categories(db(), c.scope, {"pr-quality-gates"})), c.expected) << c.name;
  }
}

TEST_P(PresetsDb, CategoryReadsFilterByCategoryAndActivity) {
  std::int64_t off = add("b-off", Owner::none());
  add("a-cov", Owner::none(), Owner::any(), "cov-config");
  add("c-on", Owner::none());
  // Takes a copy of the stored preset, so that the update below writes back the same label and
  // changes just the flag.
  auto p = *db_::get_settings(db(), off, Scope::unrestricted());
  p.active = false;
  EXPECT_EQ(db_::update_settings(db(), p), 1);
  EXPECT_EQ(labels(db_::active_settings_by_categories(db(), Scope::global(), {"pr-quality-gates"})),
            std::vector<std::string>{"c-on"});
  // Without the activity filter b-off is back, and the two categories are merged into one label
  // order instead of being listed one after the other.
  EXPECT_EQ(labels(db_::get_settings_by_categories(db(), Scope::global(), {"pr-quality-gates", "cov-config"})),
            (std::vector<std::string>{"a-cov", "b-off", "c-on"}));
  // No categories means no presets, not an unfiltered read.
  EXPECT_TRUE(db_::get_settings_by_categories(db(), Scope::global(), {}).empty());
}

TEST_P(PresetsDb, ListAndDeleteUseThePlainGroupFilter) {
  seed_groups();
  Scope wide = Scope::group(5, std::vector<std::int64_t>{3, 4});
  // Listing ignores the further groups 3 and 4 of the wide scope, so one preset remains of the six
  // that a category read under that scope would give.
  EXPECT_EQ(labels(db_::list_settings(db(), wide, std::nullopt, 20)), std::vector<std::string>{"b-five"});
  auto three = db_::get_settings_by_categories(db(), Scope::group(3), {"pr-quality-gates"}).at(0);
  // Visible to the wide scope's reads, but its delete only touches group 5's presets.
  EXPECT_TRUE(db_::get_settings(db(), three.id, wide));
  // A delete outside the scope is not an error; the count of 0 is the sole sign that nothing
  // happened.
  EXPECT_EQ(db_::delete_settings(db(), three.id, wide), 0);
  EXPECT_EQ(db_::delete_settings(db(), three.id, Scope::unrestricted()), 1);
  EXPECT_FALSE(db_::get_settings(db(), three.id, Scope::unrestricted()));
}

TEST_P(PresetsDb, PagesInIdOrderWithoutOverlap) {
  std::vector<std::int64_t> ids;
  // Labels count down from p64 to p0 while presets are added, so pages sorted by label instead of
  // id would not match the recorded ids.
  for (int i = 0; i < 65; ++i) ids.push_back(add("p" + std::to_string(64 - i), Owner::none()));
  auto page_ids = [&](std::optional<std::int64_t> page) {
    std::vector<std::int64_t> out;
    for (const auto& p : db_::list_settings(db(), Scope::unrestricted(), page, 20)) out.push_back(p.id);
    return out;
  };
  EXPECT_EQ(page_ids(std::nullopt), std::vector<std::int64_t>(ids.begin(), ids.begin() + 20));
  // Pages count from zero, and no page means the first. Page 2 of size 20 starts at offset 40,
  // page 3 holds the last 5 of the 65 presets, and page 4 is past the end and empty.
  EXPECT_EQ(page_ids(2), std::vector<std::int64_t>(ids.begin() + 40, ids.begin() + 60));
  EXPECT_EQ(page_ids(3), std::vector<std::int64_t>(ids.begin() + 60, ids.end()));
  EXPECT_TRUE(page_ids(4).empty());
}

TEST_P(PresetsDb, KeyValueRows) {
  std::int64_t id = add("kv", Owner::none());
  EXPECT_TRUE(db_::get_settings_kv(db(), id).empty());
  db_::insert_settings_kv(db(), id, "qg-preset", std::string("all"));
  db_::insert_settings_kv(db(), id, "empty", Scalar{});
  db_::insert_settings_kv(db(), id, "flag?", true);
  db_::insert_settings_kv(db(), id, "n", std::int64_t{80});
  // Values are kept as text whatever their type was: a null scalar reads back as an empty string,
  // true as "true" and 80 as "80".
  EXPECT_EQ(db_::get_settings_kv(db(), id),
            (std::map<std::string, std::string>{{"qg-preset", "all"}, {"empty", ""}, {"flag?", "true"}, {"n", "80"}}));
  EXPECT_EQ(db_::update_settings_kv(db(), id, "qg-preset", std::string("medium")), 1);
  EXPECT_EQ(db_::update_settings_kv(db(), id, "absent", std::string("x")), 0);  // creates no row
  EXPECT_EQ(db_::delete_settings_kv(db(), id, "n"), 1);
  EXPECT_EQ(db_::delete_settings_kv(db(), id, "n"), 0);
  EXPECT_EQ(db_::get_settings_kv(db(), id),
            (std::map<std::string, std::string>{{"qg-preset", "medium"}, {"empty", ""}, {"flag?", "true"}}));
}

TEST_P(PresetsDb, DeletedPresetLeavesNoKeyValueRows) {
  std::int64_t old_id = add("old", Owner::none());
  db_::insert_settings_kv(db(), old_id, "qg-preset", std::string("all"));
  EXPECT_EQ(db_::delete_settings(db(), old_id, Scope::unrestricted()), 1);
  EXPECT_EQ(kv_rows(), 0);
  // If the engine hands out the deleted id again, leftover rows would appear as values of this new
  // preset.
  std::int64_t next = add("next", Owner::none());
  EXPECT_TRUE(db_::get_settings_kv(db(), next).empty());
}

TEST_P(PresetsDb, UpdateWritesLabelAndActiveEvenWhenMissing) {
  std::int64_t id = add("named", Owner::none());
  // A missing label is written as null, while a missing category is left alone. A caller that
  // wants to change just the flag must therefore pass the current label along.
  EXPECT_EQ(db_::update_settings(db(), Preset{id, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt}), 1);
  auto p = db_::get_settings(db(), id, Scope::unrestricted());
  EXPECT_EQ(p->label, std::nullopt);
  EXPECT_EQ(p->active, false);
  EXPECT_EQ(p->category, "pr-quality-gates");  // untouched
}

TEST_P(PresetsDb, ValuesHoldingSqlAreStoredAsText) {
  // Joined into the statement text, the quote would end the string literal and the rest would run
  // as SQL. The value is used as label, category, key and value, and as a filter, to cover those
  // places.
  const std::string hostile = "'); DROP TABLE settings; --";
  std::int64_t id = db_::insert_settings(db(), hostile, hostile, Scope::global());
  db_::insert_settings_kv(db(), id, hostile, hostile);
  auto p = db_::get_settings(db(), id, Scope::global());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->label, hostile);
  EXPECT_EQ(labels(db_::get_settings_by_categories(db(), Scope::global(), {hostile})), std::vector<std::string>{hostile});
  EXPECT_EQ(db_::get_settings_kv(db(), id), (std::map<std::string, std::string>{{hostile, hostile}}));
}

VX_INSTANTIATE_ON_BOTH_ENGINES(PresetsDb);

}  // namespace
