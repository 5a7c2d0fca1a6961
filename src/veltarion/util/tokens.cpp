/*
 * Chains the serialisation with the Base64 helpers: encoding turns a value into bytes and then
 * text, and decoding undoes the two steps in reverse order.
 */
#include "veltarion/util/tokens.hpp"

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"

namespace veltarion::util {

std::string fast_freeze(const Value& value) {
  serialisation::Writer w;
  w.value(value);
  return w.take();
}

Value fast_thaw(std::string_view bytes) {
  serialisation::Reader r(bytes);
  Value v = r.value();
  // Reading stops after one value, so leftover bytes must be refused here.
  if (!r.at_end()) throw serialisation::DecodeError("Cannot decode value: trailing bytes");
  return v;
}

std::string obj_to_b64(const Value& value) { return b64(fast_freeze(value)); }
std::string obj_to_b64u(const Value& value) { return b64_urlsafe(fast_freeze(value)); }
Value b64_to_obj(std::string_view token) { return fast_thaw(b64_decode(token)); }
Value b64u_to_obj(std::string_view token) { return fast_thaw(b64u_decode(token)); }

}  // namespace veltarion::util
