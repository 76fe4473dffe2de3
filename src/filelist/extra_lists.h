#pragma once
// The lists beside the main one that the settings ask for: the new files
// (NewFilesList), the UTF-8 twin (Utf8List), the web page (HtmlList) and the
// JSON document (JsonList) and the feed of the new files (NewFilesFeed),
// all drawn with AsciiFrames' characters where they have frames. Each is
// created beside the file it replaces before the walk and written as the
// walk goes, beside the main list; each takes its place in one step after
// the main list is complete, as the main list does. They are extras: one
// that cannot be created or written is a warning and is left as it was;
// the main list and the run go on. On a disk that fills up they make way:
// a write of the main list or of the labels that finds no room first has
// every extra still written given up, its room given back, and is tried
// once more (Dos::SetRoomGiver), so the main list is whole wherever it
// would be without them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/listed_entries.h"

namespace vorlane {

struct Run;

// For --check: each list the settings ask for judged as a run's Create
// judges it, with the same warnings; where a run would create one, the DOS
// layer is asked whether it could (nothing is written).
void CheckExtraLists(Run& run);

// Every extra list as one consumer of the walk, and the new-files
// bulletin's files kept from it.
class ExtraLists final : public ListConsumer {
 public:
  explicit ExtraLists(Run& run);
  ~ExtraLists() override;
  ExtraLists(const ExtraLists&) = delete;
  ExtraLists& operator=(const ExtraLists&) = delete;

  // Right after the main list was created: each list's replacement. A path
  // that is the main list's file or another list's is refused.
  void Create();
  // Where the walk's values for these lists go; none when no list was
  // created and no bulletin is asked for.
  ListConsumer* Walked() { return extras_.empty() && !keeper_ ? nullptr : this; }
  // Whether a label made at this time (ClockSeconds) is a new file's.
  bool IsNew(uint32_t created) const { return created >= oldest_new_ && created <= now_; }

  // The walk's values, to every list not given up. The header's directories
  // are the directory table's, as the walk will list them.
  void Start(const ListHeader& header) override;
  void Directory(const ListedDirectory& directory) override;
  void File(const ListedFile& file) override;
  void DirectoryEnd(const DirectorySum& sum) override;
  void ListEnd(const ListTotals& totals) override;
  void Finish(const std::vector<std::string>& footer) override;
  // Each failure is a warning of its own list's: none reaches the walk.
  DosError Failure() const override { return DosError::None; }

  // After the walk, with the main list closed and its own line patched:
  // the lines of the lists in every text list get their sizes, and each
  // list takes its place; then the main list's (the caller's) commit follows.
  void Commit();

 private:
  struct Extra;
  class Sink;
  void WarnLeft(const Extra& extra, std::string_view what, DosError error);
  // A list that failed, or is given up for the main list's room: warned of,
  // written no more, and what it wrote given back at once.
  void GiveUp(Extra& extra, DosError error);
  // Every list still written given up; whether there was any.
  bool MakeRoom();
  void CorrectPageIndex(Extra& page);
  // A value to the bulletin's keeper and to every list not given up.
  template <typename Give>
  void Feed(const Give& give);

  Run& run_;
  std::vector<std::unique_ptr<Extra>> extras_;
  std::unique_ptr<ListConsumer> keeper_;  // the bulletin's new files
  bool room_giver_set_ = false;
  bool writing_extra_ = false;  // a write of an extra's own is under way
  std::string main_name_;       // the main list's line's name
  bool main_listed_ = false;    // the walk met the main list, at size 0
  uint32_t now_ = 0, oldest_new_ = 0;
  // The web page's index is written before the walk, from the directory
  // table; the walk may give a directory another letter (a new label moves
  // the drive a directory without a YAPP item of its own takes): the first
  // characters of the heads as the index has them and as the walk gave
  // them, and where the index lies.
  std::vector<char> indexed_letters_, walked_letters_;
  uint32_t index_at_ = 0;
  size_t directories_walked_ = 0;
};

}  // namespace vorlane
