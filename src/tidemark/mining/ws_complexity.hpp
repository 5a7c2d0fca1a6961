#pragma once

// Indentation (whitespace) complexity: every code line gets the value
// tabs / options.tabs + spaces / options.spaces + 1 from its leading tabs and spaces, and the
// values are summarised. Values stay exact fractions until the summary presents them
// (rounded half up to two decimals); only the standard deviation goes through a square root.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tidemark/complexity/loco.hpp"

namespace tidemark::mining {

struct WsOptions {
  std::int64_t tabs = 0;    // tab characters per logical indent
  std::int64_t spaces = 0;  // space characters per logical indent
};

// An exact fraction in lowest terms with a positive denominator.
struct Fraction {
  std::int64_t num = 0;
  std::int64_t den = 1;
  bool operator==(const Fraction&) const = default;
  double to_double() const { return static_cast<double>(num) / static_cast<double>(den); }
};

struct IndentComplexity {
  float total = 0;
  double mean = 0;
  double median = 0;
  double sd = 0;
  std::int32_t max = 0;
  std::int32_t n = 0;
  std::int64_t blanks = 0;
  std::int64_t comments = 0;
  double complexity_loc_ratio = 0;
  bool operator==(const IndentComplexity&) const = default;
};

void to_json(nlohmann::ordered_json& j, const IndentComplexity& c);

// The value of one line. Throws std::domain_error when the options hold a zero.
Fraction as_logical_indents(const WsOptions& options, std::string_view line);

// Rounds |v| half up to two decimals; NaN gives 0.0.
double as_presentation_value(double v);

// Summaries of line values; mean, median and sd are presented (0.0 where undefined).
float total(const std::vector<Fraction>& values);
double mean(const std::vector<Fraction>& values);
double median(const std::vector<Fraction>& values);
double sd(const std::vector<Fraction>& values);
std::int32_t max_c(const std::vector<Fraction>& values);
// complexity / lines, or / 1 when lines is not above 1; presented.
double complexity_by_loc(Fraction complexity, std::int64_t lines);

class ComplexityStatsAccumulator {
 public:
  explicit ComplexityStatsAccumulator(WsOptions options,
                                      complexity::LineCountCodeStatsAccumulator stats_counter = {},
                                      std::vector<std::string> code_lines = {})
      : stats_counter_(stats_counter), code_lines_(std::move(code_lines)), options_(options) {}

  ComplexityStatsAccumulator blanks() const& { return with(stats_counter_.blanks()); }
  ComplexityStatsAccumulator blanks() && { return std::move(*this).with(stats_counter_.blanks()); }
  ComplexityStatsAccumulator comments(std::string_view l) const& {
    return with(stats_counter_.comments(l));
  }
  ComplexityStatsAccumulator comments(std::string_view l) && {
    return std::move(*this).with(stats_counter_.comments(l));
  }
  ComplexityStatsAccumulator codes(std::string_view line) const& {
    ComplexityStatsAccumulator next = *this;
    next.code_lines_.emplace_back(line);
    return next;
  }
  ComplexityStatsAccumulator codes(std::string_view line) && {
    code_lines_.emplace_back(line);
    return std::move(*this);
  }
  bool in_multi() const { return stats_counter_.in_multi(); }
  int multi_depth() const { return stats_counter_.multi_depth(); }
  ComplexityStatsAccumulator start_multi_comment(std::string_view l, int depth = 1) const& {
    return with(stats_counter_.start_multi_comment(l, depth));
  }
  ComplexityStatsAccumulator start_multi_comment(std::string_view l, int depth = 1) && {
    return std::move(*this).with(stats_counter_.start_multi_comment(l, depth));
  }
  ComplexityStatsAccumulator end_multi_comment(std::string_view l) const& {
    return with(stats_counter_.end_multi_comment(l));
  }
  ComplexityStatsAccumulator end_multi_comment(std::string_view l) && {
    return std::move(*this).with(stats_counter_.end_multi_comment(l));
  }
  IndentComplexity stats() const;

  const complexity::LineCountCodeStatsAccumulator& stats_counter() const { return stats_counter_; }
  const std::vector<std::string>& code_lines() const { return code_lines_; }
  const WsOptions& options() const { return options_; }

 private:
  ComplexityStatsAccumulator with(complexity::LineCountCodeStatsAccumulator c) const& {
    ComplexityStatsAccumulator next = *this;
    next.stats_counter_ = c;
    return next;
  }
  ComplexityStatsAccumulator with(complexity::LineCountCodeStatsAccumulator c) && {
    stats_counter_ = c;
    return std::move(*this);
  }

  complexity::LineCountCodeStatsAccumulator stats_counter_;
  std::vector<std::string> code_lines_;
  WsOptions options_;
};

static_assert(complexity::CodeStatsAccumulator<ComplexityStatsAccumulator>);

template <class Lines>
IndentComplexity total_indent_complexity(const WsOptions& options, const Lines& lines,
                                         const complexity::LanguageRule& rule) {
  return complexity::reduce_stats_in(lines, rule, ComplexityStatsAccumulator(options)).stats();
}

}  // namespace tidemark::mining
