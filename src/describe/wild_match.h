#pragma once
// DOS 8.3 wildcard matching of member names: "*.*", "README.*", "*.DO?".

#include <array>
#include <string_view>

namespace vorlane {

// A name or pattern laid out as DOS compares them: 8 characters of name part,
// ".", 3 of extension, letters upper-cased, unused places NUL, a "*" spread
// over the rest of its part.
using WildLayout = std::array<char, 12>;
WildLayout LayOutWildName(std::string_view text);

// Whether name matches pattern: "*" matches anything, "?" any character but
// the NUL of an unused place, everything else itself.
bool WildMatch(std::string_view pattern, std::string_view name);

}  // namespace vorlane
