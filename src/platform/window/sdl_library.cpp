#include "platform/window/sdl_library.h"

#include <dlfcn.h>

namespace vorlane {
namespace {

// SDL2's library as every Linux distribution installs it (libsdl2-2.0-0 on
// Debian): its name stays the same for every SDL2 release.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string& why) {
  static SdlLibrary library;
  static bool loaded = false;
  static std::string failure;
  if (!loaded && failure.empty()) {
    // Kept for the rest of the program: SDL leaves threads and handlers of
    // its own behind that must not lose their code.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      failure = std::string("SDL2 is not installed (") + (error != nullptr ? error : kLibraryName) + ")";
    } else {
#define VORLANE_SDL_RESOLVE(name)                                           \
  library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (library.name == nullptr && failure.empty()) failure = std::string(kLibraryName) + " has no " #name;
      VORLANE_SDL_FUNCTIONS(VORLANE_SDL_RESOLVE)
#undef VORLANE_SDL_RESOLVE
      loaded = failure.empty();
    }
  }
  if (!loaded) {
    why = failure;
    return nullptr;
  }
  return &library;
}

}  // namespace vorlane
