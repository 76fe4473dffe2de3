#pragma once
// Small helpers for host path strings: joining, parents, the current
// directory, canonical forms.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

std::string JoinHostPath(std::string_view dir, std::string_view name);
// The lexical parent of an absolute host path ("/" for "/" and "/x").
std::string HostParent(std::string_view path);
// The same path written plainly: "." parts, doubled and trailing slashes
// gone ("/tmp/./x//y/" -> "/tmp/x/y"). ".." stays: past a link it is not
// the lexical parent.
std::string TidyHostPath(std::string_view path);
// The last part of a host path.
std::string_view HostBaseName(std::string_view path);
std::optional<std::string> CurrentHostDirectory();
// realpath(); for a path whose last part does not exist, the canonical
// directory with that last part appended.
std::optional<std::string> CanonicalHostPath(const std::string& path);
// Makes a folder and the missing ones above it, for the user alone.
void MakeFolders(const std::string& folder);

}  // namespace vorlane
