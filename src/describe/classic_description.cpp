#include "describe/classic_description.h"

#include "describe/archive_description.h"
#include "describe/description.h"
#include "describe/extension_description.h"
#include "describe/gif_description.h"
#include "run/run.h"

namespace vorlane {

std::string ClassicDescription(Run& run, std::string_view yapp_name, std::string_view dos_path, ArchiveFile* opened) {
  const std::string& default_description = run.state.DefaultDescription;
  std::string description = default_description;
  // The tests are on the whole YAPP name, directory part included, in their
  // order; a name with two archive endings is described twice, the later
  // one deciding. EXE and COM files are never handed to the archive reader.
  if (yapp_name.find(".GIF") != std::string_view::npos) {
    if (std::optional<std::string> picture = GifDescription(run, dos_path)) description = std::move(*picture);
  }
  for (std::string_view ending : {".ARJ", ".ZIP", ".ARC", ".LZH", ".PAK", ".ZOO"}) {
    if (yapp_name.find(ending) != std::string_view::npos) {
      description = ArchiveDescription(run, dos_path, opened).value_or(default_description);
    }
  }
  if (std::optional<std::string> row = ExtensionDescription(dos_path)) description = std::move(*row);
  return AsDescription(std::move(description));
}

}  // namespace vorlane
