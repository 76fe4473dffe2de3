#pragma once
// Descriptions a sysop would write, each source behind its setting: the
// FILE_ID.DIZ or DESC.SDI text packed into an archive (ArchiveText), the
// members of RAR, 7Z, LHA and TAR files (MoreArchives), a 7plus file's
// first line (SevenPlus). Where one of them speaks, it decides; where none
// does, the classic sources describe the file as they always have.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct Run;
struct Settings;
class ArchiveFile;

// dos_path: the file (directory, backslash, DOS name); its extension says
// which source is asked. A description (describe/description.h); nothing
// when no source that is on describes the file. keep_open: where the file
// is opened instead, and left open, for the classic sources to read
// (ClassicDescription) without opening it again; the caller closes it.
std::optional<std::string> BetterDescription(Run& run, std::string_view dos_path, ArchiveFile* keep_open = nullptr);

// Whether a run with these settings may hand files to libarchive (which it
// loads at the first such file, and never in a run that has none).
bool SettingsNeedLibArchive(const Settings& settings);
// What a run and --check say when libarchive cannot be loaded (`why`, the
// loader's words): the files it would have read get the descriptions they
// get without it.
std::string LibArchiveMissingText(std::string_view why);

}  // namespace vorlane
