#include "platform/window/sdl_library.h"

#include "platform/shared_library.h"

namespace vorlane {

const SdlLibrary* LoadSdlLibrary(std::string& why) {
  static SdlLibrary library;
  // Tried once: a library that is not there does not appear during a run.
  static const std::string failure = [] {
    // SDL2's library as every Linux distribution installs it (libsdl2-2.0-0
    // on Debian): its name stays the same for every SDL2 release.
    SharedLibrary sdl({"libSDL2-2.0.so.0"}, "SDL2 is not installed");
#define VORLANE_SDL_RESOLVE(name) sdl.Find(library.name, #name);
    VORLANE_SDL_FUNCTIONS(VORLANE_SDL_RESOLVE)
#undef VORLANE_SDL_RESOLVE
    return sdl.Failure();
  }();
  return LoadedFunctions(library, failure, why);
}

}  // namespace vorlane
