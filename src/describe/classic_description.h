#pragma once
// The description the classic sources give a file: DefaultDescription,
// replaced by what a GIF's header or an archive's notable members tell, and
// last by the extension table, whatever the settings. It is what a file
// without a label is described as when no better source has one, and what
// a label this program made holds until a better one is.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;
class ArchiveFile;

// yapp_name decides which sources are asked (substring tests on the whole
// name); dos_path is the file they read. The result is a description
// (description.h): at most 40 characters, no NUL. opened: the file a
// better source left open, which the archive's walk reads instead of
// opening it again (ArchiveDescription).
std::string ClassicDescription(Run& run, std::string_view yapp_name, std::string_view dos_path,
                               ArchiveFile* opened = nullptr);

}  // namespace vorlane
