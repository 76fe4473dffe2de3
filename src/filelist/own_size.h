#pragma once
// The list's own file line. When the list lies in a listed directory, its line
// was written while the list was still open, so it shows the size its
// directory entry had then: 0. After the list is closed, that 0 becomes the
// list's real size, in place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"

namespace vorlane {

struct Run;

// A file of the list and the size its line is to show.
struct ListedSize {
  std::string path;  // its DOS path; its line is found by the name after the last backslash
  uint32_t size = 0;
};

// Takes the list's size (ListBytes) and, when the listing pass wrote a file
// line of the list's own name (listed), finds the first line holding that
// name followed by "         0" and writes the final size over it, ending
// on that 0. A list that lists no file of its name is not read again. I/O
// checked throughout.
void PatchOwnSize(Run& run, bool listed);
// The part of a DOS path after its last backslash: the name its line is
// found by (all of the path when it has none).
std::string NameOf(std::string_view path);
// The same in the list at list_path for each of the files: the other lists
// this run wrote show 0 where they lie in a listed directory, as the list
// itself did. The first failure ends it and is the result, for the caller
// to end the run with or to warn of.
DosError PatchListedSizes(Run& run, std::string_view list_path, const std::vector<ListedSize>& sizes);
// The size bytes at `at` of the closed list at list_path become text, what
// follows them moved along: a list that wrote a part before it knew what
// the part was to say. The first failure ends it and is the result.
DosError SpliceList(Run& run, std::string_view list_path, uint32_t at, uint32_t size, std::string_view text);

}  // namespace vorlane
