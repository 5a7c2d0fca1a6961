// Result file names, path helpers and the combination of partial mined files.
#include <gtest/gtest.h>

#include <set>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/analysis/paths.hpp"

namespace veltarion::analysis::paths {
namespace {

namespace fs = std::filesystem;

// Pins the result file names and checks the functions that build paths, find files by name prefix
// and join partial files into one. The joining functions take the same folder and prefix as the
// search, so what the search tests establish, such as folders matching too, explains the failure
// cases of the joining tests. Tests that touch the disk each work in their own temporary folder.
// Listing order belongs to the file system, so those tests sort the result, record the order first
// or use identical files.
TEST(ResultFileNames, StoredNamesKeepTheirLetters) {
  // Names read back from older result folders, misspellings included.
  EXPECT_EQ(architectural_grouped_temporal_coupling_csv, "grupedtemporal.csv");
  EXPECT_EQ(social_architectural_system_map_file_name, "socialarchitectualsystemmap.json");
  EXPECT_EQ(version_file, "VERSION");
  EXPECT_EQ(analysis_steps_duration_csv, "analysis-steps-duration.csv");
  EXPECT_EQ(analysis_error_log_json, "analysis-error-log.json");
  // This name ends in -csv without a dot, so it has no extension; the path helper test below shows
  // it getting .csv added.
  EXPECT_EQ(risk_by_commit_early_warnings_csv, "risk-by-commit-early-warnings-csv");
  EXPECT_EQ(pm_work_trend_cost_csv, work_trend_file_name);
  EXPECT_EQ(branch_evolution_log, std::string(pm_for_unmerged_branches_dir) + "/branch_evo_log.csv");
  EXPECT_EQ(custom_metrics_providers_csv, std::string(custom_metrics_folder) + "/providers.csv");
  // Compared as sets, so the order of the list is not part of what is pinned.
  EXPECT_EQ(std::set<std::string_view>(debug_files.begin(), debug_files.end()),
            (std::set<std::string_view>{"partialidentity*.id", "partialfilecommit*.csv", "parsedevoresolved.csv",
                                        "completeevolution.id", "historiclog.id"}));
}

TEST(ResultFileNames, TemplatesFillTheirArgument) {
  struct Case {
    // A plain function pointer lets one table drive all the templates, whether the argument is a
    // number or a text.
    std::string (*name)(const NameArgument&);
    NameArgument arg;
    std::string expected;
  };
  const std::vector<Case> cases{
      {custom_metrics_json, std::int64_t{7}, "custom-metrics/metrics-7.json"},
      {custom_metrics_scores_json, std::int64_t{7}, "custom-metrics/scores-7.json"},
      {custom_metrics_json, std::string_view("jira-42"), "custom-metrics/metrics-jira-42.json"},
      {public_hotspot_recommendations_json, std::string_view("9f8e7d"), "public-results/hotspots/recommendations/9f8e7d.json"},
      {public_brivance_review_json, std::int64_t{7}, "public-results/quality/brivance-review/7.json"},
      {api_v2_component_files_json, std::string_view("c0ffee"), "api-v2-results/components/c0ffee_files.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name(c.arg), c.expected);
  EXPECT_EQ(spot_index_to_trend_file_name(0), "trend0.csv");
  EXPECT_EQ(spot_index_to_trend_file_name(12), "trend12.csv");
  EXPECT_EQ(as_indexed_file_name(fs::path("results"), "partialgithistory", 3, "id"), "results/partialgithistory3.id");
  // Without an index the prefix and the extension meet directly, with no digit in between.
  EXPECT_EQ(as_indexed_file_name(fs::path("results"), "partialgithistory", std::nullopt, "id"), "results/partialgithistory.id");
}

TEST(ResultFileNames, TemplateArgumentsCannotLeaveTheResultFolder) {
  // Both kinds of slash are refused, and so are two dots in a row even inside a harmless word such
  // as x..y.
  for (const std::string_view bad : {"../../etc/passwd", "a/b", "..", "x..y", "a\\b"}) {
    EXPECT_THROW(custom_metrics_json(bad), std::invalid_argument) << bad;
    EXPECT_THROW(public_brivance_review_json(bad), std::invalid_argument) << bad;
    EXPECT_THROW(api_v2_component_files_json(bad), std::invalid_argument) << bad;
  }
}

TEST(PathHelpers, JoinsAndExtensions) {
  EXPECT_EQ(as_child_path(fs::path("results"), "hotspots.csv"), "results/hotspots.csv");
  // Doubled and trailing slashes vanish from both parts before the result is returned.
  EXPECT_EQ(as_child_path(fs::path("results//x/"), "a//b/"), "results/x/a/b");
  // With no parent the child comes back unchanged, its own folder part included.
  EXPECT_EQ(as_child_path(std::nullopt, "dir/name.csv"), "dir/name.csv");
  EXPECT_EQ(make_analysis_path_to(fs::path("/srv/results"), "run-1"), "/srv/results/run-1");
  // Written as try and catch because the message is compared too; FAIL keeps a call that throws
  // nothing from passing unnoticed.
  try {
    as_child_path(fs::path("results"), "/etc/passwd");
    FAIL() << "an absolute child was joined";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "/etc/passwd is not a relative path");
  }
  EXPECT_THROW(as_indexed_file_name(fs::path("r"), "/abs", 1, "id"), std::invalid_argument);

  struct Case {
    std::string_view name;
    std::optional<std::string> extension;
    std::string result_path;
  };
  // The extension runs from the dot to the end of the text, even across a slash, so dir.x/name has
  // the extension .x/name. A single dot at the end counts as well. The result path gains .csv only
  // where no extension was found.
  const std::vector<Case> cases{
      {"hotspots", std::nullopt, "hotspots.csv"},
      {"summary.json", ".json", "summary.json"},
      {"ends-in-dot.", ".", "ends-in-dot."},
      {"dir.x/name", ".x/name", "dir.x/name"},
      {"VERSION", std::nullopt, "VERSION.csv"},
      {"risk-by-commit-early-warnings-csv", std::nullopt, "risk-by-commit-early-warnings-csv.csv"},
      {"completeevolution.id", ".id", "completeevolution.id"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_extension(c.name), c.extension) << c.name;
    EXPECT_EQ(analysis_to_result_path(c.name), c.result_path) << c.name;
  }
}

// Drains the sequence and makes each path relative to the root's parent, so the root itself shows
// up as its own name, such as mined.
std::vector<std::string> names_of(FileSeq seq, const fs::path& root) {
  std::vector<std::string> out;
  while (auto p = seq.next()) out.push_back(fs::relative(*p, root.parent_path()).string());
  return out;
}

TEST(FileSeqMatching, FindsByPrefixAtEveryDepthCaseIncluded) {
  vx_test::TempDir dir;
  const fs::path root = dir.path() / "mined";
  // Each entry is judged by its own name: partialdir is listed as a folder, while inner.txt inside
  // it is not. Partial3.csv is left out because of its capital letter.
  dir.write("mined/partial1.csv", "a\n");
  dir.write("mined/sub/partial2.csv", "b\n");
  dir.write("mined/partialdir/inner.txt", "c\n");
  dir.write("mined/Partial3.csv", "d\n");
  dir.write("mined/other.csv", "e\n");
  auto found = names_of(file_seq_matching(root, "partial"), root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"mined/partial1.csv", "mined/partialdir", "mined/sub/partial2.csv"}));
  // The root itself comes first when its own name matches; a missing root is its only entry.
  EXPECT_EQ(names_of(file_seq_matching(root, "min"), root).front(), "mined");
  EXPECT_EQ(names_of(file_seq_matching(dir.path() / "missing", "miss"), root), (std::vector<std::string>{"missing"}));
  EXPECT_TRUE(names_of(file_seq_matching(dir.path() / "missing", "x"), root).empty());
}

TEST(ConcatFileContent, OneFileIsCopiedByteForByte) {
  vx_test::TempDir dir;
  // Mixed content on purpose: CRLF line ends, a line break inside quotes and a byte order mark at
  // the end would all show a copy that parses or converts text.
  const std::string bytes = "h1,h2\r\nx,\"y\r\nz\"\r\n\xEF\xBB\xBF";
  dir.write("in/part1.csv", bytes);
  const std::string dest = (dir.path() / "combined.csv").string();
  EXPECT_EQ(concat_file_content(dir.path() / "in", "part", dest), dest);
  EXPECT_EQ(vx_test::read_file(dest), bytes);
}

TEST(ConcatFileContent, CsvPartsKeepOneHeaderAndTheDestinationIsNotAppendedToItself) {
  vx_test::TempDir dir;
  const fs::path in = dir.path() / "in";
  fs::create_directories(in);
  // The first listed file supplies the header; listing order is the file system's, so learn it.
  dir.write("in/part-a.csv", "h\r1\r");
  // The parts differ in line ends: CR alone, LF, and CRLF; part-d has a header and no rows.
  dir.write("in/part-b.csv", "h\n2\n");
  dir.write("in/part-c.csv", "h\r\n3\r\n");
  dir.write("in/part-d.csv", "h\n");
  std::vector<fs::path> order;
  // The order is recorded before the destination exists, which is why exactly four entries are
  // expected.
  for (auto seq = file_seq_matching(in, "part"); auto p = seq.next();) order.push_back(*p);
  ASSERT_EQ(order.size(), 4u);
  // The destination lies in the searched folder and its name starts with the prefix, so the search
  // can find it. Its old rows must neither be read as input nor remain in the result.
  const std::string dest = (in / "part-zz-combined.csv").string();
  dir.write("in/part-zz-combined.csv", "stale\nrows\n");
  concat_csv_file_content(in, "part", dest);
  // The first file is kept byte for byte, own line ends included. The others lose their header and
  // get LF ends: with part-a first and then b, c and d, the result is its bytes h CR 1 CR followed
  // by 2 LF 3 LF.
  const std::string first = vx_test::read_file(order[0]);
  std::string expected = first;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const std::string name = order[i].filename().string();
    if (name == "part-zz-combined.csv") continue;
    const std::string digit = name == "part-a.csv" ? "1" : name == "part-b.csv" ? "2" : name == "part-c.csv" ? "3" : "";
    if (!digit.empty()) expected += digit + "\n";
  }
  EXPECT_EQ(vx_test::read_file(dest), expected);
}

TEST(ConcatFileContent, LineEndsSplitAcrossReadsStayOneLineEnd) {
  vx_test::TempDir dir;
  // The CR of the long line is the last byte of the first 64 KiB read, its LF the first of the
  // next; both files hold the same bytes, so listing order does not matter.
  const std::string long_line(65532, 'x');
  // The header line takes 3 bytes, and 3 + 65532 + 1 for the CR is 65536, exactly 64 KiB.
  const std::string bytes = "h\r\n" + long_line + "\r\nz\r\n\r\n";
  dir.write("in/part1.csv", bytes);
  dir.write("in/part2.csv", bytes);
  const std::string dest = (dir.path() / "out.csv").string();
  concat_csv_file_content(dir.path() / "in", "part", dest);
  // The second copy loses its header and its CRLF ends become LF. If the split pair were taken for
  // two line ends, an empty line would follow the long one; the real empty line at the end must
  // stay.
  EXPECT_EQ(vx_test::read_file(dest), bytes + long_line + "\nz\n\n");
}

TEST(ConcatFileContent, NothingMatchingIsLoggedPassedOnAndLeavesNoDestination) {
  vx_test::TempDir dir;
  fs::create_directories(dir.path() / "in");
  const std::string dest = (dir.path() / "out.csv").string();
  // Has to exist before the call, or the entry written during it would not be captured.
  vx_test::LogCapture log;
  EXPECT_THROW(concat_csv_file_content(dir.path() / "in", "partial", dest), std::invalid_argument);
  EXPECT_FALSE(fs::exists(dest));
  // Only the start of the entry is compared; what follows the word from is left open.
  const std::string expected_start = "error|veltarion.analysis.paths: Failed to combine mined data from " +
                                     (dir.path() / "in").string() + ", partial using the headers from ";
  // Stops the test here when nothing was logged, since the next line reads the first entry.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0].rfind(expected_start, 0), 0u) << log.text();
}

TEST(ConcatFileContent, AMatchingFolderFailsWithoutTheCombineLogEntry) {
  vx_test::TempDir dir;
  dir.write("in/part1.csv", "h\n1\n");
  // A folder whose name has the prefix is matched like a file but cannot be read as one. The type
  // of the exception is not pinned, only that one arrives and that the combine message is not
  // logged.
  fs::create_directories(dir.path() / "in" / "part2");
  const std::string dest = (dir.path() / "out.csv").string();
  vx_test::LogCapture log;
  EXPECT_ANY_THROW(concat_csv_file_content(dir.path() / "in", "part", dest));
  EXPECT_EQ(log.text().find("Failed to combine"), std::string::npos);
}

}  // namespace
}  // namespace veltarion::analysis::paths
