#include "describe/extension_description.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "config/trim.h"
#include "describe/description.h"
#include "describe/extension_table.h"

namespace vorlane {

namespace {

// The extension rows by key, each key with the last of its rows: a file's
// extension is looked up in them instead of compared with every row. The
// path rows stand first in the table (its tests hold it to that), so a
// matching extension row, always later, decides over any of them; the path
// rows are tested only when no extension row matches.
class ExtensionIndex {
 public:
  ExtensionIndex() {
    for (const ExtensionRow& row : ExtensionTable) {
      (row.kind == TestKind::PathTest ? path_rows_ : by_key_).push_back(&row);
    }
    // Equal keys keep their table order, the last of them wins.
    std::stable_sort(by_key_.begin(), by_key_.end(),
                     [](const ExtensionRow* a, const ExtensionRow* b) { return a->key < b->key; });
  }

  // The row that decides for this path and extension, or nullptr.
  const ExtensionRow* Decides(std::string_view path, std::string_view extension) const {
    auto after = std::upper_bound(by_key_.begin(), by_key_.end(), extension,
                                  [](std::string_view key, const ExtensionRow* row) { return key < row->key; });
    if (after != by_key_.begin() && (*std::prev(after))->key == extension) return *std::prev(after);
    const ExtensionRow* decided = nullptr;
    for (const ExtensionRow* row : path_rows_) {
      if (path.find(row->key) != std::string_view::npos) decided = row;
    }
    return decided;
  }

 private:
  std::vector<const ExtensionRow*> path_rows_;
  std::vector<const ExtensionRow*> by_key_;
};

}  // namespace

std::string TableExtension(std::string_view path) {
  const size_t dot = path.find('.');
  const std::string_view extension = dot == std::string_view::npos ? path.substr(0, 3) : path.substr(dot + 1, 3);
  return TrimLeft(TrimRight(extension));
}

std::optional<std::string> ExtensionDescription(std::string_view path) {
  const std::string extension = TableExtension(path);
  // Of the rows that match, the last one in the table decides.
  static const ExtensionIndex index;
  const ExtensionRow* row = index.Decides(path, extension);
  if (row == nullptr) return std::nullopt;
  return AsDescription(std::string(row->text));
}

}  // namespace vorlane
