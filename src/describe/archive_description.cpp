#include "describe/archive_description.h"

#include "describe/archive_bytes.h"
#include "describe/archive_reader.h"
#include "describe/archive_walk.h"
#include "run/run.h"

namespace vorlane {

namespace {

constexpr size_t kDescriptionWidth = 40;

// The description from the walk's current member on (error 0: it is on one):
// the first notable member in archive order decides, else the default.
// At most 40 characters.
std::string MembersDescription(ArchiveWalk& walk, int16_t error, std::string_view default_description) {
  std::string description;
  while (error == 0) {
    if (std::optional<std::string> text = NotableMemberDescription(WithoutDirectories(walk.CurrentMemberName()))) {
      description = std::move(*text);
      break;
    }
    walk.FindNextMember(error);
  }
  if (description.empty()) description = std::string(default_description) + '\0';
  if (description.size() > kDescriptionWidth) description.resize(kDescriptionWidth);
  return description;
}

}  // namespace

std::string_view WithoutDirectories(std::string_view name) {
  for (char separator : {'\\', '/'}) {
    const size_t last = name.rfind(separator);
    if (last != std::string_view::npos) name.remove_prefix(last + 1);
  }
  return name;
}

std::optional<std::string> NotableMemberDescription(std::string_view name) {
  const std::string member(name);
  std::string text;
  if (name == "FILE_ID.DIZ") {
    text = "Archive contains " + member + ".";
  } else if (name == "FILES.BBS") {
    text = member + " included!";
  } else if (name == "DESCRIPT.ION") {
    text = "A 4DOS " + member + " is included!";
  } else if (name.find(".DOC") != std::string_view::npos) {
    text = "The file " + member + " is included!";
  } else if (name.find("README") != std::string_view::npos) {
    text = "This archive includes " + member + ".";
  } else {
    return std::nullopt;
  }
  text.push_back('\0');
  return text;
}

void ArchiveDescription(Run& run, std::string_view path, std::string& description) {
  ArchiveReader reader(run.machine.dos());
  int16_t error = 0;
  reader.FindFirstMember(path, "*.*", error);
  description = MembersDescription(reader.walk(), error, run.state.DefaultDescription);
  reader.CloseArchive();
}

std::string ArchiveBytesDescription(ArchiveKind kind, std::span<const uint8_t> bytes,
                                    std::string_view default_description) {
  ArchiveBytesInMemory archive(bytes);
  ArchiveWalk walk(archive);
  const int16_t error = walk.Start(kind, "*.*");
  return MembersDescription(walk, error, default_description);
}

}  // namespace vorlane
