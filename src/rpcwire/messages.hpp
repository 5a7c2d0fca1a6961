#pragma once

// The endpoint's vocabulary: builders of JSON-RPC 2.0 messages, the error table and error
// objects, and the classification of every value that arrives from the peer. Messages are
// JSON objects with kebab-case keys inside the program; the framing layer writes them with
// camelCase keys and reads them back into kebab-case.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rpcwire {

using Json = nlohmann::ordered_json;

// One value from the input channel: a parsed message, or the mark of a frame that could not
// be read.
struct Inbound {
  Json message;
  bool parse_error = false;
  // The text of the message's number "id" where the number type cannot hold it as written
  // (an integer beyond 64 bits); empty otherwise.
  std::string id_text = {};

  static Inbound unreadable() { return Inbound{Json(), true}; }
};

namespace requests {
Json request(const Json& id, std::string_view method, const Json& params = nullptr);
// The params by value: a caller done with them moves them in rather than copies them.
Json notification(std::string_view method, Json params = nullptr);
}  // namespace requests

namespace responses {
Json response(const Json& id);
Json response(const Json& id, const Json& body);
Json result(Json response, const Json& body);
Json error(Json response, const Json& error_object);
// An error response when `body` is an object whose "error" is neither null nor false,
// otherwise a result response carrying the whole body.
Json infer(Json response, const Json& body);

// Keeps `m`'s keys in kebab-case on the wire: the writer copies a marked subtree verbatim
// instead of turning its keys into camelCase (camelCase keys inside are re-cased first).
Json preserve_kebab_case(const Json& m);
// The member name that marks such a subtree; it never reaches the wire.
inline constexpr std::string_view kVerbatimKey = "\x01rpcwire/verbatim";
// The marked subtree's content, or nullptr when `value` is not a marker.
const Json* verbatim_content(const Json& value);

// A value already in its wire form (rpcwire::wire_text): the writer puts the text in its place
// as it stands, so an answer kept from an earlier request is sent without being copied as a
// tree, re-cased and written again. Only a message's own member may be one (a response's
// "result", a notification's "params"), or a part of a value wire_text writes: an item of an
// array or a member of an object whose members' wire names differ.
Json written(std::string wire_text);
inline constexpr std::string_view kWrittenKey = "\x01rpcwire/written";
// The text of such a value, or nullptr when `value` is not one.
const std::string* written_text(const Json& value);
}  // namespace responses

namespace errors {

enum class ErrorKey {
  parse_error,
  invalid_request,
  method_not_found,
  invalid_params,
  internal_error,
  server_not_initialized,
  unknown_error_code,
  request_cancelled,
  content_modified,
  server_cancelled,
  request_failed,
};

struct ErrorEntry {
  std::int64_t code;
  std::string_view message;
};

ErrorEntry by_key(ErrorKey key);
Json by_code(ErrorKey key);
// An integer code outside the table: only "code" is set.
Json by_code(std::int64_t code);
Json body(ErrorKey key, const std::optional<std::string>& message = std::nullopt,
          const std::optional<Json>& data = std::nullopt);
Json body(std::int64_t code, const std::optional<std::string>& message = std::nullopt,
          const std::optional<Json>& data = std::nullopt);
// -32603 "Internal error" with "data" always written, null included.
Json internal_error(const Json& data = nullptr);
// -32601 "Method not found" with data {"method": method}.
Json not_found(std::string_view method);

}  // namespace errors

enum class MessageKind { request, notification, response_result, response_error, parse_error,
                         invalid_request };

std::string_view to_string(MessageKind kind);

// Tried in this order: request, notification, response with result, response with error;
// anything else (arrays, wrong "jsonrpc", missing fields) is an invalid request.
MessageKind input_message_type(const Inbound& value);

// The answer owed to an invalid value (a "jsonrpc" other than "2.0", a method that is no
// string, an id no answer could carry, no method at all, no object at all): -32600 with its id
// when that id is valid, else null, so that a client does not wait for good. Nothing for a
// malformed response (no method, a "result" or an "error"): answering it could start an
// exchange of errors. A batch is no single value: the server answers its items.
std::optional<Json> invalid_request_answer(const Inbound& value);
// The answer to a body that is no JSON: -32700 with id null.
Json parse_error_answer();

// A method name as errors and log lines show it: one longer than kMaxShownMethod bytes is cut
// there (never inside a UTF-8 sequence) and ends with kCutMarker, so that a client cannot make
// every answer and log line as large as its message.
inline constexpr std::size_t kMaxShownMethod = 256;
inline constexpr std::string_view kCutMarker = "...(cut)";
std::string shown_method(std::string_view method);

// True when `id` is a valid request id: a string, null or a number (of any sign, also a fraction).
bool is_valid_id(const Json& id);

// What a failed check of `conform_or_log` hands its log function: either the failed checks
// (message "Conformation error", `description` one line per failed check) or the error the
// check itself raised (message "Conformation exception", `error` set).
struct ConformationFailure {
  std::string message;
  std::string description;
  std::exception_ptr error;
  std::string schema;
  Json value;
};
using ConformLog = std::function<std::optional<Json>(const ConformationFailure&)>;

// Checks `value` against the data schema registered as `schema`. Null and false give nullopt,
// unchecked and unlogged; a conforming value comes back unchanged; otherwise the result is
// what `log` returns for the failure.
std::optional<Json> conform_or_log(const ConformLog& log, std::string_view schema, const Json& value);

}  // namespace rpcwire
