// libFuzzer target: any bytes as the DOS path of a file described by its
// extension (the input split at its first 0xFF: the path, then the
// description handed in). The result is at most 40 characters and one NUL,
// and the extension compared is at most three characters.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "describe/extension_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\xFF');
  const std::string_view path = input.substr(0, split);
  std::string description(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

  if (vorlane::TableExtension(path).size() > 3) abort();
  vorlane::ExtensionDescription(path, "Default description", description);
  if (description.empty() || description.size() > 41 || description.back() != '\0') abort();
  return 0;
}
