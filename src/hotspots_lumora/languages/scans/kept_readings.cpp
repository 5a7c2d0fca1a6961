/*
 * Hashes a text's bytes into the key that kept readings are found by.
 */
#include "hotspots_lumora/languages/scans/kept_readings.hpp"

#include <xxhash.h>

namespace hotspots_lumora::languages {

// The seed stays fixed so equal bytes give equal keys on every thread.
TextKey text_key(std::string_view text) { return TextKey{XXH64(text.data(), text.size(), 0), text.size()}; }

}  // namespace hotspots_lumora::languages
