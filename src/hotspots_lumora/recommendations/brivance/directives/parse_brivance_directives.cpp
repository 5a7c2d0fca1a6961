/*
 * Finds the directives in a source text and ties them to functions. A cheap tag search rejects a
 * text without the tag; otherwise the text is cut into numbered views, reduced to comment lines,
 * and each tagged line goes through the registered grammar, the rule check and the disable-all
 * expansion. The surviving directives, in line order, are then merged with the function list. The
 * parser pointer is shared by the whole program and must be set before the first tagged comment is
 * parsed.
 */
#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

#include "hotspots_lumora/recommendations/brivance/log_message.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "tidemark/complexity/loco.hpp"
#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations::brivance::directives {

namespace {

namespace pt = penalty_types;

// Each entry has a branch in apply_directive; a name added here alone would pass the check and
// then end in that function's unsupported warning.
constexpr std::array<std::string_view, 13> kSupportedRules{
    pt::kDuplicatedFunctionBlocks, pt::kComplexConditional,      pt::kDuplicatedAssertionBlocks,
    pt::kLargeMethod,              pt::kCtorOverInjection,       pt::kBrainMethod,
    pt::kExcessFunctionArguments,  pt::kBumpyRoad,               pt::kComplexMethod,
    pt::kLargeAssertionBlocks,     pt::kCodeDuplication,         pt::kDeepNestedComplexity,
    pt::kHighDegreeOfCodeDuplication};

// Constant-initialised, so a registration object constructed during start-up in another source
// cannot have its store overwritten by this initialiser. A later registration replaces an earlier
// one.
std::atomic<DirectivesParseFn> registered_parser{nullptr};

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

DirectivesParserRegistration::DirectivesParserRegistration(DirectivesParseFn parse) { registered_parser.store(parse); }

DirectivesParseFn make_directives_parser() {
  const DirectivesParseFn parse = registered_parser.load();
  // comment_to_directives asks for the parser only after finding a tag, so texts without one get
  // through even when no grammar is registered.
  if (parse == nullptr) throw std::logic_error("no directive grammar is linked into this program");
  return parse;
}

std::span<const std::string_view> all_supported_rules() { return kSupportedRules; }

bool function_level_code_smell(std::string_view rule) {
  return std::find(kSupportedRules.begin(), kSupportedRules.end(), rule) != kSupportedRules.end();
}

bool has_directive_tag(std::string_view text) {
  static constexpr std::string_view kTag = "veltarion";
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    // Too little text is left after this '@', and a later one would leave even less: in "a@velt" 4
    // characters remain and the tag needs 9.
    if (text.size() - at - 1 < kTag.size()) return false;
    bool same = true;
    for (std::size_t i = 0; i < kTag.size() && same; ++i) same = ascii_lower(text[at + 1 + i]) == kTag[i];
    if (same) return true;
  }
  return false;
}

std::vector<IndexedLine> index_lines_from(std::string_view input) {
  std::vector<IndexedLine> lines;
  std::int64_t number = 1;
  std::size_t start = 0;
  // The <= allows one more pass at the very end. For "a\r\nb\n" the passes give "a", "b" and, at
  // start 5, an empty third line that the trimming below removes; for an empty text it yields the
  // single empty line.
  while (start <= input.size()) {
    const std::size_t lf = input.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back({number, input.substr(start)});
      break;
    }
    std::size_t end = lf;
    if (end > start && input[end - 1] == '\r') --end;
    lines.push_back({number++, input.substr(start, end - start)});
    start = lf + 1;
  }
  while (lines.size() > 1 && lines.back().text.empty()) lines.pop_back();
  if (lines.size() == 1 && lines.back().text.empty() && !input.empty()) lines.clear();  // only line breaks
  return lines;
}

std::vector<IndexedLine> filter_commented_lines(const tidemark::complexity::LanguageRule& rule,
                                                const std::vector<IndexedLine>& lines) {
  std::vector<IndexedLine> comments;
  // Lines of a block comment still waiting for its end. Being non-empty is the one sign of being
  // inside a block, and the lines join the result once the end is found.
  std::vector<IndexedLine> pending;
  for (const auto& line : lines) {
    if (!pending.empty()) {
      pending.push_back(line);
      if (rule.is_multi_end(line.text)) {
        comments.insert(comments.end(), pending.begin(), pending.end());
        pending.clear();
      }
    } else if (rule.is_comment(line.text) || (rule.is_multi_start(line.text) && rule.is_multi_end(line.text))) {
      // A block that opens and closes on one line has to be caught here; the next branch would
      // treat it as still open and take in the lines that follow.
      comments.push_back(line);
    } else if (rule.is_multi_start(line.text)) {
      pending.push_back(line);
    }
  }
  return comments;  // a block comment never closed is no comment
}

std::optional<Directive> comment_to_directives(std::string_view file_path, const IndexedLine& comment) {
  if (!has_directive_tag(comment.text)) return std::nullopt;
  DirectiveRequests parsed = make_directives_parser()(file_path, comment.text);
  return Directive{comment.line_number, std::move(parsed.rules), parsed.disable_all};
}

Directive keep_valid_rules(std::string_view file_path, Directive directive) {
  std::vector<std::string> kept;
  std::vector<std::string> unsupported;
  for (auto& name : directive.rules) {
    // The rule check and the search both read the name before it is moved. First appearances keep
    // their order, and a repeated unsupported name is reported once.
    auto& into = function_level_code_smell(name) ? kept : unsupported;
    if (std::find(into.begin(), into.end(), name) == into.end()) into.push_back(std::move(name));
  }
  if (!unsupported.empty())
    spdlog::warn(blank_joined("Unsupported directives in file ", file_path, " at line ", directive.line_number, ". ",
                              "You cannot override the following rules (ignored for now): ",
                              veltarion::util::join(unsupported, ",")));
  directive.rules = std::move(kept);
  return directive;
}

// Replaces whatever rules were named with the full list. The flag is cleared in either case, so
// is_directive afterwards depends on the rules alone.
Directive expand_disable_all(Directive directive) {
  if (directive.disable_all.value_or(false))
    directive.rules.assign(kSupportedRules.begin(), kSupportedRules.end());
  directive.disable_all.reset();
  return directive;
}

bool is_directive(const Directive& directive) {
  return directive.disable_all.value_or(false) || !directive.rules.empty();
}

std::optional<std::vector<Directive>> directives_in(std::string_view file_path, std::string_view input,
                                                    const tidemark::complexity::LanguageRule& rule) {
  std::vector<Directive> out;
  for (const auto& comment : filter_commented_lines(rule, index_lines_from(input))) {
    auto parsed = comment_to_directives(file_path, comment);
    if (!parsed) continue;
    // Checking comes before expansion so that unsupported names written beside a disable-all are
    // still reported. A directive left with no rules is dropped.
    Directive d = expand_disable_all(keep_valid_rules(file_path, std::move(*parsed)));
    if (is_directive(d)) out.push_back(std::move(d));
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::vector<Directive>> directives_with_line_numbers_in(std::string_view file_path,
                                                                      std::string_view input) {
  // Most files hold no directive: one search of the text, no line splitting.
  if (!has_directive_tag(input)) {
    spdlog::trace(blank_joined("Parse directives in ", file_path, " - found ", 0, " brivance directives"));
    return std::nullopt;
  }
  const auto rule = tidemark::complexity::language_rules_for(file_path);
  auto found = directives_in(file_path, input, *rule);
  spdlog::trace(blank_joined("Parse directives in ", file_path, " - found ", found ? found->size() : 0,
                             " brivance directives"));
  return found;
}

std::vector<FunctionDirective> assign_directives_to(const languages::ParsedFunctions& functions,
                                                    const std::vector<Directive>& directives) {
  std::vector<FunctionDirective> out;
  std::size_t f = 0;
  std::size_t d = 0;
  std::int64_t lower_bound = 0;
  // Merges two lists that must both be in line order. With functions starting at 10 and 20 and
  // directives on 5, 10, 15 and 25, the first function gets 5 and 10; 15 lies past 10, so the walk
  // moves on and the second gets it; 25 lies past 20 and stays unassigned.
  while (f < functions.size() && d < directives.size()) {
    const auto& fn = functions[f];
    const auto& directive = directives[d];
    if (directive.line_number < lower_bound) {
      ++d;
    } else if (directive.line_number > fn.start_line) {
      lower_bound = fn.start_line;
      ++f;
    } else {
      out.push_back({directive.rules, directive.line_number, fn.name});
      ++d;
    }
  }
  return out;
}

std::vector<FunctionDirective> directives_by_function(const languages::ParsedFunctions& functions,
                                                      std::string_view file_path, std::string_view content) {
  const auto found = directives_with_line_numbers_in(file_path, content);
  if (!found) return {};
  return assign_directives_to(functions, *found);
}

}  // namespace hotspots_lumora::recommendations::brivance::directives
