// Directory search (find first / find next): a pattern's directory part is
// resolved like any path, its name part is a DOS wildcard laid over the 8.3
// names. The matching names are taken when the search starts, with what
// the directory's listing says of each (file or directory). A search for
// files reads each entry's size, date and attributes when it hands it out,
// unless its caller looks at them itself; a search that takes directories
// reads them only when a caller asks. Every such look is made relative to
// the searched folder, opened once, or is the look of the program's own
// open of the entry.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"

namespace vorlane {

struct SearchState {
  SearchState(const HandleTable& open_files, std::string folder, std::string parent)
      : handles(open_files), host_dir(std::move(folder)), host_parent(std::move(parent)) {}
  ~SearchState() {
    if (dir_fd >= 0) close(dir_fd);
  }
  SearchState(const SearchState&) = delete;
  SearchState& operator=(const SearchState&) = delete;

  // The host's status of a match: false when it cannot be had (the entry
  // went since the search began).
  bool Status(const DosName& match, struct stat& st);
  // The searched folder, opened at the first look at an entry: -1 where it
  // cannot be opened.
  int DirFd();
  // The entry handed out last, or nullptr before the first.
  const DosName* Current() const { return next > 0 ? &matches[next - 1] : nullptr; }

  const HandleTable& handles;
  std::vector<DosName> matches;
  size_t next = 0;
  bool directories = false;  // the search asked for directories (attribute 10h)
  SearchLook look = SearchLook::AtHandOut;
  // What an open of the current entry saw, while it is the current one.
  bool opened = false;
  struct stat opened_status {};
  std::string pattern;      // as the search was begun, for the record of its failure
  std::string host_dir;     // the folder searched
  std::string host_parent;  // what its ".." stands for: the folder it was reached from
  int dir_fd = -1;          // host_dir, opened at the first look at an entry
  bool dir_open_failed = false;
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

bool SearchState::Status(const DosName& match, struct stat& st) {
  // ".." is the folder the path came through, which for a folder reached
  // through a link is not the link's target's parent.
  if (match.dos_name == "..") return stat(host_parent.c_str(), &st) == 0;
  if (DirFd() < 0) return false;
  return fstatat(dir_fd, match.host_name.c_str(), &st, 0) == 0;
}

int SearchState::DirFd() {
  if (dir_fd < 0 && !dir_open_failed) {
    dir_fd = open(host_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    dir_open_failed = dir_fd < 0;
  }
  return dir_fd;
}

DosError Dos::CheckReadable(std::string_view path, const SearchRec& found) {
  return Enter({.operation = DosOperation::Open, .path = path}, [&] {
    SearchState* state = found.state.get();
    const DosName* current = state == nullptr ? nullptr : state->Current();
    if (current == nullptr || current->is_directory || state->DirFd() < 0) {
      int handle = -1;
      const DosError opened = OpenNamed({path}, FileAccess::Read, handle);
      if (opened == DosError::None) {
        if (std::optional<OpenFile> file = impl_->handles.Remove(handle)) close(file->fd);
      }
      return opened;
    }
    // Whether an open for reading would be let through, as the host judges
    // an open (the effective ids, links followed), and then the entry's
    // look: two calls where an open, its look and its close are three.
    if (faccessat(state->dir_fd, current->host_name.c_str(), R_OK, AT_EACCESS) != 0) {
      return impl_->host_errors.Translate(errno, HostOperation::Open);
    }
    struct stat st {};
    if (fstatat(state->dir_fd, current->host_name.c_str(), &st, 0) != 0) {
      return impl_->host_errors.Translate(errno, HostOperation::Open);
    }
    if (!S_ISREG(st.st_mode)) return DosError::FileNotFound;
    if (!state->opened) {
      state->opened = true;
      state->opened_status = st;
    }
    return DosError::None;
  });
}

void OfferOpenedLook(const std::weak_ptr<SearchState>& search, const std::string& host_path, const struct stat& st) {
  const std::shared_ptr<SearchState> state = search.lock();
  if (state == nullptr || state->opened) return;
  const DosName* current = state->Current();
  if (current == nullptr || current->is_directory || current->dos_name == "..") return;
  if (host_path != JoinHostPath(state->host_dir, current->host_name)) return;
  state->opened = true;
  state->opened_status = st;
}

uint8_t SearchRec::attributes() const {
  TakeDetails();
  return attributes_;
}

uint32_t SearchRec::size() const {
  TakeDetails();
  return size_;
}

DosDateTime SearchRec::time() const {
  TakeDetails();
  return time_;
}

bool SearchRec::Present() const {
  TakeDetails();
  return present_;
}

bool SearchRec::OpenedForReading() const { return state != nullptr && state->opened; }

void SearchRec::TakeDetails() const {
  if (details_known_) return;
  const DosName* current = state == nullptr ? nullptr : state->Current();
  if (current != nullptr && state->opened) {
    TakeDetails(&state->opened_status);
    return;
  }
  struct stat st;
  const bool known = current != nullptr && state->Status(*current, st);
  TakeDetails(known ? &st : nullptr);
}

void SearchRec::TakeDetails(const struct ::stat* st) const {
  details_known_ = true;
  attributes_ = directory_ ? kAttrDirectory : kAttrArchive;
  size_ = 0;
  time_ = DosDateTime{};
  // Something else in the entry's place shows nothing of itself either.
  present_ = st != nullptr && (directory_ ? S_ISDIR(st->st_mode) : S_ISREG(st->st_mode));
  if (!present_) return;
  time_ = DosTimeOf(st->st_mtim.tv_sec);
  if (directory_) return;
  attributes_ = kAttrArchive | (IsReadOnly(*st) ? kAttrReadOnly : 0);
  size_ = state->handles.SizeWhileWriting(st->st_dev, st->st_ino).value_or(DosSize(st->st_size));
}

DosError Dos::FindFirst(std::string_view pattern, uint8_t attributes, SearchRec& rec, SearchLook look) {
  rec = SearchRec{};
  return Enter({.operation = DosOperation::Search, .path = pattern},
               [&] { return StartSearch(pattern, attributes, rec, look); });
}

DosError Dos::StartSearch(std::string_view pattern, uint8_t attributes, SearchRec& rec, SearchLook look) {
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

  // The listing's copy becomes the matches where it stands: room for the
  // overlay's entries and a folder's own two, the rest taken out in place.
  constexpr size_t kOwnEntries = 2;
  std::vector<DosName> entries;
  if (DosError error = impl_->resolver.List(dir.host_path, entries, look == SearchLook::FoldersOnly,
                                            impl_->replacements.size() + kOwnEntries);
      error != DosError::None) {
    return error == DosError::FileNotFound ? DosError::PathNotFound : error;
  }
  impl_->replacements.Overlay(dir.host_path, entries);

  auto state = std::make_shared<SearchState>(impl_->handles, dir.host_path, dir.host_dir);
  state->pattern = pattern;
  const bool directories = (attributes & kAttrDirectory) != 0 || look == SearchLook::FoldersOnly;
  state->directories = directories;
  state->look = look;
  if (look == SearchLook::ByCaller) impl_->looked_by_caller = state;
  const bool host_names = impl_->resolver.naming() == DosNaming::HostNames;
  std::erase_if(entries, [&](const DosName& entry) {
    if (entry.is_directory && !directories) return true;
    if (!entry.is_directory && look == SearchLook::FoldersOnly) return true;
    return !(host_names ? HostWildcardMatch(wildcard, entry.dos_name) : DosWildcardMatch(wildcard, entry.dos_name));
  });
  // A subdirectory's own two entries come first, as they stand first in it.
  if (directories && !dir.is_root) {
    std::vector<DosName> own;
    if (DosWildcardMatch(wildcard, ".")) own.push_back({".", ".", true});
    if (DosWildcardMatch(wildcard, "..")) own.push_back({"..", "..", true});
    entries.insert(entries.begin(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  }
  state->matches = std::move(entries);
  rec.state = std::move(state);
  return FindNext(rec);
}

// A search's end (NoMoreFiles) is its last failure, as DOS's own.
DosError Dos::FindNext(SearchRec& rec) {
  SearchState* state = rec.state.get();
  const std::string_view pattern = state == nullptr ? std::string_view() : state->pattern;
  return Enter({.operation = DosOperation::Search, .path = pattern, .entry = Entry::IdleOnly},
               [&] { return NextMatch(rec); });
}

DosError Dos::NextMatch(SearchRec& rec) {
  SearchState* state = rec.state.get();
  if (state == nullptr) return DosError::NoMoreFiles;
  while (state->next < state->matches.size()) {
    const DosName& match = state->matches[state->next++];
    rec.name = match.dos_name;
    rec.directory_ = match.is_directory;
    rec.details_known_ = false;
    state->opened = false;
    // A search that takes directories, or one whose caller looks at each
    // file itself, hands out what the listing says; the details come when
    // they are asked for.
    if (state->directories || state->look == SearchLook::ByCaller) return DosError::None;
    // A search for files reads them now: an entry removed or replaced by
    // something DOS cannot see since the search began is passed over, and
    // so is a file replaced by a directory, which a caller that wants
    // files only would try to open.
    struct stat st;
    if (!state->Status(match, st) || !S_ISREG(st.st_mode)) continue;
    rec.TakeDetails(&st);
    return DosError::None;
  }
  return DosError::NoMoreFiles;
}

}  // namespace vorlane
