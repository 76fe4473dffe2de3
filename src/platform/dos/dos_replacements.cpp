#include "platform/dos/dos_replacements.h"

#include <unistd.h>

#include <algorithm>

#include "platform/dos/dos_host_paths.h"
#include "platform/cp437.h"

namespace vorlane {

std::string ReplacementPathFor(const std::string& target) {
  // A host name starting with "." is hidden: no search ever lists it.
  // Appended piece by piece: g++ 12 in Release sees a false overlap in "." + name.
  std::string hidden_name(1, '.');
  hidden_name += HostBaseName(target);
  hidden_name += kReplacementSuffix;
  return JoinHostPath(HostParent(target), hidden_name);
}

void ReplacementTable::Add(Replacement replacement) {
  Remove(replacement.target);
  replacements_.push_back(std::move(replacement));
}

const Replacement* ReplacementTable::ForTarget(const std::string& target) const {
  for (const Replacement& replacement : replacements_) {
    if (replacement.target == target) return &replacement;
  }
  return nullptr;
}

std::optional<Replacement> ReplacementTable::Remove(const std::string& target) {
  auto it = std::find_if(replacements_.begin(), replacements_.end(),
                         [&](const Replacement& replacement) { return replacement.target == target; });
  if (it == replacements_.end()) return std::nullopt;
  Replacement removed = std::move(*it);
  replacements_.erase(it);
  return removed;
}

void ReplacementTable::Redirect(ResolvedPath& resolved) const {
  if (replacements_.empty() || resolved.is_directory) return;
  if (const Replacement* replacement = ForTarget(resolved.host_path)) {
    resolved.host_path = replacement->temporary;
    resolved.exists = true;
  }
}

void ReplacementTable::Overlay(const std::string& host_dir, std::vector<DosName>& entries) const {
  for (const Replacement& replacement : replacements_) {
    if (HostParent(replacement.target) != host_dir) continue;
    const std::string target_name(HostBaseName(replacement.target));
    const std::string temporary_name(HostBaseName(replacement.temporary));
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const DosName& e) { return e.host_name == target_name && !e.is_directory; });
    if (entry != entries.end()) {
      entry->host_name = temporary_name;
      continue;
    }
    // A new file: the name DOS gave it when it was created (its upper-cased
    // 8.3 name, which the host name spells).
    DosName added{HostTextToDos(target_name), temporary_name, false};
    auto place = std::lower_bound(entries.begin(), entries.end(), added.dos_name,
                                  [](const DosName& e, const std::string& name) { return e.dos_name < name; });
    if (place != entries.end() && place->dos_name == added.dos_name) continue;  // a folder of that name
    entries.insert(place, std::move(added));
  }
}

void ReplacementTable::DiscardAll() {
  for (const Replacement& replacement : replacements_) unlink(replacement.temporary.c_str());
  replacements_.clear();
}

}  // namespace vorlane
