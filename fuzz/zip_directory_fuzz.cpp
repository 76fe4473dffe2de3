// libFuzzer target: any bytes as a ZIP whose FILE_ID.DIZ is looked for
// through the central directory (and the local headers without one), then
// unpacked. The search stays within its caps, a text found is no longer than a DIZ may be, and
// the label made from it keeps its limits and holds no control byte.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "describe/archive_bytes.h"
#include "describe/archive_walk.h"
#include "describe/control_bytes.h"
#include "describe/diz_text.h"
#include "describe/zip_directory.h"
#include "describe/zip_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  vorlane::CountedArchiveBytes archive(bytes);
  vorlane::FindZipDescriptionMember(archive);
  // One read for the end record, one per entry or header up to the cap.
  if (archive.reads > vorlane::kMostHeadersWalked + 2) abort();

  vorlane::CountedArchiveBytes again(bytes);
  if (std::optional<std::string> text = vorlane::ZipDescriptionText(again)) {
    if (text->size() > vorlane::kMostDizBytes) abort();
    if (std::optional<std::string> label = vorlane::DizLabelText(*text)) {
      if (label->empty() || label->size() > 40) abort();
      for (char c : *label) {
        if (vorlane::IsControlByte(c)) abort();  // a NUL among them
      }
    }
  }
  return 0;
}
