#include "hotspots_lumora/recommendations/cohesion.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <spdlog/spdlog.h>
#include <spdlog/fmt/ranges.h>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/code_properties/core.hpp"
#include "hotspots_lumora/recommendations/literal_reference.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::recommendations::cohesion {

namespace {

using languages::ParsedFunction;
using languages::ParsedFunctions;
using veltarion::util::Regex;

constexpr std::string_view kParseFailure = "Lumora failed to calculate the cohesion of the file";

// --- the table: the language rows, then the model-file readers, which are supported but
// not named in the unsupported-extension message.

RegisteredRows<CohesionParserRow>& cohesion_rows() {
  // Never destroyed (registered_rows.hpp).
  static auto* rows = new RegisteredRows<CohesionParserRow>("Cohesion parser");
  return *rows;
}

RegisteredRows<SpecialCaseCohesionRow>& special_case_rows() {
  // Never destroyed (registered_rows.hpp).
  static auto* rows = new RegisteredRows<SpecialCaseCohesionRow>("Whole-file cohesion parser");
  return *rows;
}

// The rows of the model-file readers, in the form of a language row without matchers.
const std::map<std::string, CohesionParserRow, std::less<>>& special_case_table() {
  static const auto t = [] {
    std::map<std::string, CohesionParserRow, std::less<>> m;
    for (const auto& [extension, row] : special_case_rows().rows())
      m.emplace(extension, CohesionParserRow{extension, row.parser, {}, {}});
    return m;
  }();
  return t;
}

std::string printed_extension_list() {
  std::string out = "(";
  bool first = true;
  for (const auto& extension : cohesion_rows().extensions()) {
    if (!first) out += ' ';
    first = false;
    out += '"';
    out += extension;
    out += '"';
  }
  out += ')';
  return out;
}

// --- words

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const std::string kAsciiNameBoundary = "[^\\w]";

bool is_plain_word(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), is_word_char);
}

template <class F>
void for_each_word(std::string_view text, F&& f) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !is_word_char(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && is_word_char(text[i])) ++i;
    if (i > start) f(text.substr(start, i - start));
  }
}

// Calls `found` with the word itself and with every suffix after a "return" in it whose
// length `has_length` accepts; the caller decides which are names.
template <class HasLength, class Found>
void for_each_reference_in_word(std::string_view word, HasLength&& has_length, Found&& found) {
  if (has_length(word.size())) found(word);
  constexpr std::string_view kReturn = "return";
  for (std::size_t i = word.find(kReturn); i != std::string_view::npos; i = word.find(kReturn, i + kReturn.size())) {
    const std::size_t s = i + kReturn.size();
    if (has_length(word.size() - s)) found(word.substr(s));
  }
}

// --- the generic matcher

// A name's reference pattern; nothing when the name makes no valid pattern. Names reach
// the pattern unquoted: callers rely on a dot matching any character. The pattern for a body
// of ASCII text alone bounds the name with "[^\w]", which matches there as the class of every
// character that ends names does, and costs far less to compile.
std::optional<Regex> reference_pattern(std::string_view name, bool wide_body) {
  const std::string& boundary = wide_body ? name_boundary_class() : kAsciiNameBoundary;
  std::string pattern = "(^|";
  pattern += boundary;
  pattern += "|return)";
  pattern += name;
  pattern += boundary;
  try {
    return Regex(pattern, veltarion::util::RegexOptions::untrusted());
  } catch (const veltarion::util::PatternSyntaxError&) {
    return std::nullopt;
  }
}

bool pattern_matches(const std::optional<Regex>& pattern, std::string_view body) {
  if (!pattern) return false;
  try {
    return pattern->search(body);
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

// The parts of `name` between its dots that each match of its pattern holds as literal text;
// nothing where the name holds a pattern character other than the dot, as the pattern alone
// then decides. Empty parts are left out: they hold no text.
std::optional<std::vector<std::string_view>> literal_parts_of(std::string_view name) {
  constexpr std::string_view kPatternCharacters = "\\^$|?*+()[]{}";
  if (name.find_first_of(kPatternCharacters) != std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> parts;
  for (std::size_t from = 0; from <= name.size();) {
    std::size_t dot = name.find('.', from);
    if (dot == std::string_view::npos) dot = name.size();
    if (dot > from) parts.push_back(name.substr(from, dot - from));
    from = dot + 1;
  }
  return parts;
}

// False when the pattern of `name` cannot match `body` because a part of the name between its
// dots is missing from it: where the name holds no pattern character but the dot (a name with
// its receiver, 'IntArray.indexOf'), every such part is literal text of each match. True
// otherwise, the pattern then deciding.
bool literal_parts_present(std::string_view name, std::string_view body) {
  const auto parts = literal_parts_of(name);
  if (!parts) return true;
  return std::all_of(parts->begin(), parts->end(),
                     [&](std::string_view part) { return body.find(part) != std::string_view::npos; });
}

// Text every match of a name's pattern holds, where the name holds pattern characters: the
// name up to its first pattern character or dot, less a last character that a quantifier
// after it may leave out ('erlang_++' gives 'erlang). Empty where an alternative may match
// without it (a '|') or the text before it is not ASCII.
std::string required_text(std::string_view name) {
  if (name.find('|') != std::string_view::npos) return {};
  const std::size_t stop = name.find_first_of("\\^$?*+()[]{}.");
  std::string_view head = name.substr(0, stop);
  if (!is_ascii(head)) return {};
  if (stop != std::string_view::npos && !head.empty() && std::string_view("?*+{").find(name[stop]) != std::string_view::npos)
    head.remove_suffix(1);
  return std::string(head);
}

// The generic matcher over the functions of one computation, each name's pattern compiled
// once and only for names the plain-word test cannot decide. Every name is tried against
// every function, and the names of one class share their receiver ('Form.add', 'Form.get'):
// whether a body holds a part is searched once per part and function, not once per name.
// A name is looked up once for all the functions it is tried against (`for_name`): a module
// of thousands of names with dots would otherwise hash each name once per function.
class GenericMatcher {
  // Whether each function's body holds a part: -1 until searched; and the functions whose
  // bodies hold it, in order, once asked for.
  struct Part {
    std::string_view text;
    std::vector<signed char> present;
    std::optional<std::vector<std::size_t>> holders;
  };
  // A name's pattern, compiled when first needed, and the parts of a name that has them,
  // with the functions whose bodies hold every part once they are asked for. The views and
  // pointers stay valid: the names outlive the computation and node-based maps never move
  // their values.
  struct Entry {
    // The patterns for bodies of ASCII text and for the others, each compiled when first needed.
    bool compiled = false;
    std::optional<Regex> pattern;
    bool wide_compiled = false;
    std::optional<Regex> wide_pattern;
    std::vector<Part*> parts;
    // Whether the name is ASCII text with no pattern character but its dots, which a test
    // of the text itself decides without the pattern wherever the body is plain around it.
    bool literal_dotted = false;
    // For a name with pattern characters, text its body must hold for the pattern to match.
    std::string required;
    std::optional<std::vector<std::size_t>> holders;
  };

 public:
  explicit GenericMatcher(const ParsedFunctions& fns) : fns_(fns) {}

  // Whether a function references one name, the name's shape and entry looked up once.
  class ForName {
   public:
    bool operator()(const ParsedFunction& fn) const {
      if (plain_word_) {
        if (fn.body.find(name_) == std::string::npos) return false;
        // Most plain words are decided here, without the pattern.
        if (const auto decided = literal_reference(name_, fn.body)) return *decided;
      } else if (!matcher_->parts_present(*entry_, fn)) {
        return false;
      } else if (entry_->literal_dotted) {
        if (const auto decided = literal_dotted_reference(name_, fn.body)) return *decided;
      }
      if (!entry_->required.empty() && fn.body.find(entry_->required) == std::string::npos) return false;
      const bool wide = matcher_->wide_body(fn);
      bool& compiled = wide ? entry_->wide_compiled : entry_->compiled;
      std::optional<Regex>& pattern = wide ? entry_->wide_pattern : entry_->pattern;
      if (!compiled) {
        pattern = reference_pattern(name_, wide);
        compiled = true;
      }
      return pattern_matches(pattern, fn.body);
    }

    // The functions of `candidates` worth testing: of all the functions, for a name with
    // parts between its dots, only those whose bodies hold every part (any other cannot
    // match), in order; the candidates as given otherwise.
    const std::vector<std::size_t>& worth_testing(const std::vector<std::size_t>& candidates) const {
      if (plain_word_ || entry_->parts.empty() || candidates.size() != matcher_->fns_.size()) return candidates;
      if (!entry_->holders) entry_->holders = matcher_->holders_of(*entry_);
      return *entry_->holders;
    }

   private:
    friend class GenericMatcher;
    ForName(GenericMatcher& matcher, const std::string& name)
        : matcher_(&matcher), name_(name), plain_word_(is_plain_word(name)) {
      entry_ = &matcher.entry_of(name, plain_word_);
    }

    GenericMatcher* matcher_;
    std::string_view name_;
    bool plain_word_;
    Entry* entry_;
  };

  ForName for_name(const std::string& name) { return ForName(*this, name); }

 private:
  Entry& entry_of(const std::string& name, bool plain_word) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    Entry entry;
    if (!plain_word) {
      if (const auto parts = literal_parts_of(name)) {
        entry.literal_dotted = is_ascii(name);
        for (const std::string_view text : *parts) {
          auto [p, added] = parts_.try_emplace(text);
          if (added) p->second = Part{text, std::vector<signed char>(fns_.size(), -1)};
          entry.parts.push_back(&p->second);
        }
      } else {
        entry.required = required_text(name);
      }
    }
    return entries_.emplace(name, std::move(entry)).first->second;
  }

  // The functions holding every part of `entry` (which has parts): a part's holders among
  // all the functions are searched once, for all the names that share the part (the first
  // part of a name, or one already searched so); a later part is searched only in the
  // bodies that hold the parts before it, as the name's own test would.
  std::vector<std::size_t> holders_of(const Entry& entry) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < entry.parts.size(); ++k) {
      Part& part = *entry.parts[k];
      if (k == 0 && !part.holders) {
        part.holders.emplace();
        for (std::size_t i = 0; i < fns_.size(); ++i) {
          if (present_in(part, i)) part.holders->push_back(i);
        }
      }
      if (k == 0) {
        out = *part.holders;
      } else if (part.holders) {
        std::vector<std::size_t> common;
        std::set_intersection(out.begin(), out.end(), part.holders->begin(), part.holders->end(),
                              std::back_inserter(common));
        out = std::move(common);
      } else {
        std::erase_if(out, [&](std::size_t i) { return !present_in(part, i); });
      }
      if (out.empty()) break;
    }
    return out;
  }

  bool present_in(Part& part, std::size_t i) {
    signed char& present = part.present[i];
    if (present < 0) present = fns_[i].body.find(part.text) != std::string::npos ? 1 : 0;
    return present == 1;
  }

  // Whether a function's body holds a character beyond ASCII, found once per function.
  bool wide_body(const ParsedFunction& fn) {
    const std::less<const ParsedFunction*> before;
    if (before(&fn, fns_.data()) || !before(&fn, fns_.data() + fns_.size())) return !is_ascii(fn.body);
    if (wide_bodies_.empty()) wide_bodies_.assign(fns_.size(), -1);
    signed char& wide = wide_bodies_[static_cast<std::size_t>(&fn - fns_.data())];
    if (wide < 0) wide = is_ascii(fn.body) ? 0 : 1;
    return wide == 1;
  }

  bool parts_present(const Entry& entry, const ParsedFunction& fn) {
    const std::less<const ParsedFunction*> before;
    const bool known = !before(&fn, fns_.data()) && before(&fn, fns_.data() + fns_.size());
    const auto index = known ? static_cast<std::size_t>(&fn - fns_.data()) : 0;
    for (Part* part : entry.parts) {
      if (!known) {
        if (fn.body.find(part->text) == std::string::npos) return false;
        continue;
      }
      if (!present_in(*part, index)) return false;
    }
    return true;
  }

  const ParsedFunctions& fns_;
  std::vector<signed char> wide_bodies_;  // -1 until read, per function
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string_view, Part> parts_;
};

// Whether the generic matcher's own text test decides `name` (an ASCII name holding no
// pattern character but dots, not starting with one) wherever the body is plain around it.
bool scanned_by_text(std::string_view name) {
  return !name.empty() && name.front() != '.' && !is_plain_word(name) && is_ascii(name) && literal_parts_of(name);
}

// The functions each name of that shape references, every body read once: a module of
// thousands of such names (a generated codec's quoted atoms, 'decode_msg_a.B') would otherwise
// search each body once per name. The names form a tree of their characters, a dot an edge of
// its own that stands for any printable character, walked from each place of a body where a
// name may start. Where the text alone cannot say (a dot on a control character or a byte of
// a multi-byte one, a non-ASCII neighbour) the pair is left to the name's own test.
class DottedNameScan {
 public:
  struct Found {
    std::vector<std::size_t> referencing;  // decided: references the name
    std::vector<std::size_t> undecided;    // for the name's own test
  };

  DottedNameScan(const std::vector<std::string_view>& names, const ParsedFunctions& fns) {
    nodes_.emplace_back();
    for (const std::string_view name : names) {
      if (by_name_.contains(name)) continue;
      std::int32_t at = 0;
      for (const char c : name) at = child(at, c);
      nodes_[static_cast<std::size_t>(at)].name = static_cast<std::int32_t>(found_.size());
      by_name_.emplace(name, found_.size());
      found_.emplace_back();
      starts_[static_cast<unsigned char>(name.front())] = true;
    }
    if (found_.empty()) return;
    for (std::size_t i = 0; i < fns.size(); ++i) scan(fns[i].body, i);
  }

  // What the scan found for `name`, or nothing for a name it was not given.
  const Found* find(std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &found_[it->second];
  }

  // The functions whose bodies the scan could not read for any name: each name's own test
  // decides them.
  const std::vector<std::size_t>& unread() const { return unread_; }

 private:
  struct Node {
    std::int32_t name = -1;
    std::int32_t dot = -1;
  };

  static std::uint64_t edge_key(std::int32_t node, char c) {
    return (static_cast<std::uint64_t>(node) << 8) | static_cast<unsigned char>(c);
  }

  std::int32_t child(std::int32_t node, char c) {
    const auto fresh = static_cast<std::int32_t>(nodes_.size());
    if (c == '.') {
      // Read and written through the index: the new node may move every node.
      if (const std::int32_t dot = nodes_[static_cast<std::size_t>(node)].dot; dot >= 0) return dot;
      nodes_[static_cast<std::size_t>(node)].dot = fresh;
      nodes_.emplace_back();
      return fresh;
    }
    const auto [it, added] = edges_.try_emplace(edge_key(node, c), fresh);
    if (added) nodes_.emplace_back();
    return it->second;
  }

  static void note(std::vector<std::size_t>& list, std::size_t i) {
    if (list.empty() || list.back() != i) list.push_back(i);
  }

  void scan(std::string_view body, std::size_t i) {
    constexpr std::string_view kReturn = "return";
    for (std::size_t p = 0; p < body.size(); ++p) {
      if (!starts_[static_cast<unsigned char>(body[p])]) continue;
      // What precedes the place: the start, "return" or a non-word character let a name
      // begin there; a byte of a multi-byte character only the pattern can read.
      std::optional<bool> prefix;
      if (p == 0 || (p >= kReturn.size() && body.substr(p - kReturn.size(), kReturn.size()) == kReturn)) {
        prefix = true;
      } else if (static_cast<unsigned char>(body[p - 1]) < 0x80) {
        prefix = !is_word_char(body[p - 1]);
      }
      frontier_.assign(1, 0);
      for (std::size_t q = p; q < body.size() && !frontier_.empty(); ++q) {
        const char c = body[q];
        const auto u = static_cast<unsigned char>(c);
        next_.clear();
        for (const std::int32_t node : frontier_) {
          if (const auto it = edges_.find(edge_key(node, c)); it != edges_.end()) next_.push_back(it->second);
          const std::int32_t dot = nodes_[static_cast<std::size_t>(node)].dot;
          if (dot < 0) continue;
          if (u < 0x20 || u >= 0x7f) {
            note(unread_, i);  // where a match goes from here is the pattern's to say
          } else {
            next_.push_back(dot);
          }
        }
        const std::size_t after = q + 1;
        for (const std::int32_t node : next_) {
          const std::int32_t name = nodes_[static_cast<std::size_t>(node)].name;
          if (name < 0 || after >= body.size() || prefix == false) continue;  // a non-word character must follow
          Found& found = found_[static_cast<std::size_t>(name)];
          const auto following = static_cast<unsigned char>(body[after]);
          if (following >= 0x80 || !prefix) {
            note(found.undecided, i);
          } else if (!is_word_char(body[after])) {
            note(found.referencing, i);
          }
        }
        std::swap(frontier_, next_);
      }
    }
  }

  std::vector<Node> nodes_;
  std::unordered_map<std::uint64_t, std::int32_t> edges_;
  std::array<bool, 256> starts_{};
  std::unordered_map<std::string_view, std::size_t> by_name_;
  std::vector<Found> found_;
  std::vector<std::size_t> unread_;
  std::vector<std::int32_t> frontier_;
  std::vector<std::int32_t> next_;
};

// The functions worth testing for a name: the indexed ones for a plain word under the
// generic matcher, all of them otherwise.
class CandidateLookup {
 public:
  CandidateLookup(bool generic, const CandidateIndex& index, std::size_t n_functions)
      : generic_(generic), index_(index) {
    all_.resize(n_functions);
    std::iota(all_.begin(), all_.end(), std::size_t{0});
  }

  const std::vector<std::size_t>& operator()(std::string_view name) const {
    if (!generic_ || !index_.names.contains(name)) return all_;
    const auto it = index_.functions_by_reference.find(name);
    return it == index_.functions_by_reference.end() ? none_ : it->second;
  }

 private:
  bool generic_;
  const CandidateIndex& index_;
  std::vector<std::size_t> all_;
  std::vector<std::size_t> none_;
};

// The names each body references word by word (their places in the names indexed, each once),
// kept for the bodies this thread indexed last under the same names: after an edit of one
// function the bodies it left as they were are not read again. Bodies past a bound in all are
// read each time.
class KeptReferences {
 public:
  void index_names(const std::vector<std::string_view>& names) {
    if (std::equal(names.begin(), names.end(), names_.begin(), names_.end())) return;
    names_.assign(names.begin(), names.end());
    bodies_.clear();
    bytes_ = 0;
  }

  const std::vector<std::size_t>* find(const std::string& body) const {
    const auto it = bodies_.find(body);
    return it == bodies_.end() ? nullptr : &it->second;
  }

  // The references found in `body`, kept when there is room.
  const std::vector<std::size_t>* keep(const std::string& body, std::vector<std::size_t> referenced) {
    const std::size_t bytes = body.size() + referenced.size() * sizeof(std::size_t);
    if (bytes_ + bytes > kKeptBytes) {
      scratch_ = std::move(referenced);
      return &scratch_;
    }
    bytes_ += bytes;
    return &bodies_.emplace(body, std::move(referenced)).first->second;
  }

 private:
  static constexpr std::size_t kKeptBytes = std::size_t{2} << 20;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::vector<std::size_t>> bodies_;
  std::size_t bytes_ = 0;
  std::vector<std::size_t> scratch_;  // the last references not kept
};

KeptReferences& kept_references() {
  thread_local KeptReferences kept;
  return kept;
}

std::string joined(const NameGroup& names) { return fmt::format("{}", fmt::join(names, ", ")); }

// --- the functions as the file holds them


std::set<std::string> small_functions_in(std::string_view file_path, const ParsedFunctions& fns) {
  const std::int64_t threshold = small_function_threshold_in_loc_for(file_path);
  std::set<std::string> out;
  for (const auto& fn : fns) {
    if (code_properties::loc_from(fn) <= threshold) out.insert(fn.name);
  }
  return out;
}

std::set<std::string> overridden_functions_in(const ParsedFunctions& fns) {
  std::set<std::string> out;
  for (const auto& fn : fns) {
    if (fn.overridden_function.value_or(false)) out.insert(fn.name);
  }
  return out;
}

// Stand-in for the language defaults of the rule configuration (functions_to_exclude_from_
// cohesion of application code): only the Erlang and Elixir defaults name any, the
// callbacks their behaviours require.
std::set<std::string> mandatory_functions_to_exclude(std::string_view file_path) {
  const std::string ext = languages::extension_of(file_path);
  if (ext != ".erl" && ext != ".ex" && ext != ".exs") return {};
  return {"all",
          "code_change",
          "end_per_group",
          "end_per_suite",
          "end_per_testcase",
          "groups",
          "handle_call",
          "handle_cast",
          "handle_event",
          "handle_event_function",
          "handle_info",
          "init",
          "init_per_group",
          "init_per_suite",
          "init_per_testcase",
          "start_link",
          "state_functions",
          "stop",
          "suite",
          "terminate"};
}

// Each group loses the names it holds: looked up from the smaller side, since a file of
// thousands of small functions, each its own group, made every name a lookup in every group.
void remove_functions_found_in(const std::set<std::string>& names, std::vector<NameGroup>& groups) {
  if (names.empty()) return;
  for (auto& g : groups) {
    if (g.size() < names.size()) {
      std::erase_if(g, [&](const std::string& n) { return names.contains(n); });
    } else {
      for (const auto& n : names) g.erase(n);
    }
  }
}

}  // namespace

// --- the table

}  // namespace hotspots_lumora::recommendations::cohesion

namespace hotspots_lumora::recommendations {

template <>
TableRegistration<cohesion::CohesionParserRow>::TableRegistration(std::vector<cohesion::CohesionParserRow> rows) {
  cohesion::cohesion_rows().add(std::move(rows));
}

template <>
TableRegistration<cohesion::CohesionParserRow>::TableRegistration(std::vector<std::string> extensions,
    std::function<Rows()> build) {
  cohesion::cohesion_rows().add(std::move(extensions), std::move(build));
}

template <>
TableRegistration<cohesion::SpecialCaseCohesionRow>::TableRegistration(
    std::vector<cohesion::SpecialCaseCohesionRow> rows) {
  cohesion::special_case_rows().add(std::move(rows));
}

template <>
TableRegistration<cohesion::SpecialCaseCohesionRow>::TableRegistration(std::vector<std::string> extensions,
    std::function<Rows()> build) {
  cohesion::special_case_rows().add(std::move(extensions), std::move(build));
}

}  // namespace hotspots_lumora::recommendations

namespace hotspots_lumora::recommendations::cohesion {

const CohesionParserRow* find_cohesion_row(std::string_view extension) {
  const CohesionParserRow* row = cohesion_rows().find(extension);
  // The model-file readers are built only for their own extensions.
  if (row == nullptr && special_case_rows().find(extension) != nullptr) {
    const auto& special = special_case_table();
    const auto it = special.find(extension);
    row = it == special.end() ? nullptr : &it->second;
  }
  return row == nullptr || !row->parser ? nullptr : row;
}

bool supports_file_type(std::string_view file_path) {
  return find_cohesion_row(languages::extension_of(file_path)) != nullptr;
}

CohesionProperties extract_cohesion_properties(std::string_view file_path, std::string_view input) {
  const std::string extension = languages::extension_of(file_path);
  const CohesionParserRow* row = find_cohesion_row(extension);
  if (row == nullptr) {
    throw std::runtime_error("No cohesion algorithm available for file extension " + extension +
                             ". Supported extensions are: " + printed_extension_list());
  }
  const CohesionParser& parser = *row->parser;
  return languages::with_parse_failures(file_path, kParseFailure, [&] {
    return diagnostics::with_exe_time_info([&] {
      if (!parser.member_rescan || !parser.timed_parse) return parser.parse(file_path, input);
      // An edit inside one method of the path's last reading: that method alone is read again.
      languages::Reading reading = languages::read_with_rescan(
          *parser.member_rescan, parser.id + '\n' + std::string(file_path), input, [&](std::string_view text) {
            languages::ParseTimings timings;
            CohesionProperties p = parser.timed_parse(file_path, text, &timings);
            return languages::Reading{std::move(p.functions), std::move(p.fields),
                                      !timings.full_pass && !timings.unbalanced, std::move(p.blocks)};
          });
      return CohesionProperties{std::move(reading.functions), std::move(reading.fields)};
    });
  });
}

bool reads_beside_the_scan(std::string_view file_path) {
  const CohesionParserRow* row = find_cohesion_row(languages::extension_of(file_path));
  return row != nullptr && row->parser->beside_the_scan;
}

CohesionParserPtr read_beside_the_scan(CohesionParserPtr parser) {
  CohesionParser beside = *parser;
  beside.beside_the_scan = true;
  return std::make_shared<const CohesionParser>(std::move(beside));
}

// --- reference matching

bool absent_literal_reference(std::string_view name, std::string_view body) {
  return is_plain_word(name) && body.find(name) == std::string_view::npos;
}

bool reference_to(std::string_view name, std::string_view body) {
  if (absent_literal_reference(name, body)) return false;
  if (is_plain_word(name)) {
    if (const auto decided = literal_reference(name, body)) return *decided;
  } else if (!literal_parts_present(name, body)) {
    return false;
  } else if (literal_parts_of(name) && is_ascii(name)) {
    if (const auto decided = literal_dotted_reference(name, body)) return *decided;
  }
  return pattern_matches(reference_pattern(name, !is_ascii(body)), body);
}

std::set<std::string> references_in_word(const WordLookup& lookup, std::string_view word) {
  std::set<std::string> out;
  for_each_reference_in_word(
      word, [&](std::size_t length) { return lookup.lengths.contains(length); },
      [&](std::string_view candidate) {
        if (lookup.names.contains(candidate)) out.emplace(candidate);
      });
  return out;
}

CandidateIndex candidate_index(std::span<const std::string> references, const ParsedFunctions& fns) {
  CandidateIndex index;
  std::unordered_map<std::string_view, std::size_t> ids;  // name -> its place in `names`, looked up per word
  std::vector<std::string_view> names;
  std::vector<bool> lengths;
  for (const auto& r : references) {
    if (!is_plain_word(r) || !ids.emplace(r, names.size()).second) continue;
    names.push_back(r);
    if (lengths.size() <= r.size()) lengths.resize(r.size() + 1);
    lengths[r.size()] = true;
  }
  if (names.empty()) return index;
  const auto has_length = [&](std::size_t n) { return n < lengths.size() && lengths[n]; };
  std::vector<std::vector<std::size_t>> users(names.size());
  std::vector<std::size_t> last_user(names.size(), fns.size());  // no function yet
  KeptReferences& kept = kept_references();
  kept.index_names(names);
  for (std::size_t i = 0; i < fns.size(); ++i) {
    const std::vector<std::size_t>* referenced = kept.find(fns[i].body);
    std::vector<std::size_t> found;
    if (referenced == nullptr) {
      for_each_word(fns[i].body, [&](std::string_view word) {
        for_each_reference_in_word(word, has_length, [&](std::string_view candidate) {
          const auto it = ids.find(candidate);
          if (it == ids.end() || last_user[it->second] == i) return;
          last_user[it->second] = i;
          found.push_back(it->second);
        });
      });
      referenced = kept.keep(fns[i].body, std::move(found));
    }
    for (const std::size_t n : *referenced) users[n].push_back(i);
  }
  for (std::size_t n = 0; n < names.size(); ++n) {
    index.names.emplace(names[n]);
    if (!users[n].empty()) index.functions_by_reference.emplace(std::string(names[n]), std::move(users[n]));
  }
  return index;
}

// --- grouping

std::vector<NameGroup> combine_related_groups(const std::vector<NameGroup>& groups) {
  // Union-find over the names: the same components as merging every group into all the
  // groups it touches, without rescanning the groups combined so far.
  std::map<std::string_view, std::size_t> ids;
  std::vector<std::size_t> parent;
  const auto find = [&](std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::size_t empty_groups = 0;
  for (const auto& g : groups) {
    if (g.empty()) {
      ++empty_groups;  // touches nothing: a group of its own
      continue;
    }
    std::optional<std::size_t> root;
    for (const auto& name : g) {
      auto [it, added] = ids.emplace(name, parent.size());
      if (added) parent.push_back(it->second);
      const std::size_t r = find(it->second);
      if (!root) {
        root = r;
      } else if (r != *root) {
        parent[r] = *root;
      }
    }
  }
  std::map<std::size_t, NameGroup> components;
  for (const auto& [name, id] : ids) components[find(id)].emplace(name);
  std::vector<NameGroup> combined;
  combined.reserve(components.size() + empty_groups);
  for (auto& [root, names] : components) combined.push_back(std::move(names));
  combined.resize(components.size() + empty_groups);
  if (spdlog::should_log(spdlog::level::trace)) {
    spdlog::trace("Combined {} groups into {}", groups.size(), combined.size());
  }
  return combined;
}

std::vector<NameGroup> group_connected_functions(const Matcher& field_matcher, const Matcher& call_matcher,
                                                 std::span<const std::string> fields, const ParsedFunctions& fns) {
  const bool generic_fields = !field_matcher;
  const bool generic_calls = !call_matcher;
  std::vector<std::string> references;
  if (generic_fields) references.assign(fields.begin(), fields.end());
  if (generic_calls) {
    for (const auto& fn : fns) references.push_back(fn.name);
  }
  const CandidateIndex index = candidate_index(references, fns);
  std::vector<std::string_view> scanned_names;
  for (const auto& r : references) {
    if (scanned_by_text(r)) scanned_names.push_back(r);
  }
  const DottedNameScan scanned(scanned_names, fns);
  GenericMatcher generic(fns);
  // The users of one name among `candidates`: the generic matcher looks the name up once.
  auto users_of = [&](const Matcher& language, const std::string& name, const std::vector<std::size_t>& candidates,
                      NameGroup& users) {
    if (language) {
      for (const std::size_t i : candidates) {
        if (language(name, fns[i])) users.insert(fns[i].name);
      }
      return;
    }
    const GenericMatcher::ForName references = generic.for_name(name);
    // The candidates of a name of the scanned shape are all the functions.
    if (const DottedNameScan::Found* found = scanned.find(name); found != nullptr && candidates.size() == fns.size()) {
      for (const std::size_t i : found->referencing) users.insert(fns[i].name);
      for (const auto* own_test : {&found->undecided, &scanned.unread()}) {
        for (const std::size_t i : *own_test) {
          if (references(fns[i])) users.insert(fns[i].name);
        }
      }
      return;
    }
    for (const std::size_t i : references.worth_testing(candidates)) {
      if (references(fns[i])) users.insert(fns[i].name);
    }
  };

  std::vector<NameGroup> groups;
  groups.reserve(fields.size() + fns.size());
  const CandidateLookup field_candidates(generic_fields, index, fns.size());
  // A large module costs (fields + functions) x functions matches: a cancelled analysis
  // stops between names.
  for (const auto& field : fields) {
    veltarion::util::check_interrupted();
    NameGroup users;
    users_of(field_matcher, field, field_candidates(field), users);
    if (spdlog::should_log(spdlog::level::trace)) spdlog::trace("Field {} used by [{}]", field, joined(users));
    groups.push_back(std::move(users));
  }
  const CandidateLookup call_candidates(generic_calls, index, fns.size());
  // The callers of a name depend on the name alone: the records of one function's clauses
  // or overloads, which share it, give one group between them.
  std::unordered_set<std::string_view> grouped_names;
  for (const auto& fn : fns) {
    veltarion::util::check_interrupted();
    if (!grouped_names.insert(fn.name).second) continue;
    NameGroup callers{fn.name};
    users_of(call_matcher, fn.name, call_candidates(fn.name), callers);
    if (spdlog::should_log(spdlog::level::trace)) spdlog::trace("Function {} called by [{}]", fn.name, joined(callers));
    groups.push_back(std::move(callers));
  }
  return combine_related_groups(groups);
}

std::int64_t small_function_threshold_in_loc_for(std::string_view file_path) {
  const std::string ext = languages::extension_of(file_path);
  if (ext == ".erl") return 5;
  if (ext == ".rs") return 0;
  return 3;
}

namespace {

// The groups of a file's functions, from its cohesion reading.
std::vector<NameGroup> groups_of(std::string_view file_path, std::string_view text, CohesionProperties props) {
  const CohesionParserRow* row = find_cohesion_row(languages::extension_of(file_path));
  Matcher field_matcher;
  std::vector<std::string> fields = std::move(props.fields);
  if (row->field_detector) {
    field_matcher = row->field_detector->reference_to;
    if (row->field_detector->fields_in) fields = row->field_detector->fields_in(std::move(fields), text);
  }
  const Matcher call_matcher = row->call_detector ? row->call_detector(props.functions) : Matcher();

  const auto small = small_functions_in(file_path, props.functions);
  const auto overridden = overridden_functions_in(props.functions);
  const auto excluded = mandatory_functions_to_exclude(file_path);

  const std::optional<std::string> decoded = text_with_scanned_bodies(file_path, text, props.functions);
  ParsedFunctions fns = parsed_fn_to_newline_preserving(decoded ? std::string_view(*decoded) : text, props.functions);
  std::erase_if(fns, [&](const ParsedFunction& fn) { return overridden.contains(fn.name); });

  auto groups = group_connected_functions(field_matcher, call_matcher, fields, fns);
  remove_functions_found_in(small, groups);
  remove_functions_found_in(overridden, groups);
  remove_functions_found_in(excluded, groups);
  std::erase_if(groups, [](const NameGroup& g) { return g.empty(); });
  return groups;
}

void append_keyed(std::string& key, std::string_view part) {
  key += std::to_string(part.size());
  key += ':';
  key += part;
}

void append_keyed(std::string& key, std::int64_t number) {
  key += std::to_string(number);
  key += ',';
}

// Everything the groups of a file are made of: its path, its cohesion reading and the text of
// the lines its functions span (the whole text where the language reads more of it). Texts
// with the same key have the same groups: an edit outside every function's lines (a line
// added at the end, say) leaves the key as it was.
std::string cohesion_input_key(std::string_view file_path, std::string_view text, const CohesionProperties& props) {
  std::string key;
  append_keyed(key, file_path);
  for (const auto& field : props.fields) append_keyed(key, field);
  key += '|';
  int first_line = 0;
  int last_line = 0;
  for (const auto& f : props.functions) {
    append_keyed(key, f.name);
    append_keyed(key, f.body);
    for (const int n : {f.start_line, f.end_line, f.start_column.value_or(-1), f.end_column.value_or(-1),
                        f.test_code ? int{*f.test_code} : -1, f.overridden_function ? int{*f.overridden_function} : -1}) {
      append_keyed(key, n);
    }
    append_keyed(key, f.function_type.value_or("-"));
    for (const auto& e : f.embedded_code.value_or(std::vector<languages::EmbeddedCode>{})) {
      append_keyed(key, e.start_line);
      append_keyed(key, e.end_line);
    }
    key += ';';
    if (first_line == 0 || f.start_line < first_line) first_line = f.start_line;
    last_line = std::max(last_line, f.end_line);
  }
  key += '|';
  const CohesionParserRow* row = find_cohesion_row(languages::extension_of(file_path));
  const bool reads_text = (row->field_detector && row->field_detector->fields_in) ||
                          text_with_scanned_bodies(file_path, "", {}).has_value();
  if (reads_text || first_line < 1) {
    append_keyed(key, text);
    return key;
  }
  // From the start of the first function's first line to the end of the last one's last
  // line, and whether a line break ends it there.
  std::size_t begin = 0;
  for (int line = 1; line < first_line && begin < text.size(); ++line) {
    const std::size_t feed = text.find('\n', begin);
    begin = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  std::size_t end = begin;
  bool at_line_break = false;
  for (int line = first_line; line <= last_line; ++line) {
    const std::size_t feed = text.find('\n', end);
    at_line_break = feed != std::string_view::npos;
    end = at_line_break ? feed : text.size();
    if (!at_line_break) break;
    if (line < last_line) ++end;
  }
  append_keyed(key, text.substr(begin, end - begin));
  key += at_line_break ? 'n' : 'e';
  return key;
}

// The values of the last files reviewed on this thread, by the key of what they were made of.
class KeptLcom4 {
 public:
  std::optional<std::int64_t> find(const languages::TextKey& key) const {
    for (const auto& [k, v] : values_) {
      if (k == key) return v;
    }
    return std::nullopt;
  }
  void keep(const languages::TextKey& key, std::int64_t value) {
    if (values_.size() == kKept) values_.erase(values_.begin());
    values_.emplace_back(key, value);
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::vector<std::pair<languages::TextKey, std::int64_t>> values_;  // oldest first
};

KeptLcom4& kept_lcom4() {
  thread_local KeptLcom4 kept;
  return kept;
}

}  // namespace

std::vector<NameGroup> connected_function_groups_in(std::string_view file_path, std::string_view text) {
  return groups_of(file_path, text, extract_cohesion_properties(file_path, text));
}

std::int64_t lcom4_value_of(std::string_view file_path, std::string_view text) {
  return lcom4_value_from(file_path, text, extract_cohesion_properties(file_path, text));
}

std::int64_t lcom4_value_from(std::string_view file_path, std::string_view text, CohesionProperties props) {
  // A file whose functions and their lines did not change (an edit after them, say) has the
  // groups it had.
  const languages::TextKey key = languages::text_key(cohesion_input_key(file_path, text, props));
  if (const auto kept = kept_lcom4().find(key)) return *kept;
  const auto n = static_cast<std::int64_t>(groups_of(file_path, text, std::move(props)).size());
  const std::int64_t value = std::max(n, kDefaultCohesionValue);
  kept_lcom4().keep(key, value);
  return value;
}

}  // namespace hotspots_lumora::recommendations::cohesion

namespace hotspots_lumora::recommendations {

namespace {

// Whether `text`, its dots standing for any one character, is at `p` of `body`: nothing where
// a dot stands on a character the pattern alone knows how to read (a control character, which
// may end a line, or a byte of a multi-byte one, after which the text's bytes no longer line up
// with the body's).
std::optional<bool> dotted_at(std::string_view text, std::string_view body, std::size_t p) {
  if (body.size() - p < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(body[p + i]);
    if (text[i] != '.') {
      if (body[p + i] != text[i]) return false;
    } else if (c < 0x20 || c >= 0x7f) {
      return std::nullopt;  // where the pattern's match goes on from here is its own to say
    }
  }
  return true;
}

// The reference test of `text` at each place `body` may hold it, the places found by its text
// up to its first dot.
std::optional<bool> reference_at_places(std::string_view text, std::string_view body) {
  constexpr std::string_view kReturn = "return";
  using cohesion::is_word_char;
  const std::string_view head = text.substr(0, text.find('.'));
  bool undecided = false;
  for (std::size_t p = body.find(head); p != std::string_view::npos; p = body.find(head, p + 1)) {
    const std::size_t after = p + text.size();
    if (after >= body.size()) continue;  // a non-word character must follow
    if (head.size() != text.size()) {
      const std::optional<bool> here = dotted_at(text, body, p);
      if (here == false) continue;
      if (!here) {
        undecided = true;
        continue;
      }
    }
    const auto next = static_cast<unsigned char>(body[after]);
    const bool preceded_by_return = p >= kReturn.size() && body.substr(p - kReturn.size(), kReturn.size()) == kReturn;
    std::optional<bool> prefix;
    if (p == 0 || preceded_by_return) {
      prefix = true;
    } else if (static_cast<unsigned char>(body[p - 1]) < 0x80) {
      prefix = !is_word_char(body[p - 1]);
    }
    if (prefix == false) continue;
    if (next >= 0x80 || !prefix) {
      undecided = true;
      continue;
    }
    if (!is_word_char(body[after])) return true;
  }
  if (undecided) return std::nullopt;
  return false;
}

}  // namespace

std::optional<bool> literal_reference(std::string_view text, std::string_view body) {
  return reference_at_places(text, body);
}

// The name characters beyond ASCII of wide_letters.hpp (is_wide_letter or is_wide_name_tail) as
// pattern ranges, written out so that no process walks every code point to make them; a test
// holds them to the two predicates.
constexpr std::string_view kWideNameCharacters =
    "\\x{AA}\\x{B5}\\x{B7}\\x{BA}\\x{C0}-\\x{D6}\\x{D8}-\\x{F6}\\x{F8}-\\x{1FFF}"
    "\\x{200C}-\\x{200D}\\x{203F}-\\x{2040}\\x{2054}\\x{2070}-\\x{218F}"
    "\\x{2C00}-\\x{2FFF}\\x{3005}-\\x{3007}\\x{3021}-\\x{3029}\\x{3031}-\\x{3035}"
    "\\x{3038}-\\x{303C}\\x{3040}-\\x{D7FF}\\x{F900}-\\x{FE0F}"
    "\\x{FE20}-\\x{FE2F}\\x{FE33}-\\x{FE34}\\x{FE4D}-\\x{FE4F}\\x{FE70}-\\x{FEFE}"
    "\\x{FF10}-\\x{FF19}\\x{FF21}-\\x{FF3A}\\x{FF3F}\\x{FF41}-\\x{FF5A}"
    "\\x{FF65}-\\x{FFDC}\\x{10000}-\\x{EFFFF}";

const std::string& name_boundary_class() {
  static const std::string text = "[^\\w" + std::string(kWideNameCharacters) + "]";
  return text;
}

std::optional<bool> literal_dotted_reference(std::string_view text, std::string_view body) {
  if (text.empty() || text.front() == '.') return std::nullopt;
  return reference_at_places(text, body);
}

}  // namespace hotspots_lumora::recommendations
