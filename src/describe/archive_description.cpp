#include "describe/archive_description.h"

#include "describe/archive_reader.h"

namespace vorlane {

namespace {
constexpr size_t kDescriptionWidth = 40;
}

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
  description.clear();
  ArchiveReader reader(run.machine.dos());
  int16_t error = 0;
  reader.FindFirstMember(path, "*.*", error);
  if (error == 0) {
    // The first notable member in archive order decides.
    while (error == 0) {
      if (std::optional<std::string> text = NotableMemberDescription(WithoutDirectories(reader.CurrentMemberName()))) {
        description = std::move(*text);
        break;
      }
      reader.FindNextMember(error);
    }
    reader.CloseArchive();
  }
  if (description.empty()) description = run.state.DefaultDescription + '\0';
  if (description.size() > kDescriptionWidth) description.resize(kDescriptionWidth);
}

}  // namespace vorlane
