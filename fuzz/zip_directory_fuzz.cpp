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

namespace {

// Bytes in memory that count what is read of them.
class CountedBytes final : public vorlane::ArchiveBytes {
 public:
  explicit CountedBytes(std::span<const uint8_t> bytes) : inner_(bytes) {}
  vorlane::DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override {
    ++reads;
    const vorlane::DosError error = inner_.ReadAt(position, into, bytes_read);
    if (bytes_read > into.size()) abort();
    return error;
  }
  vorlane::DosError GoTo(uint32_t position) override { return inner_.GoTo(position); }
  vorlane::DosError Size(uint32_t& size) override { return inner_.Size(size); }
  size_t reads = 0;

 private:
  vorlane::ArchiveBytesInMemory inner_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CountedBytes archive(bytes);
  vorlane::FindZipDescriptionMember(archive);
  // One read for the end record, one per entry or header up to the cap.
  if (archive.reads > vorlane::kMostHeadersWalked + 2) abort();

  CountedBytes again(bytes);
  if (std::optional<std::string> text = vorlane::ZipDescriptionText(again)) {
    if (text->size() > vorlane::kMostDizBytes) abort();
    if (std::optional<std::string> label = vorlane::DizLabelText(*text)) {
      if (label->empty() || label->size() > 40) abort();
      const size_t printable = label->size() - (label->back() == '\0' ? 1 : 0);
      for (size_t i = 0; i < printable; ++i) {
        if (vorlane::IsControlByte((*label)[i])) abort();
      }
    }
  }
  return 0;
}
