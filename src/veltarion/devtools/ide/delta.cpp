#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/util/phase_times.hpp"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "veltarion/devtools/ide/ranges.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/devtools/score.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/lru_map.hpp"
#include "veltarion/util/number.hpp"
#include "veltarion/util/serialisation.hpp"
#include "veltarion/util/value_bytes.hpp"

namespace veltarion::devtools::ide {

namespace {

using Json = nlohmann::ordered_json;
using hotspots_lumora::recommendations::brivance::kFixed;
using hotspots_lumora::recommendations::brivance::Location;

std::optional<score::ScoreRecord> record_of(const util::Value& token) {
  // A review's token is a map that always holds the raw score (nil for a file without one);
  // anything else decoded but is no score, and must not pass as "nothing changed".
  if (token.kind() != util::Value::Kind::map)
    throw util::serialisation::DecodeError("Not a score record: the token is not a map");
  const util::Value* raw = token.get(util::Value::keyword("raw-score"));
  if (!raw) throw util::serialisation::DecodeError("Not a score record: no raw-score");
  if (raw->is_nil()) return std::nullopt;
  return score_record_from_value(*raw);
}

using SharedRecord = std::shared_ptr<const std::optional<score::ScoreRecord>>;

// A token decoded, with its score record where it holds one (null where it holds none), and
// the SHA-256 digest of its text, which names it among the deltas answered.
struct DecodedToken {
  util::Value value;
  SharedRecord record;
  std::string digest;
};

// Tokens decoded lately, by their text. While a file is edited, each delta compares the new
// review against the same old one (the merge-base review's token): that token is decoded and
// its record read once, not again on every keystroke. Values share their parts, so a copy
// costs nothing.
util::LruMap<std::string, DecodedToken>& decoded_tokens() {
  static util::LruMap<std::string, DecodedToken> tokens(
      kDecodedTokenBytes, [](const std::string& token, const DecodedToken& decoded) {
        // The record takes about as much as the value it was read from.
        return token.size() + decoded.digest.size() + 2 * util::approximate_bytes(decoded.value);
      });
  return tokens;
}

// Decodes a token not decoded lately, and keeps it.
DecodedToken decoded_afresh(const std::string& token, std::string digest) {
  DecodedToken decoded{decode_serialized_b64(token), nullptr, std::move(digest)};  // what does not decode throws: nothing kept
  try {
    decoded.record = std::make_shared<const std::optional<score::ScoreRecord>>(record_of(decoded.value));
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception&) {
    // No score record: the same error is raised where one is asked for.
  }
  decoded_tokens().put(token, decoded);
  return decoded;
}

DecodedToken decoded_token(const std::string& token) {
  if (auto known = decoded_tokens().get(token)) return std::move(*known);
  return decoded_afresh(token, util::sha256(token));
}

void decode_field(const Json& tokens, const char* key, std::optional<util::Value>& value, SharedRecord& record) {
  const auto it = tokens.find(key);
  if (it == tokens.end() || it->is_null()) return;
  if (!it->is_string()) throw util::serialisation::DecodeError(std::string("The ") + key + " is not a token");
  DecodedToken decoded = decoded_token(it->get_ref<const std::string&>());
  value = std::move(decoded.value);
  record = std::move(decoded.record);
}

// The side's score record: the one read when it was decoded, else read from its value.
SharedRecord raw_score_of(const std::optional<util::Value>& token, const SharedRecord& read) {
  if (!token) return std::make_shared<const std::optional<score::ScoreRecord>>();
  if (read) return read;
  return std::make_shared<const std::optional<score::ScoreRecord>>(record_of(*token));
}

Json change_detail(const std::string& category, const delta::ChangeDetail& d, std::optional<std::int64_t> line) {
  Json out{{"change-type", d.change_type}, {"category", category}, {"description", d.description}};
  if (line) out["line"] = *line;
  return out;
}

// A finding concerns functions when one of its details carries locations, also an empty list
// (a rule about functions with none of them left contributes nothing).
bool function_level(const delta::DeltaFinding& f) {
  for (const auto& d : f.change_details)
    if (d.locations) return true;
  return false;
}

struct Key {
  std::optional<std::string> name;
  std::optional<Range> range;
  friend bool operator==(const Key&, const Key&) = default;
};

struct FunctionSpans {
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  std::vector<std::optional<std::string>> names;
};

Key key_for(const std::vector<score::ScoreFunction>& fns, const FunctionSpans& by_lines, const std::string& change_type,
            const Location& location) {
  std::optional<std::size_t> chosen;
  if (change_type == kFixed) {
    // A fixed issue has no place in the new version; it joins the first function of its name.
    for (std::size_t i = 0; i < fns.size() && !chosen; ++i)
      if (location.function && fns[i].name == location.function) chosen = i;
  } else {
    chosen = enclosing_function(by_lines.spans, by_lines.names, location.start_line, location.function);
  }
  Key key;
  if (chosen) {
    const auto& fn = fns[*chosen];
    key.name = fn.name;
    key.range = Range{fn.start_line, fn.start_column, fn.end_line, fn.end_column};
  }
  if (!key.name) key.name = location.function;
  return key;
}

Json function_level_findings(const std::vector<delta::DeltaFinding>& findings,
                             const std::vector<score::ScoreFunction>& fns) {
  FunctionSpans by_lines;
  for (const auto& fn : fns) {
    by_lines.spans.emplace_back(fn.start_line, fn.end_line);
    by_lines.names.push_back(fn.name);
  }
  std::vector<Key> keys;  // first-occurrence order
  std::vector<Json> details;
  for (const auto& f : findings) {
    if (!function_level(f)) continue;
    for (const auto& d : f.change_details) {
      if (!d.locations) continue;
      for (const auto& location : *d.locations) {
        Key key = key_for(fns, by_lines, d.change_type, location);
        std::size_t g = 0;
        while (g < keys.size() && !(keys[g] == key)) ++g;
        if (g == keys.size()) {
          keys.push_back(std::move(key));
          details.push_back(Json::array());
        }
        const auto line = location.start_line ? location.start_line : location.start_line_before;
        details[g].push_back(change_detail(f.category, d, line));
      }
    }
  }
  Json out = Json::array();
  for (std::size_t g = 0; g < keys.size(); ++g) {
    Json function = Json::object();
    if (keys[g].name) function["name"] = *keys[g].name;
    if (keys[g].range) function["range"] = to_json(*keys[g].range);
    out.push_back({{"function", std::move(function)}, {"change-details", std::move(details[g])}});
  }
  return out;
}

}  // namespace

DecodedScores decode_scores(const Json& tokens) {
  if (tokens.is_null()) return {};  // no scores at all, as JSON null reads
  if (!tokens.is_object()) throw std::invalid_argument("The scores to compare must be a JSON object");
  DecodedScores scores;
  decode_field(tokens, "old-score", scores.old_score, scores.old_record);
  decode_field(tokens, "new-score", scores.new_score, scores.new_record);
  return scores;
}

namespace {

// Both sides' score records: without either there is no file name to choose the rules by,
// and nothing to compare.
std::optional<std::pair<SharedRecord, SharedRecord>> records_to_compare(const DecodedScores& scores) {
  auto old_record = raw_score_of(scores.old_score, scores.old_record);
  auto new_record = raw_score_of(scores.new_score, scores.new_record);
  if (!*old_record && !*new_record) return std::nullopt;
  return std::pair{std::move(old_record), std::move(new_record)};
}

std::optional<delta::FileDelta> diff_records(const std::pair<SharedRecord, SharedRecord>& records, const vcs::ReviewContext& context) {
  const auto& old_raw = *records.first;
  const auto& new_raw = *records.second;
  return delta::cleanup_diff(delta::diff_brivance_scores(score::rules_context_of(context),
                                                         old_raw ? &old_raw->result : nullptr,
                                                         new_raw ? &new_raw->result : nullptr));
}

// The delta reshaped and checked against its schema.
std::optional<Json> checked_delta(const DecodedScores& scores, const std::pair<SharedRecord, SharedRecord>& records,
                                  const vcs::ReviewContext& context) {
  auto delta = to_delta(scores, diff_records(records, context));
  if (delta) validate_or_explain(kDeltaSchema, *delta);
  return delta;
}

// Deltas answered lately, by the two tokens and the rules they were compared under. While a
// file is open and unchanged, and over every round of a folder whose reviews did not change,
// the same two tokens come back: the answer is handed back before either is decoded, rather
// than decoded, compared, reshaped and checked again. A token stands in the key by its SHA-256
// digest, so a key takes a few dozen bytes whatever the token's size and the bound holds the
// answers of a whole repository.
util::LruMap<std::string, std::optional<Json>>& answered_deltas() {
  static util::LruMap<std::string, std::optional<Json>> answered(
      kAnsweredDeltaBytes, [](const std::string& key, const std::optional<Json>& answer) {
        return key.size() + (answer ? util::approximate_bytes(*answer) : 0);
      });
  return answered;
}

// One side of a delta asked for: its token's text (none: the side is missing), what the text
// decoded to when it was decoded lately, and its digest (kept with what it decoded to, so a
// token asked for again is not digested again).
struct Side {
  const std::string* text = nullptr;
  std::optional<DecodedToken> known;
  std::string digest;
};

// Both sides, or nothing when a side is neither text nor missing (decoding refuses it). A new
// side whose text is the old side's is looked up and digested once.
std::optional<std::array<Side, 2>> sides_of(const Json& tokens) {
  std::array<Side, 2> sides;
  const char* names[] = {"old-score", "new-score"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto it = tokens.find(names[i]);
    if (it == tokens.end() || it->is_null()) continue;
    if (!it->is_string()) return std::nullopt;
    Side& side = sides[i];
    side.text = &it->get_ref<const std::string&>();
    if (i == 1 && sides[0].text && *sides[0].text == *side.text) {
      side.known = sides[0].known;
      side.digest = sides[0].digest;
      continue;
    }
    side.known = decoded_tokens().get(*side.text);
    side.digest = side.known ? side.known->digest : util::sha256(*side.text);
  }
  return sides;
}

// The sides in the answered deltas' key, each a mark and, for a token, its digest: a missing
// side ("\x00") is not the empty text, and a new side equal to the old is marked "\x02".
std::string sides_key(const std::array<Side, 2>& sides) {
  std::string key;
  for (std::size_t i = 0; i < 2; ++i) {
    if (!sides[i].text) {
      key += '\x00';
    } else if (i == 1 && sides[0].text && *sides[0].text == *sides[1].text) {
      key += '\x02';
    } else {
      key += '\x01';
      key += sides[i].digest;
    }
  }
  return key;
}

// The sides decoded, from what was decoded lately where it was; the old side first, so a token
// that does not decode is refused as decode_scores refuses it.
DecodedScores decoded_sides(const std::array<Side, 2>& sides) {
  DecodedScores scores;
  std::optional<DecodedToken> old_side;
  if (sides[0].text) {
    old_side = sides[0].known ? *sides[0].known : decoded_afresh(*sides[0].text, sides[0].digest);
    scores.old_score = old_side->value;
    scores.old_record = old_side->record;
  }
  if (sides[1].text) {
    const bool same = old_side && *sides[0].text == *sides[1].text;
    const DecodedToken new_side =
        same ? *old_side : sides[1].known ? *sides[1].known : decoded_afresh(*sides[1].text, sides[1].digest);
    scores.new_score = new_side.value;
    scores.new_record = new_side.record;
  }
  return scores;
}

}  // namespace

std::optional<delta::FileDelta> diff_scores(const DecodedScores& scores, const DeltaOptions& options) {
  const auto records = records_to_compare(scores);
  if (!records) return std::nullopt;
  return diff_records(*records, vcs::build_context(vcs::error_report_stderr, options.repo_path));
}

double score_change(std::optional<double> old_score, std::optional<double> new_score) {
  const double before = old_score.value_or(10.0);
  const double after = new_score.value_or(10.0);
  const bool low = before < util::kHighPrecisionCutoff || after < util::kHighPrecisionCutoff;
  return util::round_with_precision(low ? 8 : 2, after - before);
}

std::optional<Json> to_delta(const DecodedScores& scores, const std::optional<delta::FileDelta>& diff) {
  if (!diff) return std::nullopt;
  const auto new_record = raw_score_of(scores.new_score, scores.new_record);
  const auto& new_raw = *new_record;
  static const std::vector<score::ScoreFunction> kNoFunctions;
  const auto& fns = new_raw ? new_raw->fns : kNoFunctions;

  Json file_level = Json::array();
  for (const auto& f : diff->findings) {
    if (function_level(f)) continue;
    for (const auto& d : f.change_details) file_level.push_back(change_detail(f.category, d, 1));
  }
  Json function_level = function_level_findings(diff->findings, fns);
  if (file_level.empty() && function_level.empty()) return std::nullopt;

  Json out = Json::object();
  if (diff->old_score) out["old-score"] = *diff->old_score;
  if (diff->new_score) out["new-score"] = *diff->new_score;
  out["score-change"] = score_change(diff->old_score, diff->new_score);
  out["file-level-findings"] = std::move(file_level);
  out["function-level-findings"] = std::move(function_level);
  return out;
}

std::optional<Json> decode_and_diff_scores(const Json& tokens, const DeltaOptions& options) {
  const util::phases::PhaseProbe phase(util::phases::Phase::delta);
  const auto sides = tokens.is_object() ? sides_of(tokens) : std::nullopt;
  if (!sides) {
    // Not two tokens: decoding refuses it, or reads JSON null as no scores at all; nothing is kept.
    const DecodedScores scores = decode_scores(tokens);
    const auto records = records_to_compare(scores);
    if (!records) return std::nullopt;
    return checked_delta(scores, *records, vcs::build_context(vcs::error_report_stderr, options.repo_path));
  }
  // The rules are part of the key, so they are read before the tokens are decoded; a problem
  // with them is reported only where there is something to compare, as when they were read
  // after the tokens.
  std::vector<vcs::RulesProblem> problems;
  const vcs::ReviewContext context = vcs::build_context(
      [&problems](const vcs::RulesProblem& problem) { problems.push_back(problem); }, options.repo_path);
  const auto report_problems = [&problems] {
    for (const auto& problem : problems) vcs::error_report_stderr(problem);
  };
  std::string key = sides_key(*sides);
  key += '\0';
  key += vcs::to_json(context).dump();
  if (auto answered = answered_deltas().get(key)) {
    report_problems();  // only pairs that had something to compare were answered
    return std::move(*answered);
  }
  const DecodedScores scores = decoded_sides(*sides);
  const auto records = records_to_compare(scores);
  if (!records) return std::nullopt;
  report_problems();
  auto delta = checked_delta(scores, *records, context);
  answered_deltas().put(key, delta);
  return delta;
}

}  // namespace veltarion::devtools::ide
