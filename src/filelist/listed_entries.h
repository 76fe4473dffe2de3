#pragma once
// What the walk hands every list besides the main one, at the moments it
// writes the main list: a directory's head, each file, the directory's
// totals, the list's totals, and the end with the footer. Each list is a
// consumer of these values; none of them goes back to the disk for them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace vorlane {

struct Run;

struct ListedDirectory {
  std::string_view dos_path;  // where the walk found it (RealPath)
  std::string_view fbb_path;  // as the list's head shows it: its YAPP drive's letter
  std::string_view label;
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

class ListConsumer {
 public:
  virtual ~ListConsumer() = default;
  // After the main list's header (its creation time is stamped).
  virtual void Start(Run& run) = 0;
  virtual void Directory(const ListedDirectory& directory) = 0;
  virtual void File(const ListedFile& file) = 0;
  virtual void DirectoryEnd(const DirectorySum& sum) = 0;
  virtual void ListEnd(uint32_t directories, int64_t files, int64_t bytes) = 0;
  // The footer's lines as the main list got them; the file is closed after.
  virtual void Finish(const std::vector<std::string>& footer) = 0;
  // The first failure of its file, None while there is none.
  virtual DosError Failure() const = 0;
};

}  // namespace vorlane
