#pragma once
// Texts for the host's own lines (standard output and error, the run log,
// the system log): one line each, and nothing in them can act on a terminal.

#include <string>
#include <string_view>

namespace vorlane {

// A CP437 text of the program's (a DOS path, a label) as UTF-8, every byte as
// its glyph, line ends and escapes included.
std::string DosTextForHost(std::string_view cp437);
// A host path as it is, but for control bytes, shown as '?', and written
// plainly when it is one absolute path ("/tmp/./x" as "/tmp/x").
std::string HostPathForHost(std::string_view host_path);

}  // namespace vorlane
