#pragma once
// libarchive, for the runs whose settings hand an archive to it
// (MoreArchives, or ArchiveText for an LZH). Linked into the program with
// the two decompressors it needs here, liblzma and libbz2
// (libarchive_linked.cpp, VORLANE_STATIC_LIBARCHIVE): a run then brings
// none of the libxml2, ICU and shared C++ runtime the shared library pulls
// in. Otherwise loaded at its first use (libarchive_loaded.cpp), its
// functions looked up by name, so that the classic run never maps it. Its
// headers come from the package CMake finds.

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace vorlane {

// The libarchive functions the description readers call, under their own
// names.
// clang-format off
#define VORLANE_LIBARCHIVE_FUNCTIONS(X) \
  X(archive_read_new) \
  X(archive_read_free) \
  X(archive_read_support_format_tar) \
  X(archive_read_support_format_gnutar) \
  X(archive_read_support_format_rar) \
  X(archive_read_support_format_rar5) \
  X(archive_read_support_format_7zip) \
  X(archive_read_support_format_lha) \
  X(archive_read_support_filter_gzip) \
  X(archive_read_support_filter_bzip2) \
  X(archive_read_support_filter_xz) \
  X(archive_read_set_read_callback) \
  X(archive_read_set_seek_callback) \
  X(archive_read_set_skip_callback) \
  X(archive_read_set_callback_data) \
  X(archive_read_open1) \
  X(archive_read_next_header) \
  X(archive_read_data) \
  X(archive_filter_code) \
  X(archive_format) \
  X(archive_entry_pathname) \
  X(archive_entry_size_is_set) \
  X(archive_entry_size) \
  X(archive_entry_filetype)
// clang-format on

// Whether this build links libarchive in (else it loads it at its first
// use).
#if defined(VORLANE_LIBARCHIVE_LINKED)
inline constexpr bool kLibArchiveLinked = true;
#else
inline constexpr bool kLibArchiveLinked = false;
#endif

struct LibArchive {
// The name stands as a declarator here, where parentheses cannot go.
#define VORLANE_LIBARCHIVE_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  VORLANE_LIBARCHIVE_FUNCTIONS(VORLANE_LIBARCHIVE_POINTER)
#undef VORLANE_LIBARCHIVE_POINTER
};

// The library's functions. Where it is loaded: at the first call, and kept
// (libarchive.so.13, the name of every release since 3.0, else the
// development link libarchive.so); nullptr with the reason in `why` when it
// cannot be loaded or lacks a function. Tried once per process.
const LibArchive* LoadLibArchive(std::string& why);

}  // namespace vorlane
