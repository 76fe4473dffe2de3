// libFuzzer target: any bytes as a picture named X.GIF. The description is
// never empty, at most 40 characters, ends with its NUL, and only a file that
// starts with "GIF" is described as one.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "describe/gif_description.h"
#include "fuzz_drive.h"

namespace {

struct Drive : vorlane::fuzzing::FuzzDrive {
  Drive() : FuzzDrive("gif") {}
  void Fill(std::string_view bytes) const { WriteFile(folder + "/X.GIF", bytes); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Drive drive;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  drive.Fill(bytes);
  std::string description = drive.run->state.DefaultDescription + '\0';
  vorlane::GifDescription(*drive.run, "C:\\X.GIF", description);
  if (description.empty() || description.size() > 40 || description.back() != '\0') abort();
  const bool described_as_gif = description.rfind("CompuServe GIF", 0) == 0;
  if (described_as_gif != (size >= 11 && bytes.substr(0, 3) == "GIF")) abort();
  return 0;
}
