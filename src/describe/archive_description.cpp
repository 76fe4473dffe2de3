#include "describe/archive_description.h"

#include "describe/archive_bytes.h"
#include "describe/archive_file.h"
#include "describe/archive_reader.h"
#include "describe/archive_walk.h"
#include "describe/control_bytes.h"
#include "describe/description.h"
#include "platform/cp437.h"
#include "run/run.h"

namespace vorlane {

namespace {

// The description from the walk's current member on (error 0: it is on one):
// the first notable member in archive order decides.
std::optional<std::string> MembersDescription(ArchiveWalk& walk, int16_t error) {
  while (error == 0) {
    if (std::optional<std::string> text = NotableMemberDescription(WithoutDirectories(walk.CurrentMemberName()))) {
      return text;
    }
    walk.FindNextMember(error);
  }
  return std::nullopt;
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
  // The uploader chose the name. Its control bytes become blanks, which no
  // test below looks for: the same members qualify as before.
  const std::string member = WithControlBytesBlanked(name);
  std::string text;
  if (member == "FILE_ID.DIZ") {
    text = "Archive contains " + member + ".";
  } else if (member == "FILES.BBS") {
    text = member + " included!";
  } else if (member == "DESCRIPT.ION") {
    text = "A 4DOS " + member + " is included!";
  } else if (member.find(".DOC") != std::string::npos) {
    text = "The file " + member + " is included!";
  } else if (member.find("README") != std::string::npos) {
    text = "This archive includes " + member + ".";
  } else {
    return std::nullopt;
  }
  return AsDescription(std::move(text));
}

std::optional<std::string> ArchiveDescription(Run& run, std::string_view path, ArchiveFile* opened) {
  // The reader opens the path in capitals, and completes a path without a
  // dot: a path that is neither is the same file.
  if (opened != nullptr && opened->IsOpen() && opened->path() == path && path.find('.') != std::string_view::npos &&
      AsciiUpper(path) == path) {
    const ArchiveKind kind = KindFromName(path);
    if (kind == ArchiveKind::None) return std::nullopt;
    ArchiveWalk walk(*opened);
    return MembersDescription(walk, walk.Start(kind, "*.*"));
  }
  ArchiveReader reader(run.machine.dos());
  int16_t error = 0;
  reader.FindFirstMember(path, "*.*", error);
  std::optional<std::string> description = MembersDescription(reader.walk(), error);
  reader.CloseArchive();
  return description;
}

std::optional<std::string> ArchiveBytesDescription(ArchiveKind kind, std::span<const uint8_t> bytes) {
  ArchiveBytesInMemory archive(bytes);
  ArchiveWalk walk(archive);
  const int16_t error = walk.Start(kind, "*.*");
  return MembersDescription(walk, error);
}

}  // namespace vorlane
