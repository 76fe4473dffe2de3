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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool want_diz : {true, false}) {
    vorlane::CountedArchiveBytes archive(std::span<const uint8_t>(data, size));
    const vorlane::LibraryArchiveFindings findings = vorlane::ReadLibraryArchive(archive, want_diz);
    if (archive.bytes > vorlane::kMostLibraryBytesRead + 16 * 1024) abort();
    if (findings.diz && (!want_diz || findings.diz->size() > vorlane::kMostDizBytes)) abort();
    if (findings.notable && (findings.notable->empty() || findings.notable->size() > 40)) abort();
    if (findings.notable && findings.notable->find('\0') != std::string::npos) abort();
    if ((findings.diz || findings.notable) && !findings.readable) abort();
  }
  return 0;
}
