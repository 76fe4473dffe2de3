#pragma once
// What the DOS services keep between calls; shared by the files that
// implement them (handles and names in dos.cpp, directory search in
// dos_search.cpp).

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_faults.h"
#include "platform/dos/dos_folder_lock.h"
#include "platform/dos/dos_handles.h"
#include "platform/dos/dos_replacements.h"
#include "platform/dos/drives.h"
#include "platform/idle.h"

namespace vorlane {

struct Dos::Impl {
  Impl(DriveMap drive_map, const Clock& system_clock, IdleCall& idle_call)
      : drives(std::move(drive_map)), resolver(drives, host_errors), clock(system_clock), idle(idle_call) {}

  DriveMap drives;
  // The host error behind the current call's DOS error, and the last call
  // that failed.
  HostErrorNote host_errors;
  std::optional<DosFailure> last_failure;
  PathResolver resolver;  // refers to drives and host_errors
  const Clock& clock;
  IdleCall& idle;
  HandleTable handles{kMaxOpenFiles};
  DosFaults faults;
  ReplacementTable replacements;             // files written to take another's place
  std::vector<std::string> put_off_commits;  // host folders whose flush waits (CommitDirectoryLater)
  int put_off_error = 0;                     // the errno of one that failed: every commit after fails
  Dos::RoomGiver room_giver;                 // none: a write that finds no room fails
  bool giving_room = false;                  // the room giver is at work
  std::vector<HostFolderLock> folder_locks;  // held until the Dos ends

  std::string program_host_path;
  std::vector<std::string> args;
  std::map<std::string, std::string, std::less<>> environment;  // what stands for the host's variables
  std::string own_file_folder;                                  // host folder of the program's own files
  bool own_file_folder_chosen = false;                          // elsewhere than the executable's folder

  // The free memory of the emulated PC, handed out front to back. Mapped,
  // not filled: a page costs the host only once the program touches it.
  uint8_t* memory = nullptr;
  size_t memory_size = 0;
  size_t memory_used = 0;

  // How many passes are under way (within one another), and the free
  // space of each drive (0 = the current one) as asked in the pass.
  int passes = 0;
  std::array<std::optional<int64_t>, 27> free_space;

  // The search whose caller looks at its files itself (SearchLook::ByCaller),
  // while it lasts: an open of its current entry serves as that look.
  std::weak_ptr<SearchState> looked_by_caller;
};

template <typename Body>
DosError Dos::Enter(const Call& call, Body&& body) {
  impl_->host_errors.Forget();
  DosError result = Begin(call);
  if (result == DosError::None) result = body();
  if (result != DosError::None) Remember(call, result);
  return result;
}

template <typename Body>
DosError Dos::EnterOnHandle(DosOperation operation, int handle, Entry entry, Body&& body) {
  return Enter(HandleCall(operation, handle, entry), [&] {
    OpenFile* file = impl_->handles.Get(handle);
    return file == nullptr ? DosError::InvalidHandle : body(*file);
  });
}

// A file just opened for reading, and what its open saw of it (the status
// of the open descriptor): the current entry of a search looked at by its
// caller takes that as its details when it is the same path (dos_search.cpp).
void OfferOpenedLook(const std::weak_ptr<SearchState>& search, const std::string& host_path, const struct stat& st);

// DOS sizes are 32 bits wide; a larger host file shows the largest.
inline uint32_t DosSize(off_t size) {
  if (size < 0) return 0;
  return static_cast<uint64_t>(size) > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

// A DOS file is read-only when its owner may not write it; root's power to
// write anyway does not count.
inline bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

}  // namespace vorlane
