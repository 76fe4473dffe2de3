#pragma once
// What the walk hands every list, once each: the list's header, a
// directory's head, each file, the directory's totals, the list's totals,
// and the end with the footer. Each list is a consumer of these values and
// of nothing else: none of them goes back to the run or the disk for them,
// so each can be fed and read alone.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/list_frames.h"
#include "platform/dos/dos.h"

namespace vorlane {

struct ListedDirectory {
  std::string_view dos_path;  // where the walk found it (RealPath)
  std::string_view fbb_path;  // as the list's head shows it: its YAPP drive's letter
  std::string_view label;
};

// What a list starts from: who keeps the BBS, when the list was made, how
// it is drawn, and, for the lists beside the main one, every directory it
// will be given, in their order (a list can write an index of them first).
struct ListHeader {
  std::string_view bbs;
  std::string_view sysop;
  std::string_view date_text;  // "dd-mm-yyyy", as the run stamped it
  std::string_view time_text;  // "hh:mm:ss "
  const ListFrames* frames = &Cp437Frames();
  // From the directory table, before the walk has met them; empty for the
  // main list, which needs none. Valid during Start alone.
  std::span<const ListedDirectory> directories;
};

struct ListedFile {
  std::string_view name;
  uint32_t size = 0;
  DosDateTime date;
  std::string_view description;  // as the list shows it
  bool from_label = false;       // false: worked out by this run from the file
  bool is_new = false;           // its label was made within the new files' window
  uint32_t created = 0;          // when its label was made (ClockSeconds); 0: it has none
};

struct DirectorySum {
  int64_t bytes = 0;
  uint32_t files = 0;
  int64_t free_bytes = 0;
};

struct ListTotals {
  uint32_t directories = 0;
  int64_t files = 0;
  int64_t bytes = 0;
};

class ListConsumer {
 public:
  virtual ~ListConsumer() = default;
  virtual void Start(const ListHeader& header) = 0;
  virtual void Directory(const ListedDirectory& directory) = 0;
  virtual void File(const ListedFile& file) = 0;
  virtual void DirectoryEnd(const DirectorySum& sum) = 0;
  // The list's totals, then its trailer where it has one.
  virtual void ListEnd(const ListTotals& totals) = 0;
  // The footer's lines as the footer file gave them; the list is closed after.
  virtual void Finish(const std::vector<std::string>& footer) = 0;
  // The first failure of its file, None while there is none.
  virtual DosError Failure() const = 0;
};

}  // namespace vorlane
