/*
 * Exercises the preset layer that sits on top of the storage functions: form parameters become
 * typed properties, are stored as text rows, and come back typed with defaults filled in. Tests
 * read through the preset layer for the typed view and through the storage layer for the raw rows,
 * since a filled-in default and a stored value look the same in the typed view. Two tests let
 * several connections write the same preset at once. The diff by key is tested separately, without
 * a database.
 */
#include "veltarion/features/config/presets.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "support/sql_engines.hpp"

namespace {

namespace ps = veltarion::features::config::presets;
namespace props = veltarion::features::config::properties;
namespace pdb = veltarion::features::config::presets_db;
using ps::Owner;
using ps::Scope;
using veltarion::util::Value;

// Default-constructed, so there is no encryption function to call. That is enough here because the
// quality gate and coverage settings used below are stored as plain values.
const props::Encryptor kNoEncryption;

// Keys are property ids, some with a question mark; the matching form names carry none. A new map
// is returned on each call, so a test can overwrite entries to build its own expectation.
props::LiveData quality_gate_defaults() {
  return {{"qg-preset", Value("minimal")},
          {"qg-hotspot-decline?", Value(false)},
          {"qg-critical-health-rules?", Value(false)},
          {"qg-advisory-health-rules?", Value(false)},
          {"qg-new-brivance?", Value(false)},
          {"qg-refactoring-goals?", Value(false)},
          {"qg-supervise-goals?", Value(false)},
          {"codeowners-for-critical-code?", Value(false)}};
}

class Presets : public vx_test::SqlEngineTest {
 protected:
  void SetUp() override {
    SqlEngineTest::SetUp();
    if (IsSkipped()) return;
    pdb::create_presets_tables(db());
  }

  // With html set, a check box absent from the parameters counts as unchecked and is stored as
  // false. Outside a form, its absence would say nothing about the setting.
  std::int64_t create(const Scope& scope, props::RequestParams params, bool html = true) {
    return ps::create_settings({db(), scope, kNoEncryption, std::move(params), html});
  }

  std::int64_t count(const char* table) {
    // A table name can't be bound as a statement parameter, so it is joined into the text. Pass
    // fixed names here.
    return *db().query_first({"count", std::string("select count(*) as c from ") + table})->integer("c");
  }
};

TEST_P(Presets, GetFirstOrNewGivesDefaultsAndWritesNothing) {
  EXPECT_EQ(ps::get_first_or_new(db(), "pr-quality-gates", Scope::global()), quality_gate_defaults());
  EXPECT_EQ(ps::get_first_or_new(db(), "cov-config", Scope::global()),
            (props::LiveData{{"coverage-metric", Value("line-coverage")},
                             {"overall-threshold", Value(80)},
                             {"changed-threshold", Value(95)},
                             {"cov-qg-preset", Value("custom")},
                             {"overall-coverage?", Value(false)},
                             {"new-and-changed-code?", Value(true)},
                             {"no-decline-in-coverage?", Value(false)},
                             {"new-file-coverage?", Value(false)},
                             {"hotspot-must-improve?", Value(false)},
                             {"modified-must-improve?", Value(false)},
                             {"hotspot-coverage-target?", Value(false)}}));
  // Asking for the defaults must not create a preset as a side effect.
  EXPECT_EQ(count("settings"), 0);
  EXPECT_EQ(count("settings_kv"), 0);
  // A category without property definitions here is refused instead of giving an empty map.
  EXPECT_THROW(ps::get_first_or_new(db(), "pr-github-app", Scope::global()), std::invalid_argument);
}

TEST_P(Presets, CreateAndReadBackWithDefaults) {
  // The form name qg-new-brivance has no question mark and its value is the text "on"; it reads
  // back under the id qg-new-brivance? as the boolean true.
  std::int64_t id = create(Scope::group(5), {{"category", Value("pr-quality-gates")},
                                             {"label", Value("strict")},
                                             {"qg-preset", Value("custom")},
                                             {"qg-new-brivance", Value("on")}});
  auto got = ps::get_settings(db(), id, Scope::group(5));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->preset.label, "strict");
  EXPECT_EQ(got->preset.active, true);
  EXPECT_EQ(got->preset.group_id, 5);
  auto expected = quality_gate_defaults();
  expected["qg-preset"] = Value("custom");
  expected["qg-new-brivance?"] = Value(true);
  EXPECT_EQ(got->kv, expected);
  // Unchecked check boxes of the form were stored as false.
  EXPECT_EQ(pdb::get_settings_kv(db(), id).at("qg-hotspot-decline?"), "false");
  // A scope that doesn't cover the preset's group gets no result, the same answer as for an id
  // that doesn't exist.
  EXPECT_FALSE(ps::get_settings(db(), id, Scope::group(6)));
  // The list of uses is optional, so its presence is checked before its content. For a preset
  // nobody uses it is present and empty.
  auto with_uses = ps::get_settings_with_uses(db(), id, Scope::group(5));
  ASSERT_TRUE(with_uses && with_uses->uses);
  EXPECT_TRUE(with_uses->uses->empty());
}

TEST_P(Presets, CreateOfAnUnknownCategoryLeavesNoRow) {
  EXPECT_THROW(create(Scope::global(), {{"category", Value("pr-github-app")}, {"label", Value("x")}}),
               std::invalid_argument);
  // The refusal must come before the insert or roll it back. A preset row without values would
  // otherwise stay behind.
  EXPECT_EQ(count("settings"), 0);
}

TEST_P(Presets, GetFirstOrNewReadsThePresetThatApplies) {
  std::int64_t off = create(Scope::global(), {{"category", Value("pr-quality-gates")},
                                              {"label", Value("global")},
                                              {"qg-preset", Value("all")}});
  // Asserted because the next check is about an inactive preset; if the switch failed, that check
  // would pass without showing anything.
  ASSERT_EQ(ps::invert_active(db(), off, Scope::global()), 1);
  // An inactive preset still applies.
  EXPECT_EQ(ps::get_first_or_new(db(), "pr-quality-gates", Scope::global()).at("qg-preset"), Value("all"));
  // A listed group's preset comes before the global one; it is read under its own owners.
  create(Scope::group(3), {{"category", Value("pr-quality-gates")}, {"label", Value("z-three")},
                           {"qg-preset", Value("medium")}});
  // By label, "global" would come before "z-three", but group 3 is in the list and so goes first.
  // The expected value is therefore "medium" and not "all".
  EXPECT_EQ(ps::get_first_or_new(db(), "pr-quality-gates", Scope::group(5, std::vector<std::int64_t>{3}))
                .at("qg-preset"),
            Value("medium"));
}

TEST_P(Presets, InvertTwiceRestoresTheFlag) {
  std::int64_t id = create(Scope::global(), {{"category", Value("cov-config")}, {"label", Value("c")}});
  EXPECT_EQ(ps::invert_active(db(), id, Scope::global()), 1);
  EXPECT_EQ(ps::get_settings(db(), id, Scope::global())->preset.active, false);
  EXPECT_EQ(ps::invert_active(db(), id, Scope::global()), 1);
  EXPECT_EQ(ps::get_settings(db(), id, Scope::global())->preset.active, true);
  // nullopt means that the scope doesn't see the preset, which keeps it apart from a count of
  // changed rows.
  EXPECT_EQ(ps::invert_active(db(), id, Scope::group(9)), std::nullopt);
}

TEST_P(Presets, UpdateWritesOnlyWhatChanged) {
  // Form names carry the prefix cov- and property ids don't: cov-overall-threshold is stored as
  // the row overall-threshold.
  std::int64_t id = create(Scope::group(5), {{"category", Value("cov-config")},
                                             {"label", Value("cov")},
                                             {"cov-overall-threshold", Value("70")},
                                             {"cov-coverage-metric", Value("branch-coverage")}});
  auto before = pdb::get_settings_kv(db(), id);
  // Rows hold text, so the raw value is "70"; the typed read further down gives a number instead.
  ASSERT_EQ(before.at("overall-threshold"), "70");

  // By setting-id, same category, one value changed, the metric missing from the form.
  props::RequestParams params{{"setting-id", Value(std::to_string(id))},
                              {"category", Value("cov-config")},
                              {"active", Value("0")},
                              {"cov-overall-threshold", Value("75")}};
  ASSERT_EQ(ps::update_settings(db(), Scope::group(5), kNoEncryption, params), id);
  auto after = ps::get_settings(db(), id, Scope::group(5));
  EXPECT_EQ(after->preset.label, "cov");  // absent label kept
  EXPECT_EQ(after->preset.active, false);
  // The form text "75" is stored as text and becomes the number 75 when read through the
  // property's type.
  EXPECT_EQ(after->kv.at("overall-threshold"), Value(75));
  EXPECT_EQ(after->kv.at("coverage-metric"), Value("line-coverage"));  // row deleted: default again
  // The typed read can't tell a deleted row from a stored "line-coverage", so the raw rows are
  // checked as well.
  EXPECT_EQ(pdb::get_settings_kv(db(), id).count("coverage-metric"), 0u);
}

TEST_P(Presets, UpdateRefusals) {
  std::int64_t id = create(Scope::group(5), {{"category", Value("pr-quality-gates")},
                                             {"label", Value("gates")},
                                             {"qg-preset", Value("all")}});
  // Taken before the refused updates, to show afterwards that none of them wrote a part of its
  // values.
  auto kv = pdb::get_settings_kv(db(), id);
  struct Case {
    const char* name;
    Scope scope;
    props::RequestParams params;
  };
  // The active flag is parsed more strictly than a check box property: "on" and "TRUE" are refused
  // here, while "0" was accepted above. The last case shows that an update can't move a preset to
  // another category.
  const std::vector<Case> refused{
      {"check box value for active", Scope::group(5),
       {{"id", Value(id)}, {"category", Value("pr-quality-gates")}, {"active", Value("on")}}},
      {"TRUE in capitals", Scope::group(5),
       {{"id", Value(id)}, {"category", Value("pr-quality-gates")}, {"active", Value("TRUE")}}},
      {"another category", Scope::group(5), {{"id", Value(id)}, {"category", Value("cov-config")}}},
  };
  for (const Case& c : refused) {
    EXPECT_THROW(ps::update_settings(db(), c.scope, kNoEncryption, c.params), std::invalid_argument) << c.name;
    EXPECT_EQ(pdb::get_settings_kv(db(), id), kv) << c.name;
  }
  // An invisible preset gives nullopt and not an exception, unlike bad parameters. The label is
  // read afterwards under the owning group to show that nothing was written.
  EXPECT_EQ(ps::update_settings(db(), Scope::group(6), kNoEncryption,
                                {{"id", Value(id)}, {"category", Value("pr-quality-gates")}, {"label", Value("x")}}),
            std::nullopt);
  EXPECT_EQ(ps::get_settings(db(), id, Scope::group(5))->preset.label, "gates");
  try {
    // If the call returned normally, the catch block would be skipped and the test would pass,
    // hence the failure recorded right after it. The message names the refused value.
    ps::params_to_bool(Value("on"));
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "No matching clause: on");
  }
}

TEST_P(Presets, DeleteUnusedLeavesNoValuesForALaterPreset) {
  std::int64_t id = create(Scope::group(5), {{"category", Value("pr-quality-gates")},
                                             {"label", Value("old")},
                                             {"qg-preset", Value("all")}});
  // The result is nullopt both here, where the scope doesn't see the preset, and below, where the
  // delete succeeds. The return value can't tell the two apart, so the test reads the preset again
  // each time.
  EXPECT_EQ(ps::delete_unused_settings(db(), id, Scope::group(6)), std::nullopt);
  EXPECT_TRUE(ps::get_settings(db(), id, Scope::group(5)));
  EXPECT_EQ(ps::delete_unused_settings(db(), id, Scope::group(5)), std::nullopt);
  EXPECT_FALSE(ps::get_settings(db(), id, Scope::group(5)));
  EXPECT_EQ(count("settings_kv"), 0);
}

TEST_P(Presets, AvailableAndInstances) {
  create(Scope::global(), {{"category", Value("pr-quality-gates")}, {"label", Value("b")}});
  std::int64_t a = create(Scope::global(), {{"category", Value("pr-quality-gates")}, {"label", Value("a")}});
  std::int64_t c = create(Scope::global(), {{"category", Value("cov-config")}, {"label", Value("c")}});
  ps::invert_active(db(), c, Scope::global());
  auto available = ps::available_settings(db(), Scope::global(), {"pr-quality-gates", "cov-config"});
  // The one cov-config preset is inactive, so its category is missing from the map instead of
  // being mapped to an empty list.
  ASSERT_EQ(available.size(), 1u);
  EXPECT_EQ(available.at("pr-quality-gates").size(), 2u);
  auto instances = ps::categories_to_instance(db(), Scope::global(), {"pr-quality-gates", "cov-config"});
  // One preset stands for a category, the first by label: "a" wins although "b" was created
  // earlier. Inactive presets take part, which is why cov-config still has an entry here.
  EXPECT_EQ(instances.at("pr-quality-gates").id, a);
  EXPECT_EQ(instances.at("cov-config").id, c);
  // A plain group scope doesn't fall back to global presets, so group 4 finds nothing.
  EXPECT_EQ(ps::find_one(db(), Scope::group(4), "cov-config"), std::nullopt);
}

// Concurrent writers of one preset, each on a connection of its own, started together.
void run_together(int threads, const std::function<void(int)>& body) {
  // Works as a starting gate: a thread lowers the count and then spins until it reaches zero, so
  // no body starts before the last thread is running. This makes overlapping writes far more
  // likely than starting threads one by one.
  std::atomic<int> waiting{threads};
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    // The index is copied because the loop changes it while threads start. The references stay
    // valid since the function joins its threads before it returns. A body must catch its own
    // exceptions, because one that leaves a thread function ends the process.
    running.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      body(t);
    });
  }
  for (auto& th : running) th.join();
}

TEST_P(Presets, ConcurrentSwitchesAreNeitherLostNorRefused) {
  std::int64_t id = create(Scope::global(), {{"category", Value("cov-config")}, {"label", Value("c")}});
  constexpr int kConnections = 8;
  constexpr int kSwitches = 24;  // per connection, even: the flag ends as it began
  std::vector<std::unique_ptr<veltarion::util::sql::Connection>> dbs;
  // Connections are opened before the threads start and each is used by one thread, so the writers
  // meet in the database and not on a shared connection object.
  for (int i = 0; i < kConnections; ++i) dbs.push_back(connect_again());
  std::atomic<int> done{0};
  std::vector<std::string> failures(kConnections);
  run_together(kConnections, [&](int t) {
    for (int i = 0; i < kSwitches; ++i) {
      try {
        if (ps::invert_active(*dbs[t], id, Scope::global()) == 1) ++done;
      } catch (const std::exception& e) {
        // Each thread writes to its own slot, so no lock is needed. A later failure of the same
        // thread replaces an earlier one.
        failures[t] = e.what();
      }
    }
  });
  for (const auto& f : failures) EXPECT_EQ(f, "");
  // 8 connections with 24 switches give 192, and each must report one changed row. A writer
  // refused because of a lock or conflict would lower the count.
  EXPECT_EQ(done.load(), kConnections * kSwitches);
  // After 192 switches the flag must be true again. If two writers read the same value and wrote
  // the same result, one switch would be lost and the flag would end up false.
  EXPECT_EQ(ps::get_settings(db(), id, Scope::global())->preset.active, true);
}

TEST_P(Presets, ConcurrentUpdatesEndAsOneOfThemWhole) {
  // Each update removes a value the other one changes and adds one the other lacks, so that
  // interleaved writes would leave a mix of the two (or collide on the new key).
  const props::RequestParams original{{"category", Value("cov-config")},
                                      {"label", Value("start")},
                                      {"cov-overall-threshold", Value("70")},
                                      {"cov-changed-threshold", Value("90")}};
  // Takes the values by copy, so the shared constants a and b stay unchanged while two threads
  // call this at the same time.
  auto update = [](std::int64_t id, const char* label, props::RequestParams values) {
    values["id"] = Value(id);
    values["category"] = Value("cov-config");
    values["label"] = Value(label);
    return values;
  };
  const props::RequestParams a{{"cov-overall-threshold", Value("71")}, {"cov-coverage-metric", Value("branch-coverage")}};
  // Leaves out the overall threshold, so this update deletes the row that the other one sets to
  // 71. The other leaves out the changed threshold, which is set to 92 here. Both add the metric,
  // for which the original has no row.
  const props::RequestParams b{{"cov-changed-threshold", Value("92")}, {"cov-coverage-metric", Value("line-coverage")},
                               {"cov-overall-coverage", Value("on")}};
  // Label and raw rows are compared together, because a label from one update with values from the
  // other would also be a mix.
  struct Outcome {
    std::optional<std::string> label;
    std::map<std::string, std::string> kv;
    bool operator==(const Outcome&) const = default;
  };
  auto outcome = [&](std::int64_t id) {
    return Outcome{ps::get_settings(db(), id, Scope::global())->preset.label, pdb::get_settings_kv(db(), id)};
  };
  // Each update is first applied alone to a preset of its own. These two results are the valid end
  // states for the rounds below.
  std::int64_t alone_a = create(Scope::global(), original);
  std::int64_t alone_b = create(Scope::global(), original);
  ps::update_settings(db(), Scope::global(), kNoEncryption, update(alone_a, "a", a));
  ps::update_settings(db(), Scope::global(), kNoEncryption, update(alone_b, "b", b));
  const Outcome as_a = outcome(alone_a), as_b = outcome(alone_b);
  // If both updates gave the same rows, a mix could not be recognised and the rounds would prove
  // nothing.
  ASSERT_NE(as_a.kv, as_b.kv);

  auto other = connect_again(), another = connect_again();
  for (int round = 0; round < 20; ++round) {
    // Each round begins with a fresh preset, so the metric row is missing again and both writers
    // have to insert it.
    std::int64_t id = create(Scope::global(), original);
    std::string failures[2];
    run_together(2, [&](int t) {
      try {
        if (t == 0) ps::update_settings(*other, Scope::global(), kNoEncryption, update(id, "a", a));
        else ps::update_settings(*another, Scope::global(), kNoEncryption, update(id, "b", b));
      } catch (const std::exception& e) {
        failures[t] = e.what();
      }
    });
    EXPECT_EQ(failures[0] + failures[1], "") << "round " << round;
    Outcome got = outcome(id);
    // Either writer may come last, so both outcomes are accepted, but the preset must match one of
    // them completely.
    EXPECT_TRUE(got == as_a || got == as_b) << "round " << round << ": label " << got.label.value_or("-");
  }
}

VX_INSTANTIATE_ON_BOTH_ENGINES(Presets);

TEST(PresetsDiff, ByKey) {
  using Item = std::pair<std::string, int>;
  auto key = [](const Item& i) { return i.first; };
  // Items are matched by key and then compared whole. "a" exists just in the old list and is
  // removed, "b" has changed from 2 to 3 and is reported as a pair of old and new, "c" is added.
  auto d = ps::do_diff(key, std::vector<Item>{{"a", 1}, {"b", 2}}, std::vector<Item>{{"b", 3}, {"c", 4}});
  EXPECT_EQ(d.removed, (std::vector<Item>{{"a", 1}}));
  EXPECT_EQ(d.updated, (std::vector<std::pair<Item, Item>>{{{"b", 2}, {"b", 3}}}));
  EXPECT_EQ(d.added, (std::vector<Item>{{"c", 4}}));
  auto same = ps::do_diff(key, std::vector<Item>{{"a", 1}}, std::vector<Item>{{"a", 1}});
  // A matched item that is equal on both sides appears in none of the three lists, so it causes no
  // write.
  EXPECT_TRUE(same.removed.empty() && same.updated.empty() && same.added.empty());
  // A second new item with a matched key counts as added.
  auto twice = ps::do_diff(key, std::vector<Item>{{"a", 1}}, std::vector<Item>{{"a", 2}, {"a", 3}});
  // The old item is used up by ("a", 2), the first match, which leaves ("a", 3) without a partner.
  EXPECT_EQ(twice.added, (std::vector<Item>{{"a", 3}}));
}

}  // namespace
