// Directory search (find first / find next): a pattern's directory part is
// resolved like any path, its name part is a DOS wildcard laid over the 8.3
// names. The matching names are taken when the search starts; each entry's
// size, date and attributes are read when it is handed out.

#include <sys/stat.h>

#include <ctime>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"

namespace vorlane {

struct SearchState {
  struct Match {
    std::string dos_name;
    std::string host_path;
  };
  std::vector<Match> matches;
  size_t next = 0;
  bool directories = false;  // the search asked for directories (attribute 10h)
};

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A host modification time as a directory entry holds it: local time, two
// seconds precision, within the years DOS can write.
DosDateTime DosTimeOf(time_t modified) {
  tm local{};
  if (localtime_r(&modified, &local) == nullptr || local.tm_year + 1900 < 1980) {
    return DosDateTime{};
  }
  if (local.tm_year + 1900 > 2107) return DosDateTime{2107, 12, 31, 23, 59, 58};
  DosDateTime out;
  out.year = static_cast<uint16_t>(local.tm_year + 1900);
  out.month = static_cast<uint8_t>(local.tm_mon + 1);
  out.day = static_cast<uint8_t>(local.tm_mday);
  out.hour = static_cast<uint8_t>(local.tm_hour);
  out.minute = static_cast<uint8_t>(local.tm_min);
  // A leap second (60) would not fit a DOS entry either.
  out.second = static_cast<uint8_t>(local.tm_sec > 59 ? 58 : local.tm_sec & ~1);
  return out;
}

}  // namespace

DosError Dos::FindFirst(std::string_view pattern, uint8_t attributes, SearchRec& rec) {
  rec = SearchRec{};
  if (DosError refused = Enter(DosOperation::Search, pattern); refused != DosError::None) return refused;

  // "C:\PUB\*.ZIP" -> "C:\PUB\" and "*.ZIP"; "C:*.*" -> "C:" and "*.*";
  // "*.*" searches the current directory of the current drive.
  size_t name_start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (IsSeparator(pattern[i])) name_start = i + 1;
  }
  if (name_start == 0 && pattern.size() >= 2 && pattern[1] == ':') name_start = 2;
  std::string_view dir_part = pattern.substr(0, name_start);
  const std::string wildcard = DosUpper(pattern.substr(name_start));
  if (dir_part.empty()) dir_part = ".";

  ResolvedPath dir;
  if (DosError error = impl_->resolver.Resolve(dir_part, dir); error != DosError::None) {
    return error;
  }
  if (!dir.exists || !dir.is_directory) return DosError::PathNotFound;
  if (wildcard.empty()) return DosError::NoMoreFiles;

  std::vector<DosName> entries;
  if (DosError error = impl_->resolver.List(dir.host_path, entries); error != DosError::None) {
    return error == DosError::FileNotFound ? DosError::PathNotFound : error;
  }
  impl_->replacements.Overlay(dir.host_path, entries);

  auto state = std::make_shared<SearchState>();
  const bool directories = (attributes & kAttrDirectory) != 0;
  state->directories = directories;
  // A subdirectory's own two entries come first, as they stand first in it.
  if (directories && !dir.is_root) {
    if (DosWildcardMatch(wildcard, ".")) state->matches.push_back({".", dir.host_path});
    if (DosWildcardMatch(wildcard, "..")) state->matches.push_back({"..", dir.host_dir});
  }
  for (DosName& entry : entries) {
    if (entry.is_directory && !directories) continue;
    if (!DosWildcardMatch(wildcard, entry.dos_name)) continue;
    state->matches.push_back({std::move(entry.dos_name), JoinHostPath(dir.host_path, entry.host_name)});
  }
  rec.state = std::move(state);
  return FindNext(rec);
}

DosError Dos::FindNext(SearchRec& rec) {
  impl_->idle.Idle();
  SearchState* state = rec.state.get();
  if (state == nullptr) return DosError::NoMoreFiles;
  while (state->next < state->matches.size()) {
    const SearchState::Match& match = state->matches[state->next++];
    struct stat st;
    // An entry removed or replaced by something DOS cannot see since the
    // search began is passed over.
    if (stat(match.host_path.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    // A file replaced by a directory since then: a search for files only
    // must not hand a directory to a caller that would open it.
    if (S_ISDIR(st.st_mode) && !state->directories) continue;
    rec.name = match.dos_name;
    rec.time = DosTimeOf(st.st_mtim.tv_sec);
    if (S_ISDIR(st.st_mode)) {
      rec.attributes = kAttrDirectory;
      rec.size = 0;
    } else {
      rec.attributes = kAttrArchive | (IsReadOnly(st) ? kAttrReadOnly : 0);
      rec.size = impl_->handles.SizeWhileWriting(st.st_dev, st.st_ino).value_or(DosSize(st.st_size));
    }
    return DosError::None;
  }
  return DosError::NoMoreFiles;
}

}  // namespace vorlane
