#pragma once
// SDL2, loaded when the window display is asked for and not before: a run
// with any other display (a nightly one above all) starts without SDL and
// the fifty libraries it brings along, as fast and as small as ever.

#include <SDL.h>

#include <string>

namespace vorlane {

// The SDL functions the window display calls, under their own names.
// clang-format off
#define VORLANE_SDL_FUNCTIONS(X) \
  X(SDL_SetHint) \
  X(SDL_InitSubSystem) \
  X(SDL_Quit) \
  X(SDL_GetError) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_CreateWindow) \
  X(SDL_DestroyWindow) \
  X(SDL_SetWindowTitle) \
  X(SDL_ShowWindow) \
  X(SDL_CreateRenderer) \
  X(SDL_DestroyRenderer) \
  X(SDL_GetRendererOutputSize) \
  X(SDL_CreateTexture) \
  X(SDL_DestroyTexture) \
  X(SDL_UpdateTexture) \
  X(SDL_SetRenderDrawColor) \
  X(SDL_RenderClear) \
  X(SDL_RenderCopy) \
  X(SDL_RenderReadPixels) \
  X(SDL_RenderPresent) \
  X(SDL_PollEvent) \
  X(SDL_StopTextInput)
// clang-format on

struct SdlLibrary {
// The name stands as a declarator here, where parentheses cannot go.
#define VORLANE_SDL_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  VORLANE_SDL_FUNCTIONS(VORLANE_SDL_POINTER)
#undef VORLANE_SDL_POINTER
};

// The library, loaded at the first call and kept; nullptr with the reason
// in `why` when it is not installed or lacks a function.
const SdlLibrary* LoadSdlLibrary(std::string& why);

}  // namespace vorlane
