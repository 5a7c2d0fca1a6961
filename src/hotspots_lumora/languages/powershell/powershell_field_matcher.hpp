#pragma once

// Whether a PowerShell function body uses a field. Fields keep their "$" (and the braces
// and scope prefix as written), so they are matched as plain text, never as patterns: the
// field must stand after the start of the body, a non-word character or "return", and
// before a non-word character ("{$count=$count+1}" uses $count, "$counter" does not).

#include <string_view>

namespace hotspots_lumora::languages {

bool powershell_reference_to(std::string_view field, std::string_view body);

}  // namespace hotspots_lumora::languages
