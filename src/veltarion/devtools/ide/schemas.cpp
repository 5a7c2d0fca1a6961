/*
 * Describes the editor's review and delta records twice: as specs in a registry, against which
 * values are checked, and as JSON Schema documents written to disk. register_specs defines the
 * specs, and validate_or_explain tests a value against one of them by its full name, turning a
 * mismatch into an error that carries the details. The documents are assembled separately from
 * small JSON builders and take nothing from the specs. A field that is added, renamed or made
 * optional therefore has to be changed in both halves by hand.
 */
#include "veltarion/devtools/ide/schemas.hpp"

#include <filesystem>
#include <iostream>
#include <string>

#include "veltarion/util/json.hpp"

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::ide {

namespace {

using namespace veltarion::schemas;

// Accepts signed and unsigned JSON integers. A float is refused even when it is whole, so 3 passes
// and 3.0 does not. The spec is built on the first call and shared by every later one.
SpecPtr integer() {
  static const SpecPtr schema = pred("int?", [](const Json& v) { return v.is_number_integer(); });
  return schema;
}

SpecPtr real() {
  static const SpecPtr schema = pred("double?", [](const Json& v) { return v.is_number_float(); });
  return schema;
}

// Runs once for each namespace, because the review and the delta each refer to a Range under their
// own prefix.
void define_range(const SpecNamespace& ns) {
  const std::vector<std::string> fields{"start-line", "start-column", "end-line", "end-column"};
  for (const auto& f : fields) ns.define(f, integer());
  ns.define("Range", ns.record(fields));
}

// Goes from the leaves up: a field name is defined before the record that lists it. Names are
// case-sensitive, so "function" here is the plain string inside the record "Function".
void register_review(Registry& r) {
  const SpecNamespace ns(r, kReviewSchemaNs);
  define_range(ns);
  ns.define("category", string_kind());
  ns.define("details", string_kind());
  ns.define("highlight-range", ns.ref_to("Range"));
  ns.define("CodeSmell", ns.record({"category", "highlight-range", "details"}));
  ns.define("function", string_kind());
  ns.define("range", ns.ref_to("Range"));
  ns.define("code-smells", coll_of(ns.ref_to("CodeSmell")));
  ns.define("Function", ns.record({"function", "range", "code-smells"}));
  ns.define("description", string_kind());
  ns.define("remedy", string_kind());
  ns.define("BrivanceRulesError", ns.record({"description", "remedy"}));
  ns.define("file-level-code-smells", coll_of(ns.ref_to("CodeSmell")));
  ns.define("function-level-code-smells", coll_of(ns.ref_to("Function")));
  ns.define("raw-score", string_kind());
  ns.define("score", real());
  ns.define("brivance-rules-error", ns.ref_to("BrivanceRulesError"));
  // The second list holds the optional keys: a review without a score or a rules error still
  // passes.
  ns.define("Review", ns.record({"file-level-code-smells", "function-level-code-smells", "raw-score"},
                                {"score", "brivance-rules-error"}));
}

void register_delta(Registry& r) {
  const SpecNamespace ns(r, kDeltaSchemaNs);
  define_range(ns);
  // A value that is not a string compares unequal to all four words and so fails without a
  // separate type check. The same words are listed again in delta_json_schema and must stay in
  // step.
  ns.define("change-type", pred("#{\"introduced\" \"degraded\" \"improved\" \"fixed\"}", [](const Json& v) {
              return v == "introduced" || v == "degraded" || v == "improved" || v == "fixed";
            }));
  ns.define("category", string_kind());
  ns.define("description", string_kind());
  ns.define("line", integer());
  ns.define("ChangeDetail", ns.record({"change-type", "category", "description"}, {"line"}));
  ns.define("name", string_kind());
  ns.define("range", ns.ref_to("Range"));
  ns.define("Function", ns.record({"name"}, {"range"}));
  // Unlike in the review namespace, "function" is a nested record here, holding a name and an
  // optional range.
  ns.define("function", ns.ref_to("Function"));
  ns.define("change-details", coll_of(ns.ref_to("ChangeDetail")));
  ns.define("FunctionFinding", ns.record({"function", "change-details"}));
  for (const char* f : {"old-score", "new-score", "score-change"}) ns.define(f, real());
  ns.define("file-level-findings", coll_of(ns.ref_to("ChangeDetail")));
  ns.define("function-level-findings", coll_of(ns.ref_to("FunctionFinding")));
  ns.define("Delta", ns.record({"score-change", "file-level-findings", "function-level-findings"},
                               {"old-score", "new-score"}));
}

}  // namespace

// Both sets define names such as "Function" and "category"; their separate namespaces keep one
// from replacing the other.
void register_specs(Registry& registry) {
  register_review(registry);
  register_delta(registry);
}

// Returns the very reference it was given, not a copy, so the result is valid only as long as the
// caller's value. A temporary passed in is gone at the end of the full expression.
const nlohmann::ordered_json& validate_or_explain(std::string_view schema, const nlohmann::ordered_json& value) {
  const auto problems = schemas::explain(schema, value);
  if (problems.empty()) return value;
  nlohmann::ordered_json explained = nlohmann::ordered_json::array();
  for (const auto& p : problems) {
    explained.push_back({{"path", p.path}, {"pred", p.condition}, {"val", p.value}});
  }
  // Has to leave by throwing, since no value is returned after it. The error data holds a copy of
  // the whole rejected value besides the single problems.
  throw_at_user(kErrorConvertingData,
                {{"value", value}, {"schema", std::string(schema)}, {"problems", std::move(explained)}});
}

namespace {

// One field of a record: its schema, whether it is required, and its description (if any).
struct Field {
  std::string name;
  Json schema;
  // Entries are filled by position, so {name, schema} alone means a required field with no
  // description, and giving a description means spelling out this flag too.
  bool required = true;
  std::string description{};
};

// Properties come out in the order of the list, since the JSON type keeps insertion order. Names
// must be unique: a repeated one would overwrite its property but appear twice among the required
// names.
Json object_of(const std::vector<Field>& fields) {
  Json properties = Json::object();
  // Starts as an array, not null, so that a record with only optional fields still gets a valid
  // empty list.
  Json required = Json::array();
  for (const auto& f : fields) {
    Json p = f.schema;
    if (!f.description.empty()) p["description"] = f.description;
    properties[f.name] = std::move(p);
    if (f.required) required.push_back(f.name);
  }
  return {{"type", "object"}, {"properties", std::move(properties)}, {"required", std::move(required)}};
}

// The name must be a key of the definitions later given to document(); nothing here checks that it
// is.
Json ref(const char* name) { return {{"$ref", std::string("#/definitions/") + name}}; }
Json array_of(Json items) { return {{"type", "array"}, {"items", std::move(items)}}; }
// The double braces matter: the inner pair makes this an object with one key, whereas single
// braces would give an array of two strings.
Json of_type(const char* type) { return {{"type", type}}; }

Json range_schema() {
  return object_of({{"start-line", of_type("integer"), true, "Range start line. 1-indexed."},
                    {"start-column", of_type("integer"), true, "Range start column. 1-indexed."},
                    {"end-line", of_type("integer"), true, "Range end line. 1-indexed."},
                    {"end-column", of_type("integer"), true, "Range end column. 1-indexed."}});
}

// The root is itself only a reference into the definitions, so a record is described in one place
// whether it is the root or nested.
Json document(const char* root, Json definitions) {
  return {{"$schema", "http://json-schema.org/draft-07/schema#"},
          {"$ref", std::string("#/definitions/") + root},
          {"definitions", std::move(definitions)}};
}

}  // namespace

// The fields marked false match the optional keys in register_review. "number" is wider than the
// spec's check, as it also admits an integer such as 10.
Json review_json_schema() {
  Json d = Json::object();
  d["Review"] = object_of({
      {"file-level-code-smells", array_of(ref("CodeSmell"))},
      {"function-level-code-smells", array_of(ref("Function"))},
      {"raw-score", of_type("string"), true, "Base64 encoded review data used by the delta analysis."},
      {"score", of_type("number"), false, "If file is scorable, this will be a number between 1.0 and 10.0"},
      {"brivance-rules-error", ref("BrivanceRulesError"), false,
       "Optional map with error info about brivance-rules. Present if there were any issues parsing the "
       "rules-file."},
  });
  d["Function"] = object_of({
      {"function", of_type("string"), true, "The name of the function which has codesmell(s)."},
      {"range", ref("Range"), true, "Range within the code where the smell occurs."},
      {"code-smells", array_of(ref("CodeSmell"))},
  });
  d["CodeSmell"] = object_of({
      {"category", of_type("string"), true, "Name of codesmell."},
      {"highlight-range", ref("Range"), true, "Range for highlighting this code smell."},
      {"details", of_type("string"), true, "Details about codesmell, for example nesting depth."},
  });
  d["BrivanceRulesError"] = object_of({
      {"description", of_type("string")},
      {"remedy", of_type("string"), true, "How to resolve the error."},
  });
  d["Range"] = range_schema();
  return document("Review", std::move(d));
}

Json delta_json_schema() {
  Json d = Json::object();
  d["Delta"] = object_of({
      {"old-score", of_type("number"), false, "If the file was not recently created, the old file score"},
      {"new-score", of_type("number"), false, "If file is still present, the new score for the file"},
      {"score-change", of_type("number"), true,
       "Represents the change in score for this Delta. An empty old- or new score is assumed to be 10.0 when "
       "comparing."},
      {"file-level-findings", array_of(ref("ChangeDetail"))},
      {"function-level-findings", array_of(ref("FunctionFinding")), true,
       "Function level findings also include expression level smells\n   (i.e. Complex Conditionals). For "
       "expression level smells the 'function' range might only correspond to the highlighting\n   range - "
       "unless the function also contains other smells."},
  });
  // The inner list becomes a JSON array because its elements are plain strings, not key and value
  // pairs.
  Json change_type = {{"type", "string"}, {"enum", {"introduced", "degraded", "improved", "fixed"}}};
  d["ChangeDetail"] = object_of({
      {"change-type", change_type, true, "Type of change that caused delta, for example degraded."},
      {"category", of_type("string"), true, "Code smell category, for example Complex Method"},
      {"description", of_type("string"), true, "Detailed description about what caused the Brivance to go down."},
      {"line", of_type("integer"), false,
       "Line number of this change. 1-indexed. Note that for 'fixed'\n    changes, the line only indicates where "
       "the issue was before the change."},
  });
  d["FunctionFinding"] = object_of({{"function", ref("Function")}, {"change-details", array_of(ref("ChangeDetail"))}});
  d["Function"] = object_of({{"name", of_type("string"), true, "Name of function"},
                             {"range", ref("Range"), false, "Full range of the function."}});
  d["Range"] = range_schema();
  return document("Delta", std::move(d));
}

// Normalizes the folder first: pieces left empty by doubled or trailing slashes are dropped, so
// "out//ide/" becomes "out/ide". A first piece is kept even when empty, which lets the join
// restore the leading slash of an absolute path.
void gen_json_schemas(const std::string& basepath, const std::vector<std::pair<std::string, Json>>& schemas) {
  std::vector<std::string> parts;
  for (const auto& p : util::split_any(basepath, "/"))
    if (!p.empty() || parts.empty()) parts.push_back(p);
  while (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  const std::string folder = util::join(parts, "/");
  util::PrettyOptions pretty;
  pretty.object_field_value_separator = ": ";
  for (const auto& [file, schema] : schemas) {
    // An empty folder stands for the working directory.
    const std::filesystem::path target = std::filesystem::path(folder.empty() ? "." : folder) / file;
    // Uses the target's parent, not the folder, so a file name that contains subfolders gets those
    // created too. Folders that already exist are no error.
    std::filesystem::create_directories(target.parent_path());
    util::write(schema, target, pretty);
    // Printed after the write, so a file that raised is not announced. With an empty folder the
    // line shows the bare file name, "Generated review.json", without "./".
    std::cout << "Generated " << (folder.empty() ? file : folder + "/" + file) << "\n";
  }
}

// The target is a folder, not a file path: "out" yields out/review.json.
void generate_review_json(const std::string& target) { gen_json_schemas(target, {{"review.json", review_json_schema()}}); }
void generate_delta_json(const std::string& target) { gen_json_schemas(target, {{"delta.json", delta_json_schema()}}); }

}  // namespace veltarion::devtools::ide
