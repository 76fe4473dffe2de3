#include "describe/libarchive_library.h"

#include "platform/shared_library.h"

namespace vorlane {

const LibArchive* LoadLibArchive(std::string& why) {
  return LoadOnce<LibArchive>(
      {"libarchive.so.13", "libarchive.so"}, "libarchive cannot be loaded",
      [](SharedLibrary& library, LibArchive& functions) {
#define VORLANE_LIBARCHIVE_FIND(name) library.Find(functions.name, #name);
        VORLANE_LIBARCHIVE_FUNCTIONS(VORLANE_LIBARCHIVE_FIND)
#undef VORLANE_LIBARCHIVE_FIND
      },
      why);
}

}  // namespace vorlane
