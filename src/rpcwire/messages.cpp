/*
 * Builds JSON-RPC 2.0 messages as plain JSON values and sorts arriving values into message kinds.
 * The builders compose: a bare response() is completed by result() or error(), and the error
 * objects for the latter start from the table in by_key(). An arriving value goes through
 * input_message_type() first; one found unreadable or invalid gets its reply, where one is owed,
 * from parse_error_answer() or invalid_request_answer(). No state is kept here between calls.
 */
#include "rpcwire/messages.hpp"

#include <limits>

#include "veltarion/schemas/facility.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/json.hpp"

namespace rpcwire {

namespace requests {

// Null params are still written, as a "params" member holding null; notification() does the same.
Json request(const Json& id, std::string_view method, const Json& params) {
  Json m = Json::object();
  m["jsonrpc"] = "2.0";
  m["method"] = method;
  m["params"] = params;
  m["id"] = id;
  return m;
}

Json notification(std::string_view method, Json params) {
  Json m = Json::object();
  m["jsonrpc"] = "2.0";
  m["method"] = method;
  m["params"] = std::move(params);
  return m;
}

}  // namespace requests

namespace responses {

Json response(const Json& id) {
  Json m = Json::object();
  m["jsonrpc"] = "2.0";
  m["id"] = id;
  return m;
}

Json response(const Json& id, const Json& body) { return result(response(id), body); }

Json result(Json response, const Json& body) {
  // A response carries either a result or an error, so setting one removes the other. That makes
  // it possible to turn a response already filled in into the opposite kind.
  response.erase("error");
  response["result"] = body;
  return response;
}

Json error(Json response, const Json& error_object) {
  response.erase("result");
  response["error"] = error_object;
  return response;
}

Json infer(Json response, const Json& body) {
  if (body.is_object()) {
    // A body {"error": null} or {"error": false} goes out whole as a result, while {"error":
    // {"code": 1}, "x": 2} gives an error response holding {"code": 1}, and "x" is dropped.
    auto it = body.find("error");
    if (it != body.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>()))
      return error(std::move(response), *it);
  }
  return result(std::move(response), body);
}

Json preserve_kebab_case(const Json& m) {
  Json marker = Json::object();
  marker[std::string(kVerbatimKey)] = veltarion::util::to_kebab(m);
  return marker;
}

const Json* verbatim_content(const Json& value) {
  // The size test keeps an ordinary object that has this key among others from being taken for a
  // marker. The returned pointer leads into value, so it must not outlive it.
  if (!value.is_object() || value.size() != 1) return nullptr;
  auto it = value.find(std::string(kVerbatimKey));
  return it == value.end() ? nullptr : &*it;
}

Json written(std::string wire_text) {
  Json m = Json::object();
  m[std::string(kWrittenKey)] = std::move(wire_text);
  return m;
}

const std::string* written_text(const Json& value) {
  if (!value.is_object() || value.size() != 1) return nullptr;
  auto it = value.find(std::string(kWrittenKey));
  // A non-string under the key counts as no marker, because callers use the text as it stands.
  return it == value.end() || !it->is_string() ? nullptr : &it->get_ref<const std::string&>();
}

}  // namespace responses

namespace errors {

ErrorEntry by_key(ErrorKey key) {
  switch (key) {
    case ErrorKey::parse_error: return {-32700, "Parse error"};
    case ErrorKey::invalid_request: return {-32600, "Invalid Request"};
    case ErrorKey::method_not_found: return {-32601, "Method not found"};
    case ErrorKey::invalid_params: return {-32602, "Invalid params"};
    case ErrorKey::internal_error: return {-32603, "Internal error"};
    case ErrorKey::server_not_initialized: return {-32002, "Server not initialized"};
    case ErrorKey::unknown_error_code: return {-32001, "Unknown error"};
    case ErrorKey::request_cancelled: return {-32800, "Request cancelled"};
    case ErrorKey::content_modified: return {-32801, "Content modified"};
    case ErrorKey::server_cancelled: return {-32802, "Server cancelled"};
    case ErrorKey::request_failed: return {-32803, "Request failed"};
  }
  // Reached only for a value that matches no enumerator. With no default label in the switch, a
  // compiler can warn when a new enumerator lacks its case.
  return {-32603, "Internal error"};
}

Json by_code(ErrorKey key) {
  ErrorEntry entry = by_key(key);
  Json e = Json::object();
  e["code"] = entry.code;
  e["message"] = entry.message;
  return e;
}

Json by_code(std::int64_t code) {
  Json e = Json::object();
  e["code"] = code;
  return e;
}

namespace {
// Adds the optional parts for both body() overloads. A given message replaces the table's text:
// request_failed with "disk full" gives code -32803 and "disk full".
Json complete(Json e, const std::optional<std::string>& message, const std::optional<Json>& data) {
  if (message) e["message"] = *message;
  // Null and false count as no data and write no member, whereas 0, "" and {} are written.
  // internal_error() sets its data directly and can therefore carry null.
  if (data && !data->is_null() && !(data->is_boolean() && !data->get<bool>())) e["data"] = *data;
  return e;
}
}  // namespace

Json body(ErrorKey key, const std::optional<std::string>& message, const std::optional<Json>& data) {
  return complete(by_code(key), message, data);
}

Json body(std::int64_t code, const std::optional<std::string>& message,
          const std::optional<Json>& data) {
  return complete(by_code(code), message, data);
}

Json internal_error(const Json& data) {
  Json e = by_code(ErrorKey::internal_error);
  e["data"] = data;
  return e;
}

Json not_found(std::string_view method) {
  Json e = by_code(ErrorKey::method_not_found);
  e["data"] = Json::object({{"method", shown_method(method)}});
  return e;
}

}  // namespace errors

std::string_view to_string(MessageKind kind) {
  switch (kind) {
    case MessageKind::request: return "request";
    case MessageKind::notification: return "notification";
    case MessageKind::response_result: return "response.result";
    case MessageKind::response_error: return "response.error";
    case MessageKind::parse_error: return "parse-error";
    case MessageKind::invalid_request: return "invalid-request";
  }
  return "invalid-request";
}

std::string shown_method(std::string_view method) {
  if (method.size() <= kMaxShownMethod) return std::string(method);
  // Steps back while the first byte to be cut off is a UTF-8 continuation byte (10xxxxxx). If a
  // two-byte character fills bytes 255 and 256, end goes from 256 to 255 and the character is
  // dropped whole. Reading method[256] is in range because the name is longer than the limit.
  std::size_t end = kMaxShownMethod;
  while (end > 0 && (static_cast<unsigned char>(method[end]) & 0xC0) == 0x80) --end;
  return std::string(method.substr(0, end)) + std::string(kCutMarker);
}

bool is_valid_id(const Json& id) { return id.is_string() || id.is_null() || id.is_number(); }

MessageKind input_message_type(const Inbound& value) {
  if (value.parse_error) return MessageKind::parse_error;
  const Json& m = value.message;
  if (!m.is_object()) return MessageKind::invalid_request;
  auto jsonrpc = m.find("jsonrpc");
  if (jsonrpc == m.end() || !jsonrpc->is_string() || jsonrpc->get_ref<const std::string&>() != "2.0")
    return MessageKind::invalid_request;
  auto id = m.find("id");
  // An id that no answer could carry back (an object, an array, a boolean) spoils the message:
  // run as a notification, a request with such an id would leave its client waiting for good.
  if (id != m.end() && !is_valid_id(*id)) return MessageKind::invalid_request;
  // A present null id counts as an id, so a method with "id": null is a request and gets an
  // answer; only a missing id makes it a notification.
  bool id_ok = id != m.end();
  auto method = m.find("method");
  bool method_ok = method != m.end() && method->is_string();
  // Each kind checks only the fields it names, so a bad "method" does not spoil a response.
  if (id_ok && method_ok) return MessageKind::request;
  if (method_ok) return MessageKind::notification;
  if (id_ok && m.contains("result")) return MessageKind::response_result;
  if (id_ok && m.contains("error")) return MessageKind::response_error;
  return MessageKind::invalid_request;
}

std::optional<Json> invalid_request_answer(const Inbound& value) {
  // An unreadable frame is answered by parse_error_answer() instead.
  if (value.parse_error) return std::nullopt;
  const Json& m = value.message;
  if (!m.is_object())
    return responses::error(responses::response(nullptr), errors::by_code(errors::ErrorKey::invalid_request));
  if (!m.contains("method") && (m.contains("result") || m.contains("error"))) return std::nullopt;
  auto id = m.find("id");
  // With "jsonrpc" set to "1.0", id 7 and a method, the answer carries id 7; with id true in its
  // place, it carries null.
  Json answered_id = id != m.end() && is_valid_id(*id) ? *id : Json();
  return responses::error(responses::response(answered_id), errors::by_code(errors::ErrorKey::invalid_request));
}

Json parse_error_answer() {
  return responses::error(responses::response(nullptr), errors::by_code(errors::ErrorKey::parse_error));
}

std::optional<Json> conform_or_log(const ConformLog& log, std::string_view schema, const Json& value) {
  if (value.is_null() || (value.is_boolean() && !value.get<bool>())) return std::nullopt;
  std::vector<veltarion::schemas::Problem> problems;
  try {
    problems = veltarion::schemas::explain(schema, value);
  } catch (const veltarion::util::Interrupted&) {
    // Cancellation says nothing about the value, so it passes through to stop the caller's work
    // and is not logged as a failed check.
    throw;
  } catch (const std::exception&) {
    return log(ConformationFailure{"Conformation exception", "", std::current_exception(), std::string(schema), value});
  }
  if (problems.empty()) return value;
  std::string description;
  // The newline goes before each line except the first, so the text has no trailing one. The path
  // is added only when the problem has one.
  for (const auto& p : problems) {
    if (!description.empty()) description += "\n";
    description += veltarion::util::generate_string(p.value) + " - failed: " + p.condition;
    if (!p.path.empty()) description += " in: " + p.path;
  }
  return log(ConformationFailure{"Conformation error", std::move(description), nullptr, std::string(schema), value});
}

}  // namespace rpcwire
