#pragma once
// The lists beside the main one that the settings ask for: the new files
// (NewFilesList), the UTF-8 twin (Utf8List), the web page (HtmlList) and the
// JSON document (JsonList) and the feed of the new files (NewFilesFeed),
// all drawn with AsciiFrames' characters where
// they have frames. Each is created beside the file it replaces before the
// walk, but written only after the main list is complete, from the walk's
// values kept meanwhile: the main list is the job, and on a disk that fills
// up it has had its room before any of these takes some. Each then takes
// its place in one step, as the main list does. They are extras: one that
// cannot be created or written is a warning and is left as it was; the main
// list and the run go on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/list_recording.h"

namespace vorlane {

struct Run;

// For --check: each list the settings ask for judged as a run's Create
// judges it, with the same warnings; where a run would create one, the DOS
// layer is asked whether it could (nothing is written).
void CheckExtraLists(Run& run);

class ExtraLists {
 public:
  explicit ExtraLists(Run& run);
  ~ExtraLists();

  // Right after the main list was created: each list's replacement. A path
  // that is the main list's file or another list's is refused.
  void Create();
  // Where the walk's values for these lists go; none when no list was created.
  // The new-files bulletin needs them too.
  ListConsumer* Walked() { return extras_.empty() && !bulletin_ ? nullptr : &walked_; }
  // Whether a label made at this time (ClockSeconds) is a new file's.
  bool IsNew(uint32_t created) const { return created >= oldest_new_ && created <= now_; }

  // After the main list was closed and its own line patched: each list is
  // written from the walk's values, one after the other; then the lines of
  // the lists in every text list get their sizes, and each list takes its
  // place; then the main list's (the caller's) commit follows.
  void WriteAndCommit();

 private:
  struct Extra;
  void WarnLeft(const Extra& extra, std::string_view what, DosError error);
  void GiveBackRoom(Extra& extra);

  Run& run_;
  std::vector<std::unique_ptr<Extra>> extras_;
  ListRecording walked_;
  std::string main_name_;  // the main list's line's name
  uint32_t now_ = 0, oldest_new_ = 0;
  bool bulletin_ = false;  // NewFilesBulletin is set
};

}  // namespace vorlane
