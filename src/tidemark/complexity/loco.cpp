/*
 * Applies the line classifier to texts held in memory and finds the language rule for a file name.
 * Lookups use the extension, or the whole name when there is none; a plain-text rule stands in for
 * a missing table entry only where the caller asks for a fallback.
 */
#include "tidemark/complexity/loco.hpp"

#include "tidemark/mining/file_patterns.hpp"

namespace tidemark::complexity {

int nested_depth_after(std::string_view line, std::size_t from, int depth) {
  // Beyond any depth real text reaches: a run of openers longer than that stays open as deep.
  constexpr int kDeepest = 1 << 30;
  for (std::size_t i = from; i + 1 < line.size();) {
    if (line[i] == '*' && line[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return 0;
    } else if (line[i] == '/' && line[i + 1] == '*') {
      i += 2;
      if (depth < kDeepest) ++depth;
    } else {
      ++i;
    }
  }
  return depth;
}

// The views point into `text`, which must outlive the returned list.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for_each_line(text, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

LineCounts code_stats_in_text(std::string_view text, const LanguageRule& rule) {
  LineCountCodeStatsAccumulator acc;
  for_each_line(text, [&](std::string_view line) { acc = classify_line(acc, line, rule); });
  return acc.stats();
}

const LanguageRule* rule_for_file_name(std::string_view file_name) {
  std::string ext = mining::extension_of(file_name);
  return rule_for(ext.empty() ? file_name : std::string_view(ext));
}

LanguageRule fallback_text_rule(std::string_view file_name) {
  std::string ext = mining::extension_of(file_name);
  return pure_text(ext.empty() ? "Unknown" : ext);
}

RulePtr language_rules_for(std::string_view file_name_or_path) {
  if (const LanguageRule* rule = rule_for_file_name(mining::final_segment(file_name_or_path))) {
    // An empty owner with a non-null pointer: the result tests as non-null yet never deletes the
    // table's rule.
    return RulePtr(std::shared_ptr<const void>(), rule);
  }
  return std::make_shared<const LanguageRule>(fallback_text_rule(file_name_or_path));
}

const LanguageRule* rules_for(const std::filesystem::path& file) {
  return rule_for_file_name(file.filename().string());
}

std::string extension_of_file(const std::filesystem::path& file) {
  return mining::extension_of(file.filename().string());
}

}  // namespace tidemark::complexity
