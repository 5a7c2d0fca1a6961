/*
 * Converts settings between three forms: raw request parameters, typed live values, and texts for
 * storage. A list of Property records drives the conversions: from_req_params reads a parameter,
 * types it with `deser` and then encrypts it if marked, to_db and from_db go between live values
 * and texts, and to_params renames ids to parameter names. The ConfigSet functions at the end pick
 * among these by `state`, which has to agree with the alternative held in `data`, because a
 * mismatch makes std::get throw.
 */
#include "veltarion/features/config/properties.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "veltarion/presentation/display.hpp"

namespace veltarion::features::config::properties {

namespace {

bool is_text(const Value& v) { return v.kind() == Value::Kind::string; }

std::string trim(const std::string& s) {
  const char* ws = " \t\n\v\f\r";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Wraps the property's own fix in a blank check and passes the altered copy to default_param_read.
// Because the wrapper fills `fix_fn`, the standard trim no longer applies: " abc " keeps its
// spaces, while "   " counts as missing.
std::optional<Value> read_non_empty(const Property& p, const RequestParams& params) {
  Property with_fix = p;
  FixFn own = p.fix_fn;
  with_fix.fix_fn = [own](const Value& v) -> std::optional<Value> {
    std::optional<Value> fixed = own ? own(v) : std::optional<Value>(v);
    if (!fixed || fixed->is_nil()) return std::nullopt;
    // Only texts can be blank; anything else passes as it is.
    return is_text(*fixed) ? empty_to_missing(*fixed) : fixed;
  };
  return default_param_read(with_fix, params);
}

const char* state_name(State s) {
  switch (s) {
    case State::ui_params: return ":ui-params";
    case State::live: return ":live";
    case State::db: return ":db";
  }
  return "";
}

[[noreturn]] void no_clause(std::optional<State> s) {
  throw std::invalid_argument(std::string("No matching clause: ") + (s ? state_name(*s) : ""));
}

RequestParams only_ui_params(const Properties& props, const RequestParams& data) {
  RequestParams out;
  for (const auto& p : props) {
    auto it = data.find(p.ui_param);
    if (it != data.end()) out[p.ui_param] = it->second;
  }
  return out;
}

RequestParams as_params(const std::map<std::string, Value>& m) {
  RequestParams out;
  for (const auto& [k, v] : m) out[k] = v;
  return out;
}

}  // namespace

TypeInfo bool_type() {
  TypeInfo t;
  t.deser = read_bool;
  // Lets from_req_params take an absent parameter as false when the input is an HTML form.
  t.missing_false = true;
  t.api_spec = "veltarion.features.api.spec.analysis/boolean-string";
  return t;
}

TypeInfo ival() {
  TypeInfo t;
  t.deser = read_int;
  t.api_spec = "int?";
  return t;
}

TypeInfo sval(bool encrypt) {
  TypeInfo t;
  t.encrypt = encrypt;
  t.api_spec = "veltarion.specs/non-empty-string";
  t.param_read = read_non_empty;
  return t;
}

// Unlike sval, this leaves the default reader in place, so a blank text is trimmed to "" and kept
// as a value instead of being dropped.
TypeInfo sval_(bool encrypt) {
  TypeInfo t;
  t.encrypt = encrypt;
  t.api_spec = "string?";
  return t;
}

TypeInfo enum_type(std::string schema_name) {
  TypeInfo t;
  t.api_spec = std::move(schema_name);
  return t;
}

TypeInfo file_string(bool encrypt) {
  TypeInfo t;
  t.encrypt = encrypt;
  t.api_spec = "veltarion.specs/non-empty-string";
  t.param_read = file_read;
  return t;
}

Property property(std::string id, std::string ui_param, TypeInfo type_info) {
  return Property{std::move(id), std::move(ui_param), std::nullopt, std::move(type_info), {}};
}

Property property(std::string id, std::string ui_param, TypeInfo type_info, Value default_value) {
  return Property{std::move(id), std::move(ui_param), std::move(default_value), std::move(type_info), {}};
}

Value read_bool(const Value& v) {
  // Nil has to leave here, or the last line would turn an unset value into true.
  if (v.is_nil()) return v;
  if (v.kind() == Value::Kind::boolean) return v;
  if (is_text(v) && (v.as_string() == "false" || v.as_string() == "0")) return false;
  // "true", "1", a check box's "on" and everything else, the empty text included.
  return true;
}

Value read_int(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::integer: return v;
    case Value::Kind::real: {
      // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3.
      double d = std::trunc(v.as_double());
      // 2^63 is exact as a double but one above the largest int64, hence the strict upper bound.
      // The negated form also catches NaN, for which both comparisons are false. Casting such
      // values would be undefined behaviour.
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        std::ostringstream msg;
        msg << "Value out of range for long: " << v.as_double();
        throw std::invalid_argument(msg.str());
      }
      return static_cast<std::int64_t>(d);
    }
    case Value::Kind::nil: return v;
    case Value::Kind::string: {
      // An emptied number field becomes nil, which text_form stores as "" and this line turns into
      // nil again on reading.
      if (v.as_string().empty()) return Value();
      nlohmann::json j = presentation::to_maybe_int(nlohmann::json(v.as_string()));
      if (j.is_number_integer()) return Value(j.get<std::int64_t>());
      return v;  // a text with a sign or letters stays a text
    }
    default: return v;
  }
}

std::optional<Value> standard_param_fix(const Value& v) {
  if (is_text(v)) return Value(trim(v.as_string()));
  return v;
}

// Expects a text, since it calls as_string() without looking at the kind; read_non_empty checks
// that first. The trimmed copy serves only the test, so the returned value keeps its surrounding
// blanks.
std::optional<Value> empty_to_missing(const Value& v) {
  if (trim(v.as_string()).empty()) return std::nullopt;
  return v;
}

std::optional<Value> default_param_read(const Property& p, const RequestParams& params) {
  auto it = params.find(p.ui_param);
  if (it == params.end()) return std::nullopt;
  const Value* v = std::get_if<Value>(&it->second);
  if (!v) return std::nullopt;  // an upload has no plain value
  return p.fix_fn ? p.fix_fn(*v) : standard_param_fix(*v);
}

// Prefers the upload sent under `ui_param` plus "-file" over the plain parameter. An upload that
// can't be opened or is empty yields no content, so the search goes on to the plain text. Neither
// source is trimmed, and `fix_fn` isn't applied.
std::optional<Value> file_read(const Property& p, const RequestParams& params) {
  auto up = params.find(p.ui_param + "-file");
  if (up != params.end()) {
    if (const auto* u = std::get_if<Upload>(&up->second)) {
      std::ifstream in(u->tempfile, std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      if (!content.str().empty()) return Value(content.str());
    }
  }
  auto plain = params.find(p.ui_param);
  if (plain != params.end()) {
    if (const auto* v = std::get_if<Value>(&plain->second); v && is_text(*v) && !v->as_string().empty()) return *v;
  }
  return std::nullopt;
}

std::string text_form(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::nil: return "";
    case Value::Kind::boolean: return v.as_bool() ? "true" : "false";
    case Value::Kind::integer: return std::to_string(v.as_int());
    case Value::Kind::string: return v.as_string();
    default: return util::to_edn(v);
  }
}

LiveData from_req_params(const Properties& props, const RequestParams& params, const Encryptor& try_encrypt,
                         bool html_form_input) {
  LiveData out;
  for (const auto& p : props) {
    const TypeInfo& t = p.type_info;
    std::optional<Value> v = t.param_read ? t.param_read(p, params) : default_param_read(p, params);
    if (v) {
      Value x = t.deser ? t.deser(*v) : *v;
      // Encryption follows `deser`, which needs the plain value. As this runs only for a value
      // that was found, a request that leaves the setting out passes without an encryptor.
      if (t.encrypt) {
        if (!try_encrypt) {
          throw std::invalid_argument("The setting " + p.id + " is stored encrypted, and no encryptor was given");
        }
        x = try_encrypt(x);
      }
      out[p.id] = std::move(x);
    } else if (html_form_input && t.missing_false) {
      // Browsers send nothing for an unticked check box, so absence in a form means false. In
      // other input the id just stays out of the result.
      out[p.id] = false;
    }
  }
  return out;
}

// Drops entries whose id has no property, or whose property has no parameter name. The index holds
// pointers into `props`, and with a repeated id the last property wins.
std::map<std::string, Value> to_params(const Properties& props, const LiveData& data) {
  std::map<std::string, const Property*> by_id;
  for (const auto& p : props) by_id[p.id] = &p;
  std::map<std::string, Value> out;
  for (const auto& [k, v] : data) {
    auto it = by_id.find(k);
    if (it != by_id.end() && !it->second->ui_param.empty()) out[it->second->ui_param] = v;
  }
  return out;
}

DbData to_db(const Properties& props, const LiveData& data) {
  std::map<std::string, const Property*> by_id;
  for (const auto& p : props) by_id[p.id] = &p;
  DbData out;
  for (const auto& [k, v] : data) {
    auto it = by_id.find(k);
    if (it == by_id.end()) continue;
    const Ser& ser = it->second->type_info.ser;
    out[k] = ser ? ser(v) : text_form(v);
  }
  return out;
}

// Walks the properties, not the stored rows, so a row with an unknown id is ignored. A default
// fills in only for a missing row: a stored "" is still a stored value. Encrypted settings come
// back in whatever form their text has, as no decryption happens here.
LiveData from_db(const Properties& props, const DbData& data) {
  LiveData out;
  for (const auto& p : props) {
    auto it = data.find(p.id);
    if (it != data.end()) {
      Value stored(it->second);
      out[p.id] = p.type_info.deser ? p.type_info.deser(stored) : stored;
    } else if (p.default_value) {
      out[p.id] = *p.default_value;
    }
  }
  return out;
}

LiveData masked(const Properties& props, const LiveData& data) {
  LiveData out = data;
  for (const auto& p : props) {
    if (!p.type_info.encrypt) continue;
    auto it = out.find(p.id);
    // Nil stays visible as nil, so an unset secret can be told from a set one.
    if (it != out.end() && !it->second.is_nil()) it->second = Value("********");
  }
  return out;
}

ConfigSet config_set(Value metadata, std::variant<RequestParams, LiveData, DbData> data, Properties props,
                     std::optional<State> state) {
  return ConfigSet{std::move(metadata), std::move(data), std::move(props), state};
}

std::optional<ConfigSet> to_ui_params(const std::optional<ConfigSet>& set) {
  if (!set || !set->state) return std::nullopt;
  ConfigSet out = *set;
  switch (*set->state) {
    case State::ui_params:
      out.data = only_ui_params(set->properties, std::get<RequestParams>(set->data));
      return out;
    case State::live:
      out.data = as_params(to_params(set->properties, std::get<LiveData>(set->data)));
      out.state = State::ui_params;
      return out;
    case State::db:
      // Stored texts pass through the live form first, which types them and adds defaults: "80"
      // under an ival property arrives as the integer 80, and a missing row as its default.
      out.data = as_params(to_params(set->properties, from_db(set->properties, std::get<DbData>(set->data))));
      out.state = State::ui_params;
      return out;
  }
  no_clause(set->state);
}

std::optional<ConfigSet> live_to_db(const std::optional<ConfigSet>& set) {
  if (!set || !set->state) return std::nullopt;
  if (*set->state == State::db) return set;
  // Request parameters can't go straight to storage; they have to pass through
  // from_req_params_set, which types and encrypts them.
  if (*set->state != State::live) no_clause(set->state);
  ConfigSet out = *set;
  out.data = to_db(set->properties, std::get<LiveData>(set->data));
  out.state = State::db;
  return out;
}

std::optional<ConfigSet> from_req_params_set(const std::optional<ConfigSet>& set, std::optional<State> to_state,
                                             const Encryptor& try_encrypt, bool html_form_input) {
  if (!set) return std::nullopt;
  if (!to_state) no_clause(to_state);
  // The set's own `state` isn't consulted here, so `data` must hold request parameters or std::get
  // throws.
  const auto& params = std::get<RequestParams>(set->data);
  ConfigSet out = *set;
  if (*to_state == State::ui_params) {
    out.data = only_ui_params(set->properties, params);
    return out;
  }
  out.data = from_req_params(set->properties, params, try_encrypt, html_form_input);
  // Has to be set before live_to_db runs: that function throws for ui_params and returns nullopt
  // when there is no state.
  out.state = State::live;
  if (*to_state == State::live) return out;
  return live_to_db(out);
}

}  // namespace veltarion::features::config::properties
