#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "tidemark/complexity/loco.hpp"

namespace hotspots_lumora::recommendations::code_duplication {

namespace {

using brivance::Th;

std::string threshold_text(const Thresholds& ths, Th key) {
  const auto n = ths.number(key);
  return n ? n->to_string() : "nil";
}

bool is_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

FunctionIdentity identity_of(const FunctionRecord& f) { return {f.name, f.start_line, f.end_line}; }

void merge_into(Segment& segment, const CopyPasteIndex& index) {
  const auto entry = [](const FunctionIdentity& id) { return FunctionEntry{id.name, id.start_line, id.end_line, std::nullopt}; };
  segment.n_clones = index.n_clones;
  segment.clone_ratio = index.clone_ratio;
  segment.fns_with_duplicated_code.clear();
  segment.duplicated_code_clusters.reset();
  if (index.fns_with_duplicated_code)
    for (const auto& id : *index.fns_with_duplicated_code) segment.fns_with_duplicated_code.push_back(entry(id));
  if (index.duplicated_code_clusters) {
    auto& clusters = segment.duplicated_code_clusters.emplace();
    for (const auto& cluster : *index.duplicated_code_clusters) {
      auto& members = clusters.emplace_back();
      for (const auto& id : cluster) members.push_back(entry(id));
    }
  }
}

CopyPasteIndex no_code_clones() { return {0, Number(0.0), std::nullopt, std::nullopt}; }

bool small_enough_to_run_copy_paste(std::string_view text, std::int64_t active_code_size) {
  if (active_code_size > kLargestFileSizeForCopyPasteDetection) return false;
  // A text has no more UTF-16 code units than UTF-8 bytes: most need no counting.
  if (static_cast<double>(text.size()) <= kLargestInputForCopyPasteDetection) return true;
  return static_cast<double>(algorithms::utf16_unit_count(text)) <= kLargestInputForCopyPasteDetection;
}

ComparedPair detect_named_similarity(const Thresholds& ths, const FunctionRecord& first, const FunctionRecord& second) {
  return detect_named_similarity(ths, first, prepare_body(first.body), second, prepare_body(second.body));
}

ComparedPair detect_named_similarity(const Thresholds& ths, const FunctionRecord& first, const PreparedBody& b1,
                                     const FunctionRecord& second, const PreparedBody& b2) {
  if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
  return {identity_of(first), identity_of(second), similarity_in_percent(first, b1, second, b2, ths)};
}

std::vector<CloneCluster> clone_clusters_in(const std::vector<ComparedPair>& clone_pairs) {
  // Each pair joins every cluster that holds either function; a pair that changes none starts
  // a cluster of its own, newest first. Clusters are found through the clusters each function
  // is in, not by scanning them all: a file of many similar functions has thousands of pairs
  // and as many clusters.
  struct IdentityHash {
    std::size_t operator()(const FunctionIdentity& id) const {
      return std::hash<std::string>{}(id.name) ^ (std::hash<std::int64_t>{}(id.start_line) * 31) ^
             (std::hash<std::int64_t>{}(id.end_line) * 1000003);
    }
  };
  std::vector<CloneCluster> made;                       // in the order they were started
  std::vector<std::unordered_set<std::size_t>> members;  // per cluster, its functions' numbers
  std::unordered_map<FunctionIdentity, std::size_t, IdentityHash> numbers;
  std::vector<std::vector<std::size_t>> clusters_of;  // per function number
  const auto number_of = [&](const FunctionIdentity& id) {
    auto [it, added] = numbers.emplace(id, numbers.size());
    if (added) clusters_of.emplace_back();
    return it->second;
  };
  std::vector<std::size_t> holding;
  for (const auto& pair : clone_pairs) {
    // A function is never its own clone: a parse that reports one function twice must not
    // make a cluster of it.
    if (pair.f1 == pair.f2) continue;
    const std::size_t n1 = number_of(pair.f1), n2 = number_of(pair.f2);
    holding = clusters_of[n1];
    holding.insert(holding.end(), clusters_of[n2].begin(), clusters_of[n2].end());
    std::sort(holding.begin(), holding.end());
    holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
    bool changed = false;
    for (std::size_t c : holding) {
      for (const auto& [n, id] : {std::pair{n1, &pair.f1}, std::pair{n2, &pair.f2}}) {
        if (!members[c].insert(n).second) continue;
        made[c].push_back(*id);
        clusters_of[n].push_back(c);
        changed = true;
      }
    }
    if (!changed) {
      made.push_back(CloneCluster{pair.f1, pair.f2});
      members.push_back({n1, n2});
      clusters_of[n1].push_back(made.size() - 1);
      clusters_of[n2].push_back(made.size() - 1);
    }
  }
  return {std::make_move_iterator(made.rbegin()), std::make_move_iterator(made.rend())};
}

std::vector<FunctionIdentity> clusters_to_flat_list(const std::vector<CloneCluster>& clusters) {
  std::vector<FunctionIdentity> flat;
  std::set<std::tuple<std::string_view, std::int64_t, std::int64_t>> seen;
  for (const auto& cluster : clusters)
    for (const auto& id : cluster)
      if (seen.emplace(id.name, id.start_line, id.end_line).second) flat.push_back(id);
  std::stable_sort(flat.begin(), flat.end(),
                   [](const FunctionIdentity& a, const FunctionIdentity& b) { return a.start_line < b.start_line; });
  return flat;
}

CopyPasteIndex clone_statistics(std::size_t n_functions, std::vector<CloneCluster> clusters) {
  auto flat = clusters_to_flat_list(clusters);
  CopyPasteIndex index;
  index.n_clones = static_cast<std::int64_t>(flat.size());
  index.clone_ratio =
      Number(veltarion::util::Rational(index.n_clones, static_cast<std::int64_t>(std::max<std::size_t>(1, n_functions))));
  if (index.n_clones != 0) {
    index.fns_with_duplicated_code = std::move(flat);
    index.duplicated_code_clusters = std::move(clusters);
  }
  return index;
}

CopyPasteIndex copy_paste_index(const CopyPasteScope& scope, const Thresholds& ths,
                                std::vector<FunctionRecord> functions) {
  if (spdlog::should_log(spdlog::level::debug))
    spdlog::debug("Analyze copy-pasted code for  {}  using thresholds: min-length =  {} , min-similarity =  {}",
                  scope.file_path, threshold_text(ths, Th::duplication_min_fn_length_loc),
                  threshold_text(ths, Th::duplication_min_similarity_for_copy_paste));
  if (!small_enough_to_run_copy_paste(scope.input, scope.active_code_size)) return no_code_clones();
  const auto fns = strip_comments_from_code(scope.file_path, std::move(functions));
  // Pairs are compared one at a time, so a cancellation stops the work between two of them.
  std::vector<ComparedPair> clone_pairs;
  std::vector<std::shared_ptr<const PreparedBody>> bodies;
  bodies.reserve(fns.size());
  for (const auto& f : fns) bodies.push_back(kept_prepared_body(f.body));
  for (std::size_t i = 0; i < fns.size(); ++i) {
    for (std::size_t j = i + 1; j < fns.size(); ++j) {
      auto pair = detect_named_similarity(ths, fns[i], *bodies[i], fns[j], *bodies[j]);
      if (!pair.result.ignored) clone_pairs.push_back(std::move(pair));
    }
  }
  return clone_statistics(fns.size(), clone_clusters_in(clone_pairs));
}

std::vector<FunctionRecord> strip_comments_from_code(std::string_view file_path, std::vector<FunctionRecord> functions) {
  const auto rule = tidemark::complexity::language_rules_for(file_path);
  if (rule->language != "PowerShell") return functions;
  for (auto& f : functions) f = remove_commented_lines(*rule, std::move(f));
  return functions;
}

FunctionRecord remove_commented_lines(const tidemark::complexity::LanguageRule& rule, FunctionRecord record) {
  std::string code;
  std::int64_t kept = 0;
  bool pending = false;
  for (const std::string_view line : lf_lines(record.body)) {
    if (pending) {
      if (rule.is_multi_end(line)) pending = false;
      continue;
    }
    if (rule.is_comment(line)) continue;
    const bool start = rule.is_multi_start(line);
    if (start && rule.is_multi_end(line)) continue;
    if (start) {
      pending = true;
      continue;
    }
    for (char c : line)
      if (!is_whitespace(c)) code.push_back(c);
    ++kept;
  }
  record.body = std::move(code);
  record.lines = kept;
  return record;
}

}  // namespace hotspots_lumora::recommendations::code_duplication
