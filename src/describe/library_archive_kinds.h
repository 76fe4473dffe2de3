#pragma once
// The kinds of archive that libarchive reads for the program
// (MoreArchives), by the extension of an 8.3 name: the one table that the
// description, the settings' help, the messages and the README's tables
// come from.

#include <span>
#include <string>
#include <string_view>

namespace vorlane {

struct LibraryArchiveKind {
  std::string_view extension;  // "TGZ"
  std::string_view family;     // what a message calls it: "TAR" for every tar, packed or not
  // A packed stream, read only when it holds a tar (a host's PROG.TAR.GZ is
  // seen by DOS as a name ending in .GZ).
  bool holds_a_tar = false;
};

std::span<const LibraryArchiveKind> LibraryArchiveKinds();

// Whether MoreArchives hands a file of this extension to libarchive.
bool IsLibraryArchiveExtension(std::string_view extension);

// "RAR, 7Z, LHA and TAR": the families, in the table's order.
std::string LibraryArchiveFamilies();
// "RAR, 7Z, LHA, TAR, TGZ, TBZ, TB2 and TXZ files, and GZ, BZ2 and XZ files
// that hold a tar": every extension.
std::string LibraryArchiveFiles();

}  // namespace vorlane
