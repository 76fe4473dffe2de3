#include "filelist/better_description.h"

#include <array>

#include "describe/archive_file.h"
#include "describe/archive_walk.h"
#include "describe/diz_text.h"
#include "describe/libarchive_library.h"
#include "describe/library_archive.h"
#include "describe/library_archive_kinds.h"
#include "describe/seven_plus.h"
#include "describe/zip_text.h"
#include "run/debug_log.h"
#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {
namespace {

std::string_view FileName(std::string_view dos_path) {
  const size_t backslash = dos_path.rfind('\\');
  return backslash == std::string_view::npos ? dos_path : dos_path.substr(backslash + 1);
}

std::string_view Extension(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : file_name.substr(dot + 1);
}

std::optional<std::string> FirstLineDescription(ArchiveFile& file, SevenPlusKind kind) {
  std::array<uint8_t, kSevenPlusLineBytes> start{};
  size_t read = 0;
  if (file.ReadAt(0, start, read) != DosError::None) return std::nullopt;
  std::string_view line(reinterpret_cast<const char*>(start.data()), read);
  line = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
  return SevenPlusDescription(kind, line);
}

std::optional<std::string> FromDiz(const std::optional<std::string>& diz) {
  return diz ? DizLabelText(*diz) : std::nullopt;
}

// Whether our own walk of an LZH finds a description member in its root:
// libarchive is asked only then, which spares the many LZH files without
// one its set-up.
bool LzhHoldsDiz(ArchiveFile& file) {
  ArchiveWalk walk(file);
  for (int16_t error = walk.Start(ArchiveKind::Lzh, "*.*"); error == 0; walk.FindNextMember(error)) {
    if (DizMemberRank(walk.CurrentMemberName()) != 0) return true;
  }
  return false;
}

// Whether libarchive is there to read the file; when it is not, the run's
// debug log says so at the first file it would have read.
bool LibArchiveLoaded(Run& run) {
  std::string why;
  if (LoadLibArchive(why) != nullptr) return true;
  if (!run.state.LibArchiveMissingLogged) {
    run.state.LibArchiveMissingLogged = true;
    WriteDebugLine(run, {LibArchiveMissingText(why)});
  }
  return false;
}

std::optional<std::string> FromLibrary(Run& run, ArchiveFile& file, const Settings& settings, bool more_archives) {
  if (!LibArchiveLoaded(run)) return std::nullopt;
  const LibraryArchiveFindings findings = ReadLibraryArchive(file, settings.ArchiveText);
  if (std::optional<std::string> text = FromDiz(findings.diz)) return text;
  if (!more_archives) return std::nullopt;
  return findings.notable;
}

}  // namespace

bool SettingsNeedLibArchive(const Settings& settings) { return settings.MoreArchives || settings.ArchiveText; }

std::string LibArchiveMissingText(std::string_view why) {
  return "libarchive not available (" + HostPathForHost(why) + "): " + LibraryArchiveFamilies() +
         " files are described as with MoreArchives = N, LZH files without their FILE_ID.DIZ";
}

std::optional<std::string> BetterDescription(Run& run, std::string_view dos_path, ArchiveFile* keep_open) {
  const Settings& settings = run.state.Setting;
  if (!settings.ArchiveText && !settings.MoreArchives && !settings.SevenPlus) return std::nullopt;
  const std::string_view extension = Extension(FileName(dos_path));
  const SevenPlusKind seven_plus = settings.SevenPlus ? SevenPlusKindFromName(FileName(dos_path)) : SevenPlusKind::None;
  const bool zip = settings.ArchiveText && extension == "ZIP";
  const bool lzh = settings.ArchiveText && extension == "LZH";
  const bool library = settings.MoreArchives && IsLibraryArchiveExtension(extension);
  if (seven_plus == SevenPlusKind::None && !zip && !lzh && !library) return std::nullopt;

  ArchiveFile own(run.machine.dos());
  ArchiveFile& file = keep_open != nullptr ? *keep_open : own;
  if (file.Open(dos_path) != DosError::None) return std::nullopt;
  std::optional<std::string> description;
  if (seven_plus != SevenPlusKind::None) {
    description = FirstLineDescription(file, seven_plus);
  } else if (zip) {
    description = FromDiz(ZipDescriptionText(file));
  } else if (lzh) {
    if (LzhHoldsDiz(file)) description = FromLibrary(run, file, settings, false);
  } else {
    description = FromLibrary(run, file, settings, library);
  }
  if (keep_open == nullptr) file.Close();
  return description;
}

}  // namespace vorlane
