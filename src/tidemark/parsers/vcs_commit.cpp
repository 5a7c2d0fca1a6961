/*
 * Turns the raw text of one commit into a row per changed file, and moves such rows to and from
 * JSON. parse_raw_commit_log reads the header fields in order, finds where the message ends, then
 * splits the numstat rows, passing each path through renamed_path. Header values are repeated in
 * every row. The key names in to_json, from_json and register_specs have to stay in step, because
 * the schema describes the same record.
 */
#include "tidemark/parsers/vcs_commit.hpp"

#include <stdexcept>

#include "tidemark/mining/vcs.hpp"

namespace tidemark::parsers {

namespace {

// Cuts the text before the separator off the front of rest and moves rest past it, so successive
// calls yield successive fields. An empty field is accepted; a missing separator throws. The
// result is a view into the caller's text.
std::string_view next_field(std::string_view& rest, char separator) {
  const std::size_t at = rest.find(separator);
  if (at == std::string_view::npos) throw std::invalid_argument("Not a raw commit log: a header field is missing");
  std::string_view field = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  return field;
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const VcsCommit& c) {
  j = nlohmann::ordered_json{{"author", c.author},         {"rev", c.rev},
                             {"date", c.date},             {"entity", c.entity},
                             {"message", c.message},       {"loc-added", c.loc_added},
                             {"loc-deleted", c.loc_deleted}, {"author-email", c.author_email},
                             {"basic-date-time", c.basic_date_time}};
  if (c.ticket_id) j["ticket-id"] = *c.ticket_id;
}

// A missing required key throws through at(). The ticket is optional, and an absent or null one
// clears whatever c held before, so a reused object keeps no stale value.
void from_json(const nlohmann::ordered_json& j, VcsCommit& c) {
  j.at("author").get_to(c.author);
  j.at("rev").get_to(c.rev);
  j.at("date").get_to(c.date);
  j.at("entity").get_to(c.entity);
  j.at("message").get_to(c.message);
  j.at("loc-added").get_to(c.loc_added);
  j.at("loc-deleted").get_to(c.loc_deleted);
  j.at("author-email").get_to(c.author_email);
  j.at("basic-date-time").get_to(c.basic_date_time);
  if (auto it = j.find("ticket-id"); it != j.end() && !it->is_null()) c.ticket_id = it->get<std::string>();
  else c.ticket_id.reset();
}

bool entity_diff(std::string_view text) {
  if (text == "-") return true;
  // The emptiness test is needed because find_first_not_of also reports npos for an empty text.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

long long loc_count(std::string_view text) {
  if (text == "-") return 0;
  // Text without a leading number makes stoll throw std::invalid_argument, and a number too large
  // throws std::out_of_range.
  return std::stoll(std::string(text));
}

std::string renamed_path(std::string_view path) {
  const std::size_t arrow = path.find(" => ");
  if (arrow == std::string_view::npos) return std::string(path);
  // Looks for the braces outwards from the arrow, so other brace pairs earlier or later in the
  // path are not taken for the rename. Without a pair around the arrow, everything behind it is
  // the new path.
  const std::size_t open = path.rfind('{', arrow);
  const std::size_t close = path.find('}', arrow);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::string(path.substr(arrow + 4));
  // "pre/{old => new}/post": an empty side leaves the slashes around it doubled.
  std::string out(path.substr(0, open));
  out += path.substr(arrow + 4, close - arrow - 4);
  std::string_view post = path.substr(close + 1);
  // Drops one of two adjoining slashes: "src/{lib => }/f.c" gives "src/" and "/f.c", joined as
  // "src/f.c". When nothing precedes the slash it goes too, so the path stays relative.
  if (!post.empty() && post.front() == '/' && (out.empty() || out.back() == '/')) post.remove_prefix(1);
  out += post;
  return out;
}

VcsLog parse_raw_commit_log(std::string_view raw) {
  if (raw.substr(0, 2) != "--") throw std::invalid_argument("Not a raw commit log: it must start with \"--\"");
  std::string_view rest = raw.substr(2);
  // The order of these four calls is the order of the header fields. They are copied because each
  // row below needs them again.
  const std::string rev(next_field(rest, '\t'));
  const std::string date_time(next_field(rest, '\t'));
  const std::string author(next_field(rest, '\t'));
  const std::string email(next_field(rest, '\t'));
  // The message ends at the last line that repeats the hash: numstat rows hold tabs and can
  // never equal it, while the message itself may.
  std::size_t closer = std::string_view::npos;
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    const std::size_t eol = rest.find('\n', pos);
    const std::size_t end = eol == std::string_view::npos ? rest.size() : eol;
    // Position 0 is skipped because that line is the rest of the header line, where the message
    // begins. Later matches overwrite earlier ones, so a hash quoted inside the message does not
    // end it.
    if (pos > 0 && rest.substr(pos, end - pos) == rev) closer = pos;
    if (eol == std::string_view::npos) break;
    pos = eol + 1;
  }
  if (closer == std::string_view::npos) throw std::invalid_argument("Not a raw commit log: no closing hash line");
  std::string_view message = rest.substr(0, closer);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
  // Begins right behind the closing hash, usually with its line break, which the loop below passes
  // over as an empty line.
  std::string_view rows = rest.substr(closer + rev.size());

  VcsLog log;
  while (!rows.empty()) {
    const std::size_t eol = rows.find('\n');
    std::string_view line = rows.substr(0, eol);
    rows = eol == std::string_view::npos ? std::string_view() : rows.substr(eol + 1);
    if (line.empty()) continue;
    const std::size_t t1 = line.find('\t');
    // Only the first two tabs separate columns; whatever follows the second belongs to the path.
    const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) throw std::invalid_argument("Not a raw commit log: a row without counts");
    VcsCommit c;
    c.author = author;
    c.rev = rev;
    // The first ten characters are the day as written, with no conversion between time zones.
    c.date = date_time.substr(0, 10);
    // The rename is resolved first, so ensure_unicode gets the new path alone: "old" => "new"
    // arrives as "new" with both its quotes.
    c.entity = mining::vcs::ensure_unicode(renamed_path(line.substr(t2 + 1)));
    c.message = std::string(message);
    c.loc_added = std::string(line.substr(0, t1));
    c.loc_deleted = std::string(line.substr(t1 + 1, t2 - t1 - 1));
    c.author_email = email;
    c.basic_date_time = date_time;
    log.push_back(std::move(c));
  }
  return log;
}

void register_specs(veltarion::schemas::Registry& r) {
  using namespace veltarion::schemas;
  const SpecNamespace ns(r, kSpecNs);
  // The string test comes first because get<std::string>() throws on other JSON types.
  ns.define("entity-diff", pred("entity-diff", [](const Json& v) { return v.is_string() && entity_diff(v.get<std::string>()); }));
  // Field schemas of the record: the general ones where there is one, the line counts' own.
  ns.define("author", ref("tidemark.core/author-name"));
  ns.define("rev", string_kind());
  ns.define("date", ref("tidemark.core/date-string"));
  ns.define("entity", ref("tidemark.core/filename"));
  ns.define("message", string_kind());
  ns.define("loc-added", ns.ref_to("entity-diff"));
  ns.define("loc-deleted", ns.ref_to("entity-diff"));
  ns.define("author-email", ref("tidemark.core/author-email"));
  ns.define("basic-date-time", ref("tidemark.core/basic-date-time-string"));
  ns.define("ticket-id", string_kind());
  // The ticket stands apart from the required keys, as to_json leaves it out when there is none.
  ns.define("vcs-commit", ns.record({"author", "rev", "date", "entity", "message", "loc-added", "loc-deleted",
                                     "author-email", "basic-date-time"},
                                    {"ticket-id"}));
  ns.define("vcs-log", coll_of(ns.ref_to("vcs-commit")));
}

}  // namespace tidemark::parsers
