#include "describe/classic_description.h"

#include "describe/archive_description.h"
#include "describe/extension_description.h"
#include "describe/gif_description.h"
#include "run/run.h"

namespace vorlane {

std::string ClassicDescription(Run& run, std::string_view yapp_name, std::string_view dos_path) {
  std::string description = run.state.DefaultDescription;
  description += '\0';
  // The tests are on the whole YAPP name, directory part included, in their
  // order; a name with two archive endings is described twice, the later
  // one deciding. EXE and COM files are never handed to the archive reader.
  if (yapp_name.find(".GIF") != std::string_view::npos) GifDescription(run, dos_path, description);
  for (std::string_view ending : {".ARJ", ".ZIP", ".ARC", ".LZH", ".PAK", ".ZOO"}) {
    if (yapp_name.find(ending) != std::string_view::npos) ArchiveDescription(run, dos_path, description);
  }
  ExtensionDescription(run, dos_path, description);
  return description;
}

}  // namespace vorlane
