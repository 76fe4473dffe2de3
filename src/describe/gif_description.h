#pragma once
// Describes a GIF picture by its header: version, screen width and height and
// the size of its colour table, as "CompuServe GIF89a,  640*480*256". Only the
// first 11 bytes of the file are read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// path: the picture's DOS path. Nothing for a file that cannot be opened or
// read; one that is no GIF (or too short to hold the header) is "Not a
// Valid .GIF File!".
std::optional<std::string> GifDescription(Run& run, std::string_view path);

// The description of a picture whose file starts with these bytes (all of
// them when it is shorter than the 11 bytes of the header; bytes after those
// are not looked at): the text above. Control bytes among the version's are
// blanks in it.
std::string GifHeaderDescription(std::span<const uint8_t> start);

}  // namespace vorlane
