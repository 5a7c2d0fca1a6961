/*
 * Registers the schemas of goal notes, with small local helpers that put the namespace in front of
 * each name before it reaches the registry. Values come first, then records of named fields, then
 * collections. Links between entries are references by qualified name, so renaming an entry means
 * changing its aliases, field lists and collections with it.
 */
#include "veltarion/note_watch/specs.hpp"

#include <algorithm>
#include <regex>
#include <string>

#include "veltarion/specs/shared_values.hpp"

namespace veltarion::note_watch {

namespace {

using specs::Json;

// The protocol of "proto:rest" when the whole entity has that form.
std::optional<std::string> protocol_of(const std::string& entity) {
  // Static, so the expression is compiled on the first call and then reused. The group excludes
  // ":", which makes the first colon the divider: "a:b:c" gives "a". The "." after it takes no
  // line break, so the rest must be one non-empty line.
  static const std::regex kForm("^([^:]+):.+$");
  std::smatch m;
  // regex_match has to cover the whole text, so a prefix that merely looks right is not enough.
  if (!std::regex_match(entity, m, kForm)) return std::nullopt;
  return m[1].str();
}

bool supported_protocol(const std::string& p) {
  return std::find(kEntityProtocols.begin(), kEntityProtocols.end(), p) != kEntityProtocols.end();
}

}  // namespace

// The ranges leave out upper case, so "0aF" fails at its last character. The length plays no part.
bool only_hex_chars(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void register_specs(specs::Registry& r) {
  using namespace specs;
  const std::string ns(kSpecNs);
  // "rev" becomes "veltarion.note-watch.specs/rev".
  const auto q = [&](std::string_view name) { return ns + "/" + std::string(name); };
  const auto def = [&](std::string_view name, SpecPtr spec) { r.define(q(name), std::move(spec)); };
  // An alias holds a reference to the other entry's name, not a second copy of its rule.
  const auto alias = [&](std::string_view name, std::string_view of) { def(name, ref(q(of))); };
  const auto shared = [](std::string_view name) { return ref(std::string(specs::kNs) + "/" + std::string(name)); };
  const auto string = pred("string?", [](const Json& v) { return v.is_string(); });
  const auto one_of = [](std::vector<std::string> values) {
    // The predicate takes ownership of the list, since it stays in the registry after this
    // function's locals are gone.
    return pred("one of the warnings", [values = std::move(values)](const Json& v) {
      return v.is_string() && std::find(values.begin(), values.end(), v.get<std::string>()) != values.end();
    });
  };

  def("score-integer", pred("non-negative integer", non_negative_integer));
  for (const auto* f : {"original", "last", "new"}) alias(f, "score-integer");
  def("score-map", keys(ns, {"original", "last", "new"}));
  alias("biomarkers", "score-map");
  alias("trends", "score-map");
  def("scores", keys(ns, {"biomarkers", "trends"}));
  // kGoalOk is a string_view, which does not convert to std::string implicitly, hence the explicit
  // construction.
  def("biomarkers-warning", nilable(one_of({"warning", "no-change", "not-calculated", std::string(kGoalOk)})));
  def("trends-warning", nilable(one_of({"warning", "no-change", std::string(kGoalOk)})));
  def("warnings", nilable(keys(ns, {"biomarkers-warning", "trends-warning"})));
  def("rev", string);
  alias("last-rev", "rev");
  alias("original-rev", "rev");
  for (const auto* f : {"entity", "new-entity", "category", "note-text", "output-dir"}) def(f, string);
  def("repo-path", shared("non-empty-string"));
  def("project-root", shared("non-empty-string"));
  def("created", shared("date-str"));
  // The predicate calls get<std::string>(), which throws for a non-string, so the type check is
  // listed ahead of it.
  def("hex-chars", all_of({string, pred("only-hex-chars?", [](const Json& v) { return only_hex_chars(v.get<std::string>()); })}));
  def("entity-has-supported-protocol",
      all_of({shared("non-empty-string"), pred("supported protocol", [](const Json& v) {
                const auto p = protocol_of(v.get<std::string>());
                return p && supported_protocol(*p);
              })}));
  def("entity-does-not-have-protocol",
      all_of({shared("non-empty-string"), pred("no supported protocol", [](const Json& v) {
                const auto p = protocol_of(v.get<std::string>());
                // Passes "src/a.c", which has no protocol, and "http:x", whose protocol is not
                // listed; "file:src/a.c" fails.
                return !p || !supported_protocol(*p);
              })}));
  def("note-base", keys(ns, {"repo-path", "last-rev", "original-rev", "category", "note-text", "creation-date"}));
  alias("note", "note-base");
  alias("out-note", "note-base");
  def("notes", coll_of(ref(q("note"))));
  def("out-notes", coll_of(ref(q("out-note"))));
  alias("found", "out-notes");
  alias("lost", "out-notes");
  def("repo-paths", coll_of(ref(q("repo-path"))));
}

}  // namespace veltarion::note_watch
