#include "platform/window/sdl_library.h"

#include "platform/shared_library.h"

namespace vorlane {

// SDL2's library as every Linux distribution installs it (libsdl2-2.0-0 on
// Debian): its name stays the same for every SDL2 release.
const SdlLibrary* LoadSdlLibrary(std::string& why) {
  return LoadOnce<SdlLibrary>(
      {"libSDL2-2.0.so.0"}, "SDL2 is not installed",
      [](SharedLibrary& library, SdlLibrary& functions) {
#define VORLANE_SDL_FIND(name) library.Find(functions.name, #name);
        VORLANE_SDL_FUNCTIONS(VORLANE_SDL_FIND)
#undef VORLANE_SDL_FIND
      },
      why);
}

}  // namespace vorlane
