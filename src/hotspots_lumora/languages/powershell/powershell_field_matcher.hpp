#pragma once

// Whether a PowerShell function body uses a field. Fields keep their "$" (and the braces
// and scope prefix as written), so they are matched as plain text, never as patterns: the
// field must stand after the start of the body, a non-word character or "return", and
// before a non-word character ("{$count=$count+1}" uses $count, "$counter" does not).

#include <string_view>

namespace hotspots_lumora::languages {

bool powershell_reference_to(std::string_view field, std::string_view body);

// Whether the body of the method `function_name` (Class.Method) reaches the property of
// `field` ($this.Count) through its own class's name, as static properties are reached:
// `[Class]::Count`, written as the class is named, before a non-word character. A function that
// is no class's method, a field that is no property, and another class's name reach nothing.
bool powershell_static_reference_to(std::string_view field, std::string_view function_name, std::string_view body);

}  // namespace hotspots_lumora::languages
