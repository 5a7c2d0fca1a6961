#pragma once

// Typed settings: each setting is a property record that says how it is read from request
// parameters (ui-params), what it is in the program (live) and how it is stored (db: texts).

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "veltarion/util/value.hpp"

namespace veltarion::features::config::properties {

using util::Value;

// An uploaded file of a form: its temporary file.
struct Upload {
  std::filesystem::path tempfile;
};
using ParamValue = std::variant<Value, Upload>;
// Request parameters by parameter name (`ui_param`), values as sent.
using RequestParams = std::map<std::string, ParamValue>;
// Live settings by setting id: booleans, integers, texts, nil.
using LiveData = std::map<std::string, Value>;
// Stored settings by setting id, every value a text.
using DbData = std::map<std::string, std::string>;

struct Property;

// A reader of a raw parameter value; nullopt stands for "no usable value".
using ParamRead = std::function<std::optional<Value>(const Property&, const RequestParams&)>;
using FixFn = std::function<std::optional<Value>(const Value&)>;
using Deser = std::function<Value(const Value&)>;
using Ser = std::function<std::string(const Value&)>;
// The caller's encryptor: the plain value in, the stored form out.
using Encryptor = std::function<Value(const Value&)>;

struct TypeInfo {
  Deser deser;           // empty: identity
  Ser ser;               // empty: text_form
  ParamRead param_read;  // empty: default_param_read
  bool missing_false = false;
  bool encrypt = false;
  std::string api_spec;  // the name of the schema the value is checked against
};

struct Property {
  std::string id;
  std::string ui_param;
  std::optional<Value> default_value;  // nullopt: no default (a nil Value is a nil default)
  TypeInfo type_info;
  FixFn fix_fn;  // empty: standard_param_fix
};
using Properties = std::vector<Property>;

// Value types.
TypeInfo bool_type();
TypeInfo ival();
TypeInfo sval(bool encrypt = false);
TypeInfo sval_(bool encrypt = false);
TypeInfo enum_type(std::string schema_name);
TypeInfo file_string(bool encrypt);

Property property(std::string id, std::string ui_param, TypeInfo type_info);
Property property(std::string id, std::string ui_param, TypeInfo type_info, Value default_value);

// The boolean and integer readers (the `deser` of bool_type and ival).
Value read_bool(const Value& v);
Value read_int(const Value& v);

std::optional<Value> standard_param_fix(const Value& v);
std::optional<Value> empty_to_missing(const Value& v);
std::optional<Value> default_param_read(const Property& p, const RequestParams& params);
std::optional<Value> file_read(const Property& p, const RequestParams& params);

// "true"/"false", decimal digits, the text itself, "" for nil.
std::string text_form(const Value& v);

// Live values from request parameters. A property marked for encryption is refused (with
// std::invalid_argument) when no encryptor is given: such a value is never kept in the clear.
LiveData from_req_params(const Properties& props, const RequestParams& params, const Encryptor& try_encrypt,
                         bool html_form_input);
// Live values by parameter name, values unchanged.
std::map<std::string, Value> to_params(const Properties& props, const LiveData& data);
DbData to_db(const Properties& props, const LiveData& data);
LiveData from_db(const Properties& props, const DbData& data);

// Live data with every value of a property marked for encryption replaced by "********", for
// logs and screens.
LiveData masked(const Properties& props, const LiveData& data);

// A group of settings in one of its three representations.
enum class State { ui_params, live, db };
struct ConfigSet {
  Value metadata;
  std::variant<RequestParams, LiveData, DbData> data;
  Properties properties;
  std::optional<State> state;
};

ConfigSet config_set(Value metadata, std::variant<RequestParams, LiveData, DbData> data, Properties props,
                     std::optional<State> state);
std::optional<ConfigSet> to_ui_params(const std::optional<ConfigSet>& set);
std::optional<ConfigSet> live_to_db(const std::optional<ConfigSet>& set);
std::optional<ConfigSet> from_req_params_set(const std::optional<ConfigSet>& set, std::optional<State> to_state,
                                             const Encryptor& try_encrypt, bool html_form_input);

}  // namespace veltarion::features::config::properties
