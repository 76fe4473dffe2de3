// libFuzzer target: any bytes as the start of a picture's file. The
// description is never empty, at most 40 characters and holds no control
// byte (no NUL either), and only bytes that start with "GIF" and hold
// the 11 of a header are described as a picture.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "describe/control_bytes.h"
#include "describe/gif_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string description = vorlane::GifHeaderDescription(std::span(data, size));
  if (description.empty() || description.size() > 40) abort();
  for (char c : description) {
    if (vorlane::IsControlByte(c)) abort();  // a NUL among them
  }
  const bool described_as_gif = description.rfind("CompuServe GIF", 0) == 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (described_as_gif != (size >= 11 && bytes.substr(0, 3) == "GIF")) abort();
  return 0;
}
