/*
 * Registers the schemas of goal notes in one namespace, from the bottom up: single values, then
 * records that list their fields by name, then collections of those records. Aliases tie several
 * names to one base entry, so what "rev" accepts also decides "last-rev" and "original-rev". The
 * entity checks share one helper that splits off a protocol prefix.
 */
#include "veltarion/note_watch/schemas.hpp"

#include <algorithm>
#include <string>

#include "veltarion/schemas/shared_values.hpp"

namespace veltarion::note_watch {

namespace {

using schemas::Json;

// The protocol of "proto:rest" when the whole entity has that form.
std::optional<std::string> protocol_of(const std::string& entity) {
  // A non-empty protocol, ":", and a non-empty rest on one line.
  const auto colon = entity.find(':');
  // The npos test has to precede `colon + 1`, which would wrap round to 0. ":x" fails the first
  // test, "abc" the second, and "file:" the third, since 4 + 1 equals its size of 5.
  if (colon == 0 || colon == std::string::npos || colon + 1 == entity.size()) return std::nullopt;
  // The search starts after the colon, so "file:a" followed by a line break and more text counts
  // as having no protocol.
  if (entity.find_first_of("\r\n", colon + 1) != std::string::npos) return std::nullopt;
  return entity.substr(0, colon);
}

// The comparison is exact, so "File" is not accepted for "file".
bool supported_protocol(const std::string& p) {
  return std::find(kEntityProtocols.begin(), kEntityProtocols.end(), p) != kEntityProtocols.end();
}

}  // namespace

bool only_hex_chars(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void register_specs(schemas::Registry& r) {
  using namespace schemas;
  const SpecNamespace ns(r, kSpecNs);
  const auto shared = [](std::string_view name) { return ref(std::string(schemas::kNs) + "/" + std::string(name)); };
  const auto string = string_kind();
  const auto one_of = [](std::vector<std::string> values) {
    // The list moves into the predicate, which then owns it and can outlive this call. The type
    // test comes first because get<std::string>() throws for other JSON types.
    return pred("one of the warnings", [values = std::move(values)](const Json& v) {
      return v.is_string() && std::find(values.begin(), values.end(), v.get<std::string>()) != values.end();
    });
  };

  ns.define("score-integer", pred("non-negative integer", non_negative_integer));
  for (const auto* f : {"original", "last", "new"}) ns.alias(f, "score-integer");
  ns.define("score-map", ns.record({"original", "last", "new"}));
  ns.alias("biomarkers", "score-map");
  ns.alias("trends", "score-map");
  ns.define("scores", ns.record({"biomarkers", "trends"}));
  // "not-calculated" is accepted for biomarkers but not for trends, in line with what
  // `non_resolved_hotspot` lets pass.
  ns.define("biomarkers-warning", nilable(one_of({"warning", "no-change", "not-calculated", std::string(kGoalOk)})));
  ns.define("trends-warning", nilable(one_of({"warning", "no-change", std::string(kGoalOk)})));
  ns.define("warnings", nilable(ns.record({"biomarkers-warning", "trends-warning"})));
  ns.define("rev", string);
  ns.alias("last-rev", "rev");
  ns.alias("original-rev", "rev");
  for (const auto* f : {"entity", "new-entity", "category", "note-text", "output-dir"}) ns.define(f, string);
  ns.define("repo-path", shared("non-empty-string"));
  ns.define("project-root", shared("non-empty-string"));
  ns.define("created", shared("date-str"));
  // The string check stands first because the predicate reads the value as text without testing
  // its type.
  ns.define(
      "hex-chars",
      all_of({string, pred("only-hex-chars?", [](const Json& v) { return only_hex_chars(v.get<std::string>()); })}));
  ns.define("entity-has-supported-protocol",
            all_of({shared("non-empty-string"), pred("supported protocol", [](const Json& v) {
                      const auto p = protocol_of(v.get<std::string>());
                      // "file:src/a.c" yields "file" and passes; "http:x" yields "http", which is
                      // not in the list, and fails.
                      return p && supported_protocol(*p);
                    })}));
  ns.define("entity-does-not-have-protocol",
            all_of({shared("non-empty-string"), pred("no supported protocol", [](const Json& v) {
                      const auto p = protocol_of(v.get<std::string>());
                      // The exact negation of the check above, so a non-empty text without any
                      // protocol passes here, as does one with an unlisted protocol.
                      return !p || !supported_protocol(*p);
                    })}));
  ns.define("note-base",
            ns.record({"repo-path", "last-rev", "original-rev", "category", "note-text", "creation-date"}));
  ns.alias("note", "note-base");
  ns.alias("out-note", "note-base");
  ns.define("notes", coll_of(ns.ref_to("note")));
  ns.define("out-notes", coll_of(ns.ref_to("out-note")));
  ns.alias("found", "out-notes");
  ns.alias("lost", "out-notes");
  ns.define("repo-paths", coll_of(ns.ref_to("repo-path")));
}

}  // namespace veltarion::note_watch
