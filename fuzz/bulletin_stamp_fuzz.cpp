// libFuzzer target: any bytes as the new-files bulletin's stamp. A text
// that is a stamp writes back as itself; the choice of files from it never
// posts a file the stamp names.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filelist/new_files_bulletin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<vorlane::BulletinStamp> stamp = vorlane::ParseBulletinStamp(text);
  if (!stamp) return 0;
  if (vorlane::BulletinStampText(*stamp) != text) abort();
  for (const std::string& path : stamp->paths) {
    vorlane::NewFile file;
    file.name = path;
    file.created = stamp->newest;
    if (!vorlane::NotYetPosted({file}, stamp).empty()) abort();
  }
  return 0;
}
