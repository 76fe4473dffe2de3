// libFuzzer target: any bytes as the DOS path of a file described by its
// extension. A row's description is 1 to 40 characters without a NUL, and
// the extension compared is at most three characters.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "describe/extension_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (vorlane::TableExtension(path).size() > 3) abort();
  const std::optional<std::string> description = vorlane::ExtensionDescription(path);
  if (description && (description->empty() || description->size() > 40)) abort();
  if (description && description->find('\0') != std::string::npos) abort();
  return 0;
}
