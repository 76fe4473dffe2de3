// libFuzzer target: any bytes as an archive for libarchive (RAR, 7Z, LHA,
// TAR packed or not), through the reader's callbacks and caps. No more
// bytes are handed over than the cap lets through (and one chunk), a text
// found is no longer than a DIZ may be, and the sentence of a notable
// member keeps the classic form.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "describe/archive_bytes.h"
#include "describe/diz_text.h"
#include "describe/library_archive.h"

namespace {

class CountedBytes final : public vorlane::ArchiveBytes {
 public:
  explicit CountedBytes(std::span<const uint8_t> bytes) : inner_(bytes) {}
  vorlane::DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override {
    const vorlane::DosError error = inner_.ReadAt(position, into, bytes_read);
    read += bytes_read;
    return error;
  }
  vorlane::DosError GoTo(uint32_t position) override { return inner_.GoTo(position); }
  vorlane::DosError Size(uint32_t& size) override { return inner_.Size(size); }
  uint64_t read = 0;

 private:
  vorlane::ArchiveBytesInMemory inner_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool want_diz : {true, false}) {
    CountedBytes archive(std::span<const uint8_t>(data, size));
    const vorlane::LibraryArchiveFindings findings = vorlane::ReadLibraryArchive(archive, want_diz);
    if (archive.read > vorlane::kMostLibraryBytesRead + 16 * 1024) abort();
    if (findings.diz && (!want_diz || findings.diz->size() > vorlane::kMostDizBytes)) abort();
    if (findings.notable && findings.notable->back() != '\0') abort();
    if ((findings.diz || findings.notable) && !findings.readable) abort();
  }
  return 0;
}
