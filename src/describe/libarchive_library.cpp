#include "describe/libarchive_library.h"

#include "platform/shared_library.h"

namespace vorlane {

const LibArchive* LoadLibArchive(std::string& why) {
  static LibArchive library;
  static const std::string failure = [] {
    SharedLibrary archive({"libarchive.so.13", "libarchive.so"}, "libarchive cannot be loaded");
#define VORLANE_LIBARCHIVE_RESOLVE(name) archive.Find(library.name, #name);
    VORLANE_LIBARCHIVE_FUNCTIONS(VORLANE_LIBARCHIVE_RESOLVE)
#undef VORLANE_LIBARCHIVE_RESOLVE
    return archive.Failure();
  }();
  return LoadedFunctions(library, failure, why);
}

}  // namespace vorlane
