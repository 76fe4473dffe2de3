#pragma once
// A host log of lines that is never emptied and never grows large: each line
// is appended; once the file has reached its cap it becomes NAME.1 (the one
// before is dropped) and a new file starts. Several runs at once each append
// whole lines; a line that cannot be written whole (a full disk, a file-size
// limit) is cut off again, and one left without its end starts no other. The file is never written through a link, and
// nothing but a regular file is written to.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlane {

// Appends line (which ends in "\n") to folder/name, making the folder (for
// the user alone) and the file when they are missing. "" on success, else
// the host's reason ("File too large" for a file-size limit).
std::string AppendToCappedLog(const std::string& folder, std::string_view name, std::string_view line, size_t cap);

}  // namespace vorlane
