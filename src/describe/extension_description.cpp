#include "describe/extension_description.h"

#include "config/trim.h"
#include "describe/extension_table.h"
#include "run/run.h"

namespace vorlane {

namespace {
constexpr size_t kDescriptionWidth = 40;
}

std::string TableExtension(std::string_view path) {
  const size_t dot = path.find('.');
  const std::string_view extension = dot == std::string_view::npos ? path.substr(0, 3) : path.substr(dot + 1, 3);
  return TrimLeft(TrimRight(extension));
}

void ExtensionDescription(Run& run, std::string_view path, std::string& description) {
  ExtensionDescription(path, run.state.DefaultDescription, description);
}

void ExtensionDescription(std::string_view path, std::string_view default_description, std::string& description) {
  const std::string extension = TableExtension(path);
  // Every row is tested, in order; the last one that matches decides.
  for (const ExtensionRow& row : ExtensionTable) {
    const bool matches =
        row.kind == TestKind::PathTest ? path.find(row.key) != std::string_view::npos : extension == row.key;
    if (matches) description.assign(row.text);
  }
  if (description.empty()) description = std::string(default_description) + '\0';
  if (description.size() > kDescriptionWidth) description.resize(kDescriptionWidth);
  if (description.back() != '\0') description.push_back('\0');
}

}  // namespace vorlane
