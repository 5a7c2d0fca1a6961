/*
 * Describes the refactoring records in two forms: specs that check JSON values at run time, and
 * JSON Schema documents written out as files. `register_specs` enters the candidate and the
 * response into a registry, while the schema functions assemble their documents from embedded
 * text. Nothing in the code ties the two forms together, so a field changed in one has to be
 * changed by hand in the other. The last two functions turn a record into its opaque token and
 * back.
 */
#include "veltarion/devtools/ide/refactor_schema.hpp"

#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::ide::refactor_schema {

namespace {

using schemas::SpecNamespace;
using schemas::SpecPtr;

// Built on first use and shared by the fields defined with it. It looks at the JSON type alone:
// negative numbers pass, and 3.0 fails because it is held as a floating-point value.
SpecPtr integer() {
  static const SpecPtr schema = schemas::pred("int?", [](const Json& v) { return v.is_number_integer(); });
  return schema;
}

// Shared like `integer()`, here for the two lists of code smell names.
SpecPtr strings() {
  static const SpecPtr schema = schemas::coll_of(schemas::string_kind());
  return schema;
}

// Field names repeat with other meanings in nested records (`details` is a list in a reason
// and a text in a recommended action), so those records have namespaces of their own.
void register_response(const SpecNamespace& ns, schemas::Registry& r) {
  const SpecNamespace reason(r, std::string(kNs) + ".reason");
  reason.define("message", schemas::string_kind());
  // States the element type but no length, although the JSON Schema text for `lines` and `columns`
  // speaks of a 2-tuple. Code that reads these lists can't count on two entries from this spec
  // alone.
  reason.define("lines", schemas::coll_of(integer()));
  reason.define("columns", schemas::coll_of(integer()));
  reason.define("ReasonDetails", reason.record({"message", "lines", "columns"}));
  reason.define("summary", schemas::string_kind());
  reason.define("details", schemas::coll_of(reason.ref_to("ReasonDetails")));
  // The first list names the required fields and the second the optional ones, so a reason may
  // come with a summary and no details.
  reason.define("Reason", reason.record({"summary"}, {"details"}));

  const SpecNamespace action(r, std::string(kNs) + ".recommended-action");
  action.define("description", schemas::string_kind());
  action.define("details", schemas::string_kind());
  action.define("RecommendedAction", action.record({"description", "details"}));

  ns.define("title", schemas::string_kind());
  // The type test has to come first, because `get` throws on a value that is not a number. 0 and 4
  // pass; -1, 5 and 2.0 fail. The range is spelled out again as an enum in the response's JSON
  // Schema, and the two have to agree.
  ns.define("level", schemas::pred("#{0 1 2 3 4}", [](const Json& v) {
              return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 4;
            }));
  ns.define("recommended-action", action.ref_to("RecommendedAction"));
  ns.define("review-header", schemas::string_kind());
  ns.define("Confidence", ns.record({"title", "level", "recommended-action"}, {"review-header"}));

  ns.define("added-code-smells", strings());
  ns.define("removed-code-smells", strings());
  ns.define("RefactoringProperties", ns.record({"added-code-smells", "removed-code-smells"}));
  ns.define("cached?", schemas::pred("boolean?", [](const Json& v) { return v.is_boolean(); }));
  // With its single field optional, an empty object is valid metadata, yet the response must still
  // contain the `metadata` field.
  ns.define("Metadata", ns.record({}, {"cached?"}));

  ns.define("used", integer());
  ns.define("limit", integer());
  ns.define("reset", schemas::string_kind());
  // The same shape that `refactor_rest::credits_info` builds from the headers: two integers, and a
  // reset text when the service sent one.
  ns.define("CreditsInfo", ns.record({"used", "limit"}, {"reset"}));

  ns.define("code", schemas::string_kind());
  ns.define("declarations", schemas::string_kind());
  ns.define("refactoring-properties", ns.ref_to("RefactoringProperties"));
  ns.define("reasons", schemas::coll_of(reason.ref_to("Reason")));
  ns.define("confidence", ns.ref_to("Confidence"));
  ns.define("metadata", ns.ref_to("Metadata"));
  ns.define("trace-id", schemas::string_kind());
  ns.define("credits-info", ns.ref_to("CreditsInfo"));
  // This is checked after the client has added its own fields, which is why `trace-id` can be
  // required: `refactor` sets it on the parsed answer just before validating. `credits-info` stays
  // optional because the headers behind it may be missing or unreadable.
  ns.define("RefactorResponse",
            ns.record({"code", "refactoring-properties", "reasons", "confidence", "metadata", "trace-id"},
                      {"declarations", "credits-info"}));
}

void register_candidate(const SpecNamespace& ns) {
  // These predicates ask for integers and no more. That a start lies before its end, or that a
  // line is at least 1, is not checked here.
  for (const char* f : {"start-line", "start-column", "end-line", "end-column"}) ns.define(f, integer());
  ns.define("Range", ns.record({"start-line", "start-column", "end-line", "end-column"}));
  ns.define("category", schemas::string_kind());
  ns.define("line", integer());
  ns.define("RefactoringTarget", ns.record({"category", "line"}));
  // The candidate's plain text fields share one definition; whether a field may be missing is
  // decided in the `FnToRefactor` record below.
  for (const char* f : {"name", "body", "function-type", "file-type", "nippy-b64"}) ns.define(f, schemas::string_kind());
  ns.define("range", ns.ref_to("Range"));
  ns.define("refactoring-targets", schemas::coll_of(ns.ref_to("RefactoringTarget")));
  // `function-type` is optional because the finder may not know it. `nippy-b64` is optional so
  // that a record without the token still validates, though candidates listed by this program
  // carry it.
  ns.define("FnToRefactor",
            ns.record({"name", "body", "file-type", "range", "refactoring-targets"}, {"function-type", "nippy-b64"}));
}

}  // namespace

// Candidate and response fields go into one namespace, so a field name used in both would have to
// mean the same in both. A name with a second meaning needs a nested namespace, as reasons and
// recommended actions have.
void register_specs(schemas::Registry& registry) {
  const SpecNamespace ns(registry, kNs);
  register_candidate(ns);
  register_response(ns, registry);
}

namespace {

// Wraps a set of definitions into a complete schema whose top level merely points at `root`:
// "FnToRefactor" gives "#/definitions/FnToRefactor". That `root` is among the definitions is up to
// the caller. The text is parsed on each call, so a slip in its syntax shows up as a parse
// exception at run time, not as a compile error.
Json document(std::string_view root, std::string_view definitions) {
  return {{"$schema", "http://json-schema.org/draft-07/schema#"},
          {"$ref", "#/definitions/" + std::string(root)},
          {"definitions", Json::parse(definitions)}};
}

// A fragment, not valid JSON by itself: it starts at a member name and has no outer braces. The
// text before it must end in a comma, and the text after it must close the object.
constexpr std::string_view kRangeDefinition = R"js("Range": {"type": "object",
  "properties": {"start-line": {"type": "integer", "description": "Range start line. 1-indexed."},
                 "start-column": {"type": "integer", "description": "Range start column. 1-indexed."},
                 "end-line": {"type": "integer", "description": "Range end line. 1-indexed."},
                 "end-column": {"type": "integer", "description": "Range end column. 1-indexed."}},
  "required": ["start-line", "start-column", "end-line", "end-column"]})js";

// A fragment like the one above, spliced into both the response and the credit error schema so
// that the two describe credits identically.
constexpr std::string_view kCreditsInfoDefinition = R"js("CreditsInfo": {"type": "object",
  "properties": {"used": {"type": "integer", "description": "Credits used."},
                 "limit": {"type": "integer", "description": "Credit limit."},
                 "reset": {"type": "string", "description": "Credit reset date in ISO-8601 format"}},
  "required": ["used", "limit"]})js";

}  // namespace

// The override type repeats the two fields of the common type but requires neither, so a language
// can change its size limit and leave out the smell list, or the reverse. Keys under
// `language-specific` are free, while their values must fit that type. The objects with fixed
// fields are closed to unknown ones. `refactor_rest::preflight` does not check answers against
// this schema.
Json preflight_response_json_schema() {
  return document("PreflightResponse", R"js({
  "PreflightResponse": {"type": "object", "additionalProperties": false,
    "properties": {"version": {"type": "number", "description": "Version flag"},
                   "file-types": {"type": "array", "items": {"type": "string"}, "description": "Supported extensions"},
                   "language-common": {"$ref": "#/definitions/RefactorSupport",
                                       "description": "Common properties for all languages"},
                   "language-specific": {"type": "object",
                                         "additionalProperties": {"$ref": "#/definitions/RefactorSupportOverrides"},
                                         "description": "Language specific overrides"}},
    "required": ["version", "file-types", "language-common", "language-specific"]},
  "RefactorSupport": {"type": "object", "additionalProperties": false,
    "properties": {"max-input-loc": {"type": "integer", "description": "Maximum input loc allowed"},
                   "code-smells": {"type": "array", "items": {"type": "string"},
                                   "description": "List of supported code-smells"}},
    "required": ["max-input-loc", "code-smells"]},
  "RefactorSupportOverrides": {"type": "object", "additionalProperties": false,
    "properties": {"max-input-loc": {"type": "integer", "description": "Maximum input loc allowed"},
                   "code-smells": {"type": "array", "items": {"type": "string"},
                                   "description": "List of supported code-smells"}}}})js");
}

// Narrower than what `refactor_options` reads: that function also takes a number as the token, and
// treats any `skip-cache` value other than null or false as set.
Json refactoring_options_json_schema() {
  return document("RefactoringOptions", R"js({
  "RefactoringOptions": {"type": "object",
    "properties": {"skip-cache": {"type": "boolean", "description": "Bypass the refactoring service's cache."},
                   "token": {"type": "string", "description": "Optional access token for non-freemium access"}},
    "required": []}})js");
}

// The literal ends right after a comma, the range fragment follows, and the last "}" closes the
// object opened at the top; a definition added after the fragment needs a comma of its own. The
// required fields match those of the `FnToRefactor` spec, which leaves the token and the function
// type optional here as well.
Json fn_to_refactor_json_schema() {
  return document("FnToRefactor", std::string(R"js({
  "FnToRefactor": {"type": "object", "description": "A structure for use in subsequent calls to the refactor endpoint.",
    "properties": {"name": {"type": "string", "description": "Function name (for presentation)"},
                   "body": {"type": "string", "description": "The source code of the function."},
                   "function-type": {"type": "string", "description": "The kind of function, when it is known."},
                   "file-type": {"type": "string", "description": "The file extension, lower case, without the dot."},
                   "range": {"$ref": "#/definitions/Range",
                             "description": "Range of the function. Use to keep track of what code to replace in the original file."},
                   "refactoring-targets": {"type": "array", "items": {"$ref": "#/definitions/RefactoringTarget"},
                                           "description": "List of refactoring targets (code-smells)."},
                   "nippy-b64": {"type": "string",
                                 "description": "The whole object in serialised form. Newer property that older clients may lack; pass it back to the refactor endpoint rather than the object itself."}},
    "required": ["name", "body", "file-type", "range", "refactoring-targets"]},
  "RefactoringTarget": {"type": "object",
    "properties": {"category": {"type": "string", "description": "Code smell category, for example Complex Method"},
                   "line": {"type": "integer", "description": "Start line for the code smell."}},
    "required": ["category", "line"]},
  )js") + std::string(kRangeDefinition) + "}");
}

// Put together like the candidate's schema, with the credits fragment last. The recommended action
// is written inline here, whereas the specs give it a record and a namespace of its own, so a
// change to it touches two differently shaped places.
Json refactor_response_json_schema() {
  return document("RefactorResponse", std::string(R"js({
  "RefactorResponse": {"type": "object",
    "properties": {"code": {"type": "string", "description": "Refactored code"},
                   "declarations": {"type": "string", "description": "Declarations for extracted MemberFns"},
                   "refactoring-properties": {"$ref": "#/definitions/RefactoringProperties"},
                   "reasons": {"type": "array", "items": {"$ref": "#/definitions/Reason"},
                               "description": "List of reasons for refactoring failure"},
                   "confidence": {"$ref": "#/definitions/Confidence"},
                   "metadata": {"$ref": "#/definitions/Metadata"},
                   "trace-id": {"type": "string", "description": "Trace id for the request, use for debugging requests"},
                   "credits-info": {"$ref": "#/definitions/CreditsInfo", "description": "Orvel Credit info"}},
    "required": ["code", "refactoring-properties", "reasons", "confidence", "metadata", "trace-id"]},
  "RefactoringProperties": {"type": "object",
    "properties": {"added-code-smells": {"type": "array", "items": {"type": "string"}},
                   "removed-code-smells": {"type": "array", "items": {"type": "string"}}},
    "required": ["added-code-smells", "removed-code-smells"]},
  "Reason": {"type": "object",
    "properties": {"summary": {"type": "string"},
                   "details": {"type": "array", "items": {"$ref": "#/definitions/ReasonDetails"}}},
    "required": ["summary"]},
  "ReasonDetails": {"type": "object",
    "properties": {"message": {"type": "string"},
                   "lines": {"type": "array", "items": {"type": "integer"},
                             "description": "2-tuple pointing to the start-line and end-line of the issue. 0-based."},
                   "columns": {"type": "array", "items": {"type": "integer"},
                               "description": "2-tuple pointing to the start-col and end-col of the issue. 0-based."}},
    "required": ["message", "lines", "columns"]},
  "Confidence": {"type": "object",
    "properties": {"title": {"type": "string", "description": "Title for presentation"},
                   "level": {"type": "integer", "enum": [0, 1, 2, 3, 4], "description": "Confidence level"},
                   "recommended-action": {"type": "object",
                                          "properties": {"description": {"type": "string"}, "details": {"type": "string"}},
                                          "required": ["description", "details"]},
                   "review-header": {"type": "string",
                                     "description": "Header for use when presenting the reason summaries"}},
    "required": ["title", "level", "recommended-action"]},
  "Metadata": {"type": "object", "properties": {"cached?": {"type": "boolean"}}, "required": []},
  )js") + std::string(kCreditsInfoDefinition) + "}");
}

// Left open to further fields because the error data raised by `refactor` also holds `status` and,
// for 400 and 403, `exit-code`, neither of which is listed here.
Json credits_info_error_json_schema() {
  return document("CreditsInfoError", std::string(R"js({
  "CreditsInfoError": {"type": "object", "additionalProperties": true,
    "properties": {"message": {"type": "string", "description": "Error message."},
                   "credits-info": {"$ref": "#/definitions/CreditsInfo"},
                   "trace-id": {"type": "string", "description": "Trace id for the request, use for debugging requests"}},
    "required": ["message", "credits-info", "trace-id"]},
  )js") + std::string(kCreditsInfoDefinition) + "}");
}

// The five documents are built as arguments, before the writer is entered, so definitions that
// fail to parse raise their error before this call writes a file.
void generate_json(const std::string& target_dir) {
  gen_json_schemas(target_dir + "/orvel", {{"preflight-response.json", preflight_response_json_schema()},
                                           {"refactoring-options.json", refactoring_options_json_schema()},
                                           {"fn-to-refactor.json", fn_to_refactor_json_schema()},
                                           {"refactor-response.json", refactor_response_json_schema()},
                                           {"credits-info-error.json", credits_info_error_json_schema()}});
}

// The record is converted to a `util::Value` before it is serialised, and `decode_b64` undoes the
// same two steps in reverse order. A change to one needs its counterpart in the other, or tokens
// already handed to an editor no longer restore their candidate.
std::string encode_b64(const Json& record) { return *encode_serialized_b64(util::from_json(record)); }

// Restores a value without checking its shape; for a refactoring request the check against the
// candidate spec happens later, in `refactor`. A token may also decode to null, which
// `refactor_rest::candidate` treats as no candidate and answers with its fallback.
Json decode_b64(std::string_view token) { return value_to_json(decode_serialized_b64(token)); }

}  // namespace veltarion::devtools::ide::refactor_schema
