#pragma once
// What every describer returns: a description, at most 40 characters and
// no NUL, ready for the list and for a label's text field (the field's NUL,
// after a shorter text, is the label writer's: SetLabelText).

#include <cstddef>
#include <string>

namespace vorlane {

inline constexpr size_t kDescriptionWidth = 40;

// A text as a description: up to any NUL in it, its first 40 characters.
inline std::string AsDescription(std::string text) {
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  if (text.size() > kDescriptionWidth) text.resize(kDescriptionWidth);
  return text;
}

}  // namespace vorlane
