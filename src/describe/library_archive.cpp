#include "describe/library_archive.h"

#include <array>
#include <memory>

#include "describe/archive_description.h"
#include "describe/diz_text.h"
#include "describe/libarchive_library.h"

namespace vorlane {
namespace {

constexpr size_t kChunk = size_t{16} * 1024;

// What libarchive's callbacks read from: the archive's bytes, a position in
// them, and the count of bytes handed over, which ends the file early at the
// cap.
struct Source {
  ArchiveBytes& bytes;
  uint32_t size = 0;
  uint64_t position = 0;
  uint64_t handed = 0;
  std::array<uint8_t, kChunk> chunk{};
};

la_ssize_t ReadChunk(struct archive*, void* data, const void** buffer) {
  auto& source = *static_cast<Source*>(data);
  *buffer = source.chunk.data();
  if (source.handed >= kMostLibraryBytesRead || source.position >= source.size) return 0;
  size_t read = 0;
  if (source.bytes.ReadAt(static_cast<uint32_t>(source.position), source.chunk, read) != DosError::None) return -1;
  source.position += read;
  source.handed += read;
  return static_cast<la_ssize_t>(read);
}

la_int64_t Seek(struct archive*, void* data, la_int64_t offset, int whence) {
  auto& source = *static_cast<Source*>(data);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<int64_t>(source.position);
  if (whence == SEEK_END) base = source.size;
  const int64_t target = base + offset;
  if (target < 0 || target > source.size) return ARCHIVE_FATAL;
  source.position = static_cast<uint64_t>(target);
  return target;
}

la_int64_t Skip(struct archive* archive, void* data, la_int64_t request) {
  auto& source = *static_cast<Source*>(data);
  const int64_t room = static_cast<int64_t>(source.size) - static_cast<int64_t>(source.position);
  const int64_t skipped = std::max<int64_t>(0, std::min<int64_t>(request, room));
  return Seek(archive, data, skipped, SEEK_CUR) < 0 ? 0 : skipped;
}

struct ArchiveCloser {
  const LibArchive* library = nullptr;
  void operator()(struct archive* archive) const { library->archive_read_free(archive); }
};
using ArchivePointer = std::unique_ptr<struct archive, ArchiveCloser>;

// The formats and the filters that libarchive undoes itself. A filter it
// would hand to an external program (its answer ARCHIVE_WARN) is left out:
// the program never starts one.
ArchivePointer NewReader(const LibArchive& lib) {
  ArchivePointer archive(lib.archive_read_new(), ArchiveCloser{&lib});
  if (!archive) return archive;
  struct archive* a = archive.get();
  lib.archive_read_support_format_tar(a);
  lib.archive_read_support_format_gnutar(a);
  lib.archive_read_support_format_rar(a);
  lib.archive_read_support_format_rar5(a);
  lib.archive_read_support_format_7zip(a);
  lib.archive_read_support_format_lha(a);
  static const bool own_filters = [&lib] {
    ArchivePointer probe(lib.archive_read_new(), ArchiveCloser{&lib});
    return probe && lib.archive_read_support_filter_gzip(probe.get()) == ARCHIVE_OK &&
           lib.archive_read_support_filter_bzip2(probe.get()) == ARCHIVE_OK &&
           lib.archive_read_support_filter_xz(probe.get()) == ARCHIVE_OK;
  }();
  if (own_filters) {
    lib.archive_read_support_filter_gzip(a);
    lib.archive_read_support_filter_bzip2(a);
    lib.archive_read_support_filter_xz(a);
  }
  return archive;
}

// The member's data, when it is all there and no longer than a DIZ may be.
std::optional<std::string> MemberText(const LibArchive& lib, struct archive* archive, int64_t size) {
  std::string text(static_cast<size_t>(size), '\0');
  size_t filled = 0;
  while (filled < text.size()) {
    const la_ssize_t got = lib.archive_read_data(archive, text.data() + filled, text.size() - filled);
    if (got <= 0) return std::nullopt;
    filled += static_cast<size_t>(got);
  }
  return text;
}

// Whether the library reaches the next header of this archive by seeking
// past the member's data, unpacking nothing: a plain TAR or an LHA file,
// not packed as a whole.
bool SkipsBySeeking(const LibArchive& lib, struct archive* archive) {
  if (lib.archive_filter_code(archive, 0) != ARCHIVE_FILTER_NONE) return false;
  const int format = lib.archive_format(archive) & ARCHIVE_FORMAT_BASE_MASK;
  return format == ARCHIVE_FORMAT_TAR || format == ARCHIVE_FORMAT_LHA;
}

}  // namespace

LibraryArchiveFindings ReadLibraryArchive(ArchiveBytes& bytes, bool want_diz) {
  LibraryArchiveFindings findings;
  std::string missing;
  const LibArchive* library = LoadLibArchive(missing);
  if (library == nullptr) return findings;
  const LibArchive& lib = *library;
  Source source{bytes};
  if (bytes.Size(source.size) != DosError::None) return findings;
  ArchivePointer archive = NewReader(lib);
  if (!archive) return findings;
  struct archive* a = archive.get();
  lib.archive_read_set_read_callback(a, ReadChunk);
  lib.archive_read_set_seek_callback(a, Seek);
  lib.archive_read_set_skip_callback(a, Skip);
  lib.archive_read_set_callback_data(a, &source);
  if (lib.archive_read_open1(a) != ARCHIVE_OK) return findings;

  int diz_rank = 0;
  uint64_t walked_past = 0;  // the sizes of the members in front of the current one
  struct archive_entry* entry = nullptr;
  for (uint32_t members = 0; members < kMostLibraryMembers; ++members) {
    const int result = lib.archive_read_next_header(a, &entry);
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) break;
    findings.readable = true;
    const char* path = lib.archive_entry_pathname(entry);
    const std::string name = path ? path : "";
    const int64_t size = lib.archive_entry_size_is_set(entry) ? lib.archive_entry_size(entry) : -1;
    if (!findings.notable) findings.notable = NotableMemberDescription(WithoutDirectories(name));
    if (!want_diz && findings.notable) break;

    const int rank = want_diz ? DizMemberRank(name) : 0;
    if (rank != 0 && (diz_rank == 0 || rank < diz_rank) && lib.archive_entry_filetype(entry) == AE_IFREG && size >= 0 &&
        static_cast<uint64_t>(size) <= kMostDizBytes &&
        walked_past + static_cast<uint64_t>(size) <= kMostBytesUnpacked) {
      if (std::optional<std::string> text = MemberText(lib, a, size)) {
        findings.diz = std::move(text);
        diz_rank = rank;
        if (rank == 1) break;
      }
    }
    // Reaching the next header may mean unpacking this member (a packed
    // stream, a solid 7Z or RAR, and a 7Z or RAR the library skips through):
    // past the cap the walk would cost what the members cost.
    walked_past += size > 0 ? static_cast<uint64_t>(size) : 0;
    findings.walked_past = walked_past;
    if (walked_past > kMostBytesUnpacked && !SkipsBySeeking(lib, a)) break;
  }
  return findings;
}

}  // namespace vorlane
