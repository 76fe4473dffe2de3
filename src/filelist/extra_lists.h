#pragma once
// The lists beside the main one that the settings ask for: the new files
// (NewFilesList), the UTF-8 twin (Utf8List), the web page (HtmlList) and the
// JSON document (JsonList) and the feed of the new files (NewFilesFeed),
// all drawn with AsciiFrames' characters where
// they have frames. Each is written beside the file it replaces and takes
// its place in one step after the main list is complete, as the main list
// does. They are extras: one that cannot be created or written is a warning
// and is left as it was; the main list and the run go on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListOutput;
class TextFile;

class ExtraLists {
 public:
  explicit ExtraLists(Run& run);
  ~ExtraLists();

  // Right after the main list was created: each list's replacement. A path
  // that is the main list's file or another list's is refused.
  void Create();
  // The lists that are the main list's very lines get them from it.
  void AttachTwins(ListOutput& main);
  // Whether a label made at this time (ClockSeconds) is a new file's.
  bool IsNew(uint32_t created) const { return created >= oldest_new_ && created <= now_; }

  void Start();
  void Directory(const ListedDirectory& directory);
  void File(const ListedFile& file);
  void DirectoryEnd(const DirectorySum& sum);
  void ListEnd(uint32_t directories, int64_t files, int64_t bytes);
  void Finish(const std::vector<std::string>& footer);
  // After the main list was closed and its own line patched: the lines of
  // the lists in every text list get their sizes, and each list takes its
  // place; then the main list's (the caller's) commit follows.
  void PatchAndCommit();

 private:
  struct Extra;
  bool Failed(const Extra& extra) const;
  void WarnLeft(const Extra& extra, std::string_view what, DosError error);

  Run& run_;
  std::vector<std::unique_ptr<Extra>> extras_;
  ListOutput* main_ = nullptr;
  std::string main_name_;     // the main list's line's name
  bool main_listed_ = false;  // the walk met the main list
  uint32_t now_ = 0, oldest_new_ = 0;
  // The directory the walk is in, for the new-files bulletin's files.
  std::string bulletin_dos_dir_, bulletin_fbb_dir_;
};

}  // namespace vorlane
