#include "describe/libarchive_library.h"

namespace vorlane {

// The build that links libarchive in (VORLANE_STATIC_LIBARCHIVE): its
// functions are the program's own, and it is never missing.
const LibArchive* LoadLibArchive(std::string& /*why*/) {
  static const LibArchive functions = [] {
    LibArchive linked;
#define VORLANE_LIBARCHIVE_LINK(name) linked.name = &::name;
    VORLANE_LIBARCHIVE_FUNCTIONS(VORLANE_LIBARCHIVE_LINK)
#undef VORLANE_LIBARCHIVE_LINK
    return linked;
  }();
  return &functions;
}

}  // namespace vorlane
